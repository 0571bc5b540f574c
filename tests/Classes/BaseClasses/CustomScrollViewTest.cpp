#include <gtest/gtest.h>

#include "BaseClasses/Buttons/TNXButton.h"
#include "BaseClasses/CustomScrollView.h"
#include "EngineTest.h"
#include "UiFixtures.h"
#include "engine/Director.h"
#include "engine/InputInjector.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

using engine::Vec2;
using engine::test::runFrames;

namespace {

class CustomScrollViewTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = bnetest::startUiScene(_package);
        bnetest::writePicture(_package, CustomScrollView::ARROW_LEFT_IMAGE, 60, 80);
        bnetest::writePicture(_package, CustomScrollView::ARROW_RIGHT_IMAGE, 60, 80);
        bnetest::writePicture(_package, CustomScrollView::GRADIENT_IMAGE, 100, 20);
    }
    // A horizontal view 750 x 300 at (0, 200) over content 2000 wide, with arrows.
    CustomScrollView* makeStrip() {
        CustomScrollView* view =
            CustomScrollView::create(engine::Size(750, 300), engine::Size(2000, 300), nullptr, true);
        view->setPosition(0, 200);
        view->addArrow();
        scene->addChild(view);
        return view;
    }
    static float offsetX(CustomScrollView* view) { return view->getScrollowView()->getContentOffset().x; }
    static void tap(TNXButton* arrow) {
        engine::InputInjector::tap(arrow->getParent()->convertToWorldSpace(arrow->getPosition()));
    }
    // Frames until the content stands at x (a frame of no time first, as every action has).
    static int framesTo(CustomScrollView* view, float x) {
        int frames = 0;
        while (offsetX(view) != x && frames < 120) {
            runFrames(1);
            ++frames;
        }
        return frames;
    }

    engine::Scene* scene = nullptr;
};

} // namespace

TEST_F(CustomScrollViewTest, ArrowTapsStepByTheViewWidthAndStopAtTheEnds) {
    CustomScrollView* view = makeStrip();
    TNXButton* left = view->getLeftArrow();
    TNXButton* right = view->getRightArrow();
    EXPECT_FALSE(left->isVisible());
    EXPECT_TRUE(right->isVisible());
    EXPECT_FLOAT_EQ(left->getScale(), 0.5f);

    struct Case {
        const char* name;
        float from;
        bool towardsRight;
        float to;
        int frames; // the duration in frames, plus the first frame of no time
    } cases[] = {
        {"a right tap at the start", 0, true, -750, 18 + 1},
        {"a right tap near the end", -1000, true, -1250, 6 + 1},
        {"a left tap near the start", -300, false, 0, 8 + 1}, // 0.12 s
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view->getScrollowView()->setContentOffset(Vec2(c.from, 0));
        tap(c.towardsRight ? right : left);
        EXPECT_EQ(framesTo(view, c.to), c.frames);
    }
    view->getScrollowView()->setContentOffset(Vec2(-1250, 0));
    EXPECT_FALSE(right->isVisible());
    EXPECT_TRUE(left->isVisible());
}

TEST_F(CustomScrollViewTest, ATapWhileTheContentStillMovesDoesNothing) {
    CustomScrollView* view = makeStrip();
    int taps = 0;
    view->setDidTapRightArrowCallback([&] { ++taps; });
    tap(view->getRightArrow());
    runFrames(3);
    tap(view->getRightArrow());
    runFrames(30);
    EXPECT_FLOAT_EQ(offsetX(view), -750);
    EXPECT_EQ(taps, 1);
}

TEST_F(CustomScrollViewTest, ArrowsSwingFromTheirDefaultPlaces) {
    CustomScrollView* view = makeStrip();
    EXPECT_EQ(view->getLeftArrow()->getPosition(), Vec2(20, 150));
    EXPECT_EQ(view->getRightArrow()->getPosition(), Vec2(830, 150));
    runFrames(46); // one 0.75 s swing
    EXPECT_FLOAT_EQ(view->getLeftArrow()->getPositionX(), 50);
    EXPECT_FLOAT_EQ(view->getRightArrow()->getPositionX(), 700);

    CustomScrollView* placed = CustomScrollView::create(engine::Size(750, 300), engine::Size(2000, 300), nullptr, true);
    placed->setLeftArrowPosition(Vec2(100, 10));
    placed->setRightArrowPosition(Vec2(600, 10));
    placed->addArrow();
    EXPECT_EQ(placed->getLeftArrow()->getPosition(), Vec2(100, 10));
    EXPECT_EQ(placed->getRightArrow()->getPosition(), Vec2(600, 10));
}

TEST_F(CustomScrollViewTest, GradientsShowWhileContentIsHiddenBeyondTheirEdge) {
    struct Case {
        const char* name;
        CustomScrollView::gradientType type;
        engine::Size content;
        Vec2 offset;
        int first, second; // opacities: left or bottom, right or top
    } cases[] = {
        {"vertical, below hidden", CustomScrollView::GRADIENT_VERTICAL, {750, 400}, {0, -100}, 255, 0},
        {"vertical, above hidden", CustomScrollView::GRADIENT_VERTICAL, {750, 400}, {0, 0}, 0, 255},
        {"vertical, both hidden", CustomScrollView::GRADIENT_VERTICAL, {750, 400}, {0, -50}, 255, 255},
        {"horizontal at the start", CustomScrollView::GRADIENT_HORIZONTAL, {2000, 300}, {0, 0}, 0, 255},
        {"horizontal at the end", CustomScrollView::GRADIENT_HORIZONTAL, {2000, 300}, {-1250, 0}, 255, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool horizontal = c.type == CustomScrollView::GRADIENT_HORIZONTAL;
        CustomScrollView* view = CustomScrollView::create(engine::Size(750, 300), c.content, nullptr, horizontal);
        view->addGradient(c.type);
        view->getScrollowView()->setContentOffset(c.offset);
        EXPECT_EQ(view->getFirstGradient()->getOpacity(), c.first);
        EXPECT_EQ(view->getSecondGradient()->getOpacity(), c.second);
    }
}

TEST_F(CustomScrollViewTest, GradientsLieAlongTheEdgesOfTheView) {
    CustomScrollView* vertical =
        CustomScrollView::create(engine::Size(750, 300), engine::Size(750, 400), nullptr, false);
    vertical->addGradient(CustomScrollView::GRADIENT_VERTICAL);
    EXPECT_EQ(vertical->getFirstGradient()->getPosition(), Vec2(375, 10));
    EXPECT_EQ(vertical->getSecondGradient()->getPosition(), Vec2(375, 290));
    EXPECT_FLOAT_EQ(vertical->getSecondGradient()->getRotation(), 180);
    EXPECT_FLOAT_EQ(vertical->getFirstGradient()->getBoundingBox().size.width, 750);

    CustomScrollView* horizontal =
        CustomScrollView::create(engine::Size(750, 300), engine::Size(2000, 300), nullptr, true);
    horizontal->addGradient(CustomScrollView::GRADIENT_HORIZONTAL);
    EXPECT_EQ(horizontal->getFirstGradient()->getPosition(), Vec2(10, 150));
    EXPECT_EQ(horizontal->getSecondGradient()->getPosition(), Vec2(740, 150));
    EXPECT_FLOAT_EQ(horizontal->getFirstGradient()->getBoundingBox().size.height, 300);
}
