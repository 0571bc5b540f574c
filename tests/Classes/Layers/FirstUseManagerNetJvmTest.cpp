// The first-use flags against the game-server double: the first manager learns from
// "getFirstUse" which guides the player has seen and marks only those; a finished guide is
// recorded with "setFirstUse" and then locally, and a failed record asks the player to retry.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FirstUseFixtures.h"
#include "GameServerTest.h"
#include "Layers/FirstUseLayer.h"
#include "Layers/FirstUseManager.h"
#include "engine/Settings.h"
#include "gameserver/ApiEnvelope.h"

using bnetest::runUntilAnswered;
using bnetest::StandIns;
using Strings = std::vector<std::string>;

namespace {

// Adds nothing to the base fixture, which supplies the server script, the record of sent requests
// and the dialog helpers used below. The class exists so that these tests form a suite of their
// own.
class FirstUseManagerNetJvmTest : public bnetest::FirstUseServerTest {};

const char* const kCalendar = "nCalenderStoryFlg";
const char* const kLetter = "nCalenderLetterFlg";
const char* const kHisStory = "nCalenderHisStoryFlg";
const char* const kStory = "nStoryFlg";
const char* const kChoices = "nStoryChoicesFlg";

} // namespace

TEST_F(FirstUseManagerNetJvmTest, TheFirstManagerMarksTheGuidesTheServerListsAndNoOtherSetting) {
    engine::Settings* settings = engine::Settings::getInstance();
    // Set locally before the manager exists and left out of the server's list, so the later check
    // on this key shows that an answer adds flags without clearing those already set.
    settings->setBoolForKey(kStory, true);
    // Queued before the manager is created, because creating it sends the request. The list mixes
    // two guide keys with two names that are no guide, an empty string and a number.
    _script->enqueue("getFirstUse", gameserver::ActionAnswer::withData(
                                        R"({"key_name_list": ["nCalenderStoryFlg", "PlayVideo", "", 5,
                                                              "nStoryChoicesFlg", "BNE_voice_sound"]})"));
    FirstUseManager* manager = FirstUseManager::getInstance();
    // Before the answer only the local flags count.
    EXPECT_TRUE(manager->isVirgin(kCalendar));
    EXPECT_FALSE(manager->isVirgin(kStory));
    // Waits for the flag and not for the request, since the answer is applied some time after the
    // request goes out.
    ASSERT_TRUE(runUntilAnswered([&] { return !manager->isVirgin(kCalendar); }));

    EXPECT_EQ(sent("getFirstUse"), Strings{"{}"});
    // This key comes after the empty string and the number in the list, so finding it marked shows
    // that an unusable entry is skipped and does not end the reading.
    EXPECT_FALSE(manager->isVirgin(kChoices));
    EXPECT_TRUE(manager->isVirgin(kLetter));
    EXPECT_TRUE(manager->isVirgin(kHisStory));
    EXPECT_FALSE(manager->isVirgin(kStory)) << "a flag never goes back to false";
    // "5" is looked up as text too, in case the number had been turned into a key on the way.
    for (const char* other : {"PlayVideo", "", "5", "BNE_voice_sound"}) EXPECT_FALSE(settings->hasKey(other)) << other;

    // Only the first manager asks.
    EXPECT_EQ(FirstUseManager::getInstance(), manager);
    // A second request would still be on its way here. Draining the worker first makes the count
    // of one mean that none was sent, not that it was counted too early.
    ASSERT_TRUE(bnetest::drainHttpWorker());
    EXPECT_EQ(sent("getFirstUse").size(), 1u);
}

TEST_F(FirstUseManagerNetJvmTest, AFailedAskingChangesNoFlag) {
    gameserver::ActionAnswer down;
    down.httpStatus = 503;
    // The failed answer carries a well-formed list, so reading the body without looking at the
    // status would mark the calendar and fail the test.
    down.data = R"({"key_name_list": ["nCalenderStoryFlg"]})";
    _script->enqueue("getFirstUse", down);
    FirstUseManager* manager = FirstUseManager::getInstance();
    // A failure leaves no visible sign to wait for. The test waits for the request, then drains
    // the worker and runs two frames, so the answer has been handled before the flag is checked.
    ASSERT_TRUE(runUntilAnswered([&] { return !sent("getFirstUse").empty(); }));
    ASSERT_TRUE(bnetest::drainHttpWorker());
    engine::test::runFrames(2);
    EXPECT_TRUE(manager->isVirgin(kCalendar));
    // A failed asking stays silent, unlike a failed record, which opens the retry dialog.
    EXPECT_EQ(dialogsShown(), 0u);
}

TEST_F(FirstUseManagerNetJvmTest, DefileRecordsOnTheServerThenLocallyAndCallsBack) {
    startManager();
    FirstUseManager* manager = FirstUseManager::getInstance();
    int calls = 0;
    // Starts with an entry so that the later check for an empty map can pass only if the callback
    // really replaced it.
    engine::ValueMap heard{{"stale", engine::Value(1)}};
    manager->defile(kLetter, [&](engine::ValueMap map) {
        ++calls;
        heard = map;
        // Checked inside the callback because the order matters: code that runs there may already
        // rely on the flag.
        EXPECT_FALSE(FirstUseManager::getInstance()->isVirgin(kLetter)) << "recorded before the callback";
    });
    EXPECT_TRUE(manager->isVirgin(kLetter)) << "not before the server has it";
    ASSERT_TRUE(runUntilAnswered([&] { return calls > 0; }));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(sent("setFirstUse"), Strings{R"({"key_name":"nCalenderLetterFlg"})"});
    EXPECT_TRUE(flag(kLetter));
    EXPECT_TRUE(manager->isVirgin(kHisStory));

    // Kept in the settings file, not only in memory.
    engine::Settings::destroyInstance();
    // With the old instance destroyed, the flag has to be read by a new one from what was stored.
    EXPECT_TRUE(flag(kLetter));
}

TEST_F(FirstUseManagerNetJvmTest, AFailedRecordOffersARetryWhosePressSendsAgain) {
    startManager();
    gameserver::ActionAnswer down;
    down.httpStatus = 503;
    // Queued for one request only, so the request sent by the retry no longer meets the 503.
    _script->enqueue("setFirstUse", down);
    int calls = 0;
    FirstUseManager::getInstance()->defile(kChoices, [&](engine::ValueMap) { ++calls; });
    ASSERT_TRUE(runUntilAnswered([] { return dialogsShown() == 1; }));
    EXPECT_EQ(StandIns::calls("UtilityAndroid.showRetryDialog")[0].args,
              (std::vector<bnetest::JavaValue>{"發生連線錯誤", "請在良好的連線環境下\n再試一次", "重試"}));
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(flag(kChoices));
    // Nothing more happens while the player decides.
    for (int i = 0; i < 3; ++i) runUntilAnswered([] { return false; }, 0.1);
    // The waits above have a condition that never holds, so each runs for its whole time limit. A
    // retry without a press would show up here as a second request.
    EXPECT_EQ(sent("setFirstUse").size(), 1u);

    pressDialog();
    ASSERT_TRUE(runUntilAnswered([&] { return calls > 0; }));
    // The retry repeats the same key, and the callback given to the first call is still the one
    // that runs.
    EXPECT_EQ(sent("setFirstUse"),
              (Strings{R"({"key_name":"nStoryChoicesFlg"})", R"({"key_name":"nStoryChoicesFlg"})"}));
    EXPECT_TRUE(flag(kChoices));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(dialogsShown(), 1u);
}

TEST_F(FirstUseManagerNetJvmTest, AnInvalidPageGivesNoKeyAndNoLayer) {
    startManager();
    // Values on both sides of the valid range, including a negative one, so a lookup that checks
    // only the upper end would fail here.
    for (int page : {0, 6, -1}) {
        SCOPED_TRACE(page);
        EXPECT_EQ(FirstUseLayer::getKeyOfPage(static_cast<FirstUsePage>(page)), "");
        EXPECT_EQ(FirstUseManager::getInstance()->createLayer(static_cast<FirstUsePage>(page), nullptr), nullptr);
    }
    // A valid page for contrast: the empty key above is the reply to a bad page, not to every
    // page.
    EXPECT_EQ(FirstUseLayer::getKeyOfPage(FIRST_USE_PAGE_STORY), kStory);
}
