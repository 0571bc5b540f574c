/*
 * Builds the route popup from saved holdings and a one-letter route, then checks its texts, its
 * button and the code that a tap on the button leaves behind. Holdings are saved before the popup
 * is created, because its variant is already visible in the texts read straight after creation.
 * The tests cover three things in turn: which payment the holdings allow, where the button's
 * caption sits, and which ending names the route letter brings.
 */
#include <gtest/gtest.h>

#include <string>

#include "BaseClasses/Buttons/TNXButton.h"
#include "CalendarFixtures.h"
#include "EngineTest.h"
#include "Layers/SelectRoutePopup.h"
#include "Models/CalendarApiModel.h"
#include "Models/CalendarDateModel.h"
#include "Models/ModelManager.h"
#include "UiFixtures.h"
#include "engine/Scene.h"

using bnetest::CalendarHoldings;
using engine::Value;
using engine::Vec2;

namespace {

// The route's first chapter: two tickets or 20 magic stones.
CalendarDateModel* routeDay(const char* route) {
    // A story_num of 27 still gives the title 1節 in the cases below, so the title does not print
    // this number.
    return CalendarDateModel::createWithValueMap({{"story_num", Value(27)},
                                                  {"route_type", Value(route)},
                                                  {"need_ticket", Value(2)},
                                                  {"need_point_for_ticket", Value(20)}});
}

class SelectRoutePopupTest : public bnetest::EngineTest {
protected:
    // The base set-up runs first, then the scene and the popup's files are prepared, so both are
    // in place before a test creates a popup.
    void SetUp() override {
        EngineTest::SetUp();
        bnetest::startUiScene(_package);
        bnetest::writeStoryPopupPackage(_package);
    }
};

// The leading * belongs to the format of popupTexts; childWithText finds a warning by its text
// without it.
const char* const kWarningA = "*※一旦進入 寵愛結局之後\n將不會再進入 愛戀結局";

} // namespace

TEST_F(SelectRoutePopupTest, TheHoldingsChooseTheVariant) {
    // Free and held tickets count together against the price of 2: 1 + 1 pays, and so does 0 + 5.
    // With 0 + 1 the tickets fall short, but 20 stones meet the price of 20 and isPayPoint turns
    // true. With 1 + 0 tickets and 19 stones neither price is met, so the button offers a purchase
    // and its code is 5 instead of 3.
    const struct {
        const char* name;
        CalendarHoldings holdings;
        std::string texts;
        bool payPoint;
        const char* button;
        int code;
    } cases[] = {
        {"free and held tickets just enough",
         {.ticketFree = 1, .ticket = 1},
         std::string("閱讀 寵愛路線 1節|消耗數:|*2張|") + kWarningA + "|閱讀故事|免費票券:1|× 1|× 0|× 0|關閉",
         false,
         "閱讀故事",
         3},
        {"held tickets only",
         {.ticketFree = 0, .ticket = 5},
         std::string("閱讀 寵愛路線 1節|消耗數:|*2張|") + kWarningA + "|閱讀故事|*× 5|× 0|× 0|關閉",
         false,
         "閱讀故事",
         3},
        {"a ticket short, stones just enough",
         {.ticketFree = 0, .ticket = 1, .point = 20},
         std::string("持有的故事券不足。              要使用嗎？|*魔寶石|消耗數:|*20個|") + kWarningA +
             "|用魔寶石閱讀|× 1|*× 20|× 0|關閉",
         true,
         "用魔寶石閱讀",
         3},
        {"a stone short too",
         {.ticketFree = 1, .ticket = 0, .point = 19},
         "用來閱讀故事的            數量不足。|*魔寶石|必要數:|*20個|購買魔寶石|× 0|*× 19|× 0|關閉",
         false,
         "購買魔寶石",
         5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bnetest::saveHoldings(c.holdings);
        SelectRoutePopup* popup = SelectRoutePopup::createWithData(routeDay("a"));
        ASSERT_NE(popup, nullptr);
        // The extra reference keeps the popup readable after the tap, when its callback type is
        // checked.
        popup->retain();
        EXPECT_EQ(bnetest::popupTexts(popup->getMainLayer()), c.texts);
        EXPECT_EQ(popup->isPayPoint(), c.payPoint);
        EXPECT_EQ(popup->getStoryType(), 1);
        EXPECT_EQ(popup->getChapterId(), -1) << "the server names the route's chapter";
        EXPECT_EQ(popup->getTicketId(), -1);
        engine::Node* button = bnetest::childWithText(popup->getMainLayer(), c.button);
        ASSERT_NE(button, nullptr);
        // The purchase button sits at 300 - 80 = 220, the two reading buttons at 300 - 110 = 190.
        EXPECT_EQ(button->getPosition(), Vec2(316, 300 + (c.code == 5 ? -80 : -110)));
        bnetest::showPopup(popup);
        bnetest::tapAndSettle(button);
        EXPECT_EQ(popup->getCallbackType(), c.code);
        popup->release();
    }
}

TEST_F(SelectRoutePopupTest, FreeTicketsLiftTheCaptionOverTheirLine) {
    for (int free : {0, 2}) {
        SCOPED_TRACE(free);
        bnetest::saveHoldings({.ticketFree = free, .ticket = 2});
        SelectRoutePopup* popup = SelectRoutePopup::createWithData(routeDay("b"));
        ASSERT_NE(popup, nullptr);
        auto* button = static_cast<TNXButton*>(bnetest::childWithText(popup->getMainLayer(), "閱讀故事"));
        ASSERT_NE(button, nullptr);
        // The caption's position is relative to the button, so half the button's size is its
        // centre. With no free tickets the caption stays there; with 2 it moves up by 20 to make
        // room for the extra line.
        const Vec2 b(button->getContentSize().width / 2, button->getContentSize().height / 2);
        EXPECT_EQ(bnetest::childWithText(button, "閱讀故事")->getPosition(), free ? b + Vec2(0, 20) : b);
        EXPECT_EQ(bnetest::childWithText(button, "免費票券:2") != nullptr, free > 0);
        EXPECT_EQ(bnetest::childWithText(popup->getMainLayer(), "※一旦進入 愛戀結局之後\n將不會再進入 寵愛結局")
                      ->getPosition(),
                  Vec2(316, 300 - 15));
    }
}

TEST_F(SelectRoutePopupTest, TheRouteLetterNamesTheEndings) {
    const struct {
        const char* route;
        const char* label;
        const char* title;
        const char* warning;
    } cases[] = {
        {"a", "寵愛", "閱讀 寵愛路線 1節", "※一旦進入 寵愛結局之後\n將不會再進入 愛戀結局"},
        {"b", "愛戀", "閱讀 愛戀路線 1節", "※一旦進入 愛戀結局之後\n將不會再進入 寵愛結局"},
        {"", "", "閱讀 路線 1節", ""},
        {"c", "", "閱讀 路線 1節", ""},
    };
    // One save serves every row, since these popups are built and read but never tapped.
    bnetest::saveHoldings({.ticketFree = 0, .ticket = 2});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.route);
        EXPECT_EQ(SelectRoutePopup::getRouteLabel(c.route), c.label);
        SelectRoutePopup* popup = SelectRoutePopup::createWithData(routeDay(c.route));
        ASSERT_NE(popup, nullptr);
        // An empty or unknown letter still gives a popup: the route name drops out of the title,
        // and the warning keeps its place in the list as a bare *.
        EXPECT_EQ(bnetest::popupTexts(popup->getMainLayer()),
                  std::string(c.title) + "|消耗數:|*2張|*" + c.warning + "|閱讀故事|*× 2|× 0|× 0|關閉");
    }
}
