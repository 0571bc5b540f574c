// The manifest update through the game-server double: the encrypted manifest fetched and turned
// into the queue, and every way it can fail ending in the retry dialog with nothing changed.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "EvpOracle.h"
#include "GameServerTest.h"
#include "JvmTest.h"
#include "Manifest.h"
#include "UtilClasses/DBHelper.h"
#include "UtilClasses/JsonUtils.h"
#include "UtilClasses/ModelDataBase.h"
#include "UtilClasses/RequestError.h"
#include "UtilClasses/ResourceDBHelper.h"
#include "UtilClasses/ResourceDownloadClient.h"
#include "UtilClasses/SystemDialogAndroid.h"
#include "UtilClasses/YfSecurity.h"
#include "Values.h"
#include "engine/FileUtils.h"
#include "engine/MainThread.h"
#include "gameserver/GameServer.h"
#include "gameserver/ResourceCipher.h"

namespace fs = std::filesystem;
using bnetest::JavaValue;
using bnetest::manifestArchive;
using bnetest::readFile;
using bnetest::runUntilAnswered;
using bnetest::StandIns;
using bnetest::writeFile;
using engine::Value;
using engine::ValueMap;
using gameserver::FileFault;
namespace v = bnetest::values;

namespace {

constexpr const char* kPath = "/res/version.json";

// The URLs of the queue, in order.
std::vector<std::string> queuedUrls() {
    std::vector<std::string> urls;
    for (const Value& row : ResourceDBHelper::getDownloadQue(ResourceDownloadClient::ALL))
        urls.push_back(row.asValueMap().at("url").asString());
    return urls;
}

class ResourceManifestNetJvmTest : public bnetest::JvmTest {
protected:
    // One server for these tests, made beside the running JVM (the double puts the JVM's SIGPIPE
    // handler back).
    static void SetUpTestSuite() {
        bnetest::ensureJvm();
        s_server = new gameserver::GameServer();
    }
    static void TearDownTestSuite() {
        delete s_server;
        s_server = nullptr;
    }

    void SetUp() override {
        JvmTest::SetUp();
        ASSERT_TRUE(s_server->isRunning());
        s_server->clearRequests();
        DBHelper::closeAllDatabases();
        ModelDataBase::createDatabase();
        prepare();
    }

    // What an earlier update left: its manifest, queue and hash; no calls, requests or dialogs.
    void prepare() {
        ResourceDBHelper::resetDatabase();
        StandIns::reset();
        s_server->clearRequests();
        s_server->setFileFault(kPath, FileFault::None);
        _calls.clear();
        _errors = 0;
        _offMainThread = false;
        writeFile(_writable + "version.json", "the previous manifest");
        ResourceDBHelper::updateUrlAndHash(s_server->url(kPath), "hash-1");
        ResourceDBHelper::addDownloadQue("sound", "http://h/old.zip", "h", 1);
        ResourceDBHelper::addCreateTime("http://h/old.zip", 1);
        ResourceDBHelper::updateTimeByType("sound", 100);

        _manifest = v::map({{"sound", v::V({manifestArchive("http://h/sound_100.zip", 100),
                                            manifestArchive("http://h/sound_101.zip", 101, 5, "s1")})},
                            {"chara", v::V({manifestArchive("http://h/chara_1.zip", 1, 7, "c1")})},
                            {"story", v::V({v::M({{"chapter_id", v::i(3)},
                                                  {"chapter_list", v::V({manifestArchive("http://h/3.zip", 1)})}})})}});
        _cipher = bnetest::encryptManifest(_manifest);
        s_server->serveFile(kPath, _cipher);
    }
    void TearDown() override {
        engine::test::runFrames(2);
        EXPECT_EQ(SystemDialogAndroid::getDialog(), nullptr) << "a dialog was left waiting";
        DBHelper::closeAllDatabases();
        JvmTest::TearDown();
    }

    // Starts an update with the new hash; the callback records what it was given.
    void update(const std::string& url) {
        ResourceDownloadClient::createDownloadQueFromUrl(url, "hash-2", [this](int type, RequestError* error) {
            _calls.push_back(type);
            _errors += error != nullptr;
            _offMainThread |= !engine::isMainThread();
        });
    }
    void update() { update(s_server->url(kPath)); }

    static size_t dialogsShown() { return StandIns::calls("UtilityAndroid.showRetryDialog").size(); }

    // The previous manifest, queue and hash, untouched.
    void expectNothingChanged() {
        EXPECT_EQ(ResourceDBHelper::getLastUpdateHash(), "hash-1");
        EXPECT_EQ(queuedUrls(), std::vector<std::string>{"http://h/old.zip"});
        EXPECT_EQ(ResourceDBHelper::getCreateTime("http://h/old.zip"), 1);
        EXPECT_EQ(readFile(_writable + "version.json"), "the previous manifest");
        EXPECT_FALSE(fs::exists(_writable + ResourceDownloadClient::VERSION_DOWNLOAD_FILE_NAME));
        EXPECT_TRUE(_calls.empty()) << "the caller waits";
    }
    void expectUpdated() {
        EXPECT_EQ(_calls, std::vector<int>{2});
        EXPECT_EQ(_errors, 0);
        EXPECT_FALSE(_offMainThread);
        EXPECT_EQ(ResourceDBHelper::getLastUpdateHash(), "hash-2");
        EXPECT_EQ(ResourceDBHelper::getResourceUrl(), s_server->url(kPath));
        std::vector<std::string> urls = queuedUrls();
        std::sort(urls.begin(), urls.end());
        EXPECT_EQ(urls, (std::vector<std::string>{"http://h/chara_1.zip", "http://h/sound_101.zip"}));
        EXPECT_EQ(ResourceDBHelper::getCreateTime("http://h/old.zip"), 0);
        EXPECT_EQ(ResourceDBHelper::getCreateTime("http://h/sound_101.zip"), 101);
        EXPECT_EQ(readFile(_writable + "version.json"), _cipher);
        EXPECT_FALSE(fs::exists(_writable + ResourceDownloadClient::VERSION_DOWNLOAD_FILE_NAME));
        EXPECT_EQ(ResourceDownloadClient::getVersionFileMap().size(), 3u);
    }

    // The player presses "重試" (from the Java side's thread).
    static void pressRetry() {
        auto call = bnetest::JavaThreadCall::start("dialog-button", "org/brivel/nativeengine/UtilityAndroid",
                                                   "onDialogButton", {int32_t(0)});
        call.wait();
        engine::test::runFrames(1);
    }

    static inline gameserver::GameServer* s_server = nullptr;
    ValueMap _manifest;
    std::string _cipher;
    std::vector<int> _calls;
    int _errors = 0;
    bool _offMainThread = false;
};

} // namespace

TEST_F(ResourceManifestNetJvmTest, TheManifestIsFetchedAndTurnedIntoTheQueueThenTheCallbackSeesTwo) {
    update();
    ASSERT_TRUE(runUntilAnswered([&] { return !_calls.empty(); }));
    expectUpdated();
    EXPECT_EQ(dialogsShown(), 0u);
    EXPECT_EQ(s_server->requestCount(), 1u);
}

TEST_F(ResourceManifestNetJvmTest, ARepeatedTypeCountsOnceAndTheManifestIsInstalled) {
    // As everywhere JSON is read, the first of a repeated name counts.
    const std::string text = JsonUtils::getJsonStringFromMap(&_manifest);
    _cipher = bnetest::encryptManifestText(text.substr(0, text.size() - 1) +
                                           R"(,"chara":[{"zip_created_at":9,"zip_url":"http://h/later.zip"}]})");
    s_server->serveFile(kPath, _cipher);
    update();
    ASSERT_TRUE(runUntilAnswered([&] { return !_calls.empty(); }));
    expectUpdated();
    EXPECT_EQ(dialogsShown(), 0u);
}

TEST_F(ResourceManifestNetJvmTest, AnEmptyUrlStartsNothingAndTheCallbackSeesOne) {
    update("");
    EXPECT_EQ(_calls, std::vector<int>{1});
    engine::test::runFrames(3);
    EXPECT_EQ(_calls, std::vector<int>{1}) << "no retry, no second call";
    EXPECT_EQ(s_server->requestCount(), 0u);
    EXPECT_EQ(dialogsShown(), 0u);
    EXPECT_EQ(ResourceDBHelper::getLastUpdateHash(), "hash-1");
    EXPECT_EQ(queuedUrls(), std::vector<std::string>{"http://h/old.zip"});
}

TEST_F(ResourceManifestNetJvmTest, AManifestThatCannotBeHadChangesNothingAndEndsInTheRetryDialog) {
    const std::string otherKey = bnetest::fromHex("00112233445566778899aabbccddeeff");
    const struct {
        const char* what;
        FileFault fault;
        std::string body; // served in place of the manifest when not empty
    } cases[] = {
        {"not found", FileFault::NotFound, ""},
        {"cut short", FileFault::Truncated, ""},
        {"wrong bytes", FileFault::WrongBytes, ""},
        {"another key", FileFault::None,
         gameserver::encryptResource(JsonUtils::getJsonStringFromMap(&_manifest), otherKey,
                                     YfSecurity::getResourceEncryptIV())},
        {"not JSON", FileFault::None, bnetest::encryptManifestText("<html>busy</html>")},
        {"a JSON list", FileFault::None, bnetest::encryptManifestText("[1,2]")},
        {"plain text", FileFault::None, "{\"sound\":[]}"},
        {"empty", FileFault::None, std::string()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prepare();
        if (c.fault != FileFault::None) s_server->setFileFault(kPath, c.fault, 1);
        const bool replaced = c.fault == FileFault::None;
        if (replaced) s_server->serveFile(kPath, c.body);

        update();
        ASSERT_TRUE(runUntilAnswered([&] { return dialogsShown() == 1; }));
        EXPECT_EQ(StandIns::calls("UtilityAndroid.showRetryDialog")[0].args,
                  (std::vector<JavaValue>{"發生連線錯誤", "下載檔案失敗", "重試"}));
        expectNothingChanged();

        // The retry fetches the same URL again; the server has it right by now.
        if (replaced) s_server->serveFile(kPath, _cipher);
        pressRetry();
        ASSERT_TRUE(runUntilAnswered([&] { return !_calls.empty(); }));
        expectUpdated();
        EXPECT_EQ(s_server->requestCount(), 2u);
        engine::test::runFrames(2);
    }
}

TEST_F(ResourceManifestNetJvmTest, RetriesAreUnlimitedAndTheCallbackComesOnceAtTheEnd) {
    s_server->setFileFault(kPath, FileFault::NotFound, 3);
    update();
    for (size_t shown = 1; shown <= 3; ++shown) {
        ASSERT_TRUE(runUntilAnswered([&] { return dialogsShown() == shown; })) << shown;
        expectNothingChanged();
        pressRetry();
    }
    ASSERT_TRUE(runUntilAnswered([&] { return !_calls.empty(); }));
    expectUpdated();
    EXPECT_EQ(s_server->requestCount(), 4u);
}

TEST_F(ResourceManifestNetJvmTest, AStalledManifestThatIsCutEndsInTheDialogToo) {
    s_server->setFileFault(kPath, FileFault::Stalled, 1);
    update();
    ASSERT_TRUE(s_server->waitForRequests(1));
    s_server->releaseStalls();
    ASSERT_TRUE(runUntilAnswered([&] { return dialogsShown() == 1; }));
    expectNothingChanged();
    pressRetry();
    ASSERT_TRUE(runUntilAnswered([&] { return !_calls.empty(); }));
    expectUpdated();
}
