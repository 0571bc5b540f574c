/*
 * Runs PackServer on a small pack and checks over HTTP what a client gets from it: the encrypted
 * manifest, the archives with their faults, the API answers and the voice files. The manifest
 * holds the server's own address, and the resource hash is taken from the manifest, so the tests
 * ask the server for URLs and hashes instead of writing them out. API tests wrap a JSON list of
 * actions with envelope(), post it and read one response item per action.
 */
#include <curl/curl.h>
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <string>

#include "BareHttp.h"
#include "EvpOracle.h"
#include "UtilClasses/JsonUtils.h"
#include "UtilClasses/YfSecurity.h"
#include "gameserver/PackServer.h"

using gameserver::PackServer;

namespace {

// An envelope as the client writes it: the device identifier under the parameter key.
std::string envelope(const std::string& requests) {
    // Goes into the header as it is, beside the uuid, because the receiver needs it to decrypt the
    // identifier.
    const std::string iv = "AbCdEfGh12345678";
    std::string cipher = bnetest::evpCbc(true, YfSecurity::getParamEncryptKey(), iv, "host-device", true);
    // Base64 turns 3 bytes into 4 characters, rounded up, and EVP_EncodeBlock adds a closing zero.
    // The 11 characters of the identifier encrypt to 16 bytes, which need 4 * 6 + 1 = 25; the
    // resize then drops the zero and leaves 24.
    std::string uuid(4 * ((cipher.size() + 2) / 3) + 1, '\0');
    uuid.resize(static_cast<size_t>(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(uuid.data()),
                                                    reinterpret_cast<const unsigned char*>(cipher.data()),
                                                    static_cast<int>(cipher.size()))));
    // The requests are pasted in as they are, so the caller must pass a complete JSON array.
    return "{\"header\":{\"timestamp\":\"1\",\"token\":\"\",\"platform\":\"Google\",\"app_version\":\"1\","
           "\"request_encrypt_type\":2,\"uuid\":\"" +
           uuid + "\",\"iv\":\"" + iv + "\"},\"requests\":" + requests + "}";
}

// One resource archive, one chapter archive, one answer and two voices: enough to tell a fault on
// one archive from its effect on the other, and a voice served from one unknown.
contentpack::Pack smallPack() {
    contentpack::Pack pack;
    pack.archives.push_back(contentpack::resourceArchive("sound", "sound.zip", 10, {{"json/sound.json", "[]"}}));
    pack.archives.push_back(
        contentpack::chapterArchive(1, "story_1.zip", 20, {{"json/1.json", std::string(5000, 'x')}}));
    // The server puts its own address in place of %BASE% when it answers.
    pack.answers["top"] = R"({"tutorial_id": 9999, "voice": "%BASE%/voice/a.ogg"})";
    pack.voices["v_a"] = "voice a, encrypted";
    pack.voices["v_b"] = "voice b, encrypted";
    return pack;
}

} // namespace

TEST(PackServerNetTest, ServesTheManifestForItsOwnAddress) {
    PackServer server(smallPack());
    ASSERT_TRUE(server.isRunning());
    EXPECT_EQ(server.resourceUrl(), server.baseUrl() + "/resource/version.json");

    bnetest::BareReply version = bnetest::bareGet(server.resourceUrl());
    ASSERT_EQ(version.code, CURLE_OK);
    EXPECT_EQ(version.status, 200);
    // The body comes encrypted with the client's resource key and iv; opening it with OpenSSL
    // keeps the check independent of the server's cipher.
    std::string plain = bnetest::evpCbc(false, YfSecurity::getResourceEncryptKey(), YfSecurity::getResourceEncryptIV(),
                                        version.body, true);
    EXPECT_EQ(plain, server.manifest());
    // The hash is the SHA-1 of the plain manifest, not of the encrypted bytes that were sent.
    EXPECT_EQ(server.resourceHash(), contentpack::sha1Hex(plain));

    engine::ValueMap manifest = JsonUtils::getMapFromJsonString(plain);
    EXPECT_EQ(manifest["sound"].asValueVector().at(0).asValueMap().at("zip_url").asString(),
              server.archiveUrl("sound.zip"));

    // Another address, another manifest: a client holding the first one fetches it again.
    PackServer other(smallPack());
    // Both servers run at once and so cannot share a port. The same pack then gives different
    // archive URLs, another manifest and another hash.
    EXPECT_NE(other.resourceHash(), server.resourceHash());
}

TEST(PackServerNetTest, ServesEveryArchiveAsBuilt) {
    PackServer server(smallPack());
    for (const contentpack::Archive& archive : server.pack().archives) {
        bnetest::BareReply reply = bnetest::bareGet(server.archiveUrl(archive.name));
        EXPECT_EQ(reply.code, CURLE_OK) << archive.name;
        EXPECT_EQ(reply.status, 200) << archive.name;
        // Compared inside EXPECT_TRUE, so that a mismatch does not print the whole archive.
        EXPECT_TRUE(reply.body == archive.bytes) << archive.name;
        EXPECT_EQ(server.archiveRequests(archive.name), 1u);
    }
    EXPECT_EQ(bnetest::bareGet(server.archiveUrl("missing.zip")).status, 404);
    EXPECT_EQ(server.archiveRequests("missing.zip"), 1u) << "asked for, and answered 404";
}

TEST(PackServerNetTest, ATruncatedArchiveComesShortThenWhole) {
    PackServer server(smallPack());
    const contentpack::Archive& archive = *server.pack().find("story_1.zip");
    // The fault is meant for two requests, so the third one must bring the whole archive.
    server.setArchiveFault("story_1.zip", gameserver::FileFault::Truncated, 2);
    for (int i = 0; i < 2; ++i) {
        bnetest::BareReply cut = bnetest::bareGet(server.archiveUrl("story_1.zip"));
        EXPECT_EQ(cut.code, CURLE_PARTIAL_FILE);
        // What does arrive is the untouched first half, rounded down for an odd size.
        EXPECT_EQ(cut.body, archive.bytes.substr(0, archive.bytes.size() / 2));
    }
    bnetest::BareReply whole = bnetest::bareGet(server.archiveUrl("story_1.zip"));
    EXPECT_EQ(whole.code, CURLE_OK);
    EXPECT_TRUE(whole.body == archive.bytes);
    EXPECT_EQ(bnetest::bareGet(server.archiveUrl("sound.zip")).code, CURLE_OK) << "other archives are not touched";
    // Two cut answers and a whole one: a faulty request counts like any other.
    EXPECT_EQ(server.archiveRequests("story_1.zip"), 3u);
}

TEST(PackServerNetTest, AStoppedServerRefuses) {
    PackServer server(smallPack());
    std::string url = server.archiveUrl("sound.zip");
    // Shows that the URL works before the stop, so the refusal afterwards can come from nothing
    // else.
    ASSERT_EQ(bnetest::bareGet(url).code, CURLE_OK);
    server.stop();
    EXPECT_EQ(bnetest::bareGet(url).code, CURLE_COULDNT_CONNECT);
}

TEST(PackServerNetTest, AnswersActionsFromThePackWithItsManifestInTheHeader) {
    PackServer server(smallPack());
    // Two actions travel in one envelope; the pack has an answer for "top" and none for
    // "loginstamp".
    bnetest::BareReply reply =
        bnetest::barePost(server.baseUrl() + "/api/set/data",
                          envelope(R"([{"action":"top","data":{}},{"action":"loginstamp","data":{}}])"));
    ASSERT_EQ(reply.status, 200) << reply.body;
    engine::ValueMap answer = JsonUtils::getMapFromJsonString(reply.body);
    engine::ValueMap header = answer["header"].asValueMap();
    // This status is the one inside the envelope's header, apart from the HTTP status checked
    // above.
    EXPECT_EQ(header["status"].asInt(), 200);
    EXPECT_EQ(header["resource_hash"].asString(), server.resourceHash());
    EXPECT_EQ(header["resource_url"].asString(), server.resourceUrl());
    const engine::ValueVector& items = answer["response"].asValueVector();
    ASSERT_EQ(items.size(), 2u);
    engine::ValueMap top = items[0].asValueMap();
    EXPECT_EQ(top["action"].asString(), "top");
    EXPECT_EQ(top["data"].asValueMap()["voice"].asString(), server.baseUrl() + "/voice/a.ogg");
    EXPECT_TRUE(items[1].asValueMap().at("data").asValueMap().empty()) << "no answer in the pack: {}";
    // Calls are counted by envelope, not by action, so two actions make one call.
    ASSERT_EQ(server.envelope().callCount(), 1u);
    // The identifier comes back readable, so the server has decrypted the uuid with the iv sent
    // beside it.
    EXPECT_EQ(server.envelope().calls()[0].deviceId, "host-device");
}

TEST(PackServerNetTest, AScriptedAnswerGoesFirstForItsCalls) {
    PackServer server(smallPack());
    gameserver::ActionAnswer refused;
    refused.status = 500;
    refused.errorMessage = "伺服器忙碌中";
    // Scripted for one call: the first request gets this refusal and the second falls through to
    // the pack's own answer.
    server.api().script("top", refused, 1);
    const std::string body = envelope(R"([{"action":"top","data":{}}])");
    engine::ValueMap first =
        JsonUtils::getMapFromJsonString(bnetest::barePost(server.baseUrl() + "/api/set/data", body).body);
    // The refusal of one action shows in the header of the whole envelope, together with its
    // message.
    EXPECT_EQ(first["header"].asValueMap()["status"].asInt(), 500);
    EXPECT_EQ(first["header"].asValueMap()["error_msg"].asString(), "伺服器忙碌中");
    engine::ValueMap second =
        JsonUtils::getMapFromJsonString(bnetest::barePost(server.baseUrl() + "/api/set/data", body).body);
    EXPECT_EQ(second["header"].asValueMap()["status"].asInt(), 200);
    // The value from smallPack(), which shows that the script has not replaced the stored answer
    // for good.
    EXPECT_EQ(second["response"].asValueVector().at(0).asValueMap().at("data").asValueMap().at("tutorial_id").asInt(),
              9999);
}

TEST(PackServerNetTest, AnswersVoiceUrlsForTheVoicesItServes) {
    PackServer server(smallPack());
    bnetest::BareReply reply =
        bnetest::barePost(server.baseUrl() + "/api/get/data",
                          envelope(R"([{"action":"voiceurl","data":{"codes":["v_b","v_unknown","v_a","v_b"]}},)"
                                   R"({"action":"voiceurl","data":{}}])"));
    ASSERT_EQ(reply.status, 200) << reply.body;
    engine::ValueMap answer = JsonUtils::getMapFromJsonString(reply.body);
    const engine::ValueVector& items = answer["response"].asValueVector();
    ASSERT_EQ(items.size(), 2u);
    // In the order asked, unknown codes left out; no codes, no voices.
    std::vector<std::string> listed;
    for (const auto& voice : items[0].asValueMap().at("data").asValueMap().at("voices").asValueVector()) {
        const engine::ValueMap& v = voice.asValueMap();
        listed.push_back(v.at("cd").asString() + " " + v.at("url").asString());
    }
    const std::string base = server.baseUrl() + "/voice/";
    // Four codes asked, three entries back: the repeated v_b is listed twice, and v_unknown leaves
    // no gap or empty entry.
    EXPECT_EQ(listed, (std::vector<std::string>{"v_b " + base + "v_b.mp3", "v_a " + base + "v_a.mp3",
                                                "v_b " + base + "v_b.mp3"}));
    EXPECT_TRUE(items[1].asValueMap().at("data").asValueMap().at("voices").asValueVector().empty());

    // The listed URL has to lead to the file, whose bytes come just as the pack stores them.
    bnetest::BareReply file = bnetest::bareGet(base + "v_a.mp3");
    EXPECT_EQ(file.status, 200);
    EXPECT_EQ(file.body, "voice a, encrypted");
    EXPECT_EQ(bnetest::bareGet(base + "v_unknown.mp3").status, 404);
}
