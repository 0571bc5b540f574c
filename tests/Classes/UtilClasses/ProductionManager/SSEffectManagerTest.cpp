/*
 * Follows an effect from its row in the JSON master, through SSEffectManager, to an SSEffect whose
 * player runs in a scene. The manager finds a row by id or by code, registers the animation
 * project with ResourceManager and hands out an effect that is not yet playing. The tests then
 * call play and run frames up to the end, where either the play-end callback runs or a tap button
 * appears. Projects belong to the shared ResourceManager, and an effect takes its project out
 * again when it is destroyed unless told otherwise.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>

#include "BaseClasses/Buttons/TNXButton.h"
#include "EffectFixtures.h"
#include "EngineTest.h"
#include "PackFixtures.h"
#include "TempDir.h"
#include "UtilClasses/ProductionManager/SSEffect.h"
#include "UtilClasses/ProductionManager/SSEffectManager.h"
#include "UtilClasses/SSImageDecoder.h"
#include "animkit/Player.h"
#include "animkit/ResourceManager.h"
#include "engine/Director.h"
#include "engine/InputInjector.h"
#include "engine/Layer.h"
#include "engine/Scene.h"

using animkit::ResourceManager;
using engine::Vec2;
using engine::test::runFrames;

namespace {

// The sample pack's effect master and project where the "spritestudio" download leaves them,
// its tap button, and a running scene. The pack's animation is 24 frames at 30 fps.
class SSEffectManagerTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Drops any instance left from before, so no project is registered yet and the decoder is
        // set on a fresh one.
        ResourceManager::destroyInstance();
        // As start-up does: the kit's pictures are decrypted.
        ResourceManager::getInstance()->setImageDecoder(SSImageDecoder::create());
        bnetest::writeArchiveFiles(_writable, "spritestudio");
        bnetest::writeArchiveFiles(_writable, "common", "common/button/");
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override {
        // The director goes before the ResourceManager, because an effect still in the scene
        // removes its project from the ResourceManager as it is destroyed.
        engine::Director::destroyInstance();
        ResourceManager::destroyInstance();
        EngineTest::TearDown();
    }
    // Replaces the whole master. The tests write it before they first use the manager; a rewrite
    // after that needs init() for the new rows to be read.
    void writeMaster(const std::string& json) { bnetest::writeFile(_writable + SSEffectManager::MASTER_FILE, json); }
    static SSEffectManager* manager() { return SSEffectManager::getInstance(); }
    // An effect of the pack in the middle of the screen.
    SSEffect* shown(int id, bool allowSkip) {
        SSEffect* effect = manager()->getEffect(id, allowSkip);
        // A missing row gives null, which is passed on and not added to the scene.
        if (effect) {
            effect->setPosition(Vec2(375, 667));
            scene->addChild(effect);
        }
        return effect;
    }
    // Looks at direct children only. Null is a meaningful answer here: the effect has no button
    // before its end, nor at its end when a play-end callback is set.
    static TNXButton* tapButton(SSEffect* effect) {
        for (engine::Node* child : effect->getChildren())
            if (auto* button = dynamic_cast<TNXButton*>(child)) return button;
        return nullptr;
    }
    engine::Scene* scene = nullptr;
};

} // namespace

TEST_F(SSEffectManagerTest, APacksRowBecomesAnEffectOfItsProject) {
    SSEffect* effect = manager()->getEffect(101, true);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->getEffectName(), "storyeffect");
    EXPECT_EQ(effect->getAnimationName(), "storyeffect_radiation_01/anime_1");
    EXPECT_EQ(effect->getLoopCount(), 1);
    EXPECT_TRUE(effect->getIsAllowSkip());
    EXPECT_FALSE(effect->isPlayEnd());
    // The project is registered and its player made, not yet playing.
    EXPECT_NE(ResourceManager::getInstance()->getProject("storyeffect"), nullptr);
    ASSERT_NE(effect->getPlayer(), nullptr);
    EXPECT_EQ(effect->getPlayer()->getParent(), effect);
    // getEffect only prepares the player; an effect stays still until play is called.
    EXPECT_FALSE(effect->getPlayer()->isPlaying());
    // Whether a tap may skip comes from the argument, not from the row: the same id gives both.
    EXPECT_FALSE(manager()->getEffect(101, false)->getIsAllowSkip());
}

TEST_F(SSEffectManagerTest, TheMasterTableByEffectId) {
    writeMaster(R"([
        {"ss_effect_id": 7, "directory_path": "effect/storyeffect", "file_name": "first", "file_name_ext": "storyeffect.ssbp"},
        {"ss_effect_id": 7, "directory_path": "effect/storyeffect", "file_name": "storyeffect",
         "file_name_ext": "storyeffect.ssbp", "loop_count": 2, "animation_name": "storyeffect_radiation_01/anime_1"},
        {"directory_path": "effect/storyeffect", "file_name": "storyeffect", "file_name_ext": "storyeffect.ssbp",
         "loop_count": -1},
        {"ss_effect_id": "8", "directory_path": "effect/storyeffect", "file_name": "storyeffect",
         "file_name_ext": "storyeffect.ssbp", "loop_count": "1"},
        {"ss_effect_id": 9, "directory_path": "effect/storyeffect", "file_name_ext": "storyeffect.ssbp"}])");
    const struct {
        int id;
        bool made;
        const char* project;
        // The master's count plus one: 2 gives 3 and "1" gives 2, while a missing count gives 1.
        // Only -1 is special and turns into 0.
        int loops; // the player's: 0 without end
        const char* animation;
    } cases[] = {
        {7, true, "storyeffect", 3, "storyeffect_radiation_01/anime_1"}, // the later row wins
        {0, true, "storyeffect", 0, ""},                                 // no id: filed under 0
        {8, true, "storyeffect", 2, ""},                                 // numbers as digits
        {9, true, "", 1, ""},                                            // no name: made all the same
        {10, false, "", 0, ""},                                          // no row
    };
    for (const auto& c : cases) {
        SSEffect* effect = manager()->getEffect(c.id, true);
        ASSERT_EQ(effect != nullptr, c.made) << c.id;
        // The row with id 10 is absent, so there is no effect to look into.
        if (!effect) continue;
        EXPECT_EQ(effect->getEffectName(), c.project) << c.id;
        EXPECT_EQ(effect->getLoopCount(), c.loops) << c.id;
        EXPECT_EQ(effect->getAnimationName(), c.animation) << c.id;
    }
    EXPECT_EQ(SSEffectManager::convertLoopCount(-1), 0);
    EXPECT_EQ(manager()->getEffectInfo(7)->getFileName(), "storyeffect");
}

TEST_F(SSEffectManagerTest, TheMastersLoopCountCountsThePlaysAfterTheFirst) {
    // The project's animation has six frames, which keeps three plays down to 18 frames.
    bnetest::writeEffectProject(_writable, "loops/loops.ssbp", "loops", 6, {});
    writeMaster(R"([
        {"ss_effect_id": 1, "directory_path": "loops", "file_name": "loops", "file_name_ext": "loops.ssbp", "loop_count": 0},
        {"ss_effect_id": 2, "directory_path": "loops", "file_name": "loops", "file_name_ext": "loops.ssbp", "loop_count": 2},
        {"ss_effect_id": 3, "directory_path": "loops", "file_name": "loops", "file_name_ext": "loops.ssbp", "loop_count": -1},
        {"ss_effect_id": 4, "directory_path": "loops", "file_name": "loops", "file_name_ext": "loops.ssbp"}])");
    const struct {
        int id;
        int plays; // 0: without end
    } cases[] = {{1, 1}, {2, 3}, {3, 0}, {4, 1}};
    for (const auto& c : cases) {
        SSEffect* effect = shown(c.id, true);
        // Even an empty callback counts as set, so the end only marks the effect and brings up no
        // tap button.
        effect->setPlayEndCallback([] {});
        effect->play("");
        // Six frames a play, a frame per engine frame after the first, which counts no time.
        runFrames(6 * std::max(c.plays, 1));
        EXPECT_FALSE(effect->isPlayEnd()) << c.id;
        // One more frame ends a counted effect. An endless one gets 120 more, twenty plays' worth,
        // and must still be running.
        runFrames(c.plays ? 1 : 120);
        EXPECT_EQ(effect->isPlayEnd(), c.plays > 0) << c.id;
        effect->removeFromParent();
    }
    // The largest count of the file plays on as long as without end, and overflows nothing.
    writeMaster(R"([{"ss_effect_id": 5, "directory_path": "loops", "file_name": "loops", "file_name_ext": "loops.ssbp",
                     "loop_count": 2147483647}])");
    // The manager already holds the rows of the first master, so it has to read the file again
    // before id 5 can be found.
    ASSERT_TRUE(manager()->init());
    SSEffect* largest = manager()->getEffect(5, true);
    ASSERT_NE(largest, nullptr);
    // Adding one for the first play would overflow an int here, so the count stays at INT_MAX.
    EXPECT_EQ(largest->getLoopCount(), INT_MAX);
}

TEST_F(SSEffectManagerTest, RowsByCodeTheLaterWinning) {
    writeMaster(R"([
        {"ss_effect_id": 1, "sprite_studio_cd": "title", "directory_path": "a", "file_name": "first"},
        {"ss_effect_id": 2, "sprite_studio_cd": "title", "directory_path": "b", "file_name": "second"},
        {"ss_effect_id": 3, "sprite_studio_cd": "nameless"},
        {"ss_effect_id": 4, "directory_path": "c", "file_name": "uncoded"}])");
    // An ASSERT, because the lines after it dereference the row.
    ASSERT_NE(manager()->getEffectInfoByCode("title"), nullptr);
    EXPECT_EQ(manager()->getEffectInfoByCode("title")->getFileName(), "second");
    EXPECT_EQ(manager()->getEffectInfoByCode("title")->getEffectId(), 2);
    // By id the earlier row of the code is still there.
    EXPECT_EQ(manager()->getEffectInfo(1)->getFileName(), "first");
    // A row without a file name is reported and handed out all the same.
    ASSERT_NE(manager()->getEffectInfoByCode("nameless"), nullptr);
    EXPECT_EQ(manager()->getEffectInfoByCode("nameless")->getEffectId(), 3);
    // A row without a code is filed under "".
    ASSERT_NE(manager()->getEffectInfoByCode(""), nullptr);
    EXPECT_EQ(manager()->getEffectInfoByCode("")->getFileName(), "uncoded");
    EXPECT_EQ(manager()->getEffectInfoByCode("unknown"), nullptr);
}

TEST_F(SSEffectManagerTest, AMissingMasterHoldsNoRow) {
    // Removes the master that SetUp put in place; both lookups then answer null instead of
    // failing.
    std::remove((_writable + SSEffectManager::MASTER_FILE).c_str());
    EXPECT_EQ(manager()->getEffect(101, true), nullptr);
    EXPECT_EQ(manager()->getEffectInfoByCode("storyeffect"), nullptr);
}

TEST_F(SSEffectManagerTest, TheProjectFileLiesUnderSpritestudioAlsoWithoutAFolder) {
    // Written straight into "spritestudio/", which is where an empty directory_path has to lead.
    bnetest::writeFile(_writable + "spritestudio/loose.ssbp", R"({"name": "loose", "cellmaps": [],
        "packs": [{"name": "p", "parts": [{"name": "root"}],
                   "animations": [{"name": "anime_1", "fps": 30, "frames": 3}]}]})");
    writeMaster(R"([{"ss_effect_id": 1, "directory_path": "", "file_name": "loose", "file_name_ext": "loose.ssbp"}])");
    SSEffect* effect = manager()->getEffect(1, true);
    ASSERT_NE(effect, nullptr);
    EXPECT_NE(ResourceManager::getInstance()->getProject("loose"), nullptr);
    scene->addChild(effect);
    effect->play("");
    runFrames(1);
    // The player names an animation as pack/animation, so the fallback "anime_1" shows up with the
    // pack's name in front.
    EXPECT_EQ(effect->getPlayer()->getPlayAnimeName(), "p/anime_1");
}

TEST_F(SSEffectManagerTest, PlayChoosesTheArgumentThenTheRowsAnimationThenAnime1) {
    bnetest::writeFile(_writable + "spritestudio/two/two.ssbp", R"({"name": "two", "cellmaps": [],
        "packs": [{"name": "p", "parts": [{"name": "root"}],
                   "animations": [{"name": "anime_1", "fps": 30, "frames": 3}, {"name": "own", "fps": 30, "frames": 3},
                                  {"name": "asked", "fps": 30, "frames": 3}]}]})");
    writeMaster(R"([{"ss_effect_id": 5, "directory_path": "two", "file_name": "two", "file_name_ext": "two.ssbp"},
                    {"ss_effect_id": 6, "directory_path": "two", "file_name": "two", "file_name_ext": "two.ssbp",
                     "animation_name": "p/own"}])");
    SSEffect* unnamed = shown(5, true);
    unnamed->play("");
    // The row names no animation, so "anime_1" is played although the project holds two others.
    EXPECT_EQ(unnamed->getPlayer()->getPlayAnimeName(), "p/anime_1");
    EXPECT_TRUE(unnamed->getPlayer()->isPlaying());
    SSEffect* named = shown(6, true);
    named->play("");
    EXPECT_EQ(named->getPlayer()->getPlayAnimeName(), "p/own");
    // The argument wins over the row's own "p/own", and also replaces an animation that is already
    // playing.
    named->play("p/asked");
    EXPECT_EQ(named->getPlayer()->getPlayAnimeName(), "p/asked");
}

TEST_F(SSEffectManagerTest, TheEndRunsThePlayEndCallbackInsteadOfTheButton) {
    SSEffect* effect = shown(101, true);
    int ends = 0;
    effect->setPlayEndCallback([&] { ++ends; });
    effect->play("");
    // 24 frames at 30 fps last 0.8 s, which is 48 engine frames: after 30 the effect is still
    // playing, after 60 it has ended.
    runFrames(30);
    EXPECT_FALSE(effect->isPlayEnd());
    runFrames(30);
    EXPECT_TRUE(effect->isPlayEnd());
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(tapButton(effect), nullptr);
    // A new play clears the mark.
    effect->play("");
    EXPECT_FALSE(effect->isPlayEnd());
}

TEST_F(SSEffectManagerTest, WithoutAPlayEndCallbackTheTapButtonBlinksAndHandsOnTheTaps) {
    SSEffect* effect = shown(101, false);
    int taps = 0;
    effect->setButtonTouchEndCallback([&] { ++taps; });
    effect->play("");
    // Skipping is not allowed and taps are not enabled: a tap changes nothing.
    runFrames(5);
    // Lands in the middle of the effect while it plays. With skipping off it must neither end the
    // animation nor reach the touch callback.
    engine::InputInjector::tap(Vec2(375, 667));
    EXPECT_EQ(taps, 0);
    EXPECT_TRUE(effect->getPlayer()->isPlaying());
    EXPECT_FALSE(effect->isPlayEnd());
    ASSERT_TRUE(engine::test::runUntil([&] { return effect->isPlayEnd(); }, 2));
    TNXButton* button = tapButton(effect);
    ASSERT_NE(button, nullptr);
    // At the bottom right of the centred effect: (375 - 80 - 30, -667 + 32 + 150).
    EXPECT_EQ(button->getPosition(), Vec2(265, -485));
    EXPECT_EQ(effect->getButtonPosition(), Vec2(265, -485));
    // The button starts out invisible and with its own touch handling off; the blink brings up its
    // opacity over the next frames.
    EXPECT_EQ(button->getOpacity(), 0);
    EXPECT_FALSE(button->isTouchEnable());
    runFrames(18);
    EXPECT_GT(button->getOpacity(), 200);
    // Taps are taken 0.5 s after the end.
    engine::InputInjector::tap(Vec2(10, 10));
    EXPECT_EQ(taps, 0);
    // Together with the 18 before, 33 frames or 0.55 s have passed, just beyond the 0.5 s wait.
    runFrames(15);
    EXPECT_TRUE(effect->getTapEnable());
    // Two taps near opposite corners both count: the whole screen takes them, not only the button.
    engine::InputInjector::tap(Vec2(10, 10));
    engine::InputInjector::tap(Vec2(700, 1300));
    EXPECT_EQ(taps, 2);
}

TEST_F(SSEffectManagerTest, ATapWhileSkippingIsAllowedJumpsToTheEnd) {
    SSEffect* effect = shown(101, true);
    int stops = 0, taps = 0;
    effect->setStopCallback([&] { ++stops; });
    effect->setButtonTouchEndCallback([&] { ++taps; });
    effect->setButtonPosition(Vec2(1, 2));
    effect->play("");
    runFrames(5);
    engine::InputInjector::tap(Vec2(375, 667));
    EXPECT_TRUE(effect->isPlayEnd());
    EXPECT_FALSE(effect->getPlayer()->isPlaying());
    // Frames count from 0, so 23 is the last of the 24: skipping leaves the final picture
    // standing.
    EXPECT_EQ(effect->getPlayer()->getFrameNo(), 23);
    EXPECT_EQ(stops, 1);
    // The tap that skips is used up by the skip and does not reach the touch callback as well.
    EXPECT_EQ(taps, 0);
    ASSERT_NE(tapButton(effect), nullptr);
    // A position set before the end replaces the bottom-right default.
    EXPECT_EQ(tapButton(effect)->getPosition(), Vec2(1, 2));
    // After the end a tap goes to the callback at once.
    engine::InputInjector::tap(Vec2(375, 667));
    EXPECT_EQ(taps, 1);
    // The stop callback belongs to the skip alone; later taps do not run it again.
    EXPECT_EQ(stops, 1);
}

TEST_F(SSEffectManagerTest, AnEffectRemovesItsProjectUnlessTold) {
    manager()->getEffect(101, true);
    ASSERT_NE(ResourceManager::getInstance()->getProject("storyeffect"), nullptr);
    // The effect was never added to a scene, so nothing retains it and it is gone after one frame,
    // taking its project along.
    runFrames(1);
    EXPECT_EQ(ResourceManager::getInstance()->getProject("storyeffect"), nullptr);
    SSEffect* kept = manager()->getEffect(101, true);
    // The effect itself still goes away on the next frame; only its project stays registered.
    kept->setShouldReleaseOnDestroy(false);
    runFrames(1);
    EXPECT_NE(ResourceManager::getInstance()->getProject("storyeffect"), nullptr);
}
