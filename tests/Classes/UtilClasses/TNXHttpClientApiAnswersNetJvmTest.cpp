// What the API client does with an answer of the game-server double: maintenance, token and
// server time, automatic and manual retries, the error dialog against the error callback, the
// layer check, the resource hash with a real manifest update, and envelopes that are no good.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ApiServerJvmTest.h"
#include "BaseClasses/EventControl.h"
#include "GameServerTest.h"
#include "Layers/SceneMain.h"
#include "Manifest.h"
#include "Models/ModelManager.h"
#include "Models/UserModel.h"
#include "UiFixtures.h"
#include "UtilClasses/DBHelper.h"
#include "UtilClasses/MaintenancePopup.h"
#include "UtilClasses/ModelDataBase.h"
#include "UtilClasses/Request.h"
#include "UtilClasses/ResourceDBHelper.h"
#include "UtilClasses/ResourceDownloadClient.h"
#include "UtilClasses/SystemDialogAndroid.h"
#include "UtilClasses/TNXHttpClientApi.h"
#include "Values.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/MainThread.h"
#include "engine/Scene.h"
#include "gameserver/ApiEnvelope.h"
#include "gameserver/GameServer.h"

using bnetest::JavaValue;
using bnetest::StandIns;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using gameserver::ActionAnswer;
using gameserver::ApiEnvelope;
using ThreadType = QVHttpRequest::ThreadType;
namespace v = bnetest::values;

namespace {

constexpr int64_t kServerTime = 1700000123;
constexpr const char* kManifestPath = "/res/version.json";
// A web screen, empty without a web view: it starts nothing of its own.
constexpr int kSplash = 353;

// A copy of what one callback received, taken while it ran, so a test needn't hold on to the
// RequestError. The HTTP code and the status inside the envelope are kept apart, as a failure can
// come from either.
struct Outcome {
    TNXHttpClientApi::UpdateType type = -1;
    bool hasError = false;
    long responseCode = 0;
    int status = 0;
    std::string message;
    bool onMainThread = false;
    // The stored resource hash and queue length when the callback ran.
    std::string hash;
    int queued = 0;
};

// An answer whose header status is not 200.
ActionAnswer failedStatus(int status, const std::string& message = "") {
    // This is the status inside the envelope. The HTTP status keeps its default, so the client
    // sees a delivered answer that reports an error, not a transport failure.
    ActionAnswer answer;
    answer.status = status;
    if (!message.empty()) answer.errorMessage = message;
    return answer;
}

// The answer itself is a good one with a nickname, so a test can tell by the user model whether
// the client saved it or stopped at the headers. A list of pairs keeps order and duplicates, which
// a map would lose.
ActionAnswer withHeaders(std::vector<std::pair<std::string, std::string>> headers) {
    ActionAnswer answer = ActionAnswer::withData(R"({"nickname": "ミナ"})");
    answer.headers = std::move(headers);
    return answer;
}

// Runs the real client against the server double. A test scripts the answers, posts through
// send(), which runs the engine until the client is idle, and then looks at _outcomes, the models,
// the database, the scene and the Java records.
class TNXHttpClientApiAnswersNetJvmTest : public bnetest::ApiServerJvmTest {
protected:
    void SetUp() override {
        ApiServerJvmTest::SetUp();
        // A fatal failure in the base leaves just that function, so it has to be asked for here
        // before anything builds on it.
        if (HasFatalFailure()) return;
        bnetest::writeUiPackage(_package);
        ResourceDBHelper::resetDatabase();
        newEnvelope();
        runScene();
        // Known values that differ from the server's, so a test can see whether an answer changed
        // them. They come last because the user model must exist by then.
        user()->setToken("token-before");
        user()->setServerTime(5);
    }

    void TearDown() override {
        // Frames run before the release so that queued work finishes while the clients still live,
        // and again afterwards to let go of what the release set free. The dialog check comes
        // next, as a waiting dialog would reach into the following test.
        engine::test::runFrames(2);
        for (TNXHttpClientApi* client : _clients) client->release();
        _clients.clear();
        engine::test::runFrames(2);
        EXPECT_EQ(SystemDialogAndroid::getDialog(), nullptr) << "a dialog was left waiting";
        ApiServerJvmTest::TearDown();
    }

    // A fresh double's envelope handler (raw answers set with s_server->answer are gone).
    void newEnvelope() {
        ApiEnvelope::Options options;
        options.token = "token-from-server";
        options.timestamp = kServerTime;
        options.resourceHash = "hash-1";
        serveApi(options);
        // The stored hash equals the one the double sends. With a different one, a plain answer
        // would start a manifest update instead of a simple success.
        ResourceDBHelper::updateUrlAndHash(s_server->url(kManifestPath), "hash-1");
    }

    // A new game scene on the splash screen, in place of the running one (and its popups).
    void runScene() {
        _scene = SceneMain::create(kSplash, {});
        engine::Director* director = engine::Director::getInstance();
        if (director->getRunningScene())
            director->replaceScene(_scene);
        else
            director->runWithScene(_scene);
        // A replaced scene takes over in the next frame; until then the old one would still be the
        // running scene.
        engine::test::runFrames(1);
    }

    // Fetched anew at each use, because freshModels() destroys the manager and a stored pointer
    // would then dangle.
    static UserModel* user() { return ModelManager::getInstance()->getUserModel(); }

    // The Java stand-ins without records, answering the device facts.
    static void answerJavaSide() {
        StandIns::reset();
        answerDeviceFacts();
    }
    // New models over a new local API database.
    static void freshModels() {
        // The models go first, then the open databases, then the file, so nothing still uses it
        // when it is deleted.
        ModelManager::destroyInstance();
        DBHelper::closeAllDatabases();
        DBHelper::deleteDatabase(ModelDataBase::DATABASE_NAME);
    }

    // A client the test holds until its end.
    TNXHttpClientApi* client(bool errorCallback = false) {
        TNXHttpClientApi* c = TNXHttpClientApi::create();
        c->retain();
        c->enableErrorCallback(errorCallback);
        _clients.push_back(c);
        return c;
    }

    // The hash and the queue length are read inside the callback, since reading them after the run
    // couldn't show whether the manifest was stored before the callback or after it.
    TNXHttpClientApi::tnxHttpClientApiCallback recorder() {
        return [this](TNXHttpClientApi::UpdateType type, RequestError* error) {
            Outcome outcome;
            outcome.type = type;
            outcome.hasError = error != nullptr;
            if (error) {
                outcome.responseCode = error->getResponseCode();
                outcome.status = error->getStatus();
                outcome.message = error->getErrorMessage();
            }
            outcome.onMainThread = engine::isMainThread();
            outcome.hash = ResourceDBHelper::getLastUpdateHash();
            outcome.queued = ResourceDBHelper::getCountDownloadQue(ResourceDownloadClient::ALL);
            _outcomes.push_back(outcome);
        };
    }

    // Posts and runs the engine until the client has handled every answer of it (it then holds
    // no reference of its own any more).
    void send(TNXHttpClientApi* c, ValueVector requests, bool showLoading = false) {
        c->post(requests, recorder(), showLoading, LayerLoading::LOADING_TYPE_SIMPLE, ThreadType::MAIN);
        settle(c);
    }
    void settle(TNXHttpClientApi* c) {
        // This works because the client holds itself while it has an answer to handle. A count of
        // 1 leaves the test's own reference, so automatic retries and their answers are over as
        // well.
        EXPECT_TRUE(bnetest::runUntilAnswered([c] { return c->getReferenceCount() == 1; }));
        engine::test::runFrames(1);
    }

    // The rows show which responses were written to the local database; an empty list means that
    // nothing was saved.
    static std::vector<std::string> requestInfoActions() {
        std::vector<std::string> actions;
        for (const Value& row : DBHelper::executeSQL(ModelDataBase::DATABASE_NAME, "select action from RequestInfo"))
            actions.push_back(row.asValueMap().at("action").asString());
        return actions;
    }

    // Looks among the direct children of the scene and gives null when no popup is there.
    MaintenancePopup* shownMaintenancePopup() const {
        for (engine::Node* child : _scene->getChildren())
            if (auto* popup = dynamic_cast<MaintenancePopup*>(child)) return popup;
        return nullptr;
    }
    // The message and date labels of the maintenance popup.
    static std::pair<std::string, std::string> maintenanceTexts(MaintenancePopup* popup) {
        const auto& children = popup->getContentLayer()->getChildren();
        for (engine::Node* child : children) {
            // The text block has no name to look up, so it is found by its shape: 500 by 500 with
            // exactly two children, the message before the date. A change of that layout in the
            // popup makes this return two empty texts.
            if (child->getContentSize() == engine::Size(500, 500) && child->getChildrenCount() == 2)
                return {static_cast<engine::Label*>(child->getChildren()[0])->getString(),
                        static_cast<engine::Label*>(child->getChildren()[1])->getString()};
        }
        return {};
    }

    // The error dialogs the Java side was asked to show: (message) of each.
    static std::vector<std::string> errorDialogs() {
        std::vector<std::string> messages;
        for (const auto& call : StandIns::calls("UtilityAndroid.showDialog")) {
            EXPECT_EQ(call.args.at(0), JavaValue("發生連線錯誤"));
            EXPECT_EQ(call.args.at(2), JavaValue("OK"));
            messages.push_back(std::get<std::string>(call.args.at(1)));
        }
        return messages;
    }

    // The player presses the dialog's button; the Java side reports it from a thread of its own.
    static void pressDialogButton() {
        auto call = bnetest::JavaThreadCall::start("dialog-button", "org/brivel/nativeengine/UtilityAndroid",
                                                   "onDialogButton", {int32_t(0)});
        call.wait();
        EXPECT_EQ(call.error(), "");
        // The report was queued for the main thread; these frames run the action and the screen
        // change it may start.
        engine::test::runFrames(2);
    }

    SceneMain* _scene = nullptr;
    std::vector<TNXHttpClientApi*> _clients;
    std::vector<Outcome> _outcomes;
};

} // namespace

// Maintenance starts when a header named exactly Mainte-Mode has the value "true", and with a
// repeated name the later one decides. Then the popup takes the place of the callback; otherwise
// the answer is handled as an ordinary one.
TEST_F(TNXHttpClientApiAnswersNetJvmTest, MaintenanceHeadersByCaseBlanksAndDuplicates) {
    const std::string title = "%E8%87%A8%E6%99%82%E7%B6%AD%E8%AD%B7"; // 臨時維護
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> headers;
        bool maintenance;
        const char* title;
        const char* message;
        const char* shownTitle = nullptr; // when the title label shows it otherwise
    };
    // Texts are decoded first and searched for tags afterwards: "a%3Cbr%3Eb+c" becomes "a<br>b c"
    // and then "a", a line break and "b c". The title is decoded without that second step. Of the
    // blanks after the colon one is dropped, so a value sent with a blank of its own no longer
    // equals "true".
    const Case cases[] = {
        {"exactly true", {{"Mainte-Mode", "true"}, {"Mainte-Title", title}}, true, "臨時維護", ""},
        {"another letter case", {{"Mainte-Mode", "True"}, {"Mainte-Title", title}}, false, "", ""},
        {"capitals", {{"Mainte-Mode", "TRUE"}}, false, "", ""},
        {"a name in lower case", {{"mainte-mode", "true"}}, false, "", ""},
        {"a second blank", {{"Mainte-Mode", " true"}}, false, "", ""},
        {"another value", {{"Mainte-Mode", "1"}}, false, "", ""},
        {"the later of two decides", {{"Mainte-Mode", "false"}, {"Mainte-Mode", "true"}}, true, "", ""},
        {"the later of two decides again", {{"Mainte-Mode", "true"}, {"Mainte-Mode", "false"}}, false, "", ""},
        {"the later title",
         {{"Mainte-Mode", "true"}, {"Mainte-Title", "first"}, {"Mainte-Title", title}},
         true,
         "臨時維護",
         ""},
        {"line breaks",
         {{"Mainte-Mode", "true"}, {"Mainte-Message", "%E4%BC%BA%E6%9C%8D%E5%99%A8<br>%E6%9B%B4%E6%96%B0"}},
         true,
         "",
         "伺服器\n更新"},
        {"an encoded line break", {{"Mainte-Mode", "true"}, {"Mainte-Message", "a%3Cbr%3Eb+c"}}, true, "", "a\nb c"},
        // Kept in the data; the template's title label breaks the line itself.
        {"a break in the title stays",
         {{"Mainte-Mode", "true"}, {"Mainte-Title", "a<br>b"}},
         true,
         "a<br>b",
         "",
         "a\nb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new scene removes the popup of the previous row. While one exists no other is shown,
        // so without this a later row would find the wrong popup.
        runScene();
        // Clears the nickname and the rows an ordinary answer saved before; the checks that
        // nothing was saved would otherwise see them.
        freshModels();
        _outcomes.clear();
        // Has to follow freshModels(), which threw away the user model that held the token.
        user()->setToken("token-before");
        _script->enqueue("status", withHeaders(c.headers));
        TNXHttpClientApi* api = client();
        send(api, batch({"status"}), true);
        // The request showed the loading layer; it must go in both outcomes, or it would stay over
        // the popup.
        EXPECT_EQ(_scene->getLoadingLayer(), nullptr);
        MaintenancePopup* popup = shownMaintenancePopup();
        if (!c.maintenance) {
            EXPECT_EQ(popup, nullptr);
            ASSERT_EQ(_outcomes.size(), 1u);
            EXPECT_EQ(_outcomes[0].type, TNXHttpClientApi::UPDATE_TYPE_SUCCESS);
            EXPECT_TRUE(api->getMaintenanceData().empty());
            EXPECT_EQ(user()->getToken(), "token-from-server");
            continue;
        }
        ASSERT_NE(popup, nullptr);
        // No callback, no token, nothing saved.
        EXPECT_TRUE(_outcomes.empty());
        EXPECT_EQ(user()->getToken(), "token-before");
        EXPECT_EQ(user()->getNickname(), "");
        EXPECT_TRUE(requestInfoActions().empty());
        const ValueMap& data = api->getMaintenanceData();
        EXPECT_EQ(data.at("title").asString(), c.title);
        EXPECT_EQ(data.at("message").asString(), c.message);
        // Empty texts show the defaults.
        EXPECT_EQ(popup->getTitleLabel()->getString(), c.shownTitle ? c.shownTitle : *c.title ? c.title : "維護中");
        EXPECT_EQ(maintenanceTexts(popup).first,
                  *c.message ? c.message : "目前正在維護中，請開放後再開啟遊戲。\n詳細的相關資訊請關注官方粉絲團。");
    }
    runScene();
}

// Three maintenance answers arrive: two for one client and one for another. The first builds the
// popup and fills that client's data; the later two change nothing.
TEST_F(TNXHttpClientApiAnswersNetJvmTest, MaintenanceDataAndOnePopupAtATime) {
    _script->enqueue("status", withHeaders({{"Mainte-Mode", "true"},
                                            {"Mainte-Title", "%E7%AC%AC%E4%B8%80"}, // 第一
                                            {"Mainte-Date", "5/1 12:00~15:00"},
                                            {"Mainte-Voice-Cd", "v_001"},
                                            {"Mainte-Voice-Url", "https://cdn.example.test/v_001.mp3"}}));
    _script->enqueue("status", withHeaders({{"Mainte-Mode", "true"}, {"Mainte-Title", "second"}}));
    _script->enqueue("status", withHeaders({{"Mainte-Mode", "true"}, {"Mainte-Title", "third"}}));
    TNXHttpClientApi* api = client();
    send(api, batch({"status"}));
    MaintenancePopup* popup = shownMaintenancePopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(maintenanceTexts(popup).second, "5/1 12:00~15:00");
    // The answer had no Mainte-Message, and the data still holds the key, with an empty text.
    const ValueMap expected = v::map({{"title", Value("第一")},
                                      {"message", Value("")},
                                      {"date", Value("5/1 12:00~15:00")},
                                      {"voice_cd", Value("v_001")},
                                      {"voice_url", Value("https://cdn.example.test/v_001.mp3")}});
    EXPECT_EQ(api->getMaintenanceData(), expected);

    // While it exists no second popup comes, and the client's data stays as it was.
    send(api, batch({"status"}));
    TNXHttpClientApi* other = client();
    send(other, batch({"status"}));
    // Counted over the children rather than looked up, because shownMaintenancePopup() stops at
    // the first and would miss a second.
    size_t popups = 0;
    for (engine::Node* child : _scene->getChildren()) popups += dynamic_cast<MaintenancePopup*>(child) != nullptr;
    EXPECT_EQ(popups, 1u);
    EXPECT_EQ(api->getMaintenanceData(), expected);
    EXPECT_TRUE(other->getMaintenanceData().empty());
    EXPECT_TRUE(_outcomes.empty());
    // Enough frames for the show animation to end, which lets touches through again.
    engine::test::runFrames(20);
    EXPECT_TRUE(EventControl::touchEnabled) << "the popup's show animation opened the gate";
    // Replacing the scene destroys the popup, and that alone must clear the flag isExist() reads.
    // If it stayed set, no later maintenance would be shown.
    runScene();
    EXPECT_FALSE(MaintenancePopup::isExist());
}

TEST_F(TNXHttpClientApiAnswersNetJvmTest, MaintenanceHeadersCountOnlyOnA200AnswerInTheGameScene) {
    // Another HTTP status: a transport failure, the headers unread.
    ActionAnswer unavailable = withHeaders({{"Mainte-Mode", "true"}});
    // The header says maintenance, but the HTTP status decides first: the callback gets a failure
    // with code 503 although the client wasn't asked to deliver errors.
    unavailable.httpStatus = 503;
    _script->enqueue("status", unavailable);
    send(client(), batch({"status"}));
    ASSERT_EQ(_outcomes.size(), 1u);
    EXPECT_EQ(_outcomes[0].type, TNXHttpClientApi::UPDATE_TYPE_FAILURE);
    EXPECT_EQ(_outcomes[0].responseCode, 503);
    EXPECT_EQ(shownMaintenancePopup(), nullptr);
    EXPECT_FALSE(MaintenancePopup::isExist());

    // Without the game scene there is no maintenance handling: the answer is an ordinary one.
    auto* plain = engine::Scene::create();
    // The maintenance popup needs the game scene to hold it. Over a plain scene the same header is
    // passed by, and the nickname is saved as usual.
    engine::Director::getInstance()->replaceScene(plain);
    _script->enqueue("status", withHeaders({{"Mainte-Mode", "true"}}));
    send(client(), batch({"status"}));
    ASSERT_EQ(_outcomes.size(), 2u);
    EXPECT_EQ(_outcomes[1].type, TNXHttpClientApi::UPDATE_TYPE_SUCCESS);
    EXPECT_FALSE(MaintenancePopup::isExist());
    EXPECT_EQ(user()->getNickname(), "ミナ");
    runScene();
}

// The token follows the envelope even when it reports an error, and an envelope without a token
// empties the stored one. The server time moves on success alone. An envelope that can't be read
// touches neither.
TEST_F(TNXHttpClientApiAnswersNetJvmTest, TheTokenIsStoredOnEveryGoodEnvelopeAndClearedWhenAbsent) {
    struct Case {
        const char* what;
        const char* body; // a raw answer; null: the double's envelope
        ActionAnswer answer;
        const char* token;
        int64_t serverTime;
    };
    ActionAnswer success = ActionAnswer::withData("{}");
    success.token = "token-2";
    success.timestamp = 1700000500;
    // An error that carries a token and a time of its own: the token must arrive, and the time
    // must stay at 5.
    ActionAnswer failure;
    failure.status = 500;
    failure.token = "token-3";
    failure.timestamp = 1700000900;
    failure.errorMessage = "x";
    const Case cases[] = {
        {"success", nullptr, success, "token-2", 1700000500},
        {"server error: token kept, server time not", nullptr, failure, "token-3", 5},
        {"no token",
         R"({"header": {"status": 200, "timestamp": 1700000600, "resource_hash": "hash-1"}})",
         {},
         "",
         1700000600},
        {"no token on an error", R"({"header": {"status": 403, "timestamp": 1700000700}})", {}, "", 5},
        {"bad envelope: nothing", R"({"header": {"status": [200], "token": "token-4"}})", {}, "token-before", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the raw answer of an earlier row, which would still answer at that path in place
        // of the scripted envelope.
        newEnvelope();
        user()->setToken("token-before");
        user()->setServerTime(5);
        // The double puts a token into the envelopes it builds, so a missing token or a broken
        // header needs a body written by hand.
        if (c.body)
            s_server->answer("/api/get/data", gameserver::Answer::text(200, c.body, "application/json"));
        else
            _script->enqueue("status", c.answer);
        // With the error callback on, the error rows open no dialog. One left open would fail the
        // check in TearDown.
        send(client(true), batch({"status"}));
        EXPECT_EQ(user()->getToken(), c.token);
        EXPECT_EQ(user()->getServerTime(), c.serverTime);
    }
}

// The first send and three repeats make four; then the error is delivered once. The count of
// repeats belongs to the client, not to the request: retry() sets it back, post() doesn't.
TEST_F(TNXHttpClientApiAnswersNetJvmTest, AutomaticRetrySendsFourTimesThenDeliversAndARetryStartsAgain) {
    // set() gives this answer to each request for the action, where enqueue() gives it to one.
    _script->set("status", failedStatus(500, "伺服器忙碌中"));
    TNXHttpClientApi* api = client(true);
    api->setIsAutoRetry(true);
    EXPECT_TRUE(api->getIsAutoRetry());
    send(api, batch({"status"}), true);
    EXPECT_EQ(_api->callCount(), 4u);
    ASSERT_EQ(_outcomes.size(), 1u);
    EXPECT_EQ(_outcomes[0].type, TNXHttpClientApi::UPDATE_TYPE_FAILURE);
    EXPECT_EQ(_outcomes[0].status, 500);
    EXPECT_EQ(_outcomes[0].message, "伺服器忙碌中");
    EXPECT_EQ(_scene->getLoadingLayer(), nullptr);
    // Every send was the first one's bytes.
    const auto calls = _api->calls();
    for (const auto& call : calls) EXPECT_EQ(call.body, calls.front().body);

    // A manual retry starts the count again: 4 more sends, one more error.
    api->retry();
    settle(api);
    EXPECT_EQ(_api->callCount(), 8u);
    EXPECT_EQ(_outcomes.size(), 2u);

    // The count runs across requests of the client: spent, a new post is delivered at once.
    send(api, batch({"status"}));
    EXPECT_EQ(_api->callCount(), 9u);
    EXPECT_EQ(_outcomes.size(), 3u);
}

// Repeats stop at the first good answer, and the three errors before it reach nobody: four sends,
// one callback.
TEST_F(TNXHttpClientApiAnswersNetJvmTest, AutomaticRetryDeliversTheFirstSuccess) {
    // 503 is the status in the envelope here, so these answers count as server errors and are
    // repeated. The 502 further down is an HTTP status and is not.
    const ActionAnswer busy = failedStatus(503);
    for (int i = 0; i < 3; ++i) _script->enqueue("status", busy);
    _script->set("status", ActionAnswer::withData(R"({"nickname": "ミナ"})"));
    TNXHttpClientApi* api = client(true);
    api->setIsAutoRetry(true);
    send(api, batch({"status"}));
    EXPECT_EQ(_api->callCount(), 4u);
    ASSERT_EQ(_outcomes.size(), 1u);
    EXPECT_EQ(_outcomes[0].type, TNXHttpClientApi::UPDATE_TYPE_SUCCESS);
    EXPECT_EQ(user()->getNickname(), "ミナ");

    // Without it a failed status is delivered at once; transport failures are never retried.
    _outcomes.clear();
    // Starts the count at 0 again. The client without automatic retry adds one send, and the one
    // with a transport failure adds one more, so 2 proves that neither was repeated.
    _api->clearCalls();
    _script->enqueue("status", busy);
    send(client(true), batch({"status"}));
    EXPECT_EQ(_api->callCount(), 1u);
    ActionAnswer down;
    down.httpStatus = 502;
    _script->enqueue("status", down);
    TNXHttpClientApi* retrying = client(true);
    retrying->setIsAutoRetry(true);
    send(retrying, batch({"status"}));
    EXPECT_EQ(_api->callCount(), 2u);
    ASSERT_EQ(_outcomes.size(), 2u);
    EXPECT_EQ(_outcomes[1].responseCode, 502);
}

// Transport failures reach the callback whatever the setting. A server error or a bad envelope
// does so when the client was told to deliver errors; otherwise the dialog shows it and the
// callback stays silent.
TEST_F(TNXHttpClientApiAnswersNetJvmTest, ServerErrorsGoToTheCallbackOnlyWhenAskedForElseToTheDialog) {
    struct Case {
        const char* what;
        bool errorCallback;
        const char* body; // a raw answer; null: a status-500 envelope
        int httpStatus;
        bool callback;
        const char* dialog; // the dialog's message, null for none
    };
    // The dialog repeats the server's own message when there is one. A bad envelope has none to
    // offer, so the client's general text stands in. In rows without a body the HTTP status isn't
    // used.
    const Case cases[] = {
        {"server error, asked for", true, nullptr, 200, true, nullptr},
        {"server error", false, nullptr, 200, false, "伺服器忙碌中"},
        {"bad envelope, asked for", true, "{}", 200, true, nullptr},
        {"bad envelope", false, "{}", 200, false, "不預期的錯誤"},
        {"transport failure", false, "", 503, true, nullptr},
        {"transport failure, asked for", true, "", 503, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        runScene();
        newEnvelope();
        // Clears the records of the previous row, so errorDialogs() counts just this row's dialog.
        answerJavaSide();
        _outcomes.clear();
        if (c.body) {
            s_server->answer("/api/get/data", gameserver::Answer::text(c.httpStatus, c.body, "application/json"));
        } else {
            _script->enqueue("status", failedStatus(500, "伺服器忙碌中"));
        }
        send(client(c.errorCallback), batch({"status"}));
        EXPECT_EQ(_outcomes.size(), c.callback ? 1u : 0u);
        if (c.callback) {
            EXPECT_EQ(_outcomes[0].type, TNXHttpClientApi::UPDATE_TYPE_FAILURE);
        }
        EXPECT_EQ(errorDialogs(), c.dialog ? std::vector<std::string>{c.dialog} : std::vector<std::string>{});
        if (!c.dialog) continue;

        // Its only button leads back to the title screen, as the only screen, on the main thread.
        _scene->replaceLayerAsRootLayer(349, false, SceneMain::TRANSITION_NONE);
        pressDialogButton();
        EXPECT_EQ(_scene->getCurrentLayerType(), 1);
        EXPECT_EQ(_scene->getLayerStackSize(), 1u);
        // Pressing the button must not deliver the error late through the callback.
        EXPECT_TRUE(_outcomes.empty());
    }
}

// The way back to the title screen needs the game scene. Without it the button ends the
// application instead.
TEST_F(TNXHttpClientApiAnswersNetJvmTest, TheDialogsButtonOutsideTheGameSceneEndsTheApplication) {
    engine::Director* director = engine::Director::getInstance();
    director->replaceScene(engine::Scene::create());
    engine::test::runFrames(1);
    _script->enqueue("status", failedStatus(500, "伺服器忙碌中"));
    send(client(), batch({"status"}));
    EXPECT_TRUE(_outcomes.empty());
    EXPECT_EQ(errorDialogs(), std::vector<std::string>{"伺服器忙碌中"});
    // Showing the dialog alone doesn't end it; the end has to come from the button.
    EXPECT_FALSE(director->isEnded());
    pressDialogButton();
    EXPECT_TRUE(director->isEnded());
    EXPECT_TRUE(_outcomes.empty());
}

// setHttpRequestLayerType() notes the screen that asked. If another one is current when the answer
// is handled, neither callback nor dialog follows, since both belong to the old screen. A good
// answer is still saved: the models and the database belong to no screen.
TEST_F(TNXHttpClientApiAnswersNetJvmTest, AnAnswerForAScreenThatIsGoneIsSavedButNotDelivered) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        bool saved;
    };
    const ActionAnswer busy = failedStatus(500, "x");
    ActionAnswer down;
    down.httpStatus = 500;
    const Case cases[] = {
        {"success", [&] { _script->enqueue("status", ActionAnswer::withData(R"({"nickname": "ミナ"})")); }, true},
        {"server error", [&] { _script->enqueue("status", busy); }, false},
        {"bad envelope",
         [] { s_server->answer("/api/get/data", gameserver::Answer::text(200, "<html>", "text/html")); }, false},
        {"transport failure", [&] { _script->enqueue("status", down); }, false},
    };
    for (const Case& c : cases) {
        // With the error callback off an error would normally open the dialog, so both settings
        // are needed to show that each way is closed.
        for (bool errorCallback : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (errorCallback ? ", error callback" : ""));
            runScene();
            freshModels();
            // Has to come before arrange(): a new envelope would throw away the raw answer that
            // the bad-envelope row sets.
            newEnvelope();
            answerJavaSide();
            _outcomes.clear();
            c.arrange();
            TNXHttpClientApi* api = client(errorCallback);
            // Turns the screen check on for this client and remembers the splash screen as the one
            // that asked.
            api->setHttpRequestLayerType();
            EXPECT_EQ(api->getHttpRequestLayerType(), kSplash);
            ValueVector requests = batch({"status"});
            // Posted by hand instead of through send(), because the screen has to change between
            // the post and the handling of its answer.
            api->post(requests, recorder(), false, LayerLoading::LOADING_TYPE_SIMPLE, ThreadType::MAIN);
            // The player moves on before the answer is handled.
            _scene->replaceLayerAsRootLayer(349, false, SceneMain::TRANSITION_NONE);
            settle(api);
            EXPECT_TRUE(_outcomes.empty());
            EXPECT_TRUE(errorDialogs().empty());
            EXPECT_EQ(user()->getNickname(), c.saved ? "ミナ" : "");
            EXPECT_EQ(requestInfoActions(), c.saved ? std::vector<std::string>{"status"} : std::vector<std::string>{});
            if (c.saved) {
                EXPECT_EQ(user()->getServerTime(), kServerTime);
            }
        }
    }
}

// An answer with the stored hash ends in a simple success. One with another hash has the client
// fetch the manifest from the address in the answer, store it and then report the update.
TEST_F(TNXHttpClientApiAnswersNetJvmTest, TheSameHashGivesOneAndANewHashTwoAfterTheManifestUpdate) {
    // Two archives, which is where the queue length of 2 below comes from.
    s_server->serveFile(kManifestPath, bnetest::encryptManifest(v::map(
                                           {{"sound", v::V({bnetest::manifestArchive("http://h/sound_1.zip", 10),
                                                            bnetest::manifestArchive("http://h/sound_2.zip", 11)})}})));
    send(client(), batch({"status"}));
    ASSERT_EQ(_outcomes.size(), 1u);
    EXPECT_EQ(_outcomes[0].type, TNXHttpClientApi::UPDATE_TYPE_SUCCESS);
    EXPECT_EQ(s_server->requests().size(), 1u) << "no manifest asked for";

    ActionAnswer changed = ActionAnswer::withData(R"({"nickname": "ミナ"})");
    changed.resourceHash = "hash-2";
    changed.resourceUrl = s_server->url(kManifestPath);
    _script->enqueue("status", changed);
    TNXHttpClientApi* api = client();
    // The screen check is on and the screen changes, just as in the test before, yet this callback
    // does come: the result of an update isn't bound to the screen.
    api->setHttpRequestLayerType();
    ValueVector requests = batch({"status"});
    api->post(requests, recorder(), false, LayerLoading::LOADING_TYPE_SIMPLE, ThreadType::MAIN);
    // The update calls back whatever screen is current by then.
    _scene->replaceLayerAsRootLayer(349, false, SceneMain::TRANSITION_NONE);
    // Waits for the callback itself, as the manifest is a second request after the API answer.
    ASSERT_TRUE(bnetest::runUntilAnswered([&] { return _outcomes.size() == 2; }));
    engine::test::runFrames(2);
    // Asked again after two more frames, so a second callback for the same answer, such as an
    // additional plain success, would be noticed.
    ASSERT_EQ(_outcomes.size(), 2u);
    const Outcome& updated = _outcomes[1];
    EXPECT_EQ(updated.type, TNXHttpClientApi::UPDATE_TYPE_RESOURCE_UPDATED);
    EXPECT_FALSE(updated.hasError);
    EXPECT_TRUE(updated.onMainThread);
    // The manifest was in before the callback: the new hash stored and the queue rebuilt.
    EXPECT_EQ(updated.hash, "hash-2");
    EXPECT_EQ(updated.queued, 2);
    // The data of the answer that brought the new hash is saved as well, not dropped in favour of
    // the update.
    EXPECT_EQ(user()->getNickname(), "ミナ");
    EXPECT_EQ(ResourceDBHelper::getResourceUrl(), s_server->url(kManifestPath));
    EXPECT_EQ(s_server->requests().back().path, kManifestPath);
}

// An envelope is good when it parses to a map whose header is a map and whose status is not a list
// or a map itself. Anything else is an error as a whole, even if a token or a usable response
// stands beside the bad part.
TEST_F(TNXHttpClientApiAnswersNetJvmTest, BadEnvelopesGiveTheUnexpectedErrorAndSaveNothing) {
    // The first rows don't parse or aren't maps, the middle ones lack a usable header, and the
    // last is cut off before its closing braces.
    const char* bodies[] = {
        "",
        "<html>",
        "[]",
        "{}",
        "null",
        R"({"response": [{"action": "status", "data": {"nickname": "never"}}]})",
        R"({"header": [1], "response": []})",
        R"({"header": "status 200"})",
        R"({"header": {"status": {"code": 200}, "token": "t"}})",
        R"({"header": {"status": [200], "token": "t"}})",
        R"({"header": {"status": {}, "token": "t"}, "response": [{"action": "status", "data": {}}]})",
        R"({"header": {"status": 200, "token": "t")",
    };
    for (const char* body : bodies) {
        SCOPED_TRACE(body);
        newEnvelope();
        _outcomes.clear();
        user()->setToken("token-before");
        s_server->answer("/api/get/data", gameserver::Answer::text(200, body, "application/json"));
        TNXHttpClientApi* api = client(true);
        send(api, batch({"status"}), true);
        ASSERT_EQ(_outcomes.size(), 1u);
        EXPECT_EQ(_outcomes[0].type, TNXHttpClientApi::UPDATE_TYPE_FAILURE);
        // The pair 200 and -1 marks this kind of failure: the transport worked, but no status
        // could be read. A server error carries its own status instead.
        EXPECT_EQ(_outcomes[0].responseCode, 200);
        EXPECT_EQ(_outcomes[0].status, -1);
        EXPECT_EQ(_outcomes[0].message, "不預期的錯誤");
        // Several bodies hold the token "t", and none of them may reach the user model.
        EXPECT_EQ(user()->getToken(), "token-before");
        EXPECT_EQ(user()->getServerTime(), 5);
        EXPECT_EQ(user()->getNickname(), "");
        EXPECT_TRUE(requestInfoActions().empty());
        EXPECT_TRUE(api->getResponses().empty());
        EXPECT_EQ(_scene->getLoadingLayer(), nullptr);
    }
}

// A status that is a single value is turned into an int, unlike the lists and maps of the test
// before. The result is compared with 200, and whatever differs is a server error, not a bad
// envelope.
TEST_F(TNXHttpClientApiAnswersNetJvmTest, TheStatusIsTheIntegerOfItsValue) {
    struct Case {
        const char* status;
        int read; // 200: success
    };
    // 200.9 is cut to 200 and succeeds. Text without digits, null and a missing status give 0, and
    // true gives 1; these are errors that carry that number.
    const Case cases[] = {
        {R"("200")", 200}, {"200.9", 200}, {"null", 0}, {R"("busy")", 0}, {"true", 1}, {R"("500")", 500}, {"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        newEnvelope();
        // A successful row saves the nickname and a database row, and the error rows after it
        // check that both are absent.
        freshModels();
        _outcomes.clear();
        user()->setToken("token-before");
        // The empty entry leaves the whole key out of the header, which is different from sending
        // an empty text.
        const std::string status = *c.status ? std::string(R"("status": )") + c.status + ", " : "";
        const std::string body =
            R"({"header": {)" + status +
            R"("token": "t", "error_msg": "伺服器忙碌中", "timestamp": 77, "resource_hash": "hash-1"},
            "response": [{"action": "status", "data": {"nickname": "ミナ"}}]})";
        s_server->answer("/api/get/data", gameserver::Answer::text(200, body, "application/json"));
        send(client(true), batch({"status"}));
        ASSERT_EQ(_outcomes.size(), 1u);
        // Checked for success and error alike, as the token is taken from a good envelope whatever
        // its status says.
        EXPECT_EQ(user()->getToken(), "t");
        if (c.read == 200) {
            EXPECT_EQ(_outcomes[0].type, TNXHttpClientApi::UPDATE_TYPE_SUCCESS);
            EXPECT_EQ(user()->getNickname(), "ミナ");
            EXPECT_EQ(user()->getServerTime(), 77);
        } else {
            // A server error with the server's own message.
            EXPECT_EQ(_outcomes[0].type, TNXHttpClientApi::UPDATE_TYPE_FAILURE);
            EXPECT_EQ(_outcomes[0].status, c.read);
            EXPECT_EQ(_outcomes[0].message, "伺服器忙碌中");
            EXPECT_EQ(user()->getNickname(), "");
            EXPECT_TRUE(requestInfoActions().empty());
        }
    }
}

// The header alone decides about success. Responses that are missing, no list, or mixed with other
// values don't turn the answer into an error, and a usable item behind the odd ones is still
// applied.
TEST_F(TNXHttpClientApiAnswersNetJvmTest, AGoodHeaderWithOddResponsesStillSucceeds) {
    const char* bodies[] = {
        R"({"header": {"status": 200, "resource_hash": "hash-1"}})",
        R"({"header": {"status": 200, "resource_hash": "hash-1"}, "response": {"action": "status"}})",
        R"({"header": {"status": 200, "resource_hash": "hash-1"}, "response": [1, "x", null, [],
            {"action": 5, "data": {}}, {"action": "status", "data": {"nickname": "ミナ"}}]})",
    };
    for (const char* body : bodies) {
        SCOPED_TRACE(body);
        newEnvelope();
        _outcomes.clear();
        s_server->answer("/api/get/data", gameserver::Answer::text(200, body, "application/json"));
        send(client(true), batch({"status"}));
        ASSERT_EQ(_outcomes.size(), 1u);
        EXPECT_EQ(_outcomes[0].type, TNXHttpClientApi::UPDATE_TYPE_SUCCESS);
    }
    // The nickname stands in the last item, so the five odd ones before it didn't stop the
    // handling.
    EXPECT_EQ(user()->getNickname(), "ミナ");
    // Every item of the last answer is recorded, an item that is no map as one without action.
    EXPECT_EQ(requestInfoActions(), (std::vector<std::string>{"", "", "", "", "5", "status"}));
}
