// The field lesson's result over a "fieldLesson" project and lesson masters written by the
// tests, its avatar served by the game-server double: the pictures put in, the cut-in voice
// codes, the steps on the simulated clock with taps and the skip button, the way out, and the
// avatar download and the voice fetch ending after the screen has gone.

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "BaseClasses/BaseLayerWebView.h"
#include "BaseClasses/Buttons/TNXButton.h"
#include "BaseClasses/EventControl.h"
#include "EffectFixtures.h"
#include "GameServerTest.h"
#include "ImageFixtures.h"
#include "Layers/LayerFieldLesson.h"
#include "Layers/SceneMain.h"
#include "Models/LessonCardModel.h"
#include "Models/ModelManager.h"
#include "TempDir.h"
#include "UiFixtures.h"
#include "UtilClasses/PlaySound.h"
#include "UtilClasses/ProductionManager/FieldLessonSSEffect.h"
#include "UtilClasses/SSImageDecoder.h"
#include "UtilClasses/SoundManager.h"
#include "animkit/Player.h"
#include "animkit/ResourceManager.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/InputInjector.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "gameserver/GameServer.h"

using animkit::ResourceManager;
using bnetest::runUntilAnswered;
using engine::Vec2;
using engine::test::runFrames;

namespace {

constexpr int kFieldLesson = 335;
constexpr int kFrames = 20; // of every animation, a frame per engine frame

class LayerFieldLessonNetTest : public bnetest::GameServerTest {
protected:
    void SetUp() override {
        GameServerTest::SetUp();
        ModelManager::destroyInstance();
        ResourceManager::destroyInstance();
        ResourceManager::getInstance()->setImageDecoder(SSImageDecoder::create());
        bnetest::writeFieldLessonProject(
            _writable, kFrames,
            {{"fieldLesson_1", {{0, R"({"voice": {"start": "{cutin1}", "both": ["{cutin1}-{cutin3}"]}})"}}},
             {"fieldLesson_3", {{0, R"({"voice": {"action": "{cutin3}", "plain": "v_other"}})"}}}});
        bnetest::writeLessonMasters(_writable);
        bnetest::writePicture(_package, LayerFieldLesson::SKIP_BUTTON_IMAGE, 120, 60);
        _server.serveFile("/avatar.png",
                          bnetest::encodePng(bnetest::makePixels(9, 9, [](int, int) { return 0x00FF00FFu; })));
        _server.serveFile("/broken.png", "not a picture");
    }
    void TearDown() override {
        bnetest::drainHttpWorker();
        runFrames(2);
        engine::Director::destroyInstance();
        ResourceManager::destroyInstance();
        ModelManager::destroyInstance();
        GameServerTest::TearDown();
    }
    // A fresh engine for the next case of a table: the leave's switch closed the touch gate.
    void restart() {
        bnetest::drainHttpWorker();
        // A finished download hands its picture over in the frame after.
        runFrames(2);
        engine::Director::destroyInstance();
        SoundManager::destroyInstance();
        PlaySound::destroyInstance();
        ResourceManager::destroyInstance();
        ResourceManager::getInstance()->setImageDecoder(SSImageDecoder::create());
        EventControl::touchEnabled = true;
        EventControl::isTouching = false;
        _scene = nullptr;
    }

    engine::ValueMap argsWith(const std::string& card, const std::string& avatarPath) const {
        engine::ValueMap args;
        args[LayerFieldLesson::KEY_MY_MAIN] = engine::Value(card);
        args[LayerFieldLesson::KEY_ANIME_ID] = engine::Value("701");
        args[LayerFieldLesson::KEY_MY_AVATER_URL] = engine::Value(_server.url(avatarPath));
        return args;
    }
    // The field lesson as the first screen of a running scene, arrived.
    LayerFieldLesson* open(const engine::ValueMap& args) {
        _scene = SceneMain::create(kFieldLesson, args);
        if (!_scene) return nullptr;
        engine::Director::getInstance()->runWithScene(_scene);
        runFrames(1);
        return dynamic_cast<LayerFieldLesson*>(_scene->getCurrentMainLayer());
    }
    // Opened, the avatar download over (the voice fetch started), then the fetch's end: step 1.
    LayerFieldLesson* playing(const engine::ValueMap& args) {
        LayerFieldLesson* screen = open(args);
        if (!screen) return nullptr;
        if (!runUntilAnswered([&] { return !screen->getEffect()->getVoiceMap().empty(); })) return nullptr;
        screen->onVoiceFetchFinished(true);
        runFrames(1);
        return screen;
    }

    static bool pictureCame(const std::string& url) {
        return engine::Director::getInstance()->getTextureCache()->getTextureForKey(url) != nullptr;
    }
    static void tap() {
        engine::InputInjector::touchBegan(1, Vec2(375, 500));
        engine::InputInjector::touchEnded(1, Vec2(375, 500));
    }
    static void tapSkipButton(LayerFieldLesson* screen) {
        const Vec2 at =
            screen->getSkipButton()->getParent()->convertToWorldSpace(screen->getSkipButton()->getPosition());
        engine::InputInjector::touchBegan(1, at);
        engine::InputInjector::touchEnded(1, at);
    }
    static animkit::Player* player(LayerFieldLesson* screen) { return screen->getEffect()->getPlayer(); }
    static std::string animation(LayerFieldLesson* screen) { return player(screen)->getPlayAnimeName(); }
    // The pixel width of a cell map's texture now, 0 without one.
    static int cellWidth(const std::string& cellMap) {
        auto project = ResourceManager::getInstance()->getProject(LayerFieldLesson::EFFECT_PROJECT);
        animkit::Project::CellMap* map = project ? project->findCellMap(cellMap) : nullptr;
        return map && map->texture ? map->texture->getPixelsWide() : 0;
    }
    // The web-view screen on the route, as the only screen.
    bool leftFor(const std::string& route) const {
        auto* web = dynamic_cast<BaseLayerWebView*>(_scene->getCurrentMainLayer());
        return _scene->getCurrentLayerType() == 0 && _scene->getLayerStackSize() == 1 && web &&
               web->getURL().ends_with("/" + route);
    }

    SceneMain* _scene = nullptr;
};

} // namespace

TEST_F(LayerFieldLessonNetTest, TheCardTheCutinsAndTheAvatarGoIntoTheProject) {
    LayerFieldLesson* screen = playing(argsWith("card_a", "/avatar.png"));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getBattleType(), 3);
    EXPECT_EQ(cellWidth("my_card_main"), 31);
    // One cut-in picture twice; the text images by the two voice codes.
    EXPECT_EQ(cellWidth("cutin_1"), 32);
    EXPECT_EQ(cellWidth("cutin_3"), 32);
    EXPECT_EQ(cellWidth("cutin_text_1"), 70);
    EXPECT_EQ(cellWidth("cutin_text_3"), 71);
    EXPECT_EQ(cellWidth("my_avatar"), 9);
    // Card, cut-in twice, two text images, the avatar: all held while the screen is there.
    EXPECT_EQ(screen->getTextures().size(), 6u);
    for (engine::Texture2D* texture : screen->getTextures()) EXPECT_GE(texture->getReferenceCount(), 2u);

    // The voice map has the lesson's codes for the placeholders.
    const SSEffect::VoiceMap expected = {
        {"start", "v_start"}, {"both", "v_start-v_action"}, {"action", "v_action"}, {"plain", "v_other"}};
    EXPECT_EQ(screen->getEffect()->getVoiceMap(), expected);
    EXPECT_EQ(_server.requests().size(), 1u);
    EXPECT_EQ(_server.requests().at(0).path, "/avatar.png");
}

TEST_F(LayerFieldLessonNetTest, AnAvatarThatDoesNotComeLeavesTheProjectsOwn) {
    _server.setFileFault("/avatar.png", gameserver::FileFault::NotFound);
    for (const char* path : {"/avatar.png", "/broken.png"}) {
        SCOPED_TRACE(path);
        LayerFieldLesson* screen = playing(argsWith("card_a", path));
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(cellWidth("my_avatar"), 8);
        EXPECT_EQ(screen->getTextures().size(), 5u);
        EXPECT_EQ(screen->getAnimationStep(), 1);
        EXPECT_EQ(animation(screen), "fieldLesson/fieldLesson_1");
        restart();
    }
}

TEST_F(LayerFieldLessonNetTest, StepsByTapAndByTheEndsOfTheMiddleAnimations) {
    LayerFieldLesson* screen = open(argsWith("card_a", "/avatar.png"));
    ASSERT_NE(screen, nullptr);
    // Step 0: the overlay, the skip button hidden, taps do nothing yet.
    EXPECT_NE(_scene->getLoadingLayer(), nullptr);
    ASSERT_NE(screen->getSkipButton(), nullptr);
    EXPECT_FALSE(screen->getSkipButton()->isVisible());
    ASSERT_TRUE(runUntilAnswered([&] { return !screen->getEffect()->getVoiceMap().empty(); }));
    tap();
    runFrames(2);
    EXPECT_EQ(screen->getAnimationStep(), 0);

    // The fetch's end comes on another thread; the rest waits for the main thread.
    std::thread java([screen] { screen->onVoiceFetchFinished(false); });
    java.join();
    EXPECT_EQ(screen->getAnimationStep(), 0);
    runFrames(1);
    EXPECT_EQ(_scene->getLoadingLayer(), nullptr);
    EXPECT_EQ(screen->getAnimationStep(), 1);
    EXPECT_EQ(animation(screen), "fieldLesson/fieldLesson_1");
    EXPECT_TRUE(screen->getSkipButton()->isVisible());

    // Step 1 waits for a tap at its end.
    runFrames(kFrames * 2);
    EXPECT_EQ(screen->getAnimationStep(), 1);
    tap();
    EXPECT_EQ(animation(screen), "fieldLesson/fieldLesson_2");
    // A tap while it runs only jumps to its last frame; its end starts step 3 by itself.
    runFrames(2);
    tap();
    EXPECT_EQ(player(screen)->getFrameNo(), kFrames - 1);
    EXPECT_EQ(screen->getAnimationStep(), 2);
    runFrames(2);
    EXPECT_EQ(animation(screen), "fieldLesson/fieldLesson_3");
    // 3 and 4 go on by themselves to the closing scene of battle type 3.
    runFrames(kFrames * 2 + 4);
    EXPECT_EQ(screen->getAnimationStep(), 5);
    EXPECT_EQ(animation(screen), "fieldLesson/fieldLesson_5_3");
    EXPECT_EQ(screen->getSkipButton(), nullptr);
    // It waits for a tap at its end; the tap after it leaves.
    runFrames(kFrames * 2);
    EXPECT_EQ(screen->getAnimationStep(), 5);
    EXPECT_EQ(_scene->getCurrentLayerType(), kFieldLesson);
    tap();
    EXPECT_TRUE(leftFor(LayerFieldLesson::RESULT_ROUTE));
}

TEST_F(LayerFieldLessonNetTest, TheSkipButtonGoesToTheClosingScenesLastFrame) {
    for (int step = 1; step <= 4; ++step) {
        SCOPED_TRACE(step);
        LayerFieldLesson* screen = playing(argsWith("card_b", "/avatar.png"));
        ASSERT_NE(screen, nullptr);
        if (step > 1) {
            runFrames(kFrames + 1);
            tap();
        }
        ASSERT_TRUE(engine::test::runUntil([&] { return screen->getAnimationStep() == step; }));
        ASSERT_EQ(screen->getAnimationStep(), step);
        ASSERT_NE(screen->getSkipButton(), nullptr);
        const engine::Size size = screen->getContentSize();
        const engine::Size button = screen->getSkipButton()->getContentSize();
        EXPECT_EQ(screen->getSkipButton()->getPosition(),
                  Vec2(size.width - button.width * 0.5f - 10, size.height - button.height * 0.5f - 35));

        tapSkipButton(screen);
        EXPECT_EQ(screen->getAnimationStep(), 5);
        EXPECT_EQ(animation(screen), "fieldLesson/fieldLesson_5_1");
        EXPECT_EQ(screen->getSkipButton(), nullptr);
        for (engine::Node* child : screen->getChildren()) EXPECT_EQ(dynamic_cast<TNXButton*>(child), nullptr);
        runFrames(2);
        EXPECT_TRUE(screen->getEffect()->isPlayEnd());
        EXPECT_EQ(player(screen)->getFrameNo(), kFrames - 1);
        tap();
        EXPECT_TRUE(leftFor(LayerFieldLesson::RESULT_ROUTE));
        restart();
    }
}

TEST_F(LayerFieldLessonNetTest, LeavingStopsTheSoundsAndOpensTheCallbackRoute) {
    bnetest::writeEffectSounds(_writable);
    const struct {
        bool given;
        std::string route;
    } cases[] = {{true, "#lesson/7"}, {true, ""}, {false, LayerFieldLesson::RESULT_ROUTE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.route);
        engine::ValueMap args = argsWith("card_a", "/avatar.png");
        if (c.given) args[LayerFieldLesson::KEY_CALLBACK_URL] = engine::Value(c.route);
        LayerFieldLesson* screen = playing(args);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->getReturnRoute(), c.route);
        SoundManager::getInstance()->playBgm(1001, 0);
        runFrames(1);
        screen->getEffect()->playSe(engine::Value(2001), true);
        ASSERT_FALSE(engine::AudioEngine::getInstance()->getEffectStates().empty());
        tapSkipButton(screen);
        runFrames(2);
        tap();
        EXPECT_TRUE(leftFor(c.route));
        EXPECT_TRUE(engine::AudioEngine::getInstance()->getEffectStates().empty());
        EXPECT_FALSE(engine::AudioEngine::getInstance()->isBackgroundMusicPlaying());
        restart();
    }
}

TEST_F(LayerFieldLessonNetTest, MissingArgumentsPlayWithTheProjectsOwnPicturesAndLeave) {
    LayerFieldLesson* screen = playing({});
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getBattleType(), 1);
    EXPECT_EQ(cellWidth("my_card_main"), 8);
    EXPECT_EQ(cellWidth("cutin_1"), 8);
    EXPECT_EQ(cellWidth("my_avatar"), 8);
    EXPECT_TRUE(screen->getTextures().empty());
    tapSkipButton(screen);
    runFrames(2);
    tap();
    EXPECT_TRUE(leftFor(LayerFieldLesson::RESULT_ROUTE));
}

TEST_F(LayerFieldLessonNetTest, NothingReachesAScreenThatHasGone) {
    // The avatar still on the wire when the screen is freed.
    _server.setFileFault("/avatar.png", gameserver::FileFault::Delayed);
    ASSERT_NE(open(argsWith("card_a", "/avatar.png")), nullptr);
    ASSERT_TRUE(_server.waitForRequests(1));
    engine::ValueMap web;
    web["url"] = engine::Value("#mypage");
    _scene->replaceLayerAsRootLayer(0, web, false, SceneMain::TRANSITION_NONE);
    runFrames(1);
    _server.releaseStalls();
    // The picture still comes, to the loader alone, which lets go of itself the frame after.
    ASSERT_TRUE(runUntilAnswered([&] { return pictureCame(_server.url("/avatar.png")); }));
    runFrames(2);
    EXPECT_EQ(_scene->getCurrentLayerType(), 0);
    restart();

    // The fetch's end posted, and the screen freed before it runs.
    _server.setFileFault("/avatar.png", gameserver::FileFault::None);
    LayerFieldLesson* screen = open(argsWith("card_a", "/avatar.png"));
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(runUntilAnswered([&] { return !screen->getEffect()->getVoiceMap().empty(); }));
    std::thread java([screen] { screen->onVoiceFetchFinished(true); });
    java.join();
    _scene->replaceLayerAsRootLayer(0, web, false, SceneMain::TRANSITION_NONE);
    runFrames(2);
    EXPECT_EQ(_scene->getCurrentLayerType(), 0);
    restart();

    // Fading out: alive, but no longer current.
    screen = open(argsWith("card_a", "/avatar.png"));
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(runUntilAnswered([&] { return !screen->getEffect()->getVoiceMap().empty(); }));
    screen->retain();
    _scene->replaceLayerAsRootLayer(0, web, true, SceneMain::TRANSITION_FADE_OUT);
    screen->onVoiceFetchFinished(true);
    runFrames(1);
    EXPECT_EQ(screen->getAnimationStep(), 0);
    EXPECT_FALSE(player(screen)->isPlaying());
    screen->release();
}

TEST_F(LayerFieldLessonNetTest, ARandomCodeIsDrawnOncePerPreload) {
    bnetest::writeEffectProject(_writable, "pick/pick.ssbp", "pick", 4,
                                {{0, R"({"voice": {"one": ["{cutin3}"], "two": ["a_{cutin1}", "b_{cutin1}"]}})"}});
    int a = 0, b = 0;
    for (int i = 0; i < 40; ++i) {
        const auto map = FieldLessonSSEffect::getVoiceCodes("spritestudio/pick/pick.ssbp", "X", "Y");
        EXPECT_EQ(map.at("one"), "Y");
        a += map.at("two") == "a_X";
        b += map.at("two") == "b_X";
    }
    EXPECT_EQ(a + b, 40);
    EXPECT_GT(a, 0);
    EXPECT_GT(b, 0);
}
