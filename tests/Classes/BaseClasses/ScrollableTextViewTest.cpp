/*
 * Builds scrollable text views over one fixed rectangle and checks the scroll offset, the
 * gradients at the edges and the label's style. The offset is that of the inner scroll view: the
 * view height minus the text height shows the first lines, and zero shows the last lines of a text
 * taller than the view. The drag test needs the view in the running scene and then frames to
 * settle, while the style test reads a view that was never added to a scene.
 */
#include <gtest/gtest.h>

#include <string>

#include "BaseClasses/BaseLabel.h"
#include "BaseClasses/CustomScrollView.h"
#include "BaseClasses/ScrollableTextView.h"
#include "EngineTest.h"
#include "UiFixtures.h"
#include "engine/InputInjector.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

using engine::Vec2;
using engine::test::runFrames;

namespace {

// On screen this covers x from 10 to 310 and y from 20 to 220, so the touches below have to start
// within those ranges to reach the view.
const engine::Rect kRect(10, 20, 300, 200);

class ScrollableTextViewTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = bnetest::startUiScene(_package);
        bnetest::writePicture(_package, CustomScrollView::GRADIENT_IMAGE, 100, 20);
    }
    static CustomScrollView* scrollOf(ScrollableTextView* view) {
        // Relies on the scroll view being the first child; at(0) needs at least one child, and
        // another type there gives null.
        return dynamic_cast<CustomScrollView*>(view->getChildren().at(0));
    }
    // 30 lines of 20 points: 600 high.
    static std::string longText() {
        std::string text;
        // The line break goes before every line but the first, so the text has no empty last line
        // that would add 20 points to the height.
        for (int i = 0; i < 30; ++i) text += (i ? "\n" : "") + std::string("Line ") + std::to_string(i);
        return text;
    }

    engine::Scene* scene = nullptr;
};

} // namespace

TEST_F(ScrollableTextViewTest, ALongTextScrollsFromItsStartToItsEnd) {
    ScrollableTextView* view = ScrollableTextView::create(longText(), kRect, 20);
    ASSERT_NE(view, nullptr);
    scene->addChild(view);
    CustomScrollView* scroll = scrollOf(view);
    ASSERT_NE(scroll, nullptr);
    engine::ScrollView* inner = scroll->getScrollowView();
    EXPECT_FLOAT_EQ(view->getLabel()->getContentSize().height, 600);
    EXPECT_EQ(inner->getContentSize(), engine::Size(300, 600));
    // 200 of view minus 600 of text gives -400.
    EXPECT_EQ(inner->getContentOffset(), Vec2(0, -400)); // the first lines at the top edge
    EXPECT_EQ(scroll->getFirstGradient()->getOpacity(), 255);
    EXPECT_EQ(scroll->getSecondGradient()->getOpacity(), 0);

    // Drag the text up past its end and let go.
    engine::InputInjector::touchBegan(0, Vec2(160, 60));
    float y = 60;
    engine::InputInjector::touchMoved(0, Vec2(160, y += 10)); // the dead zone
    // Ten moves of 50 after the first 10 take the finger from y 60 to 570. That is 510 points,
    // more than the 400 there are to scroll, so the text is pulled beyond its end.
    for (int i = 0; i < 10; ++i) engine::InputInjector::touchMoved(0, Vec2(160, y += 50));
    engine::InputInjector::touchEnded(0, Vec2(160, y));
    // The offset is checked only after these frames, which give the overshoot time to return to
    // the limit.
    runFrames(40);
    EXPECT_EQ(inner->getContentOffset(), Vec2(0, 0)); // the last lines at the bottom edge
    EXPECT_EQ(scroll->getFirstGradient()->getOpacity(), 0);
    EXPECT_EQ(scroll->getSecondGradient()->getOpacity(), 255);
}

TEST_F(ScrollableTextViewTest, AShortTextStaysAtTheTopEdge) {
    ScrollableTextView* view = ScrollableTextView::create("短い", kRect, 20);
    scene->addChild(view);
    engine::ScrollView* inner = scrollOf(view)->getScrollowView();
    // One line of 20 in a view of 200 gives 180, a positive offset that holds the text at the top
    // instead of the bottom.
    EXPECT_EQ(inner->getContentOffset(), Vec2(0, 180));
    // The tap lands in the centre of the rectangle, and the frames after it would reveal any drift
    // towards another offset.
    engine::InputInjector::tap(Vec2(160, 120));
    runFrames(20);
    EXPECT_EQ(inner->getContentOffset(), Vec2(0, 180));
}

TEST_F(ScrollableTextViewTest, TheLabelWrapsInsideTheRectangleInTheGameFontAndColour) {
    ScrollableTextView* view = ScrollableTextView::create("text", kRect, 24);
    EXPECT_EQ(view->getPosition(), Vec2(10, 20));
    EXPECT_EQ(view->getContentSize(), engine::Size(300, 200));
    BaseLabel* label = view->getLabel();
    // The wrap width is 8 less than the rectangle's 300.
    EXPECT_FLOAT_EQ(label->getWidth(), 292);
    EXPECT_EQ(label->getTTFConfig().fontSize, 24);
    EXPECT_EQ(label->getTTFConfig().fontFilePath, "fonts/HMXG3.ttf");
    EXPECT_EQ(label->getTextColor(), engine::Color4B(95, 49, 3, 255));
    EXPECT_EQ(label->getHorizontalAlignment(), engine::TextHAlignment::LEFT);
    EXPECT_EQ(scrollOf(view)->getScrollowView()->getDirection(), engine::ScrollView::Direction::VERTICAL);

    ScrollableTextView* red = ScrollableTextView::create("text", kRect, 24, engine::Color3B(200, 0, 0));
    // A three-part colour becomes a label colour with full alpha.
    EXPECT_EQ(red->getLabel()->getTextColor(), engine::Color4B(200, 0, 0, 255));
}
