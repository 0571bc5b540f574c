#include <curl/curl.h>
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <rapidjson/document.h>

#include <memory>
#include <string>

#include "BareHttp.h"
#include "EvpOracle.h"
#include "gameserver/ApiEnvelope.h"
#include "gameserver/GameServer.h"

using gameserver::ActionAnswer;
using gameserver::ApiCall;
using gameserver::ApiEnvelope;
using gameserver::ScriptedApi;

namespace {

const std::string kKey = bnetest::fromHex("00112233445566778899aabbccddeeff");
const std::string kIv = "AbCdEfGh12345678";
const std::string kDevice = "device-7f3a-identifier";

std::string base64(const std::string& bytes) {
    std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                            reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    text.resize(static_cast<size_t>(n));
    return text;
}

std::string uuidOf(const std::string& device, const std::string& key = kKey, const std::string& iv = kIv) {
    return base64(bnetest::evpCbc(true, key, iv, device, true));
}

// An envelope as the client writes it, with the header's members given as JSON text.
std::string envelope(const std::string& headerMembers, const std::string& requests) {
    return "{\"header\":{" + headerMembers + "},\"requests\":" + requests + "}";
}

std::string goodHeader(const std::string& iv = kIv, const std::string& uuid = uuidOf(kDevice)) {
    return "\"timestamp\":\"1700000000\",\"token\":\"t-1\",\"platform\":\"Google\",\"app_version\":\"1.2.0\","
           "\"request_encrypt_type\":2,\"uuid\":\"" +
           uuid + "\",\"iv\":\"" + iv + "\"";
}

class ApiEnvelopeNetTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(_server.isRunning());
        ApiEnvelope::Options options;
        options.paramKey = kKey;
        options.token = "next-token";
        options.resourceHash = "hash-1";
        options.resourceUrl = "http://127.0.0.1/version.json";
        options.timestamp = 1700000123;
        _api = std::make_unique<ApiEnvelope>(_server, options, _script);
    }

    rapidjson::Document answerOf(const std::string& path, const std::string& body) {
        bnetest::BareReply reply = bnetest::barePost(_server.url(path), body);
        EXPECT_EQ(reply.status, 200) << reply.body;
        _headers = reply.headers;
        rapidjson::Document document;
        document.Parse(reply.body.c_str());
        EXPECT_TRUE(document.IsObject()) << reply.body;
        return document;
    }

    gameserver::GameServer _server;
    std::shared_ptr<ScriptedApi> _script = std::make_shared<ScriptedApi>();
    std::unique_ptr<ApiEnvelope> _api;
    std::string _headers;
};

} // namespace

TEST_F(ApiEnvelopeNetTest, AnswersEachActionOfABatchAndRecordsTheEnvelope) {
    _script->set("status", ActionAnswer::withData("{\"nickname\":\"ミナ\",\"gold\":5}"));
    std::string body = envelope(goodHeader(), "[{\"action\":\"status\",\"data\":{}},"
                                              "{\"action\":\"loginstamp\",\"data\":{\"day\":3}}]");
    rapidjson::Document answer = answerOf("/api/get/data", body);

    const rapidjson::Value& header = answer["header"];
    EXPECT_EQ(header["status"].GetInt(), 200);
    EXPECT_STREQ(header["token"].GetString(), "next-token");
    EXPECT_EQ(header["timestamp"].GetInt64(), 1700000123);
    EXPECT_STREQ(header["resource_hash"].GetString(), "hash-1");
    EXPECT_STREQ(header["resource_url"].GetString(), "http://127.0.0.1/version.json");
    EXPECT_FALSE(header.HasMember("error_msg"));
    const rapidjson::Value& items = answer["response"];
    ASSERT_EQ(items.Size(), 2u);
    EXPECT_STREQ(items[0]["action"].GetString(), "status");
    EXPECT_STREQ(items[0]["data"]["nickname"].GetString(), "ミナ");
    EXPECT_STREQ(items[1]["action"].GetString(), "loginstamp");
    EXPECT_TRUE(items[1]["data"].IsObject());
    EXPECT_EQ(items[1]["data"].MemberCount(), 0u);

    std::vector<ApiCall> calls = _api->calls();
    ASSERT_EQ(calls.size(), 1u);
    const ApiCall& call = calls[0];
    EXPECT_EQ(call.error, "");
    EXPECT_EQ(call.path, "/api/get/data");
    EXPECT_EQ(call.body, body);
    EXPECT_EQ(call.bodyMembers, (std::vector<std::string>{"header", "requests"}));
    EXPECT_EQ(call.deviceId, kDevice);
    ASSERT_EQ(call.header.size(), 7u);
    EXPECT_EQ(call.header[4].name, "request_encrypt_type");
    EXPECT_EQ(call.header[4].type, "number");
    EXPECT_EQ(call.header[4].value, "2");
    EXPECT_EQ(call.headerValue("app_version"), "1.2.0");
    EXPECT_EQ(call.actions(), (std::vector<std::string>{"status", "loginstamp"}));
    EXPECT_EQ(call.requests[1].dataJson, "{\"day\":3}");
}

TEST_F(ApiEnvelopeNetTest, ScriptedHeaderValuesComeFromTheFirstActionThatSetsThem) {
    ActionAnswer top = ActionAnswer::withData("{\"friend_search_code\":\"X1\"}");
    top.resourceHash = "hash-2";
    top.headers = {{"Mainte-Mode", "true"}, {"Mainte-Date", "12/1 10:00"}, {"Mainte-Date", "12/2 10:00"}};
    ActionAnswer voices;
    voices.token = "voice-token";
    voices.resourceHash = "ignored";
    voices.headers = {{"Mainte-Mode", "false"}, {"Mainte-Title", "%E7%B6%AD"}};
    voices.data.reset();
    ActionAnswer silent;
    silent.answered = false;
    _script->set("top", top);
    _script->set("allTitleVoiceUrl", voices);
    _script->set("readMainStory", silent);

    rapidjson::Document answer =
        answerOf("/api/set/data", envelope(goodHeader(), "[{\"action\":\"top\",\"data\":{}},"
                                                         "{\"action\":\"allTitleVoiceUrl\",\"data\":{}},"
                                                         "{\"action\":\"readMainStory\",\"data\":{}}]"));
    EXPECT_STREQ(answer["header"]["token"].GetString(), "voice-token");
    EXPECT_STREQ(answer["header"]["resource_hash"].GetString(), "hash-2");
    const rapidjson::Value& items = answer["response"];
    ASSERT_EQ(items.Size(), 2u);
    EXPECT_STREQ(items[0]["data"]["friend_search_code"].GetString(), "X1");
    EXPECT_STREQ(items[1]["action"].GetString(), "allTitleVoiceUrl");
    EXPECT_FALSE(items[1].HasMember("data"));
    EXPECT_NE(_headers.find("Mainte-Mode: true\r\n"), std::string::npos);
    EXPECT_EQ(_headers.find("Mainte-Mode: false"), std::string::npos);
    // One action's lines go out whole, a name given twice included.
    EXPECT_NE(_headers.find("Mainte-Date: 12/1 10:00\r\nMainte-Date: 12/2 10:00\r\n"), std::string::npos);
    EXPECT_NE(_headers.find("Mainte-Title: %E7%B6%AD\r\n"), std::string::npos);
}

TEST_F(ApiEnvelopeNetTest, ServerErrorsCarryTheirStatusAndTextWithoutItems) {
    ActionAnswer failed;
    failed.status = 500;
    failed.errorMessage = "伺服器錯誤";
    _script->enqueue("readMainStory", failed);
    _script->set("readMainStory", ActionAnswer::withData("[1,2]"));
    const std::string body = envelope(goodHeader(), "[{\"action\":\"readMainStory\",\"data\":{}}]");

    rapidjson::Document first = answerOf("/api/get/data", body);
    EXPECT_EQ(first["header"]["status"].GetInt(), 500);
    EXPECT_STREQ(first["header"]["error_msg"].GetString(), "伺服器錯誤");
    EXPECT_FALSE(first.HasMember("response"));
    // The queued answer is used once; then the set one, data of any kind as scripted.
    rapidjson::Document second = answerOf("/api/get/data", body);
    EXPECT_EQ(second["header"]["status"].GetInt(), 200);
    EXPECT_TRUE(second["response"][0]["data"].IsArray());

    ActionAnswer unavailable;
    unavailable.httpStatus = 503;
    _script->enqueue("readMainStory", unavailable);
    bnetest::BareReply reply = bnetest::barePost(_server.url("/api/get/data"), body);
    EXPECT_EQ(reply.status, 503);
    EXPECT_NE(reply.body.find("\"status\":200"), std::string::npos);
    EXPECT_EQ(_api->callCount(), 3u);
}

TEST_F(ApiEnvelopeNetTest, RefusesEnvelopesTheClientMustNeverSend) {
    const std::string items = "[{\"action\":\"status\",\"data\":{}}]";
    const std::string otherKey = bnetest::fromHex("ffeeddccbbaa99887766554433221100");
    struct Case {
        const char* what;
        std::string body;
        const char* reason; // a part of the recorded reason
    };
    const Case cases[] = {
        {"not JSON", "header=1", "no JSON object"},
        {"an array", "[]", "no JSON object"},
        {"requests first", "{\"requests\":" + items + ",\"header\":{" + goodHeader() + "}}", "\"header\" and then"},
        {"a third member", "{\"header\":{" + goodHeader() + "},\"requests\":[],\"x\":1}", "\"header\" and then"},
        {"header no object", "{\"header\":[],\"requests\":[]}", "\"header\" is no object"},
        {"iv missing",
         envelope("\"timestamp\":\"1\",\"token\":\"\",\"platform\":\"Google\",\"app_version\":\"1\","
                  "\"request_encrypt_type\":2,\"uuid\":\"" +
                      uuidOf(kDevice) + "\"",
                  items),
         "\"iv\" is no string"},
        {"iv of 15", envelope(goodHeader("AbCdEfGh1234567"), items), "16 characters"},
        {"encrypt type as text",
         envelope("\"timestamp\":\"1\",\"token\":\"\",\"platform\":\"Google\",\"app_version\":\"1\","
                  "\"request_encrypt_type\":\"2\",\"uuid\":\"" +
                      uuidOf(kDevice) + "\",\"iv\":\"" + kIv + "\"",
                  items),
         "request_encrypt_type"},
        {"encrypt type 1",
         envelope("\"timestamp\":\"1\",\"token\":\"\",\"platform\":\"Google\",\"app_version\":\"1\","
                  "\"request_encrypt_type\":1,\"uuid\":\"" +
                      uuidOf(kDevice) + "\",\"iv\":\"" + kIv + "\"",
                  items),
         "request_encrypt_type"},
        {"timestamp as number",
         envelope("\"timestamp\":1,\"token\":\"\",\"platform\":\"Google\",\"app_version\":\"1\","
                  "\"request_encrypt_type\":2,\"uuid\":\"" +
                      uuidOf(kDevice) + "\",\"iv\":\"" + kIv + "\"",
                  items),
         "\"timestamp\" is no string"},
        {"uuid not Base64", envelope(goodHeader(kIv, "not*base64!"), items), "no Base64"},
        {"uuid under another key", envelope(goodHeader(kIv, uuidOf(kDevice, otherKey)), items), "does not decrypt"},
        {"item without data", envelope(goodHeader(), "[{\"action\":\"status\"}]"), "a request item"},
        {"data an array", envelope(goodHeader(), "[{\"action\":\"status\",\"data\":[]}]"), "a request item"},
        {"requests an object", envelope(goodHeader(), "{}"), "\"requests\" is no array"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        _api->clearCalls();
        bnetest::BareReply reply = bnetest::barePost(_server.url("/api/get/data"), c.body);
        EXPECT_EQ(reply.status, 400);
        std::vector<ApiCall> calls = _api->calls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_NE(calls[0].error.find(c.reason), std::string::npos) << calls[0].error;
        EXPECT_EQ(reply.body, calls[0].error);
    }
}

TEST_F(ApiEnvelopeNetTest, ServesEveryApiPathUnderThePrefixAndOutlivesItsOwner) {
    gameserver::GameServer server;
    ApiEnvelope::Options options;
    options.paramKey = kKey;
    auto api = std::make_unique<ApiEnvelope>(server, options, nullptr, "/game");
    const std::string body = envelope(goodHeader(), "[]");
    for (const std::string& path : ApiEnvelope::paths()) {
        SCOPED_TRACE(path);
        bnetest::BareReply reply = bnetest::barePost(server.url("/game" + path), body);
        EXPECT_EQ(reply.status, 200);
        EXPECT_NE(reply.body.find("\"response\":[]"), std::string::npos);
    }
    EXPECT_EQ(api->callCount(), ApiEnvelope::paths().size());
    EXPECT_EQ(bnetest::barePost(server.url("/api/get/data"), body).status, 404);
    api.reset();
    EXPECT_EQ(bnetest::barePost(server.url("/game/api/set/data"), body).status, 200);
}
