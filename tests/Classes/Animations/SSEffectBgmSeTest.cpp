/*
 * Checks the node that joins one animated effect with one sound: which pair a type selects, where
 * play puts the node, what it starts, and how taps are handled. The fixture writes the effect
 * data, pictures and sounds into the writable folder and puts a screen-sized parent into a running
 * scene. A test creates a node by type, adds it to that parent and then calls play, which needs
 * the parent. Sounds are observed through the audio engine's list of playing effects.
 */
#include <gtest/gtest.h>

#include "Animations/SSEffectBgmSe.h"
#include "ModelTest.h"
#include "PackFixtures.h"
#include "SoundFixtures.h"
#include "TempDir.h"
#include "UtilClasses/ProductionManager/SSEffect.h"
#include "UtilClasses/SSImageDecoder.h"
#include "UtilClasses/SoundManager.h"
#include "animkit/Player.h"
#include "animkit/ResourceManager.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/InputInjector.h"
#include "engine/Log.h"
#include "engine/Scene.h"

using engine::Vec2;
using engine::test::runFrames;

namespace {

// The pack's effect master (ids 101, 103, 104 and 105) and project, its sounds with a master of
// the two effect sounds, and a 750 x 1334 layer in a running scene.
class SSEffectBgmSeTest : public bnetest::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        // Dropped and made anew so that no animation data from an earlier test remains; the
        // decoder has to be set on the new instance.
        animkit::ResourceManager::destroyInstance();
        animkit::ResourceManager::getInstance()->setImageDecoder(SSImageDecoder::create());
        bnetest::writeArchiveFiles(_writable, "spritestudio");
        bnetest::writeArchiveFiles(_writable, "common", "common/button/");
        bnetest::writePackSounds(_writable);
        // Written after the pack's sounds so that this table is the one in place. A loop count of
        // 0 plays once and -1 repeats without end, which the play test sees as the loop flags
        // false and true.
        bnetest::writeFile(_writable + "sound/json/sound.json", R"([
            {"sound_id": 101, "sound_type": "SE", "file_name": "se_ok.mp3", "loop_count": 0, "volume": 1.0},
            {"sound_id": 204, "sound_type": "SE", "file_name": "se_cancel.mp3", "loop_count": -1, "volume": 1.0}])");
        auto* scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        screen = engine::Node::create();
        screen->setContentSize(engine::Size(750, 1334));
        scene->addChild(screen);
    }
    void TearDown() override {
        // Taken down in the reverse order of SetUp: the director, then the animation resources,
        // then the base fixture.
        engine::Director::destroyInstance();
        animkit::ResourceManager::destroyInstance();
        ModelTest::TearDown();
    }
    // The effect sounds playing, by file and loop.
    static std::vector<std::pair<std::string, bool>> effects() {
        // Keeps only path and loop flag, so the tests can compare the whole list and also notice a
        // sound that should not be there.
        std::vector<std::pair<std::string, bool>> playing;
        for (const auto& state : engine::AudioEngine::getInstance()->getEffectStates())
            playing.emplace_back(state.path, state.loop);
        return playing;
    }
    engine::Node* screen = nullptr;
};

} // namespace

TEST_F(SSEffectBgmSeTest, EachTypeSelectsItsSoundAndAnimation) {
    // Types 2, 3 and 5 share one pair. In the last column a row count of -1 becomes 0 and a row
    // count of 1 becomes 2.
    const struct {
        int type;
        int seId;
        int effectId;
        int loops; // the master row's loop count + 1
    } cases[] = {{0, 204, 105, 1}, {1, 204, 104, 0}, {2, 204, 103, 2},
                 {3, 204, 103, 2}, {4, 101, 101, 1}, {5, 204, 103, 2}};
    for (const auto& c : cases) {
        SSEffectBgmSe* node = SSEffectBgmSe::createWithType(SSEffectBgmSe::SSEffectBgmSeType(c.type));
        // Stops here on null, because the checks below use the node.
        ASSERT_NE(node, nullptr) << c.type;
        EXPECT_EQ(node->getSeId(), c.seId) << c.type;
        EXPECT_EQ(node->getEffectId(), c.effectId) << c.type;
        ASSERT_NE(node->getEffect(), nullptr);
        EXPECT_EQ(node->getEffect()->getParent(), node);
        EXPECT_EQ(node->getEffect()->getEffectName(), "storyeffect") << c.type;
        EXPECT_EQ(node->getEffect()->getLoopCount(), c.loops) << c.type;
        EXPECT_TRUE(node->getEffect()->getIsAllowSkip());
    }
}

TEST_F(SSEffectBgmSeTest, ATypeOutsideTheTableLooksUpEffectZeroAndFails) {
    // The cast lets numbers without a named type through, just below the range, just above it and
    // far outside. Each must give null, not a node without an effect.
    for (int type : {-1, 6, 100})
        EXPECT_EQ(SSEffectBgmSe::createWithType(SSEffectBgmSe::SSEffectBgmSeType(type)), nullptr);
}

TEST_F(SSEffectBgmSeTest, PlayPlacesTheNodeThenStartsTheAnimationAndItsSound) {
    SSEffectBgmSe* centred = SSEffectBgmSe::createWithType(SSEffectBgmSe::SE_204_EFFECT_105);
    screen->addChild(centred);
    // A zero position asks for the centre of the parent: 750 / 2 = 375 and 1334 / 2 = 667. The
    // node therefore has to be added first.
    centred->play(Vec2::ZERO);
    EXPECT_EQ(centred->getPosition(), Vec2(375, 667));
    // The row of 105 names no animation: "anime_1" of its first pack.
    EXPECT_TRUE(centred->getEffect()->getPlayer()->isPlaying());
    EXPECT_EQ(centred->getEffect()->getPlayer()->getPlayAnimeName(), "storyeffect_radiation_01/anime_1");
    // Sound 204 with its row's loop count: endless.
    EXPECT_EQ(effects(), (std::vector<std::pair<std::string, bool>>{{"sound/se/se_cancel.mp3", true}}));

    // The endless sound 204 would otherwise still be in the list compared below.
    engine::AudioEngine::getInstance()->stopAllEffects();
    SSEffectBgmSe* placed = SSEffectBgmSe::createWithType(SSEffectBgmSe::SE_101_EFFECT_101);
    screen->addChild(placed);
    // The parent's centre is now (50, 50), so a result of (10, 20) can only come from the
    // argument.
    screen->setContentSize(engine::Size(100, 100));
    placed->play(Vec2(10, 20));
    EXPECT_EQ(placed->getPosition(), Vec2(10, 20));
    EXPECT_EQ(effects(), (std::vector<std::pair<std::string, bool>>{{"sound/se/se_ok.mp3", false}}));
}

TEST_F(SSEffectBgmSeTest, PlayWithoutAParentIsTheEnginesAssertion) {
    // Static, because the handler below captures nothing and can still reach a static local.
    static std::string message;
    engine::AssertHandler old =
        engine::setAssertHandler([](const char*, int, const char*, const std::string& m) { message = m; });
    SSEffectBgmSe* node = SSEffectBgmSe::createWithType(SSEffectBgmSe::SE_204_EFFECT_104);
    // The node has not been added to a parent. The handler only records the message, and the old
    // one is put back before the check so that later assertions behave as usual.
    node->play(Vec2::ZERO);
    engine::setAssertHandler(old);
    EXPECT_EQ(message, "parent is null");
}

TEST_F(SSEffectBgmSeTest, TheButtonCallbackRunsOnATapAfterTheEnd) {
    SSEffectBgmSe* node = SSEffectBgmSe::createWithType(SSEffectBgmSe::SE_101_EFFECT_101);
    int taps = 0;
    // Set before play; the count shows which of the two taps reaches the button.
    node->setButtonTouchEndCallback([&] { ++taps; });
    screen->addChild(node);
    node->play(Vec2::ZERO);
    // Lets the animation get under way, so that the first tap falls before its end.
    runFrames(3);
    // Skipping is allowed: the first tap jumps to the end, the next one is the button's.
    engine::InputInjector::tap(Vec2(375, 667));
    // The first tap is used up by the skip: the animation is at its end and the callback has not
    // run.
    EXPECT_TRUE(node->getEffect()->isPlayEnd());
    EXPECT_EQ(taps, 0);
    engine::InputInjector::tap(Vec2(375, 667));
    EXPECT_EQ(taps, 1);
}
