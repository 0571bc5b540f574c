// What a switch does before its transition, against the game-server double and the Java side:
// before the tutorial is finished the calendar sends "top" first, and some switches download
// a resource queue under the overlay; a failed request waits under the overlay for the retry
// dialog, pressed on a Java thread; a later request overwrites the pending switch; and the
// completions do nothing once their scene has gone.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ApiServerJvmTest.h"
#include "BaseClasses/EventControl.h"
#include "DownloadRun.h"
#include "GameServerTest.h"
#include "Layers/SceneMain.h"
#include "Layers/SceneManager.h"
#include "Models/ModelManager.h"
#include "Models/UserModel.h"
#include "SceneFixtures.h"
#include "UtilClasses/ModelDataBase.h"
#include "UtilClasses/QVHttpClient.h"
#include "UtilClasses/ResourceDBHelper.h"
#include "UtilClasses/ResourceDownloadClient.h"
#include "UtilClasses/SystemDialogAndroid.h"
#include "Values.h"
#include "engine/Director.h"
#include "engine/InputInjector.h"
#include "gameserver/ApiEnvelope.h"
#include "gameserver/GameServer.h"

using bnetest::JavaValue;
using bnetest::RecordingScene;
using bnetest::runUntilAnswered;
using bnetest::StandIns;
using bnetest::ZipMember;
using engine::Value;
using engine::ValueMap;
using gameserver::ActionAnswer;
using Strings = std::vector<std::string>;

namespace {

constexpr int kSplash = 260;
// The one type here that sends "top" before its switch, as long as the tutorial is not finished.
constexpr int kCalendar = 332;
// Needs neither request nor download by itself; with the tutorial unfinished, the argument
// "need_resource_download" makes it fetch the queue.
constexpr int kMyPage = 349;

class SceneMainSwitchNetJvmTest : public bnetest::ApiServerJvmTest {
protected:
    void SetUp() override {
        ApiServerJvmTest::SetUp();
        // A fatal failure in the base set-up returns from that function only. Without this check
        // the set-up would go on with a server or Java side that never came up.
        if (HasFatalFailure()) return;
        ModelDataBase::createDatabase();
        ResourceDBHelper::createDatabase();
        QVHttpClient::getInstance()->setDelegate(nullptr);
        serveApi();
        // The standing answer keeps the tutorial at 1100, the same unfinished id that
        // finishTutorial(false) stores, so an answered "top" does not change which switches ask or
        // download.
        _script->set("top", ActionAnswer::withData(R"({"tutorial_id": 1100, "first_login_flg": false})"));
        runScene();
    }
    void TearDown() override {
        // The worker is emptied first and the frames run after it, so that what it posted to the
        // main thread is carried out here and not in the next test.
        EXPECT_TRUE(bnetest::drainHttpWorker());
        engine::test::runFrames(2);
        EXPECT_EQ(SystemDialogAndroid::getDialog(), nullptr) << "a dialog was left waiting";
        // The gate is a static that outlives the scene; a test that ends in the middle of a switch
        // would leave touches closed for the next one.
        EventControl::touchEnabled = true;
        ApiServerJvmTest::TearDown();
    }

    void runScene() {
        _scene = RecordingScene::create(kSplash);
        ASSERT_NE(_scene, nullptr);
        SceneManager::goScene(_scene);
        engine::test::runFrames(1);
        // The first screen has already heard its arrival by now. Clearing the log leaves the tests
        // with the hooks of their own switches.
        _scene->log.clear();
    }

    // Writes the state straight into the user model, in the form of a "top" answer, so no request
    // shows up in the counts.
    static void finishTutorial(bool finished) {
        ValueMap top{{"tutorial_id", Value(finished ? UserModel::TUTORIAL_FINISHED_ID : 1100)},
                     {"first_login_flg", Value(false)}};
        ModelManager::getInstance()->getUserModel()->saveTop(top);
    }

    // One archive of the type queued, served by the double.
    void queueArchive(const std::string& name) {
        // For the name "a0" the double serves /res/a0.zip with a0.txt inside, and the queue gets
        // that address, the hash text "h-a0" and the length of the very bytes served.
        const std::string path = "/res/" + name + ".zip";
        const std::string bytes = bnetest::zipBytes({ZipMember(name + ".txt", name)});
        s_server->serveFile(path, bytes);
        ResourceDBHelper::addDownloadQue("chara", s_server->url(path), "h-" + name, static_cast<int>(bytes.size()));
        ResourceDBHelper::addCreateTime(s_server->url(path), 10);
    }
    static size_t archivesRequested() {
        size_t count = 0;
        // rfind with position 0 is a test for the prefix. Requests are counted, not distinct
        // archives, so fetching one twice would give 2.
        for (const auto& request : s_server->requests()) count += request.path.rfind("/res/", 0) == 0;
        return count;
    }
    // Without the voice addresses the download overlay asks for its character voices.
    Strings actionsSent() const {
        // Flattens the calls into one list in the order sent, each entry being the action and its
        // data, such as "top {}".
        Strings actions;
        for (const auto& call : _api->calls())
            for (const auto& item : call.requests)
                if (item.action != "voiceurl") actions.push_back(item.action + " " + item.dataJson);
        return actions;
    }
    // 0 stands for no overlay. The tests expect 2 while "top" is awaited and 3 while the queue is
    // fetched.
    static int overlayType(SceneMain* scene) {
        LayerLoading* overlay = scene->getLoadingLayer();
        return overlay ? overlay->getLoadingType() : 0;
    }
    // Until the switch to the type has ended: its work waits on the wire, its transition on
    // the clock only.
    bool switched(int type) {
        // The type changes when the transition begins, and the touch gate opens when it ends, so
        // both are needed to know that the switch is over. The order matters too: the gate is
        // still open while the request is out.
        return runUntilAnswered([&] { return _scene->getCurrentLayerType() == type; }) &&
               engine::test::runUntil([] { return EventControl::touchEnabled; }, 2);
    }
    // Returns when the Java call has ended. What the press sets off on the main thread still needs
    // frames, which the caller runs.
    static void press(int button = 0) {
        auto call = bnetest::JavaThreadCall::start("dialog-button", "org/brivel/nativeengine/UtilityAndroid",
                                                   "onDialogButton", {int32_t(button)});
        call.wait();
        EXPECT_EQ(call.error(), "");
    }

    // Borrowed, with no reference of its own: once another scene has taken over, it must not be
    // used any more.
    RecordingScene* _scene = nullptr;
};

} // namespace

TEST_F(SceneMainSwitchNetJvmTest, TheTutorialTheTypeAndTheArgumentsDecideRequestAndDownload) {
    struct Case {
        bool tutorialFinished;
        int type;
        bool needDownload;
        bool request;  // "top" sent first
        bool download; // the queue fetched
    };
    // With the tutorial unfinished, the calendar asks for "top", 241 downloads without being told
    // to, and the others download only when the argument is there. With it finished, the same
    // inputs lead to neither.
    const Case cases[] = {
        {false, kCalendar, false, true, false}, {false, kCalendar, true, true, true},
        {false, 159, false, false, false},      {false, 159, true, false, true},
        {false, 241, false, false, true},       {false, 241, true, false, true},
        {false, kMyPage, false, false, false},  {false, kMyPage, true, false, true},
        {true, kCalendar, false, false, false}, {true, kCalendar, true, false, false},
        {true, 159, true, false, false},        {true, 241, false, false, false},
        {true, kMyPage, true, false, false},
    };
    // Gives each case an archive of its own, a0 to a12, so no address is queued twice.
    int archive = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "finished " << c.tutorialFinished << ", " << c.type << ", need "
                                        << c.needDownload);
        // The checks below compare exact totals, so calls, requests and queue all start empty. The
        // queue matters most: a case without a download leaves its archive in it.
        StandIns::reset();
        answerDeviceFacts();
        _api->clearCalls();
        s_server->clearRequests();
        ResourceDBHelper::resetDatabase();
        queueArchive("a" + std::to_string(archive++));
        runScene();
        // Has to come before the switch, which decides during the call: the overlay is checked
        // with no frame in between.
        finishTutorial(c.tutorialFinished);

        ValueMap args;
        if (c.needDownload) args["need_resource_download"] = Value(true);
        _scene->replaceLayer(c.type, args, true, SceneMain::TRANSITION_FADE_OUT);
        // The request comes first when both are due. The unfinished calendar with the argument
        // shows 2 here, and its progress lines further down report overlay 3.
        EXPECT_EQ(overlayType(_scene), c.request ? 2 : c.download ? 3 : 0);
        EXPECT_EQ(_scene->getCurrentLayerType(), c.request || c.download ? kSplash : c.type) << "waits for the work";
        ASSERT_TRUE(switched(c.type));
        // The arguments survive the wait for the request and the download and reach the new screen
        // unchanged.
        EXPECT_EQ(_scene->getCurrentMainLayer()->getArguments(), args);

        EXPECT_EQ(actionsSent(), c.request ? Strings{"top {}"} : Strings{});
        EXPECT_EQ(StandIns::calls("UtilityAndroid.finishPrologue").size(), c.request ? 1u : 0u);
        EXPECT_EQ(archivesRequested(), c.download ? 1u : 0u);
        // Works in both directions: a download has emptied the queue, and without one the archive
        // is still there, which shows that it was skipped.
        EXPECT_EQ(ResourceDownloadClient::isExistsDownloadQue(ResourceDownloadClient::ALL), !c.download);
        // The leaving screen moved the overlay's bar, which stayed up for the whole download.
        Strings progress;
        for (const bnetest::HookCall& call : _scene->log)
            if (call.hook.rfind("progress", 0) == 0) progress.push_back(call.text());
        if (c.download) {
            ASSERT_FALSE(progress.empty());
            // The line holds the type of the screen that heard it, the archives done of the total,
            // and the overlay at that moment. 260 is the leaving screen, as the switch still
            // waits.
            EXPECT_EQ(progress.back(), "260 progress(1/1) overlay 3");
            for (const std::string& line : progress) EXPECT_NE(line.find("overlay 3"), std::string::npos) << line;
        } else {
            EXPECT_TRUE(progress.empty());
        }
        // Leaves time for the overlay's fade-out after the arrival.
        engine::test::runFrames(40);
        EXPECT_EQ(overlayType(_scene), 0);
    }
}

TEST_F(SceneMainSwitchNetJvmTest, AFailedRequestWaitsUnderTheOverlayForTheRetryDialog) {
    ActionAnswer down;
    down.httpStatus = 503;
    // One failing answer goes ahead of the standing one from the set-up, so the first "top" fails
    // and the retry succeeds.
    _script->enqueue("top", down);
    _scene->replaceLayer(kCalendar, true, SceneMain::TRANSITION_FADE_OUT);
    ASSERT_TRUE(runUntilAnswered([] { return !StandIns::calls("UtilityAndroid.showRetryDialog").empty(); }));
    const auto shown = StandIns::calls("UtilityAndroid.showRetryDialog");
    // Fatal on purpose, as the next line reads shown[0].
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].args, (std::vector<JavaValue>{"發生連線錯誤", "請在良好的連線環境下\n再試一次", "重試"}))
        << "a transport failure has no message of its own";
    // A second's worth of frames without a press: the call count of 1 below shows that nothing is
    // retried by itself.
    engine::test::runFrames(60);
    EXPECT_EQ(_scene->getCurrentLayerType(), kSplash);
    EXPECT_EQ(overlayType(_scene), 2) << "the overlay stays";
    // The gate closes with a transition, and none has begun yet.
    EXPECT_TRUE(EventControl::touchEnabled);
    EXPECT_EQ(_api->callCount(), 1u);

    press();
    // The failure has not lost the pending switch; the press sends the same "top" again and the
    // calendar then arrives.
    ASSERT_TRUE(switched(kCalendar));
    EXPECT_EQ(actionsSent(), (Strings{"top {}", "top {}"}));
    EXPECT_EQ(StandIns::calls("UtilityAndroid.showRetryDialog").size(), 1u);
    engine::test::runFrames(40);
    EXPECT_EQ(overlayType(_scene), 0);
}

TEST_F(SceneMainSwitchNetJvmTest, ALaterRequestOverwritesThePendingSwitch) {
    // A push waiting for "top", then a switch to the same screen as the new root with arguments:
    // one screen arrives, the second one's, as root.
    _scene->pushLayer(kCalendar, true, SceneMain::TRANSITION_FADE_OUT);
    ValueMap args{{"char_cd", Value("c02")}};
    _scene->replaceLayerAsRootLayer(kCalendar, args, true, SceneMain::TRANSITION_GROW);
    EXPECT_EQ(_scene->getLoadingLayer()->getLoadingType(), 2);
    // The second switch sends its own "top" although the first is still out, so two answers come
    // in for one arrival.
    ASSERT_TRUE(_api->waitForCalls(2));
    ASSERT_TRUE(switched(kCalendar));
    engine::test::runFrames(40);
    // The push alone would have ended with 2 entries, the splash below the calendar.
    EXPECT_EQ(_scene->getLayerStackSize(), 1u);
    EXPECT_EQ(_scene->getCurrentMainLayer()->getArguments(), args);
    size_t arrived = 0;
    for (const bnetest::HookCall& call : _scene->log) arrived += call.hook == "willStart(true)";
    EXPECT_EQ(arrived, 1u) << "the second answer finds its type current";
    EXPECT_EQ(_scene->made.size(), 2u) << "the first screen and the calendar";

    // A switch that needs nothing goes at once, and the answer that comes later finds it current.
    _scene->replaceLayer(kSplash, false, SceneMain::TRANSITION_NONE);
    // Without this the wait below would be met by the two calls from before.
    _api->clearCalls();
    _scene->replaceLayer(kCalendar, true, SceneMain::TRANSITION_FADE_OUT);
    _scene->replaceLayer(kMyPage, false, SceneMain::TRANSITION_NONE);
    EXPECT_EQ(_scene->getCurrentLayerType(), kMyPage);
    ASSERT_TRUE(_api->waitForCalls(1));
    engine::test::runFrames(2);
    // The late answer ends with the overlay gone, yet the screen of the switch made in the
    // meantime stays.
    ASSERT_TRUE(runUntilAnswered([&] { return _scene->getLoadingLayer() == nullptr; }));
    EXPECT_EQ(_scene->getCurrentLayerType(), kMyPage);
}

TEST_F(SceneMainSwitchNetJvmTest, ARequestAnsweredAfterItsSceneHasGoneDoesNothing) {
    _scene->replaceLayer(kCalendar, true, SceneMain::TRANSITION_FADE_OUT);
    // Replaces the scene while its "top" is still out. From here on _scene is not touched.
    SceneManager::goToMain(kMyPage, {});
    SceneMain* fresh = SceneMain::getRunningSceneMain();
    // The request has to be answered and handed to the main thread before the checks; otherwise
    // they would pass because the completion had not run yet.
    ASSERT_TRUE(_api->waitForCalls(1));
    EXPECT_TRUE(bnetest::drainHttpWorker());
    engine::test::runFrames(2);
    EXPECT_EQ(SceneMain::getRunningSceneMain(), fresh);
    EXPECT_EQ(fresh->getCurrentLayerType(), kMyPage);
    EXPECT_EQ(fresh->getLoadingLayer(), nullptr);
}

TEST_F(SceneMainSwitchNetJvmTest, LeavingDisablesTheGlobalMenuAndTheBackKeyHidesTheNavigationBar) {
    _scene->replaceLayer(kMyPage, true, SceneMain::TRANSITION_FADE_OUT);
    const auto calls = StandIns::calls("AppActivity.changeEnableOfAllButtons");
    // The one call comes with the start of the switch, before any frame, and carries false.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args, (std::vector<JavaValue>{false}));
    engine::test::runFrames(40);
    EXPECT_EQ(StandIns::calls("AppActivity.changeEnableOfAllButtons").size(), 1u) << "arriving enables nothing";
    engine::InputInjector::backKey();
    EXPECT_EQ(StandIns::calls("UtilityAndroid.hideNavigationBar").size(), 1u);
}
