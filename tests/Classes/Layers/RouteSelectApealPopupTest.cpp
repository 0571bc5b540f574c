/*
 * Checks the popup that offers two story routes, each open or still locked. Two flags and two
 * required amounts given at creation decide the message, the button colours and which buttons take
 * touches. An open button closes the popup with code 1 or 2, a locked one does nothing, and the
 * frame's close button leaves 0. The last test checks that the popup's sprite sheet outlives it.
 */
#include <gtest/gtest.h>

#include <string>

#include "BaseClasses/Buttons/TNXButton.h"
#include "CalendarFixtures.h"
#include "EngineTest.h"
#include "Layers/RouteSelectApealPopup.h"
#include "UiFixtures.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"

using engine::Vec2;

namespace {

class RouteSelectApealPopupTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        bnetest::startUiScene(_package);
        bnetest::writeStoryPopupPackage(_package);
        // The sprite frame cache is shared by the whole process. Taking the sheet out first means
        // that frames found later were loaded by the popup of the running test.
        engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(RouteSelectApealPopup::SPRITE_SHEET);
    }
    // The title is a label in the same layer, so it is told apart by its tag. The first other
    // label is taken as the message.
    static engine::Label* messageOf(RouteSelectApealPopup* popup) {
        for (engine::Node* child : popup->getContentLayer()->getChildren())
            if (auto* label = dynamic_cast<engine::Label*>(child); label && label->getTag() != Popup::TITLE_LABEL_TAG)
                return label;
        return nullptr;
    }
};

const char* const kHint = "\n若點選下面的按鈕，可以看到故事的內容。";

} // namespace

TEST_F(RouteSelectApealPopupTest, EachRouteSaysItCanBeChosenOrWhatItNeedsAndOnlyThoseTakeTouches) {
    // All four combinations of the flags. Each line of the message follows its own flag, and an
    // amount appears only for a locked route: 40 for the first, 60 for the second.
    const struct {
        bool a, b;
        std::string message;
    } cases[] = {
        {true, true, std::string("已經可以選擇寵愛結局了。\n已經可以選擇愛戀結局了。") + kHint},
        {true, false, std::string("已經可以選擇寵愛結局了。\n若要選擇愛戀結局的話需要 60 愛戀度。") + kHint},
        {false, true, std::string("若要選擇寵愛結局的話需要 40 寵愛度。\n已經可以選擇愛戀結局了。") + kHint},
        {false, false,
         std::string("若要選擇寵愛結局的話需要 40 寵愛度。\n若要選擇愛戀結局的話需要 60 愛戀度。") + kHint},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        RouteSelectApealPopup* popup = RouteSelectApealPopup::create(c.a, c.b, 40, 60);
        ASSERT_NE(popup, nullptr);
        // The popup is closed further down and read afterwards, so the test holds a reference
        // until the end of the pass.
        popup->retain();
        EXPECT_EQ(popup->getContentLayer()->getContentSize(), engine::Size(632, 900));
        engine::Label* message = messageOf(popup);
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->getString(), c.message);
        EXPECT_EQ(message->getTextColor(), engine::Color4B(0, 0, 0, 255));
        EXPECT_EQ(message->getHorizontalAlignment(), engine::TextHAlignment::LEFT);
        // The layer is 632 by 900, so its centre is (316, 450) and the message sits at (306, 670).
        EXPECT_EQ(message->getPosition(), Vec2(316 - 10, 450 + 220));
        EXPECT_EQ(message->getLineHeight(), 26);
        TNXButton* a = popup->getRouteButtonA();
        TNXButton* b = popup->getRouteButtonB();
        EXPECT_EQ(a->getPosition(), Vec2(316 - 140, 450 - 120));
        EXPECT_EQ(b->getPosition(), Vec2(316 + 140, 450 - 120));
        EXPECT_EQ(a->isTouchEnable(), c.a);
        EXPECT_EQ(b->isTouchEnable(), c.b);
        EXPECT_EQ(a->getColor(), c.a ? engine::Color3B::WHITE : engine::Color3B::GRAY);
        EXPECT_EQ(b->getColor(), c.b ? engine::Color3B::WHITE : engine::Color3B::GRAY);

        bnetest::PopupTrace trace;
        popup->setDelegate(&trace);
        bnetest::showPopup(popup);
        // A greyed route's button takes no touch; an open one closes the popup with its code.
        for (TNXButton* button : {a, b}) {
            if (button->isTouchEnable()) continue;
            bnetest::tapAndSettle(button);
            // Still only "shown ": the tap on a locked button has not even begun to close the
            // popup.
            EXPECT_EQ(trace.trace, "shown ");
        }
        if (c.a || c.b) {
            // With both routes open this taps the first, so code 2 comes from the second button
            // only in the case where the first is locked. The next test covers it with both open.
            bnetest::tapAndSettle(c.a ? a : b);
            EXPECT_EQ(popup->getCallbackType(), c.a ? 1 : 2);
        } else {
            // The frame's close button is the only way out, with no result.
            ASSERT_NE(popup->getCloseButton(), nullptr);
            EXPECT_TRUE(popup->getCloseButton()->isVisible());
            bnetest::tapAndSettle(popup->getCloseButton());
            EXPECT_EQ(popup->getCallbackType(), 0);
        }
        EXPECT_EQ(trace.trace, "shown willRemove removed ");
        popup->release();
    }
}

TEST_F(RouteSelectApealPopupTest, RouteBButtonLeavesTwoAndTheSheetStaysAfterThePopup) {
    // Both routes are open, so the zero amounts are not needed for the message.
    RouteSelectApealPopup* popup = RouteSelectApealPopup::create(true, true, 0, 0);
    ASSERT_NE(popup, nullptr);
    bnetest::showPopup(popup);
    popup->retain();
    bnetest::tapAndSettle(popup->getRouteButtonB());
    EXPECT_EQ(popup->getCallbackType(), 2);
    popup->release();
    // One more frame after the last reference held here is gone, so that cleanup left for the
    // frame's end is done before the cache is asked.
    engine::test::runFrames(1);
    EXPECT_NE(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("a_apeal_button.png"), nullptr);
}
