// The frame every story popup shares, seen through the premium story popup, the one without a
// price.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "BaseClasses/Buttons/NinePatchTouchableSprite.h"
#include "BaseClasses/Buttons/TNXButton.h"
#include "BaseClasses/UIGenerator.h"
#include "CalendarFixtures.h"
#include "EngineTest.h"
#include "Layers/PremiumStoryPopup.h"
#include "Models/CalendarApiModel.h"
#include "Models/CalendarDateModel.h"
#include "Models/ModelManager.h"
#include "UiFixtures.h"
#include "engine/InputInjector.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Scene.h"

using engine::Size;
using engine::Value;
using engine::Vec2;

namespace {

class CalendarTransitionPopupTest : public bnetest::EngineTest {
protected:
    // The calendar model is shared through the model manager. It is reset so that counts from an
    // earlier test cannot take the place of the -1 a fresh one shows.
    void SetUp() override {
        EngineTest::SetUp();
        scene = bnetest::startUiScene(_package);
        bnetest::writeStoryPopupPackage(_package);
        ModelManager::getInstance()->getCalendarApiModel()->reset();
        day = CalendarDateModel::createWithValueMap(
            {{"story_num", Value(4)}, {"chapter_id_sub", Value(501)}, {"ticket_id_sub", Value(5001)}});
        // The tests run frames while they still use the record, so the fixture holds it until
        // TearDown.
        day->retain();
    }
    void TearDown() override {
        day->release();
        EngineTest::TearDown();
    }

    engine::Scene* scene = nullptr;
    CalendarDateModel* day = nullptr;
};

} // namespace

TEST_F(CalendarTransitionPopupTest, TheFrameDimsAllButTheMessageViewAndSitsLower) {
    PremiumStoryPopup* popup = PremiumStoryPopup::createWithData(day);
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->getDarkenFlag());
    engine::LayerColor* dim = nullptr;
    // The popup's content hangs under its origin node, so the dimming layer is looked for among
    // the other direct children. The last of them decides: if it is no colour layer, the result is
    // null and the check below fails.
    for (engine::Node* child : popup->getChildren())
        if (child != popup->getOrigin()) dim = dynamic_cast<engine::LayerColor*>(child);
    ASSERT_NE(dim, nullptr);
    // The message view is 444 high, so the layer covers the lower 1334 - 444 = 890 and leaves the
    // top of the screen bright.
    EXPECT_EQ(dim->getContentSize(), Size(750, 1334 - 444));
    EXPECT_EQ(dim->getPosition(), Vec2(0, 0));
    EXPECT_EQ(dim->getOpacity(), 128);
    EXPECT_EQ(dim->getColor(), engine::Color3B(0, 0, 0));
    EXPECT_EQ(dim->getLocalZOrder(), 0);
    EXPECT_LT(dim->getLocalZOrder(), popup->getOrigin()->getLocalZOrder());

    EXPECT_EQ(popup->getContentLayer()->getContentSize(), Size(632, 600));
    // Centred in the 750 x 1314 popup, then 100 lower.
    EXPECT_EQ(popup->getOrigin()->getPosition(), Vec2((750 - 632) / 2, (1314 - 600) / 2 - 100));

    ASSERT_NE(popup->getCloseButton(), nullptr);
    EXPECT_EQ(popup->getCloseButton()->getTag(), Popup::CLOSE_BUTTON_TAG);
    EXPECT_FALSE(popup->getCloseButton()->isVisible());
    EXPECT_TRUE(popup->getMainLayer()->isVisible());
    // Cascading lets a fade of the layer carry its labels and buttons along.
    EXPECT_TRUE(popup->getMainLayer()->isCascadeOpacityEnabled());
    EXPECT_FALSE(popup->getSubLayer()->isVisible());
    EXPECT_TRUE(popup->getSubLayer()->isCascadeOpacityEnabled());
    EXPECT_EQ(popup->getMainLayer()->getParent(), popup->getContentLayer());

    bnetest::showPopup(popup);
    EXPECT_EQ(popup->getOpacity(), 0) << "its own backdrop stays clear";
}

TEST_F(CalendarTransitionPopupTest, BeforeAnyAnswerTheRowShowsMinusOneInWhite) {
    PremiumStoryPopup* popup = PremiumStoryPopup::createWithData(day);
    ASSERT_NE(popup, nullptr);
    // The texts come in child order: the question, the read button, the three counts and the close
    // button.
    EXPECT_EQ(bnetest::popupTexts(popup->getMainLayer()), "要閱讀豪華故事嗎？|閱讀豪華故事|× -1|× -1|× -1|關閉");

    // Each count's 150 x 30 box is centred beside its icon, all 240 above the centre.
    const float xs[] = {316 - 130, 316 + 60, 316 + 280};
    int counts = 0;
    for (engine::Node* child : popup->getMainLayer()->getChildren()) {
        auto* label = dynamic_cast<engine::Label*>(child);
        if (!label || label->getString() != "× -1") continue;
        SCOPED_TRACE(counts);
        // Stops before a fourth label could read past the end of the positions.
        ASSERT_LT(counts, 3);
        EXPECT_EQ(label->getPosition(), Vec2(xs[counts], 300 + 240));
        EXPECT_EQ(label->getContentSize(), Size(150, 30));
        EXPECT_EQ(label->getHorizontalAlignment(), engine::TextHAlignment::LEFT);
        EXPECT_EQ(label->getTextColor(), engine::Color4B(255, 255, 255, 255));
        ++counts;
    }
    // The loop alone would also pass with one label or none.
    EXPECT_EQ(counts, 3);
}

TEST_F(CalendarTransitionPopupTest, TheCloseButtonLeavesOneAndKeepsTheStoryValues) {
    PremiumStoryPopup* popup = PremiumStoryPopup::createWithData(day);
    ASSERT_NE(popup, nullptr);
    bnetest::PopupTrace trace;
    popup->setDelegate(&trace);
    bnetest::showPopup(popup);
    EXPECT_EQ(popup->getCallbackType(), CalendarTransitionPopup::NONE);

    // The frame's own close button is hidden and takes no touch.
    bnetest::tapAndSettle(popup->getCloseButton());
    EXPECT_EQ(trace.trace, "shown ");

    NinePatchTouchableSprite* close = popup->getBottomCloseButton();
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->getPosition(), Vec2(316, 300 - 230));
    EXPECT_EQ(close->getContentSize(), Size(150, 70));
    EXPECT_EQ(close->getSEButtonType(), SEButtonTypeManager::Cancel);
    EXPECT_EQ(bnetest::popupTexts(close), "關閉");
    // Closing takes the popup out of its parent, which lets go of it; the test's own hold keeps
    // the values readable afterwards.
    popup->retain();
    bnetest::tapAndSettle(close);
    EXPECT_EQ(trace.trace, "shown willRemove removed ");
    EXPECT_EQ(popup->getCallbackType(), CalendarTransitionPopup::CLOSE);
    // The type and both ids come from the popup, and the ids match the record's "_sub" entries,
    // 501 and 5001. A caller can still read them after a close.
    EXPECT_EQ(popup->getStoryType(), 2);
    EXPECT_EQ(popup->getChapterId(), 501);
    EXPECT_EQ(popup->getTicketId(), 5001);
    EXPECT_FALSE(popup->isPayPoint());
    EXPECT_EQ(popup->getParent(), nullptr);
    popup->release();
}

TEST_F(CalendarTransitionPopupTest, ThePremiumStoryIsReadWithoutAPrice) {
    // With nothing in hand, a popup that asked for a price could not go on to the story.
    bnetest::saveHoldings({.ticketFree = 0, .ticket = 0, .point = 0, .key = 0});
    PremiumStoryPopup* popup = PremiumStoryPopup::createWithData(day);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getSpecialStoryBackRoute(), "calendar");
    bnetest::showPopup(popup);
    NinePatchTouchableSprite* read = nullptr;
    // The read button has no getter used here, so it is found as the nine-patch button that is not
    // the bottom close button.
    for (engine::Node* child : popup->getMainLayer()->getChildren())
        if (auto* button = dynamic_cast<NinePatchTouchableSprite*>(child);
            button && button != popup->getBottomCloseButton())
            read = button;
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->getContentSize(), Size(300, 90));
    // 80 below the content's centre, at (316, 220).
    EXPECT_EQ(read->getPosition(), Vec2(316, 300 - 80));
    popup->retain();
    bnetest::tapAndSettle(read);
    // The callback type tells reading from closing; the point flag stays false because nothing is
    // paid.
    EXPECT_EQ(popup->getCallbackType(), CalendarTransitionPopup::READ_STORY);
    EXPECT_FALSE(popup->isPayPoint());
    EXPECT_EQ(popup->getTicketId(), 5001);
    popup->release();
}

TEST_F(CalendarTransitionPopupTest, WithoutItsLayoutThereIsNoPopup) {
    // Taken away before the popup is made, because the layout is needed at creation. The result is
    // null and not a half-built popup, so callers have to check for it.
    std::remove((_package + CalendarTransitionPopup::LAYOUT).c_str());
    EXPECT_EQ(PremiumStoryPopup::createWithData(day), nullptr);
}
