#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "EngineTest.h"
#include "ImageFixtures.h"
#include "engine/Director.h"
#include "engine/InputInjector.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"

using namespace engine;
using engine::test::runFrames;

namespace {

class Scrolls : public ScrollViewDelegate {
public:
    void scrollViewDidScroll(ScrollView*) override { ++count; }
    int count = 0;
};

class ScrollViewTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
    }
    // A view of 300 x 400 at (100, 100) on screen.
    ScrollView* makeView(ScrollView::Direction direction, Size content) {
        ScrollView* view = ScrollView::create(Size(300, 400));
        view->setPosition(100, 100);
        view->setDirection(direction);
        view->setContentSize(content);
        view->setDelegate(&scrolls);
        scene->addChild(view);
        return view;
    }
    Scene* scene = nullptr;
    Scrolls scrolls;
};

// A drag: the finger lands at `began`, makes one move per frame through `path`, and lifts at
// its last point. Then the offsets along the scroll direction at some frames after the
// release, and the frame in which the content comes to rest for good.
struct Drag {
    const char* name;
    ScrollView::Direction direction;
    bool bounceable;
    float start;
    Vec2 began;
    std::vector<Vec2> path;
    float released; // the offset when the finger lifts
    std::map<int, float> after;
    int restFrame;
    float rest;
};

const Size kTall(300, 1000); // offsets from -600 (top shown) to 0
const Size kWide(900, 400);  // offsets from -600 to 0 (left end shown)

} // namespace

TEST_F(ScrollViewTest, DragsMoveTheContentAndTheReleaseCarriesItOnFrameByFrame) {
    using D = ScrollView::Direction;
    const Drag drags[] = {
        // Under 7 points nothing moves; the move that crosses the threshold moves nothing
        // either; the last move (3) is the first frame's travel, shrinking by 0.95 a frame
        // until it is 1 point or less.
        {"a slow fling stops inside the range",
         D::VERTICAL,
         true,
         -300,
         {250, 300},
         {{250, 304}, {250, 310}, {250, 313}},
         -297,
         {{1, -294}, {2, -291.15f}, {21, -257.43f}},
         22,
         -256.41f},
        // Past the end by a fifth of the view (80 points) the travel stops and the content
        // returns to the end in 0.15 s: the move's first step counts no time.
        {"a fast fling bounces off the end",
         D::VERTICAL,
         true,
         -300,
         {250, 300},
         {{250, 310}, {250, 330}, {250, 350}},
         -260,
         {{1, -240}, {2, -221}, {36, 76.89f}, {37, 80.04f}, {38, 80.04f}, {42, 44.47f}},
         47,
         0},
        {"without bounce the fling stops at the end",
         D::VERTICAL,
         false,
         -300,
         {250, 300},
         {{250, 310}, {250, 330}, {250, 350}},
         -260,
         {{1, -240}, {20, -3.39f}},
         21,
         0},
        {"content dragged past the end springs back",
         D::VERTICAL,
         true,
         0,
         {250, 300},
         {{250, 310}, {250, 340}, {250, 341}},
         31,
         {{1, 32}, {2, 32}, {6, 17.78f}},
         11,
         0},
        {"a drag under the threshold is a tap",
         D::VERTICAL,
         true,
         -300,
         {250, 300},
         {{250, 305}, {250, 294}},
         -300,
         {{1, -300}},
         0,
         -300},
        // Across, the vertical part of a move is ignored.
        {"a horizontal fling",
         D::HORIZONTAL,
         true,
         0,
         {250, 300},
         {{240, 300}, {220, 330}},
         -20,
         {{1, -40}, {2, -59}},
         59,
         -400.6f},
    };
    for (const Drag& d : drags) {
        SCOPED_TRACE(d.name);
        const bool across = d.direction == D::HORIZONTAL;
        ScrollView* view = makeView(d.direction, across ? kWide : kTall);
        view->setBounceable(d.bounceable);
        view->setContentOffset(across ? Vec2(d.start, 0) : Vec2(0, d.start));
        auto along = [&] { return across ? view->getContentOffset().x : view->getContentOffset().y; };

        ASSERT_TRUE(InputInjector::touchBegan(1, d.began));
        EXPECT_TRUE(view->isDragging());
        for (const Vec2& p : d.path) {
            InputInjector::touchMoved(1, p);
            runFrames(1);
        }
        InputInjector::touchEnded(1, d.path.back());
        EXPECT_FALSE(view->isDragging());
        EXPECT_NEAR(along(), d.released, 0.01);
        EXPECT_FLOAT_EQ(across ? view->getContentOffset().y : view->getContentOffset().x, 0);

        int restFrame = 0;
        float last = along();
        for (int frame = 1; frame <= 90; ++frame) {
            runFrames(1);
            if (d.after.count(frame)) {
                EXPECT_NEAR(along(), d.after.at(frame), 0.01) << "frame " << frame;
            }
            if (along() != last) restFrame = frame;
            last = along();
        }
        EXPECT_EQ(restFrame, d.restFrame);
        EXPECT_NEAR(along(), d.rest, 0.01);
        view->removeFromParent();
    }
}

TEST_F(ScrollViewTest, TheOffsetRangeKeepsSmallContentAtTheTopLeft) {
    ScrollView* view = makeView(ScrollView::Direction::BOTH, Size(900, 1000));
    EXPECT_EQ(view->minContainerOffset(), Vec2(-600, -600));
    EXPECT_EQ(view->maxContainerOffset(), Vec2(0, 0));
    view->setBounceable(false);
    view->setContentOffset(Vec2(50, -700));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -600));

    // Content 100 high in a view 400 high: only y = 300 keeps it, at the top edge.
    view->setContentSize(Size(200, 100));
    EXPECT_EQ(view->minContainerOffset(), Vec2(100, 300));
    view->setContentOffset(Vec2(-40, 0));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 300));

    // Bounceable, an immediate offset is taken as given; a tap puts it back in range.
    view->setBounceable(true);
    view->setContentOffset(Vec2(-40, -50));
    EXPECT_EQ(view->getContentOffset(), Vec2(-40, -50));
    InputInjector::tap(Vec2(200, 200));
    runFrames(11);
    EXPECT_TRUE(view->getContentOffset().fuzzyEquals(Vec2(0, 300), 0.01f));
}

TEST_F(ScrollViewTest, AnAnimatedOffsetArrivesInItsDurationAndTellsTheDelegateEveryFrame) {
    ScrollView* view = makeView(ScrollView::Direction::VERTICAL, kTall);
    scrolls.count = 0;
    view->setContentOffset(Vec2(0, -100));
    EXPECT_EQ(scrolls.count, 1);

    scrolls.count = 0;
    view->setContentOffsetInDuration(Vec2(0, -400), 0.5f);
    runFrames(1); // the move's first step counts no time
    EXPECT_FLOAT_EQ(view->getContentOffset().y, -100);
    runFrames(15);
    EXPECT_NEAR(view->getContentOffset().y, -250, 0.01);
    runFrames(15);
    EXPECT_NEAR(view->getContentOffset().y, -400, 0.01);
    // One call a frame, the last from the end of the move.
    EXPECT_EQ(scrolls.count, 31);
    runFrames(5);
    EXPECT_EQ(scrolls.count, 31);

    // A second move replaces the first one.
    view->setContentOffsetInDuration(Vec2(0, 0), 1.0f);
    runFrames(10);
    view->setContentOffsetInDuration(Vec2(0, -500), 0.1f);
    runFrames(8);
    EXPECT_NEAR(view->getContentOffset().y, -500, 0.01);
    runFrames(60);
    EXPECT_NEAR(view->getContentOffset().y, -500, 0.01);

    // An animated move is not limited to the range, with bounce off too.
    view->setBounceable(false);
    view->setContentOffset(Vec2(0, 100), true);
    runFrames(10);
    EXPECT_NEAR(view->getContentOffset().y, 100, 0.01);
}

TEST_F(ScrollViewTest, StoppingTheScheduledCallbacksStopsTheTravelAfterARelease) {
    ScrollView* view = makeView(ScrollView::Direction::VERTICAL, kTall);
    view->setContentOffset(Vec2(0, -300));
    InputInjector::touchBegan(1, Vec2(250, 300));
    for (float y : {310.0f, 330.0f}) {
        InputInjector::touchMoved(1, Vec2(250, y));
        runFrames(1);
    }
    InputInjector::touchEnded(1, Vec2(250, 330));
    runFrames(2);
    const float y = view->getContentOffset().y;
    EXPECT_NEAR(y, -280 + 20 + 19, 0.01);
    view->unscheduleAllCallbacks();
    runFrames(30);
    EXPECT_FLOAT_EQ(view->getContentOffset().y, y);
}

TEST_F(ScrollViewTest, TouchesAreTakenInsideTheVisibleViewOnlyWhileEnabled) {
    ScrollView* view = makeView(ScrollView::Direction::VERTICAL, kTall);
    // Below the view's rectangle (100..400 x 100..500).
    EXPECT_TRUE(InputInjector::touchBegan(1, Vec2(250, 90)));
    EXPECT_FALSE(view->isDragging());
    InputInjector::touchEnded(1, Vec2(250, 90));

    view->setTouchEnabled(false);
    InputInjector::touchBegan(1, Vec2(250, 300));
    EXPECT_FALSE(view->isDragging());
    InputInjector::touchEnded(1, Vec2(250, 300));

    view->setTouchEnabled(true);
    scene->setVisible(false);
    InputInjector::touchBegan(1, Vec2(250, 300));
    EXPECT_FALSE(view->isDragging());
    InputInjector::touchEnded(1, Vec2(250, 300));
    scene->setVisible(true);

    // A cancelled drag returns the content into its range.
    view->setContentOffset(Vec2(0, 0));
    InputInjector::touchBegan(1, Vec2(250, 300));
    for (float y : {310.0f, 360.0f}) InputInjector::touchMoved(1, Vec2(250, y));
    EXPECT_FLOAT_EQ(view->getContentOffset().y, 50);
    InputInjector::touchCancelled(1, Vec2(250, 360));
    runFrames(11);
    EXPECT_NEAR(view->getContentOffset().y, 0, 0.01);
}

TEST_F(ScrollViewTest, ChildrenGoIntoTheContainerAndAreDrawnInsideTheViewOnly) {
    ScrollView* view = ScrollView::create(Size(2, 2));
    view->setPosition(1, 1);
    Sprite* red = bnetest::solidSprite(4, 4, Color3B::RED);
    red->setPosition(-1, -1);
    view->addChild(red);
    EXPECT_EQ(red->getParent(), view->getContainer());

    auto* root = Node::create();
    root->addChild(view);
    bnetest::Pixels clipped = bnetest::drawNode(root, 4, 4);
    EXPECT_EQ(clipped.at(1, 1), 0xFF0000FFu);
    EXPECT_EQ(clipped.at(2, 2), 0xFF0000FFu);
    EXPECT_EQ(clipped.at(0, 0), 0u);
    EXPECT_EQ(clipped.at(3, 3), 0u);

    view->setClippingToBounds(false);
    EXPECT_EQ(bnetest::drawNode(root, 4, 4).at(0, 0), 0xFF0000FFu);
}
