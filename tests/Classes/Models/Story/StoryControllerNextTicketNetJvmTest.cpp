// The next-ticket chain against the game-server double: what is asked for, and what each
// answer opens (the mission page, the named ticket, nothing), with the retry dialog of a
// failure pressed on the Java side.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ApiServerJvmTest.h"
#include "BaseClasses/EventControl.h"
#include "GameServerTest.h"
#include "JavaThreadCall.h"
#include "Layers/SceneMain.h"
#include "Models/ModelManager.h"
#include "Models/Story/StoryController.h"
#include "Models/UserModel.h"
#include "SceneFixtures.h"
#include "UtilClasses/DBHelper.h"
#include "UtilClasses/ModelDataBase.h"
#include "UtilClasses/SystemDialogAndroid.h"
#include "Values.h"
#include "engine/Director.h"
#include "gameserver/ApiEnvelope.h"

using bnetest::StandIns;
using engine::Value;
using engine::ValueMap;
using gameserver::ActionAnswer;
namespace v = bnetest::values;

namespace {

// The layer type of the screen the tests start from, which also shows up as the number in front of
// the scene's log entries, as in "349 didFinish(false)".
constexpr int kMyPage = 349;

class StoryControllerNextTicketNetJvmTest : public bnetest::ApiServerJvmTest {
protected:
    // A fatal failure in the base SetUp returns only from that function, so it is asked for here
    // before the database, the API and the scene are built on top. The tests then start with my
    // page as the only screen and the tutorial finished.
    void SetUp() override {
        ApiServerJvmTest::SetUp();
        if (HasFatalFailure()) return;
        ModelDataBase::createDatabase();
        serveApi();
        _scene = bnetest::RecordingScene::create(kMyPage);
        engine::Director::getInstance()->runWithScene(_scene);
        engine::test::runFrames(1);
        finishTutorial(true);
    }
    // The HTTP worker is drained first and two frames run after it, so that a late answer is
    // handled before the dialog check. A test that leaves a retry dialog unanswered fails here,
    // not in the test that follows.
    void TearDown() override {
        EXPECT_TRUE(bnetest::drainHttpWorker());
        engine::test::runFrames(2);
        EXPECT_EQ(SystemDialogAndroid::getDialog(), nullptr) << "a dialog was left waiting";
        ApiServerJvmTest::TearDown();
    }

    static void finishTutorial(bool finished) {
        // The 3 only has to differ from TUTORIAL_FINISHED_ID for the tutorial to count as
        // unfinished.
        ValueMap data{{"tutorial_id", Value(finished ? UserModel::TUTORIAL_FINISHED_ID : 3)}};
        ModelManager::getInstance()->getUserModel()->saveTop(data);
    }
    // The answer of both actions.
    void answer(const std::string& nextTicket, const std::string& nextChapter) {
        // One envelope carries both actions, so each needs its own answer in the script before the
        // request goes out.
        _script->enqueue("nextTicket", ActionAnswer::withData(nextTicket));
        _script->enqueue("nextChapter", ActionAnswer::withData(nextChapter));
    }
    // Sends the request and waits until its answer has been handled.
    void ask(Story::Type type) {
        // The touch gate is the signal for the whole round trip: closed as soon as the request is
        // sent, open again once the answer is handled. The count taken beforehand proves that the
        // two actions cost one call. A timeout in the ASSERT ends only this helper, and the test
        // itself goes on.
        const size_t before = _api->callCount();
        StoryController::getInstance()->sendRequestNextTicket(type);
        EXPECT_FALSE(EventControl::touchEnabled) << "the gate is closed while the server answers";
        ASSERT_TRUE(bnetest::runUntilAnswered([&] { return EventControl::touchEnabled; }));
        EXPECT_EQ(_api->callCount(), before + 1);
        engine::test::runFrames(1);
    }
    // The requests of the last envelope, as "action data".
    std::vector<std::string> lastRequests() const {
        // Without a call the list stays empty and the comparison in the test fails, where
        // calls.back() on an empty vector would be undefined.
        std::vector<std::string> items;
        const auto calls = _api->calls();
        if (calls.empty()) return items;
        for (const auto& item : calls.back().requests) items.push_back(item.action + " " + item.dataJson);
        return items;
    }
    static size_t dialogsShown() { return StandIns::calls("UtilityAndroid.showRetryAndCancelDialog").size(); }
    static void press(int button) {
        // The tests press 1 to retry and 0 to cancel. The Java call is waited for before the frame
        // runs, so that the frame can pick up what the button set off.
        auto call = bnetest::JavaThreadCall::start("dialog-button", "org/brivel/nativeengine/UtilityAndroid",
                                                   "onDialogButton", {int32_t(button)});
        call.wait();
        engine::test::runFrames(1);
    }
    std::string describeCurrent() const {
        BaseLayerMain* layer = _scene->getCurrentMainLayer();
        return layer ? Value(layer->getArguments()).getDescription() : "no screen";
    }

    bnetest::RecordingScene* _scene = nullptr;
};

// Names no chapter, for the tests in which no story is to start.
constexpr const char* kNoChapter = R"({"chapter_mst_id": -1, "next_chapter_list": []})";

} // namespace

TEST_F(StoryControllerNextTicketNetJvmTest, BothItemsAskForTheStoryKeyOfTheType) {
    // The key is not the type itself: TYPE_NORMAL asks with 4 while the tutorial is unfinished and
    // with 1 afterwards. The first case therefore expects {"story_key":4} in both items.
    const struct {
        Story::Type type;
        bool tutorialFinished;
        int storyKey;
    } cases[] = {
        {Story::TYPE_NORMAL, false, 4},
        {Story::TYPE_NORMAL, true, 1},
        {Story::TYPE_SPECIAL, false, 2},
        {Story::TYPE_SPECIAL_WITHOUT_SAVE, false, 3},
        {Story::TYPE_NORMAL_WITHOUT_SAVE, true, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << ", tutorial finished " << c.tutorialFinished);
        finishTutorial(c.tutorialFinished);
        // Neither ticket nor mission, so the screen stays as it is and the next case starts from
        // the same state.
        answer(R"({"ticket_mst_id": -1})", kNoChapter);
        ask(c.type);
        const std::string data = "{\"story_key\":" + std::to_string(c.storyKey) + "}";
        // Compared as text, which also fixes the order of the two items and the spacing of their
        // JSON.
        EXPECT_EQ(lastRequests(), (std::vector<std::string>{"nextTicket " + data, "nextChapter " + data}));
    }
}

TEST_F(StoryControllerNextTicketNetJvmTest, AMissionOfTheAnswerOpensTheMissionPage) {
    // The answer carries no download flag. The controller adds it to the arguments itself: false
    // for group 7 and true for group 1014.
    const struct {
        int group, mission;
        bool download;
    } cases[] = {{7, 12, false}, {1014, 3, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.group);
        // Puts my page back after the mission page of the case before. The log position is taken
        // only afterwards, so that this switch does not count among the entries checked below.
        _scene->replaceLayerAsRootLayer(kMyPage, false, SceneMain::TRANSITION_NONE);
        const size_t heard = _scene->log.size();
        answer("{\"ticket_mst_id\": -1, \"mission_mst_id\": " + std::to_string(c.mission) +
                   ", \"mission_group_id\": " + std::to_string(c.group) + "}",
               kNoChapter);
        ask(Story::TYPE_NORMAL);
        EXPECT_EQ(_scene->getCurrentLayerType(), StoryController::MISSION_LAYER_TYPE);
        ASSERT_NE(_scene->getCurrentMainLayer(), nullptr);
        EXPECT_EQ(Value(_scene->getCurrentMainLayer()->getArguments()),
                  v::M({{"mission_mst_id", v::i(c.mission)},
                        {"mission_group_id", v::i(c.group)},
                        {"need_resource_download", v::b(c.download)}}))
            << describeCurrent();
        // At once, without animation, in place of the current screen.
        EXPECT_EQ(_scene->texts(heard), (std::vector<std::string>{"349 didFinish(false)", "351 didFinish(true)"}));
        // Still one screen: the mission page replaced my page and was not pushed over it.
        EXPECT_EQ(_scene->getLayerStackSize(), 1u);
    }
}

TEST_F(StoryControllerNextTicketNetJvmTest, AnAnswerWithoutMissionOrTicketChangesNothing) {
    // The pointer is kept because a freshly made my page would have the same layer type and pass a
    // check of the type alone.
    BaseLayerMain* before = _scene->getCurrentMainLayer();
    answer(R"({"ticket_mst_id": -1})", kNoChapter);
    ask(Story::TYPE_NORMAL);
    EXPECT_EQ(_scene->getCurrentMainLayer(), before);
    EXPECT_EQ(_scene->getCurrentLayerType(), kMyPage);
    EXPECT_EQ(_scene->getLayerStackSize(), 1u);
    EXPECT_EQ(dialogsShown(), 0u);
}

TEST_F(StoryControllerNextTicketNetJvmTest, TheNamedTicketStartsAsANormalStoryWithSaveData) {
    // The ticket id is taken from the first answer and the chapter id from the second. The 13 of
    // the next chapter list must not turn up in the arguments.
    answer(R"({"ticket_mst_id": 3, "selected_selection_ids": []})",
           R"({"chapter_mst_id": 12, "next_chapter_list": [{"next_chapter_mst_id": 13}]})");
    const size_t heard = _scene->log.size();
    // Asked for with the special type, yet the arguments below hold story_type 1, the normal one.
    ask(Story::TYPE_SPECIAL);
    // Enough frames for the animated switch to end, so that its didFinishAnim is the last entry of
    // the log.
    engine::test::runFrames(40);
    EXPECT_EQ(_scene->getCurrentLayerType(), StoryController::STORY_LAYER_TYPE);
    EXPECT_EQ(_scene->texts(heard).back(), "150 didFinishAnim(true)");
    EXPECT_EQ(Value(_scene->getCurrentMainLayer()->getArguments()), v::M({{"will_load_history", v::b(true)},
                                                                          {"story_type", v::i(1)},
                                                                          {"chapter_id", v::i(12)},
                                                                          {"ticket_id", v::i(3)}}))
        << describeCurrent();
}

TEST_F(StoryControllerNextTicketNetJvmTest, AFailureAsksToRetryAndTheRetryClosesTheGateAgain) {
    // Both items of the envelope fail, and still only one dialog may come up.
    ActionAnswer down;
    down.httpStatus = 500;
    _script->enqueue("nextTicket", down);
    _script->enqueue("nextChapter", down);
    ask(Story::TYPE_NORMAL);
    ASSERT_EQ(dialogsShown(), 1u);
    EXPECT_EQ(_scene->getCurrentLayerType(), kMyPage);
    // The gate is open while the dialog waits for its button.
    EXPECT_TRUE(EventControl::touchEnabled);

    // "重試": the same envelope again, the gate closed until its answer.
    const std::string firstBody = _api->calls().back().body;
    // The good answers must be queued before the button is pressed, because the retry sends its
    // request right away.
    answer(R"({"ticket_mst_id": 3, "selected_selection_ids": []})",
           R"({"chapter_mst_id": 12, "next_chapter_list": []})");
    // Not ask(), which would send a request of its own: here the dialog has to be what sends it.
    press(1);
    EXPECT_FALSE(EventControl::touchEnabled);
    ASSERT_TRUE(bnetest::runUntilAnswered([&] { return EventControl::touchEnabled; }));
    engine::test::runFrames(1);
    ASSERT_EQ(_api->callCount(), 2u);
    EXPECT_EQ(_api->calls().back().body, firstBody);
    EXPECT_EQ(_scene->getCurrentLayerType(), StoryController::STORY_LAYER_TYPE);

    // "取消" does nothing more.
    _script->enqueue("nextTicket", down);
    _script->enqueue("nextChapter", down);
    ask(Story::TYPE_NORMAL);
    ASSERT_EQ(dialogsShown(), 2u);
    press(0);
    // Some frames in which an unwanted request would show. The count stays at 3: the first
    // failure, its retry and the second failure.
    engine::test::runFrames(5);
    EXPECT_TRUE(EventControl::touchEnabled);
    EXPECT_EQ(_api->callCount(), 3u);
}
