/*
 * Checks the popup that offers to resume an interrupted story or read it from the start. It joins
 * three sources: the position stored in StoryCurrentScene, the holdings, and the row of the latest
 * chapter, so the first two must be saved before the popup is made. A main story also gets a
 * progress gauge and may need paying with stones. Either button leaves the read-story code, but
 * only starting over wipes the stored position, and does so before the popup is gone.
 */
#include <gtest/gtest.h>

#include <string>

#include "BaseClasses/Buttons/NinePatchTouchableSprite.h"
#include "CalendarFixtures.h"
#include "EngineTest.h"
#include "Layers/SaveDataLoadPopup.h"
#include "Models/CalendarApiModel.h"
#include "Models/CalendarDateModel.h"
#include "Models/ModelManager.h"
#include "Models/Story/StoryCurrentScene.h"
#include "UiFixtures.h"
#include "engine/InputInjector.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Scale9Sprite.h"
#include "engine/Scene.h"
#include "engine/Settings.h"

using bnetest::CalendarHoldings;
using engine::Size;
using engine::Value;
using engine::ValueMap;
using engine::Vec2;

namespace {

// The latest chapter: episode 12, two tickets.
CalendarDateModel* latest(ValueMap values = {}) {
    // Builds the default row and lets the caller replace single fields by key, so that a test
    // names only what it varies.
    ValueMap row{{"story_num", Value(12)},
                 {"need_ticket", Value(2)},
                 {"ticket_num_main", Value(3)},
                 {"unlocked_main", Value(true)},
                 {"readed_main", Value(false)}};
    for (auto& [key, value] : values) row[key] = value;
    return CalendarDateModel::createWithValueMap(row);
}

class SaveDataLoadPopupTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        bnetest::startUiScene(_package);
        bnetest::writeStoryPopupPackage(_package);
    }
    // Stores a fixed position: chapter 112, ticket 1120, scene 33 and a callback address. The
    // tests look for these same numbers later.
    static void saveStory(Story::Type type) {
        StoryCurrentScene::getInstance()->save(type, 112, 1120, 33, "#story/completeticket");
    }
    // Finds the gauge through its end label. Null means the popup has no gauge, which is the
    // expected result for stories other than the main one.
    static engine::Node* gaugeOf(SaveDataLoadPopup* popup) {
        return bnetest::childWithText(popup->getMainLayer(), "讀完");
    }
};

const char* const kMessage = "*發現被中斷的故事內容\n要繼續閱讀嗎？";

} // namespace

TEST_F(SaveDataLoadPopupTest, TheSavedStoryIsReadAgainPayingWithStonesWhenTicketsAreShort) {
    // The row asks for 2 tickets, free and held ones counted together: 1 + 1 is enough, 1 + 0 is
    // not. Being short turns on stone payment for the main story even with no stones held, so the
    // flag does not say that the player can afford it. The other two types hold no tickets at all
    // and still leave it off.
    const struct {
        const char* name;
        Story::Type type;
        CalendarHoldings holdings;
        bool payPoint;
        bool gauge;
    } cases[] = {
        {"main story, free and held tickets just enough",
         Story::TYPE_NORMAL,
         {.ticketFree = 1, .ticket = 1},
         false,
         true},
        {"main story, a ticket short and no stones",
         Story::TYPE_NORMAL,
         {.ticketFree = 1, .ticket = 0, .point = 0},
         true,
         true},
        {"special story, tickets short", Story::TYPE_SPECIAL, {.ticketFree = 0, .ticket = 0}, false, false},
        {"a story saved with another type",
         Story::TYPE_SPECIAL_WITHOUT_SAVE,
         {.ticketFree = 0, .ticket = 0},
         false,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        saveStory(c.type);
        bnetest::saveHoldings(c.holdings);
        SaveDataLoadPopup* popup = SaveDataLoadPopup::createWithData(latest());
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->getStoryType(), c.type);
        EXPECT_EQ(popup->getChapterId(), 112);
        EXPECT_EQ(popup->getTicketId(), 1120);
        EXPECT_EQ(popup->isPayPoint(), c.payPoint);
        EXPECT_EQ(gaugeOf(popup) != nullptr, c.gauge);
        // The counters show held tickets, stones and keys. Free tickets are not part of them: the
        // first case has 1 free and 1 held and expects "× 1".
        const std::string counts = engine::format("|× %d|× %d|× 0", c.holdings.ticket, c.holdings.point);
        EXPECT_EQ(bnetest::popupTexts(popup->getMainLayer()),
                  std::string(kMessage) + (c.gauge ? "|12話|讀完" : "") + "|繼續閱讀|從頭開始" + counts);
        EXPECT_EQ(popup->getBottomCloseButton(), nullptr) << "one of the two must be picked";
    }
}

TEST_F(SaveDataLoadPopupTest, TheGaugeShowsTheSectionReached) {
    // Sections lie 50 apart after a first step of 28: section 3 gives 28 + 2 x 50 = 128, and 5
    // gives 228. Section 0 draws no bar at all, and a chapter already read fills the bar without a
    // marker.
    const struct {
        int section;
        bool read;
        float bar; // 0: none
        bool marker;
    } cases[] = {{0, false, 0, false}, {1, false, 28, true}, {3, false, 128, true}, {5, true, 228, false}};
    // Only the main story type has a gauge, so it is saved once for all cases.
    saveStory(Story::TYPE_NORMAL);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.section);
        SaveDataLoadPopup* popup = SaveDataLoadPopup::createWithData(
            latest({{"ticket_num_main", Value(c.section)}, {"readed_main", Value(c.read)}}));
        ASSERT_NE(popup, nullptr);
        engine::Node* gauge = gaugeOf(popup);
        ASSERT_NE(gauge, nullptr);
        EXPECT_EQ(gauge->getPosition(), Vec2(316, 300));
        // The frame, the two labels, and the bar under them all when there is one.
        ASSERT_EQ(gauge->getChildrenCount(), c.bar > 0 ? 4u : 3u);
        // The bar is added first so that it is drawn under the frame, which moves the frame from
        // index 0 to 1 whenever a bar exists.
        engine::Node* frame = gauge->getChildren().at(c.bar > 0 ? 1 : 0);
        EXPECT_EQ(frame->getContentSize(), Size(250, 40)) << "gauge_progress_base_modal.png";
        EXPECT_EQ(frame->getPosition(), Vec2(0, 0));
        EXPECT_EQ(bnetest::childWithText(gauge, "12話")->getPosition(), Vec2(-210, 0));
        EXPECT_EQ(bnetest::childWithText(gauge, "讀完")->getPosition(), Vec2(210, 0));
        // Without a bar there is nothing more to measure, and child 0 would be the frame.
        if (c.bar == 0) continue;
        auto* bar = dynamic_cast<engine::Scale9Sprite*>(gauge->getChildren().at(0));
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->getContentSize(), Size(c.bar, 30));
        EXPECT_EQ(bar->getAnchorPoint(), Vec2(0, 0.5f));
        // The anchor is on the left edge, so the bar grows to the right from -113: a width of 28
        // ends at -85 and one of 228 at 115.
        EXPECT_EQ(bar->getPosition(), Vec2(-113, 0));
        ASSERT_EQ(bar->getChildrenCount(), c.marker ? 1u : 0u);
        if (c.marker) {
            // Its right edge at the bar's end.
            engine::Node* marker = bar->getChildren().at(0);
            // The marker is a child of the bar, so it moves with the bar's length: x is 20 for a
            // width of 28 and 120 for 128. 15 is half the bar's height.
            EXPECT_EQ(marker->getPosition(), Vec2(c.bar - 8, 15));
        }
    }
}

TEST_F(SaveDataLoadPopupTest, FromTheStartClearsThePositionBeforeThePopupGoes) {
    const struct {
        const char* button;
        bool cleared;
    } cases[] = {{"繼續閱讀", false}, {"從頭開始", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // Saved anew for each pass, so that neither depends on what the other button did to the
        // stored position.
        saveStory(Story::TYPE_NORMAL);
        // Two free tickets cover the need of 2, which is why stone payment is expected to be off
        // below.
        bnetest::saveHoldings({.ticketFree = 2});
        SaveDataLoadPopup* popup = SaveDataLoadPopup::createWithData(latest());
        ASSERT_NE(popup, nullptr);
        popup->retain();
        bnetest::PopupTrace trace;
        popup->setDelegate(&trace);
        bnetest::showPopup(popup);
        auto* button = static_cast<NinePatchTouchableSprite*>(bnetest::childWithText(popup->getMainLayer(), c.button));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getContentSize(), Size(200, 90));
        // Continue lies at (166, 120) and start over at (466, 120).
        EXPECT_EQ(button->getPosition(), Vec2(316 + (c.cleared ? 150 : -150), 300 - 180));
        // A bare tap with no frames after it, unlike tapAndSettle, so that the state is caught
        // between the first removal notice and the second.
        engine::InputInjector::tap(bnetest::screenCentreOf(button));
        EXPECT_EQ(trace.trace, "shown willRemove ") << "hiding has begun";
        // Both buttons leave the same code. Whoever handles it learns where to start from the
        // stored position, so the clearing has to come before the code is acted on.
        EXPECT_EQ(popup->getCallbackType(), CalendarTransitionPopup::READ_STORY);

        // Written and flushed: a store read anew from the file has the same.
        engine::Settings::destroyInstance();
        StoryCurrentScene* saved = StoryCurrentScene::getInstance();
        // -1 marks a cleared number, and the callback address becomes empty. Otherwise everything
        // reads back as saveStory() wrote it.
        EXPECT_EQ(saved->getStoryType(), c.cleared ? -1 : 1);
        EXPECT_EQ(saved->getSavedChapterId(), c.cleared ? -1 : 112);
        EXPECT_EQ(saved->getSavedTicketId(), c.cleared ? -1 : 1120);
        EXPECT_EQ(saved->getSavedSceneIdByTicketId(1120), c.cleared ? -1 : 33);
        EXPECT_EQ(saved->getSavedCallbackUrl(), c.cleared ? "" : "#story/completeticket");
        // The popup keeps what it was made with.
        EXPECT_EQ(popup->getTicketId(), 1120);
        EXPECT_FALSE(popup->isPayPoint());
        // The hiding finishes within these frames, and only then does the last notice arrive.
        engine::test::runFrames(30);
        EXPECT_EQ(trace.trace, "shown willRemove removed ");
        popup->release();
    }
}
