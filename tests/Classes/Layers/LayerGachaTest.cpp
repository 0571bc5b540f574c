// The card draw screen over a "gacha" project written by the tests: the door and the cards
// by draw count, best rarity and coin toss, the rarity sound of the commands, the steps on the
// simulated clock with taps and the skip button, and the end of the voice fetch coming from
// another thread, also after the screen has gone.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "BaseClasses/BaseLayerWebView.h"
#include "BaseClasses/Buttons/TNXButton.h"
#include "BaseClasses/EventControl.h"
#include "EffectFixtures.h"
#include "EngineTest.h"
#include "Layers/LayerGacha.h"
#include "Layers/SceneMain.h"
#include "SoundFixtures.h"
#include "TempDir.h"
#include "UiFixtures.h"
#include "UtilClasses/PlaySound.h"
#include "UtilClasses/ProductionManager/GachaSSEffect.h"
#include "UtilClasses/SSImageDecoder.h"
#include "UtilClasses/SoundManager.h"
#include "animkit/Player.h"
#include "animkit/ResourceManager.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/InputInjector.h"
#include "engine/Scene.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

using animkit::ResourceManager;
using engine::Vec2;
using engine::test::runFrames;

namespace {

constexpr int kGacha = 141;
constexpr int kFrames = 20; // of every animation, a frame per engine frame

engine::ValueMap drawOf(const std::vector<int>& rarities) {
    engine::ValueVector values;
    for (int rarity : rarities) values.emplace_back(rarity);
    engine::ValueMap args;
    args[LayerGacha::KEY_RARITY] = engine::Value(std::move(values));
    return args;
}

SceneMain* gachaScene(const engine::ValueMap& args) { return SceneMain::create(kGacha, args); }

// Seeds the C generator so that the screen's coin toss comes out as asked.
void seedDoorFlag(bool doorFlag) {
    for (long seed = 1;; ++seed) {
        srand48(seed);
        if ((lrand48() % 2 == 0) == doorFlag) {
            srand48(seed);
            return;
        }
    }
}

class LayerGachaTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ResourceManager::destroyInstance();
        // The kit decrypts its projects' own pictures as the game's launch has it do.
        ResourceManager::getInstance()->setImageDecoder(SSImageDecoder::create());
        bnetest::writeGachaProject(
            _writable, kFrames,
            {{"gacha_2", {{0, R"({"se": "{se_rarity}"})"}}}, {"gacha_3_1", {{1, R"({"se": ["{se_rarity}", 2001]})"}}}});
        bnetest::writeGachaPictures(_writable);
        bnetest::writePicture(_package, LayerGacha::SKIP_BUTTON_IMAGE, 120, 60);
        writeSounds();
    }
    void TearDown() override {
        engine::Director::destroyInstance();
        ResourceManager::destroyInstance();
        EngineTest::TearDown();
    }
    // A fresh engine for the next case of a table: the leave's switch closed the touch gate.
    void restart() {
        engine::Director::destroyInstance();
        SoundManager::destroyInstance();
        PlaySound::destroyInstance();
        ResourceManager::destroyInstance();
        ResourceManager::getInstance()->setImageDecoder(SSImageDecoder::create());
        EventControl::touchEnabled = true;
        EventControl::isTouching = false;
        _scene = nullptr;
    }

    void writeSounds() {
        bnetest::writePackSounds(_writable);
        bnetest::writeFile(_writable + "sound/json/sound.json", R"([
            {"sound_id": 2001, "sound_type": "SE", "file_name": "se_ok.mp3", "loop_count": 0, "volume": 1.0,
             "start": 0, "end": 0},
            {"sound_id": 2010, "sound_type": "SE", "file_name": "se_cancel.mp3", "loop_count": 0, "volume": 1.0,
             "start": 0, "end": 0},
            {"sound_id": 2011, "sound_type": "SE", "file_name": "se_tab.mp3", "loop_count": 0, "volume": 1.0,
             "start": 0, "end": 0}])");
    }

    // The card draw as the first screen of a running scene, arrived.
    LayerGacha* open(const std::vector<int>& rarities, bool doorFlag = true) {
        seedDoorFlag(doorFlag);
        _scene = gachaScene(drawOf(rarities));
        if (!_scene) return nullptr;
        engine::Director::getInstance()->runWithScene(_scene);
        runFrames(1);
        return dynamic_cast<LayerGacha*>(_scene->getCurrentMainLayer());
    }
    // Opened, with the voice fetch over: step 1 plays.
    LayerGacha* playing(const std::vector<int>& rarities, bool doorFlag = true) {
        LayerGacha* screen = open(rarities, doorFlag);
        if (!screen) return nullptr;
        screen->onVoiceFetchFinished(true);
        runFrames(1);
        return screen;
    }

    static void tap() {
        engine::InputInjector::touchBegan(1, Vec2(375, 500));
        engine::InputInjector::touchEnded(1, Vec2(375, 500));
    }
    static void tapSkipButton(LayerGacha* screen) {
        const Vec2 at =
            screen->getSkipButton()->getParent()->convertToWorldSpace(screen->getSkipButton()->getPosition());
        engine::InputInjector::touchBegan(1, at);
        engine::InputInjector::touchEnded(1, at);
    }
    static animkit::Player* player(LayerGacha* screen) { return screen->getEffect()->getPlayer(); }
    static std::string animation(LayerGacha* screen) { return player(screen)->getPlayAnimeName(); }
    // The pixel width of a cell map's texture now, 0 without one.
    static int cellWidth(const std::string& cellMap) {
        auto project = ResourceManager::getInstance()->getProject("gacha");
        animkit::Project::CellMap* map = project ? project->findCellMap(cellMap) : nullptr;
        return map && map->texture ? map->texture->getPixelsWide() : 0;
    }
    // The web-view screen on the route, as the only screen.
    bool leftForResult() const {
        auto* web = dynamic_cast<BaseLayerWebView*>(_scene->getCurrentMainLayer());
        const std::string route = std::string("/") + LayerGacha::RESULT_ROUTE;
        return _scene->getCurrentLayerType() == 0 && _scene->getLayerStackSize() == 1 && web &&
               web->getURL().ends_with(route);
    }
    static std::vector<std::string> effects() {
        std::vector<std::string> playing;
        for (const auto& state : engine::AudioEngine::getInstance()->getEffectStates()) playing.push_back(state.path);
        return playing;
    }

    SceneMain* _scene = nullptr;
};

const std::string kOk = "sound/se/se_ok.mp3";
const std::string kRarity1To4 = "sound/se/se_cancel.mp3"; // 2010
const std::string kRarity5 = "sound/se/se_tab.mp3";       // 2011

} // namespace

TEST_F(LayerGachaTest, TheDoorAndTheCardsByDrawBestRarityAndCoinToss) {
    const struct {
        int draws;
        int best;
        bool doorFlag;
        int door; // the door's rarity picture, 0: the project's own door
        bool rare4, rare5;
    } cases[] = {
        {1, 2, true, 0, false, false},  {1, 2, false, 0, false, false}, {1, 3, true, 0, false, false},
        {1, 3, false, 0, false, false}, {1, 4, true, 4, true, false},   {1, 4, false, 0, false, false},
        {1, 5, true, 5, false, true},   {1, 5, false, 4, true, false},  {10, 2, true, 4, false, false},
        {10, 2, false, 4, true, false}, {10, 3, true, 4, false, false}, {10, 3, false, 4, true, false},
        {10, 4, true, 4, true, false},  {10, 4, false, 4, true, false}, {10, 5, true, 5, false, true},
        {10, 5, false, 4, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.draws << " cards, best " << c.best << ", door flag " << c.doorFlag);
        std::vector<int> rarities = {c.best};
        if (c.draws == 10) {
            rarities.clear();
            for (int i = 0; i < 10; ++i) rarities.push_back(std::min(i % 6, c.best));
        }
        LayerGacha* screen = playing(rarities, c.doorFlag);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->getDoorFlag(), c.doorFlag);
        EXPECT_EQ(screen->getBestRarity(), c.best);
        EXPECT_EQ(LayerGacha::doorRarity(c.draws, c.best, c.doorFlag), c.door ? c.door : (c.best == 4 ? 3 : c.best));

        // The pictures: the cards of rarity 3 or more and a door of 4 or more, decrypted.
        size_t replaced = 0;
        for (size_t i = 0; i < rarities.size(); ++i) {
            const int expected = rarities[i] > 2 ? 20 + rarities[i] : 16;
            EXPECT_EQ(cellWidth("card" + std::to_string(i + 1)), expected) << "card " << i + 1;
            replaced += rarities[i] > 2;
        }
        EXPECT_EQ(cellWidth("door"), c.door ? 40 + c.door : 20);
        replaced += c.door != 0;
        ASSERT_EQ(screen->getTextures().size(), replaced);
        for (engine::Texture2D* texture : screen->getTextures()) {
            const std::string key = engine::Director::getInstance()->getTextureCache()->getTextureFilePath(texture);
            EXPECT_NE(key.find("spritestudio/gacha/image/rare"), std::string::npos) << key;
        }

        // Step 1: no effect shows.
        animkit::Player* kit = player(screen);
        EXPECT_EQ(animation(screen), "gacha/gacha_1");
        for (const char* part :
             {"door_eff_rare4", "door_eff_rare5", "card_top_eff_rare3", "card_top_eff_rare4", "card_top_eff_rare5"})
            EXPECT_FALSE(kit->isPartVisible(part)) << part;
        // Step 2: the door effects.
        tap();
        EXPECT_EQ(animation(screen), "gacha/gacha_2");
        EXPECT_EQ(kit->isPartVisible("door_eff_rare4"), c.rare4);
        EXPECT_EQ(kit->isPartVisible("door_eff_rare5"), c.rare5);
        EXPECT_FALSE(kit->isPartVisible("card_top_eff_rare3"));
        // Step 3: the card-top effect of the best card.
        tap();
        runFrames(2);
        EXPECT_EQ(screen->getAnimationStep(), 3);
        EXPECT_EQ(animation(screen), "gacha/gacha_3_" + std::to_string(c.draws));
        EXPECT_FALSE(kit->isPartVisible("door_eff_rare4"));
        EXPECT_FALSE(kit->isPartVisible("door_eff_rare5"));
        for (int rarity = 3; rarity <= 5; ++rarity)
            EXPECT_EQ(kit->isPartVisible("card_top_eff_rare" + std::to_string(rarity)), rarity == c.best) << rarity;

        // The textures stay held while the screen is there.
        engine::Texture2D* held = screen->getTextures().empty() ? nullptr : screen->getTextures().at(0);
        if (held) {
            EXPECT_GE(held->getReferenceCount(), 2u);
        }
        restart();
    }
}

TEST_F(LayerGachaTest, APictureThatDoesNotLoadLeavesTheProjectsOwn) {
    std::remove((_writable + "spritestudio/gacha/image/rare5_card.png").c_str());
    bnetest::writeFile(_writable + "spritestudio/gacha/image/rare4_card.png", "not a picture");
    engine::FileUtils::getInstance()->purgeCachedEntries();
    LayerGacha* screen = playing({5, 4, 3, 1, 1, 1, 1, 1, 1, 1}, true);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(cellWidth("card1"), 16);
    EXPECT_EQ(cellWidth("card2"), 16);
    EXPECT_EQ(cellWidth("card3"), 23);
    EXPECT_EQ(cellWidth("door"), 45);
    EXPECT_EQ(screen->getTextures().size(), 2u);
}

TEST_F(LayerGachaTest, TheRaritySoundInTheCommands) {
    const struct {
        int rarity;
        std::string sound; // what "{se_rarity}" plays, "" nothing
    } cases[] = {
        {0, ""},          {1, kRarity1To4}, {2, kRarity1To4}, {3, kRarity1To4},
        {4, kRarity1To4}, {5, kRarity5},    {-1, ""},         {6, ""},
    };
    bnetest::writeEffectProject(_writable, "se/se.ssbp", "se", 10,
                                {{0, R"({"se": "{se_rarity}"})"},
                                 {1, R"({"se": ["{se_rarity}", 2001], "se_loop": ["{se_rarity}"]})"},
                                 {2, R"({"se_loop_stop": "{se_rarity}"})"},
                                 {3, R"({"se": " {se_rarity}", "voice": {"a": "{se_rarity}"}})"}});
    engine::Scene* scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rarity);
        engine::AudioEngine::getInstance()->stopAllEffects();
        GachaSSEffect* effect = GachaSSEffect::create("se/se.ssbp", "se", c.rarity);
        ASSERT_NE(effect, nullptr);
        EXPECT_FALSE(effect->getIsAllowSkip());
        EXPECT_EQ(effect->getRarity(), c.rarity);
        scene->addChild(effect);
        effect->play("", false);
        const bool named = !c.sound.empty();
        // Each frame's sounds in the order played, and whether the last one loops.
        using Played = std::vector<std::pair<std::string, bool>>;
        const Played frames[] = {
            named ? Played{{c.sound, false}} : Played{},
            named ? Played{{c.sound, false}, {c.sound, false}, {kOk, false}, {c.sound, true}} : Played{{kOk, false}},
            named ? Played{{c.sound, false}, {c.sound, false}, {kOk, false}} : Played{{kOk, false}},
            named ? Played{{c.sound, false}, {c.sound, false}, {kOk, false}} : Played{{kOk, false}},
        };
        for (int frame = 0; frame < 4; ++frame) {
            runFrames(1);
            Played played;
            for (const auto& state : engine::AudioEngine::getInstance()->getEffectStates())
                played.emplace_back(state.path, state.loop);
            EXPECT_EQ(played, frames[frame]) << "frame " << frame;
        }
        effect->removeFromParent();
    }
}

TEST_F(LayerGachaTest, StepsByTapAndByTheEndOfTheSecondAnimation) {
    LayerGacha* screen = open({3});
    ASSERT_NE(screen, nullptr);
    // Step 0: the overlay while the voices come; taps do nothing yet.
    EXPECT_EQ(screen->getAnimationStep(), 0);
    EXPECT_NE(_scene->getLoadingLayer(), nullptr);
    tap();
    runFrames(3);
    EXPECT_EQ(screen->getAnimationStep(), 0);

    // A failed fetch starts the animation too; the end comes on another thread.
    std::thread java([screen] { screen->onVoiceFetchFinished(false); });
    java.join();
    EXPECT_EQ(screen->getAnimationStep(), 0) << "the rest waits for the main thread";
    runFrames(1);
    EXPECT_EQ(_scene->getLoadingLayer(), nullptr);
    EXPECT_EQ(screen->getAnimationStep(), 1);

    // Step 1 loops until a tap.
    runFrames(kFrames * 3);
    EXPECT_EQ(screen->getAnimationStep(), 1);
    EXPECT_TRUE(player(screen)->isPlaying());
    tap();
    EXPECT_EQ(screen->getAnimationStep(), 2);
    EXPECT_EQ(animation(screen), "gacha/gacha_2");

    // Its end starts step 3 at once, with the best card's sound on its frame 1.
    runFrames(kFrames + 1);
    EXPECT_EQ(screen->getAnimationStep(), 3);
    EXPECT_EQ(animation(screen), "gacha/gacha_3_1");
    runFrames(2);
    EXPECT_NE(std::find(effects().begin(), effects().end(), kRarity1To4), effects().end());

    // A tap before its end only jumps to the last frame; the next one leaves.
    tap();
    runFrames(2);
    EXPECT_TRUE(screen->getEffect()->isPlayEnd());
    EXPECT_EQ(player(screen)->getFrameNo(), kFrames - 1);
    EXPECT_EQ(_scene->getCurrentLayerType(), kGacha);
    tap();
    EXPECT_TRUE(leftForResult());
    EXPECT_EQ(_scene->getLayerStackSize(), 1u);
}

TEST_F(LayerGachaTest, ATapDuringTheSecondAnimationSkipsToTheThird) {
    LayerGacha* screen = playing({5});
    ASSERT_NE(screen, nullptr);
    tap();
    runFrames(3);
    ASSERT_EQ(screen->getAnimationStep(), 2);
    tap();
    EXPECT_EQ(player(screen)->getFrameNo(), kFrames - 1);
    runFrames(1);
    EXPECT_EQ(screen->getAnimationStep(), 3);
    EXPECT_EQ(animation(screen), "gacha/gacha_3_1");
}

TEST_F(LayerGachaTest, TheSkipButtonGoesToTheLastFrameOfTheCards) {
    for (int step = 0; step <= 2; ++step) {
        SCOPED_TRACE(step);
        LayerGacha* screen = open({1, 2, 3, 4, 5, 4, 3, 2, 1, 0});
        ASSERT_NE(screen, nullptr);
        if (step > 0) {
            screen->onVoiceFetchFinished(true);
            runFrames(1);
        }
        if (step > 1) tap();
        ASSERT_EQ(screen->getAnimationStep(), step);
        ASSERT_NE(screen->getSkipButton(), nullptr);
        // Top right of the screen.
        const engine::Size size = screen->getContentSize();
        const engine::Size button = screen->getSkipButton()->getContentSize();
        EXPECT_EQ(screen->getSkipButton()->getPosition(),
                  Vec2(size.width - button.width * 0.5f - 10, size.height - button.height * 0.5f - 35));

        tapSkipButton(screen);
        EXPECT_EQ(screen->getAnimationStep(), 3);
        EXPECT_EQ(animation(screen), "gacha/gacha_3_10");
        EXPECT_EQ(screen->getSkipButton(), nullptr);
        for (engine::Node* child : screen->getChildren()) EXPECT_EQ(dynamic_cast<TNXButton*>(child), nullptr);
        runFrames(2);
        EXPECT_TRUE(screen->getEffect()->isPlayEnd());
        EXPECT_EQ(player(screen)->getFrameNo(), kFrames - 1);
        if (step == 0) {
            // The fetch ending afterwards starts nothing more.
            screen->onVoiceFetchFinished(true);
            runFrames(1);
            EXPECT_EQ(animation(screen), "gacha/gacha_3_10");
        }
        tap();
        EXPECT_TRUE(leftForResult());
        restart();
    }
}

TEST_F(LayerGachaTest, NoRarityLeavesAtTheNextFrame) {
    for (bool missing : {true, false}) {
        SCOPED_TRACE(missing);
        engine::ValueMap args;
        if (!missing) args = drawOf({});
        _scene = gachaScene(args);
        ASSERT_NE(_scene, nullptr);
        engine::Director::getInstance()->runWithScene(_scene);
        // Made, and gone again in the frame it arrived.
        EXPECT_NE(_scene->getLayerInStack(0)->getLayerType(), 0);
        runFrames(1);
        EXPECT_TRUE(leftForResult());
        restart();
    }
}

TEST_F(LayerGachaTest, TheFetchEndingAfterTheScreenHasGoneDoesNothing) {
    // Replaced at once: the screen is freed before the posted step runs.
    LayerGacha* screen = open({4});
    ASSERT_NE(screen, nullptr);
    std::thread java([screen] { screen->onVoiceFetchFinished(true); });
    java.join();
    engine::ValueMap args;
    args["url"] = engine::Value("#mypage");
    _scene->replaceLayerAsRootLayer(0, args, false, SceneMain::TRANSITION_NONE);
    runFrames(2);
    EXPECT_EQ(_scene->getCurrentLayerType(), 0);
    restart();

    // Replaced with a fade: the screen lives on while it fades out, but is no longer current.
    screen = open({4});
    ASSERT_NE(screen, nullptr);
    screen->retain();
    _scene->replaceLayerAsRootLayer(0, args, true, SceneMain::TRANSITION_FADE_OUT);
    screen->onVoiceFetchFinished(true);
    runFrames(1);
    EXPECT_EQ(screen->getAnimationStep(), 0);
    EXPECT_FALSE(player(screen)->isPlaying());
    screen->release();
}
