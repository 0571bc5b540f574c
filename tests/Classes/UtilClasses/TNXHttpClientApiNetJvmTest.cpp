/*
 * Runs the API client end to end: a batch of actions is posted to a local game-server double,
 * engine frames are run until the callback has been called, and then the recorded request, the
 * models, the RequestInfo table and the loading layer are checked. The fixture puts up the server
 * and scene, and its helpers wrap one post and read back what was sent or saved. Answers are
 * scripted per action before the post, since the double serves them while the frames run. Tests
 * that look at the client after its answer hold their own reference and release it at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ApiServerJvmTest.h"
#include "GameServerTest.h"
#include "Layers/SceneMain.h"
#include "Models/CalendarApiModel.h"
#include "Models/CollectionApiModel.h"
#include "Models/ModelManager.h"
#include "Models/PeepingModel.h"
#include "Models/Story/StoryAPIModel.h"
#include "Models/UserModel.h"
#include "UtilClasses/CommonUtility.h"
#include "UtilClasses/DBHelper.h"
#include "UtilClasses/ModelDataBase.h"
#include "UtilClasses/Request.h"
#include "UtilClasses/TNXHttpClientApi.h"
#include "UtilClasses/YfSecurity.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "gameserver/ApiEnvelope.h"
#include "gameserver/GameServer.h"

using bnetest::StandIns;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using gameserver::ActionAnswer;
using gameserver::ApiCall;
using gameserver::ApiEnvelope;
using ThreadType = QVHttpRequest::ThreadType;

namespace {

constexpr const char* kDb = ModelDataBase::DATABASE_NAME;
// Put into the served envelope and expected back in the user model and in RequestInfo. It has to
// fit an int, because the rows are read and compared as int.
constexpr int64_t kServerTime = 1700000123;

// What one callback call brought.
struct Outcome {
    // The failure table fills this struct by position: type, hasError, responseCode, status,
    // message. Moving a field would shift the expected values there. The defaults are also what
    // post() hands back when no answer came.
    TNXHttpClientApi::UpdateType type = -1;
    bool hasError = false;
    long responseCode = 0;
    int status = 0;
    std::string message;
};

// The API client against the game-server double, with the Java side answering the device
// facts, on an engine running SceneMain and a registry and database of the test's own.
class TNXHttpClientApiNetJvmTest : public bnetest::ApiServerJvmTest {
protected:
    void SetUp() override {
        ApiServerJvmTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so without this
        // check the scene would be built on a fixture that is half set up.
        if (HasFatalFailure()) return;
        ApiEnvelope::Options options;
        options.token = "token-from-server";
        options.timestamp = kServerTime;
        serveApi(options);
        // A web screen, empty without a web view: it starts nothing of its own.
        _scene = SceneMain::create(353, {});
        // The scene is running and has had one frame before a test body starts, so tests can ask
        // it for its main layer and loading layer at once.
        engine::Director::getInstance()->runWithScene(_scene);
        engine::test::runFrames(1);
    }

    void TearDown() override {
        // A test may end right after its callback, when the client's reference and the loading
        // layer are still to be let go. Two frames, the wait the tests themselves use before
        // checking both, finish that while the base fixture is still up.
        engine::test::runFrames(2);
        ApiServerJvmTest::TearDown();
    }

    TNXHttpClientApi::tnxHttpClientApiCallback recorder(std::vector<Outcome>& outcomes) {
        // The vector is captured by reference, so it must outlive the last answer, retries
        // included. The error's fields are copied inside the call and the pointer is not kept.
        // Without an error the code, status and message stay 0, 0 and empty.
        return [&outcomes](TNXHttpClientApi::UpdateType type, RequestError* error) {
            Outcome outcome;
            outcome.type = type;
            outcome.hasError = error != nullptr;
            if (error) {
                outcome.responseCode = error->getResponseCode();
                outcome.status = error->getStatus();
                outcome.message = error->getErrorMessage();
            }
            // Calls are appended rather than overwritten, so a test can see how often the callback
            // ran and which recorder an answer went to.
            outcomes.push_back(outcome);
        };
    }

    // Posts on a new client and runs the engine until the callback has been called.
    Outcome post(ValueVector requests, bool showLoading = false,
                 LayerLoading::LoadingType type = LayerLoading::LOADING_TYPE_SIMPLE, bool errorCallback = false) {
        std::vector<Outcome> outcomes;
        TNXHttpClientApi* client = TNXHttpClientApi::create();
        client->enableErrorCallback(errorCallback);
        client->post(requests, recorder(outcomes), showLoading, type, ThreadType::MAIN);
        // The recorder refers to a local vector, so the answer has to be awaited before this
        // function returns.
        EXPECT_TRUE(bnetest::runUntilAnswered([&] { return !outcomes.empty(); }));
        // The loading layer goes in the frame after the callback. Running it here lets callers
        // check for a null layer straight after post().
        engine::test::runFrames(1);
        return outcomes.empty() ? Outcome{} : outcomes.front();
    }

    ApiCall lastCall() const {
        std::vector<ApiCall> calls = _api->calls();
        // EXPECT is used because ASSERT needs a function that returns void. The empty ApiCall
        // below keeps back() from being called on an empty vector.
        EXPECT_FALSE(calls.empty());
        return calls.empty() ? ApiCall{} : calls.back();
    }

    static std::vector<std::pair<std::string, int>> requestInfo() {
        std::vector<std::pair<std::string, int>> rows;
        // Rowid order is the order of insertion, which lets tests compare the rows with the order
        // of items in the answer. Repeated actions are kept as separate rows.
        for (const Value& row : DBHelper::executeSQL(kDb, "select action, timestamp from RequestInfo order by rowid"))
            rows.emplace_back(row.asValueMap().at("action").asString(), row.asValueMap().at("timestamp").asInt());
        return rows;
    }

    SceneMain* _scene = nullptr;
};

} // namespace

// One action from the set list is enough to send the whole batch to the set path, wherever it
// stands in the batch. Otherwise the batch goes to the get path, unknown names included:
// "setFirstUse" is in neither list and so counts as a get.
TEST_F(TNXHttpClientApiNetJvmTest, EveryBatchGoesToTheEndpointOfItsActions) {
    struct Case {
        std::vector<std::string> actions;
        const char* path;
    };
    std::vector<Case> cases;
    for (const Value& action : TNXHttpClientApi::getSetValidator())
        cases.push_back({{action.asString()}, "/api/set/data"});
    for (const Value& action : TNXHttpClientApi::getGetValidator())
        cases.push_back({{action.asString()}, "/api/get/data"});
    // Ten get actions and five set actions. The check stops the test if a list came back empty or
    // changed, since the loops above would then quietly cover something else.
    ASSERT_EQ(cases.size(), 15u);
    const std::vector<Case> others = {
        {{"stepTutorial"}, "/api/get/data"},
        {{"getFirstUse"}, "/api/get/data"},
        {{"setFirstUse"}, "/api/get/data"},
        {{"Top"}, "/api/get/data"}, // names compare exactly
        {{"top", "allTitleVoiceUrl"}, "/api/set/data"},
        {{"allTitleVoiceUrl", "top"}, "/api/set/data"},
        {{"loginstamp", "status"}, "/api/get/data"},
        {{"status", "changeName"}, "/api/set/data"},
        {{"nextTicket", "nextChapter"}, "/api/get/data"},
        {{"readMainStory", "voiceurl", "unlockSubStory"}, "/api/set/data"},
        {{"getFirstUse", "answerScene"}, "/api/set/data"},
    };
    // Eleven more batches make 26 cases. Each is posted once, so the call count at the end must be
    // 26 as well.
    cases.insert(cases.end(), others.begin(), others.end());

    for (const Case& c : cases) {
        ValueVector requests;
        std::string label;
        for (const std::string& action : c.actions) {
            requests.push_back(Request::getRequestParam(action, {}));
            label += action + " ";
        }
        SCOPED_TRACE(label);
        // The address is asked for without sending, then compared with the path the server really
        // saw, so the two ways of choosing it cannot drift apart.
        EXPECT_EQ(TNXHttpClientApi::create()->getUrl(requests), s_server->baseUrl() + c.path);
        EXPECT_EQ(post(requests).type, TNXHttpClientApi::UPDATE_TYPE_SUCCESS);
        ApiCall call = lastCall();
        EXPECT_EQ(call.path, c.path);
        EXPECT_EQ(call.error, "");
        // The server must see the actions in the order they were put in, also where a set action
        // in the middle or at the end decided the path.
        EXPECT_EQ(call.actions(), c.actions);
    }
    EXPECT_EQ(_api->callCount(), cases.size());
}

TEST_F(TNXHttpClientApiNetJvmTest, ActionListsHoldTheirNamesInOrder) {
    auto texts = [](const ValueVector& list) {
        std::vector<std::string> out;
        for (const Value& v : list) {
            EXPECT_EQ(v.getType(), Value::Type::STRING);
            out.push_back(v.asString());
        }
        return out;
    };
    EXPECT_EQ(
        texts(TNXHttpClientApi::getGetValidator()),
        (std::vector<std::string>{"status", "loginstamp", "nextChapter", "nextTicket", "readMainStory", "readSubStory",
                                  "userCalendar", "userCharaSelected", "voiceurl", "allTitleVoiceUrl"}));
    EXPECT_EQ(texts(TNXHttpClientApi::getSetValidator()),
              (std::vector<std::string>{"top", "answerScene", "completeMission", "changeName", "unlockSubStory"}));
    EXPECT_TRUE(TNXHttpClientApi::getCheckValidator().empty());
    // Equal addresses show that the list is returned by reference and not built anew for each
    // call, so a caller may keep the reference.
    EXPECT_EQ(&TNXHttpClientApi::getGetValidator(), &TNXHttpClientApi::getGetValidator());
    // The paths by request type, and the request URL from the API base.
    const std::pair<int, const char*> paths[] = {
        {0, "api/get/data"}, {1, "api/set/data"}, {2, "api/check/data"}, {3, "api/show/view"}, {4, ""}, {-1, ""}};
    for (const auto& [type, path] : paths) {
        // Types outside 0 to 3 give an empty name. The URL for 4 or -1 is therefore the base
        // followed by a single slash.
        EXPECT_EQ(Request::getApiName(type), path) << type;
        EXPECT_EQ(Request::getUrl(type), s_server->baseUrl() + "/" + path) << type;
    }
}

TEST_F(TNXHttpClientApiNetJvmTest, EnvelopeHeaderComesFirstWithItsMembersInOrderTypesAndValues) {
    // Differs from the token the server answers with, so the checks below can tell the token sent
    // from the token received.
    ModelManager::getInstance()->getUserModel()->setToken("token-of-last-answer");
    ValueVector requests;
    requests.push_back(
        Request::getRequestParam("readMainStory", {{"pay_type", Value(2)}, {"ticket_mst_id", Value(120301)}}));
    requests.push_back(Request::getRequestParam("status", {}));
    // The header's stamp is in whole seconds and must lie between two clock readings taken around
    // the post, both ends allowed. That holds on a slow run too, without a fixed tolerance.
    const long long before = std::time(nullptr);
    EXPECT_EQ(post(requests).type, TNXHttpClientApi::UPDATE_TYPE_SUCCESS);
    const long long after = std::time(nullptr);

    ApiCall call = lastCall();
    ASSERT_EQ(call.error, "");
    EXPECT_EQ(call.bodyMembers, (std::vector<std::string>{"header", "requests"}));
    // Searching backwards from position 0 can match at the very start alone, so this is a prefix
    // test. It pins the header as first member, the timestamp as first inside it, and the
    // timestamp's quotes.
    EXPECT_EQ(call.body.rfind("{\"header\":{\"timestamp\":\"", 0), 0u) << call.body;
    struct Member {
        const char* name;
        const char* type;
    };
    const Member expected[] = {{"timestamp", "string"},
                               {"token", "string"},
                               {"platform", "string"},
                               {"app_version", "string"},
                               {"request_encrypt_type", "number"},
                               {"uuid", "string"},
                               {"iv", "string"}};
    // The loop indexes the expected array by the header's size, so a longer header would read past
    // its end. That is why this check is fatal.
    ASSERT_EQ(call.header.size(), std::size(expected));
    for (size_t i = 0; i < call.header.size(); ++i) {
        EXPECT_EQ(call.header[i].name, expected[i].name);
        EXPECT_EQ(call.header[i].type, expected[i].type) << expected[i].name;
    }
    const long long stamp = std::stoll(call.headerValue("timestamp"));
    EXPECT_GE(stamp, before);
    EXPECT_LE(stamp, after);
    EXPECT_EQ(call.headerValue("token"), "token-of-last-answer");
    EXPECT_EQ(call.headerValue("platform"), "Google");
    EXPECT_EQ(call.headerValue("app_version"), "1.4.0");
    EXPECT_EQ(call.headerValue("request_encrypt_type"), "2");
    const std::string iv = call.headerValue("iv");
    EXPECT_EQ(iv.size(), 16u);
    // The cast is needed because isalnum is undefined for negative values, which a plain char can
    // hold.
    EXPECT_TRUE(std::all_of(iv.begin(), iv.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }));
    // The header's uuid is the encrypted identifier; this is what the server double got by
    // decrypting it.
    EXPECT_EQ(call.deviceId, kDevice);
    ASSERT_EQ(call.requests.size(), 2u);
    EXPECT_EQ(call.requests[0].action, "readMainStory");
    EXPECT_NE(call.requests[0].dataJson.find("\"ticket_mst_id\":120301"), std::string::npos);
    EXPECT_NE(call.requests[0].dataJson.find("\"pay_type\":2"), std::string::npos);
    // An action without parameters still carries an empty object, not a null and not a missing
    // member.
    EXPECT_EQ(call.requests[1].dataJson, "{}");

    // The answer's token is the next request's; each request draws its own IV.
    EXPECT_EQ(ModelManager::getInstance()->getUserModel()->getToken(), "token-from-server");
    post(batch({"status"}));
    ApiCall next = lastCall();
    EXPECT_EQ(next.headerValue("token"), "token-from-server");
    EXPECT_NE(next.headerValue("iv"), iv);
    // The same device gives a different uuid text because the IV is new, while the decrypted
    // identifier in the next check stays equal.
    EXPECT_NE(next.headerValue("uuid"), call.headerValue("uuid"));
    EXPECT_EQ(next.deviceId, kDevice);
}

TEST_F(TNXHttpClientApiNetJvmTest, IdentifierDecryptsOnTheServerWhateverItsLength) {
    // The lengths lie around the 16-byte block: 15 leaves room for one byte of padding, 17 spills
    // into a second block, and 200 takes twelve blocks and a half. The Japanese text has 12
    // characters but 28 bytes in UTF-8, so counting characters instead of bytes would go wrong
    // here.
    const std::string cases[] = {
        "a",
        std::string(15, 'x'),
        std::string(16, 'y'), // a whole block: a whole block of padding follows
        std::string(17, 'z'),
        "端末-ID-アンドロイド",
        std::string(200, '7'),
    };
    for (const std::string& device : cases) {
        SCOPED_TRACE(device);
        // The identifier is cached after its first use. Without the reset, later rounds would send
        // the first device again and not ask the Java side for the new one.
        CommonUtility::resetCacheUUID();
        StandIns::answer("UtilityAndroid.getUUID", device);
        EXPECT_EQ(post(batch({"status"})).type, TNXHttpClientApi::UPDATE_TYPE_SUCCESS);
        ApiCall call = lastCall();
        EXPECT_EQ(call.error, "");
        EXPECT_EQ(call.deviceId, device);
    }
}

TEST_F(TNXHttpClientApiNetJvmTest, EmptyBatchCallsBackWithZeroAndSendsNothing) {
    std::vector<Outcome> outcomes;
    TNXHttpClientApi* client = TNXHttpClientApi::create();
    // With this reference held, the count falls to 1 once the creation reference is drained. A
    // reference taken for a send that did not happen would show as 2.
    client->retain();
    ValueVector empty;
    client->post(empty, recorder(outcomes), true, LayerLoading::LOADING_TYPE_NORMAL, ThreadType::MAIN);
    // No frame has run yet, so the callback must have been called inside post() itself.
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].type, TNXHttpClientApi::UPDATE_TYPE_NOT_SENT);
    EXPECT_FALSE(outcomes[0].hasError);
    // Loading was asked for, but with nothing to wait for the layer must not appear, as no answer
    // would come to take it down.
    EXPECT_EQ(_scene->getLoadingLayer(), nullptr);
    engine::test::runFrames(3);
    EXPECT_EQ(client->getReferenceCount(), 1u);
    EXPECT_EQ(s_server->requestCount(), 0u);
    // Not even a retry record: a retry sends nothing either.
    client->retry();
    engine::test::runFrames(3);
    EXPECT_EQ(s_server->requestCount(), 0u);
    EXPECT_EQ(client->getReferenceCount(), 1u);
    client->release();
}

TEST_F(TNXHttpClientApiNetJvmTest, RetrySendsTheSameBytesToTheSameUrl) {
    ActionAnswer unavailable;
    unavailable.httpStatus = 503;
    // A queued answer is used up by one call, after which the script's standing answer applies.
    // The first send therefore gets 503 and the retry succeeds without any change to the script.
    _script->enqueue("readMainStory", unavailable);
    std::vector<Outcome> outcomes;
    TNXHttpClientApi* client = TNXHttpClientApi::create();
    client->retain();
    ValueVector requests;
    requests.push_back(Request::getRequestParam("readMainStory", {{"pay_type", Value(1)}}));
    client->post(requests, recorder(outcomes), true, LayerLoading::LOADING_TYPE_SIMPLE, ThreadType::MAIN);
    ASSERT_TRUE(bnetest::runUntilAnswered([&] { return !outcomes.empty(); }));
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].type, TNXHttpClientApi::UPDATE_TYPE_FAILURE);
    EXPECT_EQ(outcomes[0].responseCode, 503);
    // An HTTP failure brings no envelope to read, so the status is -1 and the message empty, with
    // the HTTP code alone telling what happened. It reaches the callback without
    // enableErrorCallback().
    EXPECT_EQ(outcomes[0].status, -1);
    EXPECT_EQ(outcomes[0].message, "");
    engine::test::runFrames(2);
    EXPECT_EQ(_scene->getLoadingLayer(), nullptr);

    client->retry();
    // The retry shows the loading layer again, as the first send did.
    EXPECT_NE(_scene->getLoadingLayer(), nullptr);
    ASSERT_TRUE(bnetest::runUntilAnswered([&] { return outcomes.size() == 2; }));
    EXPECT_EQ(outcomes[1].type, TNXHttpClientApi::UPDATE_TYPE_SUCCESS);
    engine::test::runFrames(2);
    EXPECT_EQ(_scene->getLoadingLayer(), nullptr);

    std::vector<ApiCall> calls = _api->calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].path, calls[0].path);
    // A newly built request would draw another IV and so differ. Equal bodies show that the retry
    // sends the stored text, with its old timestamp, token and IV.
    EXPECT_EQ(calls[1].body, calls[0].body);
    std::vector<gameserver::RecordedRequest> sent = s_server->requests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].target, sent[0].target);
    EXPECT_EQ(sent[1].method, "POST");
    EXPECT_EQ(client->getReferenceCount(), 1u);
    client->release();
}

TEST_F(TNXHttpClientApiNetJvmTest, TwoPostsOnOneClientEachReleaseTheirOwnReference) {
    std::vector<Outcome> first, second;
    TNXHttpClientApi* client = TNXHttpClientApi::create();
    client->retain();
    // Drains the creation reference first, so that the baseline is the test's own single reference
    // and later counts can be compared with 1.
    engine::test::runFrames(1);
    ASSERT_EQ(client->getReferenceCount(), 1u);
    ValueVector a = batch({"status"});
    ValueVector b = batch({"top"});
    client->post(a, recorder(first), false, LayerLoading::LOADING_TYPE_SIMPLE, ThreadType::MAIN);
    // No frame runs between the two posts, so the first answer is still unhandled when this call
    // replaces the client's callback and its retry record.
    client->post(b, recorder(second), true, LayerLoading::LOADING_TYPE_NORMAL, ThreadType::MAIN);
    ASSERT_NE(_scene->getLoadingLayer(), nullptr);
    EXPECT_EQ(_scene->getLoadingLayer()->getLoadingType(), LayerLoading::LOADING_TYPE_NORMAL);
    ASSERT_TRUE(bnetest::runUntilAnswered([&] { return second.size() == 2; }));
    // Both answers go to the latest callback.
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second[0].type, TNXHttpClientApi::UPDATE_TYPE_SUCCESS);
    EXPECT_EQ(second[1].type, TNXHttpClientApi::UPDATE_TYPE_SUCCESS);
    engine::test::runFrames(2);
    // Each send took a reference and each answer gave one back. A count of 2 would be a leak, and
    // one release too many would free the client under the test.
    EXPECT_EQ(client->getReferenceCount(), 1u);
    EXPECT_EQ(_scene->getLoadingLayer(), nullptr);
    EXPECT_EQ(_api->callCount(), 2u);

    // The retry record is the second request.
    client->retry();
    // The retry answers to the same stored callback, hence a third entry in the second vector.
    ASSERT_TRUE(bnetest::runUntilAnswered([&] { return second.size() == 3; }));
    std::vector<ApiCall> calls = _api->calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[2].actions(), std::vector<std::string>{"top"});
    engine::test::runFrames(2);
    EXPECT_EQ(client->getReferenceCount(), 1u);
    client->release();
}

TEST_F(TNXHttpClientApiNetJvmTest, ClientNobodyHoldsLivesUntilItsAnswerIsHandled) {
    std::vector<Outcome> outcomes;
    // No retain here, unlike in the tests that read the client after its answer. The pointer must
    // not be used once the closing frames have run.
    TNXHttpClientApi* client = TNXHttpClientApi::create();
    ValueVector requests = batch({"status"});
    client->post(requests, recorder(outcomes), false, LayerLoading::LOADING_TYPE_SIMPLE, ThreadType::MAIN);
    // Past the frame that drains its creation reference, the send's reference keeps it.
    engine::test::runFrames(2);
    ASSERT_TRUE(bnetest::runUntilAnswered([&] { return !outcomes.empty(); }));
    EXPECT_EQ(outcomes[0].type, TNXHttpClientApi::UPDATE_TYPE_SUCCESS);
    engine::test::runFrames(2); // freed here; AddressSanitizer reports a leak otherwise
}

TEST_F(TNXHttpClientApiNetJvmTest, LoadingLayerCoversTheRequestAndTheScreenHearsTheHooks) {
    BaseLayerMain* screen = _scene->getCurrentMainLayer();
    std::vector<Outcome> outcomes;
    TNXHttpClientApi* client = TNXHttpClientApi::create();
    // The delegate is set before the post so that the screen hears the start of the request as
    // well as its end.
    client->setDelegate(screen);
    ValueVector requests = batch({"status"});
    client->post(requests, recorder(outcomes), true, LayerLoading::LOADING_TYPE_NORMAL, ThreadType::MAIN);
    // The start is told inside post(), before any frame, and the end is already told by the time
    // the callback has been recorded.
    EXPECT_TRUE(screen->isRequestInFlight());
    ASSERT_NE(_scene->getLoadingLayer(), nullptr);
    EXPECT_EQ(_scene->getLoadingLayer()->getLoadingType(), LayerLoading::LOADING_TYPE_NORMAL);
    EXPECT_EQ(_scene->getLoadingLayer()->getOpacity(), 1); // fading in
    ASSERT_TRUE(bnetest::runUntilAnswered([&] { return !outcomes.empty(); }));
    EXPECT_FALSE(screen->isRequestInFlight());
    engine::test::runFrames(1);
    EXPECT_EQ(_scene->getLoadingLayer(), nullptr);

    // Without the loading option the overlay is left alone.
    _scene->showLoadingLayer(false, LayerLoading::LOADING_TYPE_SIMPLE, nullptr);
    LayerLoading* other = _scene->getLoadingLayer();
    EXPECT_EQ(post(batch({"status"}), false).type, TNXHttpClientApi::UPDATE_TYPE_SUCCESS);
    // Comparing pointers shows that the same layer is still up, neither removed at the answer nor
    // replaced by a new one.
    EXPECT_EQ(_scene->getLoadingLayer(), other);
}

TEST_F(TNXHttpClientApiNetJvmTest, ResponseItemsReachTheModelsThatSaveTheirActions) {
    _script->set("status", ActionAnswer::withData(R"({"nickname": "ミナ", "gold": 120, "chara_mst_id": 3})"));
    _script->set("userCalendar", ActionAnswer::withData(R"({"chara_cd": "003", "love_p1": 40, "ticket": 6,
                                                             "selection_id": 55})"));
    _script->set("peeping", ActionAnswer::withData(R"({"chapter_mst_id": 12, "ticket_mst_id": 1203,
                                                        "reviewing_id": 4})"));
    // No model saves this action, whatever its data says.
    _script->set("readMainStory", ActionAnswer::withData(R"({"nickname": "not a status", "story_url": "u"})"));
    // The item that no model saves comes last on purpose of the check below: if its nickname were
    // routed to the user model, it would overwrite the one from "status".
    EXPECT_EQ(post(batch({"status", "userCalendar", "peeping", "readMainStory"})).type,
              TNXHttpClientApi::UPDATE_TYPE_SUCCESS);

    ModelManager* models = ModelManager::getInstance();
    UserModel* user = models->getUserModel();
    EXPECT_EQ(user->getNickname(), "ミナ");
    EXPECT_EQ(user->getGold(), 120);
    EXPECT_EQ(user->getServerTime(), kServerTime);
    // "userCalendar" goes to both of its models.
    EXPECT_EQ(models->getStoryAPIModel()->getSelectedChoiceID(), 55);
    EXPECT_EQ(models->getCalendarApiModel()->getCharaCd(), "003");
    EXPECT_EQ(models->getCalendarApiModel()->getTicket(), 6);
    EXPECT_EQ(models->getPeepingModel()->getChapterMstID(), 12);
    EXPECT_EQ(models->getPeepingModel()->getTicketMstID(), 1203);
    // Every item is recorded with the answer's server time.
    const int t = static_cast<int>(kServerTime);
    // There is a row for "readMainStory" too, so recording does not depend on a model taking the
    // item. The rows follow the order of the batch.
    EXPECT_EQ(requestInfo(), (std::vector<std::pair<std::string, int>>{
                                 {"status", t}, {"userCalendar", t}, {"peeping", t}, {"readMainStory", t}}));
}

TEST_F(TNXHttpClientApiNetJvmTest, StoredResponsesAnswerLookupsByAction) {
    _script->set("readMainStory", ActionAnswer::withData(R"({"story_url": "first"})"));
    // Two answers queued for one action are handed out in order within the same batch, "one" for
    // the first item and "two" for the second.
    _script->enqueue("voiceurl", ActionAnswer::withData(R"({"url": "one"})"));
    _script->enqueue("voiceurl", ActionAnswer::withData(R"({"url": "two"})"));
    TNXHttpClientApi* client = TNXHttpClientApi::create();
    // The responses are kept on the client, so it has to stay alive after its answer for the
    // lookups.
    client->retain();
    std::vector<Outcome> outcomes;
    ValueVector requests = batch({"readMainStory", "voiceurl", "voiceurl"});
    client->post(requests, recorder(outcomes), false, LayerLoading::LOADING_TYPE_SIMPLE, ThreadType::MAIN);
    ASSERT_TRUE(bnetest::runUntilAnswered([&] { return !outcomes.empty(); }));

    EXPECT_EQ(client->getResponses().size(), 3u);
    EXPECT_EQ(client->getResponseDataByAction("readMainStory").at("story_url").asString(), "first");
    // With two items of the same action, the lookup gives the data of the first.
    EXPECT_EQ(client->getResponseDataByAction("voiceurl").at("url").asString(), "one");
    // An action that was not answered gives an empty map rather than an error. Names are matched
    // with their case, as the next check shows.
    EXPECT_TRUE(client->getResponseDataByAction("status").empty());
    EXPECT_TRUE(client->getResponseDataByAction("readmainstory").empty());

    // A later answer of status 200 replaces them.
    requests = batch({"status"});
    client->post(requests, recorder(outcomes), false, LayerLoading::LOADING_TYPE_SIMPLE, ThreadType::MAIN);
    ASSERT_TRUE(bnetest::runUntilAnswered([&] { return outcomes.size() == 2; }));
    EXPECT_EQ(client->getResponses().size(), 1u);
    EXPECT_TRUE(client->getResponseDataByAction("readMainStory").empty());
    engine::test::runFrames(2);
    client->release();
}

TEST_F(TNXHttpClientApiNetJvmTest, ItemsWithoutDataAreRecordedAndRoutedWithEmptyData) {
    ActionAnswer noData;
    noData.data.reset();
    _script->set("status", noData);
    _script->set("userCharaSelected", noData);
    // An array or a plain string in place of an object counts as no data. The item is still
    // recorded, and the "003" inside the array does not reach the calendar model.
    _script->set("userCalendar", ActionAnswer::withData(R"([{"chara_cd": "003"}])"));
    _script->set("storyStatus", ActionAnswer::withData(R"("text")"));
    _script->set("peeping", ActionAnswer::withData(R"({"chapter_mst_id": 12, "ticket_mst_id": 1203,
                                                        "reviewing_id": 4})"));
    ModelManager* models = ModelManager::getInstance();
    // The character has to be selectable beforehand, or the later check for false would pass
    // without the list having been emptied.
    ASSERT_TRUE(models->getCollectionApiModel()->isSelectableCalendarByCharaCode("1"));
    EXPECT_EQ(post(batch({"status", "userCharaSelected", "userCalendar", "storyStatus", "peeping"})).type,
              TNXHttpClientApi::UPDATE_TYPE_SUCCESS);

    EXPECT_EQ(models->getUserModel()->getNickname(), "");
    EXPECT_EQ(models->getCalendarApiModel()->getCharaCd(), "");
    // "None": the collection list empties.
    EXPECT_FALSE(models->getCollectionApiModel()->isSelectableCalendarByCharaCode("1"));
    // This item stands last, behind four without usable data, so its ids arriving shows that none
    // of those stopped the loop over the answer.
    EXPECT_EQ(models->getPeepingModel()->getChapterMstID(), 12);
    const int t = static_cast<int>(kServerTime);
    EXPECT_EQ(requestInfo(),
              (std::vector<std::pair<std::string, int>>{
                  {"status", t}, {"userCharaSelected", t}, {"userCalendar", t}, {"storyStatus", t}, {"peeping", t}}));

    // A peeping item without data keeps the ids.
    _script->set("peeping", noData);
    EXPECT_EQ(post(batch({"peeping"})).type, TNXHttpClientApi::UPDATE_TYPE_SUCCESS);
    EXPECT_EQ(models->getPeepingModel()->getChapterMstID(), 12);
    EXPECT_EQ(models->getPeepingModel()->getReviewID(), 4);
    // Five rows from the first batch and one from this one: the second "peeping" adds a row and
    // does not replace the earlier.
    EXPECT_EQ(requestInfo().size(), 6u);
}

TEST_F(TNXHttpClientApiNetJvmTest, FailedAnswersReachTheCallbackAndSaveNothing) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        Outcome expected;
        bool tokenKept; // the answer's token was stored
    };
    // HTTP itself succeeds with 200 here and the failure is told by the envelope's status 500.
    // Message and token are taken from that envelope, but the nickname in its data must not reach
    // the user model.
    ActionAnswer serverError;
    serverError.status = 500;
    serverError.errorMessage = "伺服器忙碌中";
    serverError.token = "token-of-error";
    serverError.data = R"({"nickname": "never"})";
    // The expected values fall into three groups. A readable envelope gives its own status and
    // message; a 200 whose body has no usable header gives -1 and the general error text; a
    // failure below that gives -1 and no text, with the HTTP code, or -1 when no connection was
    // made.
    const Case cases[] = {
        {"server error",
         [&] { _script->enqueue("status", serverError); },
         {TNXHttpClientApi::UPDATE_TYPE_FAILURE, true, 200, 500, "伺服器忙碌中"},
         true},
        {"not JSON",
         [] { s_server->answer("/api/get/data", gameserver::Answer::text(200, "<html>")); },
         {TNXHttpClientApi::UPDATE_TYPE_FAILURE, true, 200, -1, "不預期的錯誤"},
         false},
        {"no header",
         [] { s_server->answer("/api/get/data", gameserver::Answer::text(200, R"({"response": []})")); },
         {TNXHttpClientApi::UPDATE_TYPE_FAILURE, true, 200, -1, "不預期的錯誤"},
         false},
        {"header no object",
         [] { s_server->answer("/api/get/data", gameserver::Answer::text(200, R"({"header": [1], "response": []})")); },
         {TNXHttpClientApi::UPDATE_TYPE_FAILURE, true, 200, -1, "不預期的錯誤"},
         false},
        {"HTTP 404",
         [] { s_server->answer("/api/get/data", gameserver::Answer::text(404, "")); },
         {TNXHttpClientApi::UPDATE_TYPE_FAILURE, true, 404, -1, ""},
         false},
        {"refused",
         [] { StandIns::answer("UtilityAndroid.getApiUrl", s_server->refusedUrl("")); },
         {TNXHttpClientApi::UPDATE_TYPE_FAILURE, true, -1, -1, ""},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set anew for each case, because the first one stores the error's token and would
        // otherwise leak into the rest.
        ModelManager::getInstance()->getUserModel()->setToken("token-before");
        ApiEnvelope::Options options;
        options.paramKey = YfSecurity::getParamEncryptKey();
        // A case may have put a fixed answer on the get path or pointed the client at a refused
        // address. The new envelope and the line after it undo both, so they must come before
        // arrange().
        _api = std::make_unique<ApiEnvelope>(*s_server, options, _script);
        StandIns::answer("UtilityAndroid.getApiUrl", s_server->baseUrl());
        c.arrange();
        // Server errors reach the callback when it asks for them (else the error dialog).
        Outcome got = post(batch({"status"}), true, LayerLoading::LOADING_TYPE_SIMPLE, true);
        EXPECT_EQ(got.type, c.expected.type);
        EXPECT_EQ(got.hasError, c.expected.hasError);
        EXPECT_EQ(got.responseCode, c.expected.responseCode);
        EXPECT_EQ(got.status, c.expected.status);
        EXPECT_EQ(got.message, c.expected.message);
        EXPECT_EQ(ModelManager::getInstance()->getUserModel()->getToken(),
                  c.tokenKept ? "token-of-error" : "token-before");
        EXPECT_EQ(ModelManager::getInstance()->getUserModel()->getNickname(), "");
        // Checked after each case without clearing the table, so a row saved by any earlier
        // failure would show here too.
        EXPECT_TRUE(requestInfo().empty());
        EXPECT_EQ(_scene->getLoadingLayer(), nullptr);
    }
}

TEST_F(TNXHttpClientApiNetJvmTest, NeitherTheBodyNorTheIdentifierIsLogged) {
    ModelManager::getInstance()->getUserModel()->setToken("secret-token-42");
    _script->set("changeName", ActionAnswer::withData(R"({"nickname": "ミナ"})"));
    // The capture has to be alive before the post, so that lines written while building, sending
    // and answering are all in it.
    engine::LogCapture capture;
    ValueVector requests;
    requests.push_back(Request::getRequestParam("changeName", {{"nickname", Value("ミナ")}}));
    EXPECT_EQ(post(requests).type, TNXHttpClientApi::UPDATE_TYPE_SUCCESS);
    const ApiCall call = lastCall();
    for (const engine::LogLine& line : capture.lines()) {
        SCOPED_TRACE(line.message);
        EXPECT_EQ(line.message.find(kDevice), std::string::npos);
        EXPECT_EQ(line.message.find("secret-token-42"), std::string::npos);
        // The encrypted form must stay out of the log as well, not just the plain identifier. Its
        // text is new for each request, so it is read from the recorded call.
        EXPECT_EQ(line.message.find(call.headerValue("uuid")), std::string::npos);
        // The nickname travels in the request and comes back in the answer, so this one search
        // covers the bodies in both directions.
        EXPECT_EQ(line.message.find("ミナ"), std::string::npos);
    }
}
