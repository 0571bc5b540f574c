// Side frames: a screen that keeps the whole design visible scales itself to its content
// height and shares the scene's counted pair of frames with the screens like it; the pair
// goes when the last of them is destroyed, and a new scene starts without one.

#include <gtest/gtest.h>

#include "BaseClasses/BaseLayerWithSideFrame.h"
#include "BaseClasses/SideFrame.h"
#include "EngineTest.h"
#include "GameApplication.h"
#include "Layers/LayerSpriteStudio.h"
#include "Layers/SceneMain.h"
#include "Layers/SceneManager.h"
#include "UiFixtures.h"
#include "UtilClasses/Print.h"
#include "engine/Director.h"

using engine::Director;
using engine::test::runFrames;
using Frames = BaseLayerWithSideFrame;

namespace {

constexpr float kPictureWidth = 40;
constexpr float kPictureHeight = 667;
constexpr int kMyPage = 349;

class BaseLayerWithSideFrameTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        bnetest::writePicture(_package, Frames::FRAME_PICTURE, int(kPictureWidth), int(kPictureHeight));
        contentHeight(1334);
        GameApplication::_adjustFrameWidth = 0;
        _scene = startScene();
    }

    // The screens' content height is the visible height less 20 points.
    static void contentHeight(float height) {
        Director::getInstance()->setFrameSize(750, height + 20);
        Director::getInstance()->setDesignResolutionSize(750, 1334, engine::ResolutionPolicy::FIXED_WIDTH);
    }
    static SceneMain* startScene() {
        SceneManager::goToMain(kMyPage, {});
        runFrames(1);
        return SceneMain::getRunningSceneMain();
    }
    // A side-frame screen of the scene, held by the test.
    static LayerSpriteStudio* makeScreen(SceneMain* scene) {
        engine::ValueMap args;
        LayerSpriteStudio* screen = LayerSpriteStudio::createWithArguments(args, scene);
        if (screen) screen->retain();
        return screen;
    }
    // Lets the test's hold go; the screen is destroyed when the frame's pool drains.
    static void drop(LayerSpriteStudio* screen) {
        screen->release();
        runFrames(1);
    }
    static int frameChildren(SceneMain* scene) {
        int count = 0;
        for (engine::Node* child : scene->getChildren()) count += dynamic_cast<SideFrame*>(child) != nullptr;
        return count;
    }

    SceneMain* _scene = nullptr;
};

} // namespace

TEST_F(BaseLayerWithSideFrameTest, TheScreenFitsTheDesignHeightAndTheFramesFillBothBands) {
    const struct {
        float contentHeight;
        int band; // one band's width, truncated
    } cases[] = {
        {1334, 0},
        {1000, 93},  // 750 x (1 - 1000 / 1334) / 2 = 93.9
        {1500, -46}, // taller than the design: the screen grows past the sides
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.contentHeight);
        contentHeight(c.contentHeight);
        SceneMain* scene = startScene();
        ASSERT_NE(scene, nullptr);
        LayerSpriteStudio* screen = makeScreen(scene);
        ASSERT_NE(screen, nullptr);
        EXPECT_FLOAT_EQ(screen->getContentSize().height, c.contentHeight);
        EXPECT_FLOAT_EQ(screen->getScale(), c.contentHeight / 1334);
        EXPECT_EQ(GameApplication::_adjustFrameWidth, c.band);

        SideFrame* left = Frames::getLeftFrame(scene);
        SideFrame* right = Frames::getRightFrame(scene);
        ASSERT_TRUE(left && right);
        EXPECT_EQ(frameChildren(scene), 2);
        for (SideFrame* frame : {left, right}) {
            EXPECT_EQ(frame->getParent(), scene);
            EXPECT_EQ(frame->getLocalZOrder(), Frames::Z_ORDER_SIDE_FRAME);
            EXPECT_EQ(frame->getFrameRefCount(), 1);
            EXPECT_NEAR(frame->getScaleX() * kPictureWidth, c.band, 1.0f);
            EXPECT_FLOAT_EQ(frame->getScaleY() * kPictureHeight, c.contentHeight);
            EXPECT_LT(frame->getLocalZOrder(), SceneMain::Z_ORDER_LOADING_LAYER);
        }
        // The left one is turned half round about its top-right corner at the origin, the
        // right one stands at the right edge on its bottom-right corner.
        EXPECT_EQ(left->getAnchorPoint(), engine::Vec2(1, 1));
        EXPECT_FLOAT_EQ(left->getRotation(), 180);
        EXPECT_EQ(left->getPosition(), engine::Vec2(0, 0));
        EXPECT_EQ(right->getAnchorPoint(), engine::Vec2(1, 0));
        EXPECT_FLOAT_EQ(right->getRotation(), 0);
        EXPECT_EQ(right->getPosition(), engine::Vec2(750, 0));
        drop(screen);
        EXPECT_EQ(frameChildren(scene), 0);
    }
}

TEST_F(BaseLayerWithSideFrameTest, ScreensInARowShareOnePairUntilTheLastIsDestroyed) {
    LayerSpriteStudio* first = makeScreen(_scene);
    SideFrame* left = Frames::getLeftFrame(_scene);
    SideFrame* right = Frames::getRightFrame(_scene);
    ASSERT_TRUE(left && right);
    LayerSpriteStudio* second = makeScreen(_scene);
    EXPECT_EQ(Frames::getLeftFrame(_scene), left);
    EXPECT_EQ(Frames::getRightFrame(_scene), right);
    EXPECT_EQ(frameChildren(_scene), 2);
    EXPECT_EQ(left->getFrameRefCount(), 2);
    EXPECT_EQ(right->getFrameRefCount(), 2);

    drop(first);
    EXPECT_EQ(Frames::getLeftFrame(_scene), left);
    EXPECT_EQ(left->getFrameRefCount(), 1);
    EXPECT_EQ(right->getFrameRefCount(), 1);
    drop(second);
    EXPECT_EQ(frameChildren(_scene), 0);
}

TEST_F(BaseLayerWithSideFrameTest, TheFramesGoWhenTheSwitchedAwayScreenIsDestroyed) {
    _scene->replaceLayer(333, false, SceneMain::TRANSITION_FADE_OUT);
    ASSERT_EQ(_scene->getCurrentLayerType(), 333);
    EXPECT_EQ(frameChildren(_scene), 2);
    _scene->replaceLayer(kMyPage, false, SceneMain::TRANSITION_FADE_OUT);
    runFrames(2);
    EXPECT_EQ(frameChildren(_scene), 0);
}

TEST_F(BaseLayerWithSideFrameTest, ANewSceneStartsWithoutFramesAndAnOldScreenLeavesItsFramesAlone) {
    LayerSpriteStudio* old = makeScreen(_scene);
    ASSERT_EQ(frameChildren(_scene), 2);
    SceneMain* fresh = startScene();
    runFrames(2); // the old scene is gone
    ASSERT_NE(fresh, _scene);
    EXPECT_EQ(frameChildren(fresh), 0);

    LayerSpriteStudio* current = makeScreen(fresh);
    ASSERT_EQ(frameChildren(fresh), 2);
    EXPECT_EQ(Frames::getLeftFrame(fresh)->getFrameRefCount(), 1);
    drop(old);
    EXPECT_EQ(frameChildren(fresh), 2);
    EXPECT_EQ(Frames::getLeftFrame(fresh)->getFrameRefCount(), 1);
    drop(current);
    EXPECT_EQ(frameChildren(fresh), 0);
}

TEST_F(BaseLayerWithSideFrameTest, CountsBelowOneAreReportedAndStillTakenFrom) {
    SideFrame* frame = SideFrame::create(Frames::FRAME_PICTURE, 0);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getFrameRefCount(), 1);
    frame->decrementFrameRefCount();
    EXPECT_EQ(frame->getFrameRefCount(), 0);
    Print::Capture capture;
    frame->decrementFrameRefCount();
    EXPECT_EQ(frame->getFrameRefCount(), -1);
    EXPECT_TRUE(capture.contains("_frameRefCount should be a positive integer"));
}
