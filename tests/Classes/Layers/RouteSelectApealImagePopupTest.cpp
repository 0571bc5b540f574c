/*
 * Checks the popup that shows one route's picture with a back and a choose button. The chapter
 * code and route letter given at creation select the picture, and the letter also becomes a route
 * number. The callback code starts at 0 and changes only through the two buttons, so closing by
 * the frame leaves it at 0.
 */
#include <gtest/gtest.h>

#include <string>

#include "BaseClasses/BaseSprite.h"
#include "BaseClasses/Buttons/TNXButton.h"
#include "CalendarFixtures.h"
#include "EngineTest.h"
#include "Layers/RouteSelectApealImagePopup.h"
#include "UiFixtures.h"
#include "engine/Scene.h"

using engine::Vec2;

namespace {

class RouteSelectApealImagePopupTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        bnetest::startUiScene(_package);
        bnetest::writeStoryPopupPackage(_package);
    }
    // The one sprite of the content that is no button.
    static engine::Node* pictureOf(RouteSelectApealImagePopup* popup) {
        // The first cast lets sprites through, the second drops the touchable ones such as
        // buttons. Null means no plain sprite was found, so callers assert on the result.
        for (engine::Node* child : popup->getContentLayer()->getChildren())
            if (dynamic_cast<BaseSprite*>(child) && !dynamic_cast<TouchableSprite*>(child)) return child;
        return nullptr;
    }
};

} // namespace

// Only "a" gives 1. Anything else falls to 2, the empty string included, so a missing letter
// counts as the second route.
TEST_F(RouteSelectApealImagePopupTest, RouteAIsOneAndEveryOtherLetterTwo) {
    const struct {
        const char* route;
        int selected;
    } cases[] = {{"a", 1}, {"b", 2}, {"c", 2}, {"", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.route);
        RouteSelectApealImagePopup* popup = RouteSelectApealImagePopup::create("c01", c.route);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getSelectedRoot(), c.selected);
        // Creation alone leaves no result; 0 stands until a button is tapped.
        EXPECT_EQ(popup->getCallbackType(), 0);
    }
}

TEST_F(RouteSelectApealImagePopupTest, ThePictureOfTheRouteWithBackAndChoose) {
    RouteSelectApealImagePopup* popup = RouteSelectApealImagePopup::create("c01", "a");
    ASSERT_NE(popup, nullptr);
    engine::Node* picture = pictureOf(popup);
    ASSERT_NE(picture, nullptr);
    // The size stands in for the file: 500 by 600 is that of the picture written for this chapter
    // and route, so another picture or none would show here.
    EXPECT_EQ(picture->getContentSize(), engine::Size(500, 600)) << "c01_a_apeal.png";
    EXPECT_EQ(picture->getPosition(), Vec2(316, 450));
    // Measured from the picture's centre (316, 450), the buttons come to (166, 80) and (466, 80).
    EXPECT_EQ(popup->getBackButton()->getPosition(), Vec2(316 - 150, 450 - 370));
    EXPECT_EQ(popup->getSelectButton()->getPosition(), Vec2(316 + 150, 450 - 370));
    EXPECT_EQ(bnetest::popupTexts(popup->getBackButton()), "返回");
    EXPECT_EQ(bnetest::popupTexts(popup->getSelectButton()), "選擇\n這個路線");
    EXPECT_EQ(popup->getBackButton()->getSEButtonType(), SEButtonTypeManager::Cancel);
    EXPECT_EQ(popup->getSelectButton()->getSEButtonType(), SEButtonTypeManager::OK);

    // A route without a picture shows an empty sprite.
    RouteSelectApealImagePopup* none = RouteSelectApealImagePopup::create("c01", "b");
    ASSERT_NE(none, nullptr);
    // The sprite must exist even without its file; only its size drops to zero.
    ASSERT_NE(pictureOf(none), nullptr);
    EXPECT_EQ(pictureOf(none)->getContentSize(), engine::Size(0, 0));
}

TEST_F(RouteSelectApealImagePopupTest, BackLeavesOneChooseTwoAndTheFramesCloseNothing) {
    const struct {
        const char* name;
        int code;
    } cases[] = {{"back", 1}, {"choose", 2}, {"close", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RouteSelectApealImagePopup* popup = RouteSelectApealImagePopup::create("c01", "a");
        ASSERT_NE(popup, nullptr);
        // The popup leaves the scene during the tap, and its callback code is read after that.
        popup->retain();
        bnetest::PopupTrace trace;
        popup->setDelegate(&trace);
        bnetest::showPopup(popup);
        // The casts give all three branches one pointer type, which the conditional operator
        // needs.
        engine::Node* button = c.code == 1   ? static_cast<engine::Node*>(popup->getBackButton())
                               : c.code == 2 ? static_cast<engine::Node*>(popup->getSelectButton())
                                             : static_cast<engine::Node*>(popup->getCloseButton());
        bnetest::tapAndSettle(button);
        EXPECT_EQ(popup->getCallbackType(), c.code);
        // Every way out gives the same notices in the same order, each once; only the callback
        // code tells them apart.
        EXPECT_EQ(trace.trace, "shown willRemove removed ");
        popup->release();
    }
}
