// The story screen's fixed parts and their layout by screen shape and window position, and the
// end of a voice reported from another thread.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>

#include "BaseClasses/Buttons/TNXButton.h"
#include "EngineTest.h"
#include "Layers/ProgressCurrentIcon.h"
#include "Layers/ScriptAreaLayer.h"
#include "Layers/StoryVoiceIcon.h"
#include "Models/Story/StoryCurrentScene.h"
#include "StoryFixtures.h"
#include "StoryScreenFixtures.h"
#include "UtilClasses/DBHelper.h"
#include "UtilClasses/UserConfig.h"
#include "UtilClasses/ZVVoiceManager.h"
#include "UtilClasses/ZVVoicePlayer.h"
#include "engine/Director.h"

using bnetest::story::storyArguments;
using bnetest::story::textScene;
using engine::Vec2;
using engine::test::runFrames;

namespace {

// Builds a story screen by hand on a scene of a chosen size and checks where its parts stand and
// how it handles the end of a voice. The helper sets the size, files and window index first, then
// runs a scene, adds the story and makes its fixed parts, because the layout depends on all that
// came before. Tests that need several screens destroy the director between them. The story
// singletons and the current scene are dropped before and after each test, so that no test starts
// from another's story.
class LayerStoryV2Test : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        bnetest::story::dropStorySingletons();
        StoryCurrentScene::destroyInstance();
    }
    void TearDown() override {
        // The director goes first and takes the running scene with it, so the story screen is gone
        // before the singletons and databases it may use.
        engine::Director::destroyInstance();
        bnetest::story::dropStorySingletons();
        StoryCurrentScene::destroyInstance();
        DBHelper::closeAllDatabases();
        EngineTest::TearDown();
    }
    // A story screen with its fixed parts on a running game scene of that visible size, made
    // without a switch, so it loads nothing by itself.
    LayerStoryV2* screen(float width, float height, int offsetIndex = 0) {
        bnetest::story::setVisibleSize(width, height);
        bnetest::story::writeStoryScreenFiles(_package, _writable);
        // Stored before the screen is built, since initUIParts places the window by this index.
        UserConfig::getInstance()->setTextAreaOffsetIndex(offsetIndex);
        auto* scene = bnetest::RecordingScene::create(349);
        engine::Director::getInstance()->runWithScene(scene);
        runFrames(1);
        engine::ValueMap args = storyArguments(3, 31, 1, false);
        LayerStoryV2* story = LayerStoryV2::createWithArguments(args, scene);
        scene->addChild(story);
        story->initUIParts();
        return story;
    }
};

} // namespace

TEST_F(LayerStoryV2Test, TheStageAndTheButtonsFollowTheScreensShape) {
    // The line rises by 84.5 points scaled with the visible height against 1314. At 1000 high that
    // is about 64.3, so the buttons stand at 234.3 and the display-off button at 184.3.
    const double lowLine = 84.5 * 1000.0 / 1314.0;
    // With the 20 points taken off, 1145, 1020 and 770 leave 1125, 1000 and 750 against a width of
    // 750, which gives the shapes named beside the rows. At 1334 the lines have no rise at all.
    // The 600 wide screen is slimmer than 2:3, so its stage stays, yet its buttons still rise: the
    // stage goes by shape, the buttons by height.
    const struct {
        float width, height; // visible; the screen is 20 points less high
        float stageDown;
        double buttonLine, displayOffLine;
    } cases[] = {
        {750, 1145, 0, 84.5 * 1145 / 1314 + 170, 84.5 * 1145 / 1314 + 120},  // 2:3
        {750, 1020, 54, 84.5 * 1020 / 1314 + 170, 84.5 * 1020 / 1314 + 120}, // 3:4
        {750, 770, 216, 84.5 * 770 / 1314 + 170, 84.5 * 770 / 1314 + 120},   // 1:1
        {750, 1334, 0, 170, 120},
        {600, 1000, 0, lowLine + 170, lowLine + 120},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        LayerStoryV2* story = screen(c.width, c.height);
        EXPECT_NEAR(story->calcOffsetForWideWindow(LayerStoryV2::WIDE_WINDOW_OFFSET), c.stageDown, 0.01);
        // The offset is a positive distance downwards, so the container's y is its negative.
        EXPECT_NEAR(story->getCharacterContainer()->getPositionY(), -c.stageDown, 0.01);
        EXPECT_NEAR(story->getSettingsButton()->getPositionY(), c.buttonLine, 1e-3);
        EXPECT_NEAR(story->getAutoButton()->getPositionY(), c.buttonLine, 1e-3);
        EXPECT_NEAR(story->getDisplayOffButton()->getPositionY(), c.displayOffLine, 1e-3);
        EXPECT_EQ(story->getSettingsButton()->getParent(), story->getScriptArea());
        EXPECT_EQ(story->getScriptArea()->getTag(), LayerStoryV2::TAG_SCRIPT_AREA);
        EXPECT_EQ(story->getTapIcon()->getLocalZOrder(), LayerStoryV2::Z_TAP_ICON);
        EXPECT_FALSE(story->getTapIcon()->isVisible());
        EXPECT_FALSE(story->getVoiceIcon()->isVisible());
        EXPECT_EQ(story->getAutoButtonFrame(), LayerStoryV2::AUTO_ON_FRAME) << "every story starts without auto play";
        // Ends the scene of this size, so the next call of screen can run one of another size.
        engine::Director::destroyInstance();
    }
}

TEST_F(LayerStoryV2Test, TheWindowStandsAtOneOfFivePlaces) {
    // Content 1334 high, window 300: e = 187, step = 165.
    for (int index : {0, 1, 4}) {
        SCOPED_TRACE(index);
        LayerStoryV2* story = screen(750, 1334, index);
        // The margin is the same above and below: four steps of 165 from 187 reach 847, and the
        // window's top at 847 + 300 = 1147 leaves 187 up to 1334. Index 1 gives 352.
        const float y = 187 + 165.0f * index;
        EXPECT_EQ(story->getScriptArea()->getPosition(), Vec2(375, y));
        // Moving to the last place and back to the first from every start shows that the position
        // is set from the index, not added to the one before.
        story->setScriptAreaPositionByOffsetIndex(4);
        EXPECT_EQ(story->getScriptArea()->getPosition(), Vec2(375, 847));
        // The voice icon moves along with the window, at a fixed distance from it.
        EXPECT_EQ(story->getVoiceIcon()->getPosition(), Vec2(320 + 375 - 20, 847 + 30));
        story->setScriptAreaPositionByOffsetIndex(0);
        EXPECT_EQ(story->getScriptArea()->getPosition(), Vec2(375, 187));
        engine::Director::destroyInstance();
    }
    // A short screen has no margin: e = 0.
    LayerStoryV2* story = screen(750, 900);
    // The whole free height of 600 is shared by four steps of 150, so the last place touches the
    // top.
    story->setScriptAreaPositionByOffsetIndex(4);
    EXPECT_EQ(story->getScriptArea()->getPosition(), Vec2(375, 900 - 300));
}

// Also run under tsan: the reports only post, and the screen is touched on the main thread.
TEST_F(LayerStoryV2Test, AVoiceEndReportedFromAnotherThreadIsHandledOnTheMainThread) {
    LayerStoryV2* story = screen(750, 1334);
    bnetest::story::writeTicket(_writable, 3, 31, textScene(1, -1, "hello", R"("voice_cd": "v1")"));
    story->loadStory(3, 31);
    story->startStory();
    ZVVoicePlayer* current = story->getCurrentVoicePlayer();
    ASSERT_NE(current, nullptr);
    EXPECT_TRUE(story->getVoiceIcon()->isVisible());
    // A second player in the manager's list that the story is not playing. Its end is reported
    // too, ahead of the current one's.
    ZVVoicePlayer* other = ZVVoiceManager::getInstance()->prepare("old", "", nullptr);
    const int listed = ZVVoiceManager::getListSize();

    std::thread reporter([&] {
        story->voicePlayerDidFinishPlaying(other);
        story->voicePlayerDidFinishPlaying(current);
    });
    reporter.join();
    // Read after the join, so the thread is done and no frame has run yet; a changed count would
    // mean that the report was handled on the reporting thread.
    EXPECT_EQ(ZVVoiceManager::getListSize(), listed) << "nothing happens off the main thread";
    runFrames(2);
    EXPECT_EQ(story->getCurrentVoicePlayer(), nullptr);
    EXPECT_FALSE(story->getVoiceIcon()->isVisible());
    // Both reported players have left the list, the one that was not current as well.
    EXPECT_EQ(ZVVoiceManager::getListSize(), 0);
}
