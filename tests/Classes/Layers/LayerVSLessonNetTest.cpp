// The VS lesson's result over a "vsLesson" project and lesson masters written by the tests,
// both avatars served by the game-server double: the combo and what it picks, the pictures and
// the background by the main card's union, the placement by screen height, the steps with and
// without the combo cut-in, the avatars one after the other, and nothing reaching a screen
// that has gone.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "BaseClasses/BaseLayerWebView.h"
#include "BaseClasses/Buttons/TNXButton.h"
#include "BaseClasses/EventControl.h"
#include "EffectFixtures.h"
#include "GameServerTest.h"
#include "ImageFixtures.h"
#include "Layers/LayerVSLesson.h"
#include "Layers/SceneMain.h"
#include "Models/ModelManager.h"
#include "Models/VSLessonComboModel.h"
#include "TempDir.h"
#include "UiFixtures.h"
#include "UtilClasses/PlaySound.h"
#include "UtilClasses/ProductionManager/VSLessonSSEffect.h"
#include "UtilClasses/SSImageDecoder.h"
#include "UtilClasses/SoundManager.h"
#include "animkit/Player.h"
#include "animkit/ResourceManager.h"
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

// Plays the lesson's result screen on a small project and tells the pictures apart by their
// widths. A screen is opened, downloads two avatars one after the other, and begins its steps once
// the voice fetch is reported finished, which the tests do by hand. The steps then run to a
// closing scene that waits for a tap before leaving for a web page. Many tests open several
// screens, so restart tears down the director and the singletons in between. The server keeps its
// files, faults and requests over a restart, so a test resets those itself where it matters.
constexpr int kVSLesson = 334;
// The length of each animation in frames, counted from 0, so the last one is 19.
constexpr int kFrames = 20;

class LayerVSLessonNetTest : public bnetest::GameServerTest {
protected:
    void SetUp() override {
        GameServerTest::SetUp();
        ModelManager::destroyInstance();
        ResourceManager::destroyInstance();
        // The decoder belongs to the instance, so it is set again each time the resource manager
        // has been destroyed, here and in restart.
        ResourceManager::getInstance()->setImageDecoder(SSImageDecoder::create());
        // The user data on frame 0 names voices by placeholders. For the friend combo {cutin1}
        // becomes "v_f1" and {cutin2} becomes "v_f2" in the effect's voice map.
        bnetest::writeVSLessonProject(_writable, kFrames,
                                      {{"friend_combo_1", {{0, R"({"voice": {"a": "{cutin1}", "b": "{cutin2}"}})"}}}});
        bnetest::writeLessonMasters(_writable);
        bnetest::writePicture(_package, LayerVSLesson::SKIP_BUTTON_IMAGE, 120, 60);
        // The width is the picture's mark: 11 for the player's avatar and 12 for the rival's, both
        // different from the project's own 8.
        auto png = [](int width) {
            return bnetest::encodePng(bnetest::makePixels(width, 4, [](int, int) { return 0x0000FFFFu; }));
        };
        _server.serveFile("/me.png", png(11));
        _server.serveFile("/rival.png", png(12));
    }
    void TearDown() override {
        // Downloads end first, then their results are handed over in the frames, and only then do
        // the director and the resources go. In another order a late picture could arrive after
        // its receivers.
        bnetest::drainHttpWorker();
        runFrames(2);
        engine::Director::destroyInstance();
        ResourceManager::destroyInstance();
        ModelManager::destroyInstance();
        GameServerTest::TearDown();
    }
    void restart() {
        bnetest::drainHttpWorker();
        // A finished download hands its picture over in the frame after.
        runFrames(2);
        engine::Director::destroyInstance();
        SoundManager::destroyInstance();
        PlaySound::destroyInstance();
        ResourceManager::destroyInstance();
        ResourceManager::getInstance()->setImageDecoder(SSImageDecoder::create());
        // The touch flags are static and could be left by the last tap or screen change, which
        // would make the next screen deaf to touches.
        EventControl::touchEnabled = true;
        EventControl::isTouching = false;
        // The scene went with the director, so the old pointer must not be used again.
        _scene = nullptr;
    }

    engine::ValueMap argsWith(const std::string& mySub, const std::string& rivalMain,
                              const std::string& rivalSub = "card_s") const {
        // My main card is card_a in each test. An empty string for a partner means that there is
        // none.
        engine::ValueMap args;
        args[LayerVSLesson::KEY_MY_MAIN] = engine::Value("card_a");
        args[LayerVSLesson::KEY_MY_SUB] = engine::Value(mySub);
        args[LayerVSLesson::KEY_RIVAL_MAIN] = engine::Value(rivalMain);
        args[LayerVSLesson::KEY_RIVAL_SUB] = engine::Value(rivalSub);
        args[LayerVSLesson::KEY_MY_AVATER_URL] = engine::Value(_server.url("/me.png"));
        args[LayerVSLesson::KEY_RIVAL_AVATER_URL] = engine::Value(_server.url("/rival.png"));
        return args;
    }
    LayerVSLesson* open(const engine::ValueMap& args) {
        _scene = SceneMain::create(kVSLesson, args);
        // A null result makes the caller's assertion fail at the place where the screen was asked
        // for.
        if (!_scene) return nullptr;
        engine::Director::getInstance()->runWithScene(_scene);
        runFrames(1);
        return dynamic_cast<LayerVSLesson*>(_scene->getCurrentMainLayer());
    }
    // Opened, both avatars done, then the fetch's end: step 1.
    LayerVSLesson* playing(const engine::ValueMap& args) {
        LayerVSLesson* screen = open(args);
        if (!screen) return nullptr;
        // The voice fetch is reported only after both avatars are done, the order in which the
        // screen itself works. A timeout gives null.
        if (!runUntilAnswered([&] { return screen->getAvatarsLoaded() == 2; })) return nullptr;
        screen->onVoiceFetchFinished(true);
        // The report only posts its work, so step 1 begins in this frame.
        runFrames(1);
        return screen;
    }

    // Downloaded pictures are cached under their address, so this finds one even when the screen
    // that asked for it has gone.
    static bool pictureCame(const std::string& url) {
        return engine::Director::getInstance()->getTextureCache()->getTextureForKey(url) != nullptr;
    }
    static void tap() {
        engine::InputInjector::touchBegan(1, Vec2(375, 500));
        engine::InputInjector::touchEnded(1, Vec2(375, 500));
    }
    static void tapSkipButton(LayerVSLesson* screen) {
        // The button's position is relative to its parent, while touches are given in world
        // coordinates.
        const Vec2 at =
            screen->getSkipButton()->getParent()->convertToWorldSpace(screen->getSkipButton()->getPosition());
        engine::InputInjector::touchBegan(1, at);
        engine::InputInjector::touchEnded(1, at);
    }
    static animkit::Player* player(LayerVSLesson* screen) { return screen->getEffect()->getPlayer(); }
    static std::string animation(LayerVSLesson* screen) { return player(screen)->getPlayAnimeName(); }
    // 8 means that the project's own picture is still in place, another width names the picture
    // put in its stead, and 0 means that the project, the cell map or its texture is missing.
    static int cellWidth(const std::string& cellMap) {
        auto project = ResourceManager::getInstance()->getProject(LayerVSLesson::EFFECT_PROJECT);
        animkit::Project::CellMap* map = project ? project->findCellMap(cellMap) : nullptr;
        return map && map->texture ? map->texture->getPixelsWide() : 0;
    }
    // The screen has to be replaced as the root, not covered: a web screen of type 0, alone on the
    // stack, whose address ends with the route.
    bool leftFor(const std::string& route) const {
        auto* web = dynamic_cast<BaseLayerWebView*>(_scene->getCurrentMainLayer());
        return _scene->getCurrentLayerType() == 0 && _scene->getLayerStackSize() == 1 && web &&
               web->getURL().ends_with("/" + route);
    }

    SceneMain* _scene = nullptr;
};

} // namespace

TEST_F(LayerVSLessonNetTest, TheComboPicksTheCutinsTheTextsAndTheSteps) {
    const struct {
        const char* mySub;
        const char* rivalMain;
        int combo;
        const char* name;
        int cutin1, cutin2, text1, text2; // widths; 8 the project's own
        // Cut-in 1 is 32 wide in each row, as my main card is the same. Cut-in 2 is 42 with card_b
        // as partner, but 52 in both rival rows whatever the partner, so there it comes from the
        // rival's main card. Without a combo the second cut-in and text keep the project's 8, and
        // step 3 is left out.
        std::vector<int> steps;
    } cases[] = {
        // The partner is a friend of c01 and the rival a rival: the friend combo goes first.
        {"card_b", "card_r", 1, "friend_combo", 32, 42, 73, 74, {1, 2, 3, 4}},
        {"card_s", "card_r", 2, "rival_combo", 32, 52, 75, 76, {1, 2, 3, 4}},
        // No partner: no friend combo can be found.
        {"", "card_r", 2, "rival_combo", 32, 52, 75, 76, {1, 2, 3, 4}},
        {"card_s", "card_s", 0, "no_combo", 32, 8, 72, 8, {1, 2, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + std::string(" / sub ") + c.mySub);
        LayerVSLesson* screen = playing(argsWith(c.mySub, c.rivalMain));
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->getCombo()->getComboType(), c.combo);
        EXPECT_EQ(screen->getComboName(), c.name);
        EXPECT_EQ(screen->getBattleType(), 3);
        EXPECT_EQ(cellWidth("cutin_1"), c.cutin1);
        EXPECT_EQ(cellWidth("cutin_2"), c.cutin2);
        EXPECT_EQ(cellWidth("cutin_text_1"), c.text1);
        EXPECT_EQ(cellWidth("cutin_text_2"), c.text2);
        EXPECT_EQ(screen->getEffect()->getFirstCutinCode(), c.combo == 1 ? "v_f1" : c.combo == 2 ? "v_r1" : "v_no1");

        // The steps follow each other by themselves; the partner parts are set after each start.
        const bool mySub = *c.mySub != 0;
        std::vector<int> steps;
        // Four steps of 20 frames need about 80, so the limit of 120 leaves room and still ends
        // the loop if a step never comes. A step is noted only when it differs from the last one.
        for (int frame = 0; frame < kFrames * 6 && steps.size() < c.steps.size(); ++frame) {
            if (steps.empty() || steps.back() != screen->getAnimationStep()) {
                steps.push_back(screen->getAnimationStep());
                const int step = steps.back();
                const std::string name = c.name;
                // The closing animation has a second number: step 2 of the friend combo plays
                // friend_combo/friend_combo_2, and step 4 plays friend_combo/friend_combo_4_3.
                EXPECT_EQ(animation(screen),
                          step == 4 ? name + "/" + name + "_4_3" : name + "/" + name + "_" + std::to_string(step));
                EXPECT_EQ(player(screen)->isPartVisible("my_card_sub"), mySub) << step;
                EXPECT_TRUE(player(screen)->isPartVisible("rival_card_sub")) << step;
            }
            runFrames(1);
        }
        EXPECT_EQ(steps, c.steps);
        // The closing scene waits; the tap after its end leaves for the default route.
        runFrames(kFrames * 2);
        EXPECT_EQ(screen->getAnimationStep(), 4);
        tap();
        EXPECT_TRUE(leftFor(LayerVSLesson::RESULT_ROUTE));
        restart();
    }
}

TEST_F(LayerVSLessonNetTest, TheCardsTheBackgroundAndTheAvatarsGoIntoTheProject) {
    LayerVSLesson* screen = playing(argsWith("card_b", "card_r", "card_s"));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(cellWidth("my_card_main"), 30);
    EXPECT_EQ(cellWidth("my_card_sub"), 40);
    EXPECT_EQ(cellWidth("rival_card_main"), 50);
    EXPECT_EQ(cellWidth("rival_card_sub"), 60);
    // By my main card's union (3) only, not the partner's (1) or the rival's (2).
    EXPECT_EQ(cellWidth("background"), 83);
    EXPECT_EQ(cellWidth("my_avatar"), 11);
    EXPECT_EQ(cellWidth("rival_avatar"), 12);
    // Four cards, two cut-ins, two texts, the background, two avatars.
    EXPECT_EQ(screen->getTextures().size(), 11u);
    EXPECT_EQ(screen->getEffect()->getVoiceMap(), (SSEffect::VoiceMap{{"a", "v_f1"}, {"b", "v_f2"}}));
    restart();

    // No partners: their parts hidden after the start; a background that does not load.
    std::remove((_writable + "spritestudio/vsLesson/image/background_3.jpg").c_str());
    screen = playing(argsWith("", "card_s", ""));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(cellWidth("my_card_sub"), 8);
    EXPECT_EQ(cellWidth("rival_card_sub"), 8);
    EXPECT_EQ(cellWidth("background"), 8);
    EXPECT_FALSE(player(screen)->isPartVisible("my_card_sub"));
    EXPECT_FALSE(player(screen)->isPartVisible("rival_card_sub"));
}

TEST_F(LayerVSLessonNetTest, TheRivalsAvatarDownloadsOnlyAfterThePlayers) {
    // The answer is held back until releaseStalls, which gives the test time to look at what
    // happens meanwhile.
    _server.setFileFault("/me.png", gameserver::FileFault::Delayed);
    LayerVSLesson* screen = open(argsWith("card_b", "card_r"));
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(_server.waitForRequests(1));
    // Five frames would be enough for a second request to slip out if it did not wait for the
    // first download.
    runFrames(5);
    EXPECT_EQ(_server.requests().size(), 1u);
    EXPECT_EQ(screen->getAvatarsLoaded(), 0);
    _server.releaseStalls();
    ASSERT_TRUE(runUntilAnswered([&] { return screen->getAvatarsLoaded() == 2; }));
    ASSERT_EQ(_server.requests().size(), 2u);
    EXPECT_EQ(_server.requests().at(1).path, "/rival.png");
    restart();

    // Failed downloads count as done: the project's avatars stay and the voices are fetched.
    _server.setFileFault("/me.png", gameserver::FileFault::NotFound);
    _server.setFileFault("/rival.png", gameserver::FileFault::WrongBytes);
    screen = playing(argsWith("card_b", "card_r"));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(cellWidth("my_avatar"), 8);
    EXPECT_EQ(cellWidth("rival_avatar"), 8);
    EXPECT_EQ(screen->getAnimationStep(), 1);
    EXPECT_FALSE(screen->getEffect()->getVoiceMap().empty());
}

TEST_F(LayerVSLessonNetTest, TheEffectIsPlacedByTheScreenHeight) {
    const struct {
        float visibleHeight;
        bool full;
    } cases[] = {{1334, true}, {1332, true}, {1331, false}, {1200, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.visibleHeight);
        engine::Director* director = engine::Director::getInstance();
        // The size is set before the screen opens, because the effect is placed while the screen
        // is built.
        director->setFrameSize(750, c.visibleHeight);
        director->setDesignResolutionSize(750, c.visibleHeight, engine::ResolutionPolicy::EXACT_FIT);
        LayerVSLesson* screen = open(argsWith("card_b", "card_r"));
        ASSERT_NE(screen, nullptr);
        const float h = c.visibleHeight - 20;
        if (c.full) {
            EXPECT_EQ(screen->getEffect()->getPosition(), Vec2(375, h / 2));
            EXPECT_EQ(screen->getEffect()->getScale(), 1.0f);
        } else {
            EXPECT_EQ(screen->getEffect()->getPosition(), Vec2(365, h / 2 - 30));
            EXPECT_EQ(screen->getEffect()->getScale(), 0.97f);
        }
        ASSERT_TRUE(runUntilAnswered([&] { return screen->getAvatarsLoaded() == 2; }));
        restart();
    }
}

TEST_F(LayerVSLessonNetTest, TheSkipButtonGoesToTheClosingScenesLastFrame) {
    for (const char* rival : {"card_r", "card_s"}) {
        for (int step = 1; step <= 3; ++step) {
            const bool combo = std::string(rival) == "card_r";
            // Without a combo the steps go from 2 to 4, so waiting for step 3 would fail.
            if (!combo && step == 3) continue;
            SCOPED_TRACE(testing::Message() << rival << " at step " << step);
            LayerVSLesson* screen = playing(argsWith("card_s", rival));
            ASSERT_NE(screen, nullptr);
            ASSERT_TRUE(engine::test::runUntil([&] { return screen->getAnimationStep() == step; }));
            ASSERT_NE(screen->getSkipButton(), nullptr);
            EXPECT_TRUE(screen->getSkipButton()->isVisible());
            tapSkipButton(screen);
            EXPECT_EQ(screen->getAnimationStep(), 4);
            // The button is gone after its tap, so it cannot be fetched again from the screen.
            EXPECT_EQ(screen->getSkipButton(), nullptr);
            // The jump lands on frame 19 of the closing animation. The end is reported within the
            // next two frames, and a tap leaves the screen after that.
            EXPECT_EQ(player(screen)->getFrameNo(), kFrames - 1);
            runFrames(2);
            EXPECT_TRUE(screen->getEffect()->isPlayEnd());
            tap();
            EXPECT_TRUE(leftFor(LayerVSLesson::RESULT_ROUTE));
            restart();
        }
    }
}

TEST_F(LayerVSLessonNetTest, NothingReachesAScreenThatHasGone) {
    engine::ValueMap web;
    web["url"] = engine::Value("#mypage");
    // Freed during the player's, then during the rival's download.
    for (const char* stalled : {"/me.png", "/rival.png"}) {
        SCOPED_TRACE(stalled);
        _server.setFileFault(stalled, gameserver::FileFault::Delayed);
        LayerVSLesson* screen = open(argsWith("card_b", "card_r"));
        ASSERT_NE(screen, nullptr);
        // The avatars are asked for one by one, so the player's is the first request and the
        // rival's the second. The second goes out only when the first has been counted, which is
        // why that case waits for it.
        const size_t request = std::string(stalled) == "/me.png" ? 1 : 2;
        if (request == 2) {
            ASSERT_TRUE(runUntilAnswered([&] { return screen->getAvatarsLoaded() == 1; }));
        }
        ASSERT_TRUE(_server.waitForRequests(request));
        // The screen is freed while its download is still held back, and the answer is released
        // only after that.
        _scene->replaceLayerAsRootLayer(0, web, false, SceneMain::TRANSITION_NONE);
        runFrames(1);
        _server.releaseStalls();
        // The picture still comes, to the loader alone, which lets go of itself the frame after.
        ASSERT_TRUE(runUntilAnswered([&] { return pictureCame(_server.url(stalled)); }));
        runFrames(2);
        EXPECT_EQ(_scene->getCurrentLayerType(), 0);
        // Faults and requests belong to the server, not to the screen. Left alone, the player's
        // avatar would stall again in the next round and the old requests would end its wait too
        // early.
        _server.setFileFault(stalled, gameserver::FileFault::None);
        _server.clearRequests();
        restart();
    }

    // The fetch's end from another thread, the screen freed before it runs.
    LayerVSLesson* screen = open(argsWith("card_b", "card_r"));
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(runUntilAnswered([&] { return screen->getAvatarsLoaded() == 2; }));
    // The thread is joined without running a frame, so the posted work is still waiting when the
    // screen is replaced. It then has to notice that its screen no longer exists.
    std::thread java([screen] { screen->onVoiceFetchFinished(true); });
    java.join();
    _scene->replaceLayerAsRootLayer(0, web, false, SceneMain::TRANSITION_NONE);
    runFrames(2);
    EXPECT_EQ(_scene->getCurrentLayerType(), 0);
}

TEST_F(LayerVSLessonNetTest, TheCallbackRouteWhenThePageGivesOne) {
    engine::ValueMap args = argsWith("card_b", "card_r");
    // Takes the place of RESULT_ROUTE, which is used when the arguments hold no such key.
    args[LayerVSLesson::KEY_CALLBACK_URL] = engine::Value("#vs/again");
    LayerVSLesson* screen = playing(args);
    ASSERT_NE(screen, nullptr);
    // Skipping from step 1 shortens the way to the closing scene's end; the two frames let
    // playback finish so that the tap counts.
    tapSkipButton(screen);
    runFrames(2);
    tap();
    EXPECT_TRUE(leftFor("#vs/again"));
}
