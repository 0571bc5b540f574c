// The retry dialog of resource and chapter runs, pressed on the Java side: retries used up or a
// manifest that cannot serve a chapter run ask the player, whose "重試" asks the server again
// ("top" with the resource set) and restarts the run.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ApiServerJvmTest.h"
#include "DownloadRun.h"
#include "GameApplication.h"
#include "GameServerTest.h"
#include "Manifest.h"
#include "UtilClasses/DBHelper.h"
#include "UtilClasses/ModelDataBase.h"
#include "UtilClasses/QVHttpClient.h"
#include "UtilClasses/ResourceDBHelper.h"
#include "UtilClasses/ResourceDownloadClient.h"
#include "UtilClasses/SystemDialogAndroid.h"
#include "Values.h"
#include "engine/FileUtils.h"
#include "gameserver/ApiEnvelope.h"
#include "gameserver/GameServer.h"

namespace fs = std::filesystem;
using bnetest::JavaValue;
using bnetest::manifestArchive;
using bnetest::readFile;
using bnetest::RunRecorder;
using bnetest::runUntilAnswered;
using bnetest::StandIns;
using bnetest::writeFile;
using bnetest::ZipMember;
using engine::Value;
using engine::ValueMap;
using gameserver::ApiEnvelope;
using gameserver::FileFault;
using Counts = std::vector<std::pair<int, int>>;
using ThreadType = QVHttpRequest::ThreadType;
namespace v = bnetest::values;

namespace {

class ResourceDownloadClientRetryNetJvmTest : public bnetest::ApiServerJvmTest {
protected:
    void SetUp() override {
        ApiServerJvmTest::SetUp();
        if (HasFatalFailure()) return;
        ModelDataBase::createDatabase();
        ResourceDBHelper::createDatabase();
        QVHttpClient::getInstance()->setDelegate(nullptr);
        serveApi();
        // As the launch chooses it.
        GameApplication::_resource = mediumResource;
        _client = ResourceDownloadClient::create();
        _client->retain();
        _client->setDelegate(&_recorder);
        _client->setIsRetry(true);
    }
    void TearDown() override {
        EXPECT_TRUE(bnetest::drainHttpWorker());
        engine::test::runFrames(2);
        EXPECT_EQ(SystemDialogAndroid::getDialog(), nullptr) << "a dialog was left waiting";
        _client->release();
        GameApplication::_resource = smallResource;
        ApiServerJvmTest::TearDown();
    }

    // Serves "/res/<name>.zip" with one file "<name>.txt".
    std::string serve(const std::string& name) {
        const std::string path = "/res/" + name + ".zip";
        s_server->serveFile(path, bnetest::zipBytes({ZipMember(name + ".txt", name)}));
        return s_server->url(path);
    }
    std::string queue(const std::string& type, const std::string& name, int createdAt) {
        std::string url = serve(name);
        ResourceDBHelper::addDownloadQue(type, url, "h", 1);
        ResourceDBHelper::addCreateTime(url, createdAt);
        return url;
    }
    Value chapter(int id, std::initializer_list<std::pair<const char*, int>> archives) {
        engine::ValueVector list;
        for (const auto& [name, createdAt] : archives) list.push_back(manifestArchive(serve(name), createdAt));
        return v::M({{"chapter_id", v::i(id)}, {"chapter_list", Value(list)}});
    }
    void writeManifest(const ValueMap& manifest) {
        writeFile(_writable + ResourceDownloadClient::VERSION_FILE_NAME, bnetest::encryptManifest(manifest));
        engine::FileUtils::getInstance()->purgeCachedEntries();
    }

    static size_t dialogsShown() { return StandIns::calls("UtilityAndroid.showRetryDialog").size(); }
    // The player presses the dialog's button (from the Java side's thread).
    static void press(int button = 0) {
        auto call = bnetest::JavaThreadCall::start("dialog-button", "org/brivel/nativeengine/UtilityAndroid",
                                                   "onDialogButton", {int32_t(button)});
        call.wait();
        engine::test::runFrames(1);
    }
    // The archive paths requested so far, in order.
    static std::vector<std::string> archivesRequested() {
        std::vector<std::string> paths;
        for (const auto& request : s_server->requests())
            if (request.path.rfind("/res/", 0) == 0) paths.push_back(request.path);
        return paths;
    }
    std::vector<std::string> renewals() const {
        std::vector<std::string> data;
        for (const auto& call : _api->calls())
            for (const auto& item : call.requests) data.push_back(item.action + " " + item.dataJson);
        return data;
    }
    static std::vector<std::string> queuedUrls() {
        std::vector<std::string> urls;
        for (const Value& row : ResourceDBHelper::getDownloadQue(ResourceDownloadClient::ALL))
            urls.push_back(row.asValueMap().at("url").asString());
        return urls;
    }
    // No callback and no request for a while of real and simulated time.
    void settle() {
        for (int i = 0; i < 5; ++i) runUntilAnswered([] { return false; }, 0.1);
    }

    ResourceDownloadClient* _client = nullptr;
    RunRecorder _recorder;
};

} // namespace

TEST_F(ResourceDownloadClientRetryNetJvmTest, TheFourthFailureAsksThePlayerAndRetryRenewsThenRunsEveryType) {
    for (ThreadType thread : {ThreadType::MAIN, ThreadType::WORKER}) {
        SCOPED_TRACE(int(thread));
        ResourceDBHelper::resetDatabase();
        StandIns::reset();
        answerDeviceFacts();
        s_server->clearRequests();
        _api->clearCalls();
        writeFile(_package + "json/download/download_1.json", R"({"download_list": [{"type": "chara"}]})");
        queue("chara", "a", 10);
        const std::string b = queue("chara", "b", 20);
        const std::string voice = queue("voice", "v", 30);
        s_server->setFileFault("/res/b.zip", FileFault::NotFound, 4);

        RunRecorder recorder;
        ResourceDownloadClient* client = ResourceDownloadClient::create();
        client->setDelegate(&recorder);
        client->download(recorder.finished(), thread, ResourceDownloadClient::LISTED_TYPES);
        ASSERT_TRUE(runUntilAnswered([&] { return dialogsShown() == 1; }));
        EXPECT_EQ(StandIns::calls("UtilityAndroid.showRetryDialog")[0].args,
                  (std::vector<JavaValue>{"發生連線錯誤", "下載檔案失敗", "重試"}));
        settle();
        EXPECT_EQ(recorder.finishes(), 0);
        EXPECT_EQ(archivesRequested(),
                  (std::vector<std::string>{"/res/a.zip", "/res/b.zip", "/res/b.zip", "/res/b.zip", "/res/b.zip"}));
        EXPECT_EQ(recorder.counts(), (Counts{{0, 2}, {1, 2}, {0, 1}, {0, 1}, {0, 1}}));
        EXPECT_EQ(QVHttpClient::getInstance()->getDelegate(), nullptr) << "nothing transfers while the player decides";
        EXPECT_EQ(queuedUrls(), (std::vector<std::string>{b, voice}));
        EXPECT_TRUE(renewals().empty());

        const size_t reportsBefore = recorder.reports().size();
        press();
        ASSERT_TRUE(runUntilAnswered([&] { return recorder.finishes() > 0; }));
        EXPECT_EQ(renewals(), (std::vector<std::string>{R"(top {"resource_type":"md"})"}));
        EXPECT_EQ(archivesRequested().size(), 7u);
        auto counts = recorder.counts();
        EXPECT_EQ(Counts(counts.end() - 3, counts.end()), (Counts{{0, 2}, {1, 2}, {2, 2}}))
            << "the restart takes every type, the voice too";
        bool bytesAfterRestart = false;
        auto reports = recorder.reports();
        for (size_t i = reportsBefore; i < reports.size(); ++i)
            bytesAfterRestart |= !reports[i].count && reports[i].done > 0;
        EXPECT_TRUE(bytesAfterRestart) << "the restart registers for transfer progress again";
        EXPECT_TRUE(queuedUrls().empty());
        EXPECT_EQ(readFile(_writable + "voice/v.txt"), "v");
        EXPECT_EQ(ResourceDBHelper::getTimeByType("voice"), 30);
        EXPECT_EQ(dialogsShown(), 1u);
        engine::test::runFrames(2);
    }
}

TEST_F(ResourceDownloadClientRetryNetJvmTest, ADialogAnsweredWithAnotherButtonEndsTheRunWithoutItsCallback) {
    queue("chara", "b", 20);
    s_server->setFileFault("/res/b.zip", FileFault::NotFound);
    _client->download(_recorder.finished(), ThreadType::MAIN, ResourceDownloadClient::ALL);
    ASSERT_TRUE(runUntilAnswered([&] { return dialogsShown() == 1; }));
    press(2);
    settle();
    EXPECT_EQ(_recorder.finishes(), 0);
    EXPECT_TRUE(renewals().empty());
    EXPECT_EQ(archivesRequested().size(), 4u);
    EXPECT_EQ(dialogsShown(), 1u);
}

TEST_F(ResourceDownloadClientRetryNetJvmTest, AChapterRunWhoseRenewalChangesNothingCallsBackWithWhatTheFolderHolds) {
    writeManifest(v::map({{"story", v::V({chapter(3, {{"a", 30}}), chapter(5, {{"b", 50}})})}}));
    ResourceDBHelper::updateTimeByChapterId(3, 1);
    s_server->setFileFault("/res/b.zip", FileFault::NotFound);
    _client->downloadChapter(ResourceDownloadClient::MAIN_STORY, {3, 5}, _recorder.finished(), ThreadType::MAIN);
    ASSERT_TRUE(runUntilAnswered([&] { return dialogsShown() == 1; }));
    EXPECT_EQ(archivesRequested().size(), 8u);
    EXPECT_EQ(_recorder.finishes(), 0);

    press();
    ASSERT_TRUE(runUntilAnswered([&] { return _recorder.finishes() > 0; }));
    EXPECT_EQ(renewals(), (std::vector<std::string>{R"(top {"resource_type":"md"})"}));
    EXPECT_EQ(archivesRequested().size(), 8u) << "no restart without a renewed manifest";
    EXPECT_EQ(ResourceDBHelper::getTimeByChapterId(3), 1) << "a run that did not finish writes no time";
    EXPECT_EQ(ResourceDBHelper::getTimeByChapterId(5), 0);
    EXPECT_EQ(readFile(_writable + "story/3/a.txt"), "a");
    EXPECT_TRUE(_recorder.reports().empty());
    EXPECT_TRUE(runUntilAnswered([&] { return _client->getReferenceCount() == 1u; }, 2.0));
}

TEST_F(ResourceDownloadClientRetryNetJvmTest, AManifestWithoutTheListAsksThePlayerAndRetryRenewsAndRestarts) {
    writeManifest(v::map({{"story", v::V({chapter(3, {{"main", 1}})})}}));
    _client->downloadChapter(ResourceDownloadClient::OTHER_STORY, {3}, _recorder.finished(), ThreadType::MAIN);
    EXPECT_EQ(dialogsShown(), 1u) << "shown at once on the main thread";
    settle();
    EXPECT_TRUE(archivesRequested().empty());

    // What the renewal would have brought.
    writeManifest(v::map({{"otherstory", v::V({chapter(3, {{"other", 4}})})}}));
    press();
    ASSERT_TRUE(runUntilAnswered([&] { return _recorder.finishes() > 0; }));
    EXPECT_EQ(renewals(), (std::vector<std::string>{R"(top {"resource_type":"md"})"}));
    EXPECT_EQ(archivesRequested(), std::vector<std::string>{"/res/other.zip"});
    EXPECT_EQ(readFile(_writable + "story/3/other.txt"), "other");
    EXPECT_EQ(ResourceDBHelper::getTimeByChapterId(3), 4);
}

TEST_F(ResourceDownloadClientRetryNetJvmTest, ARequestedChapterMissingFromTheListAsksThePlayerAndRetryLooksAgain) {
    writeManifest(v::map({{"story", v::V({chapter(4, {{"four", 1}})})}}));
    _client->downloadChapter(ResourceDownloadClient::MAIN_STORY, {3}, _recorder.finished(), ThreadType::MAIN);
    EXPECT_EQ(dialogsShown(), 1u);

    writeManifest(v::map({{"story", v::V({chapter(3, {{"three", 2}})})}}));
    press();
    ASSERT_TRUE(runUntilAnswered([&] { return _recorder.finishes() > 0; }));
    EXPECT_TRUE(renewals().empty()) << "the lookup is retried without asking the server";
    EXPECT_EQ(archivesRequested(), std::vector<std::string>{"/res/three.zip"});
    EXPECT_EQ(ResourceDBHelper::getTimeByChapterId(3), 2);
}

TEST_F(ResourceDownloadClientRetryNetJvmTest, ARenewedManifestRebuildsTheQueueBeforeTheResourceRunRestarts) {
    const std::string b = queue("chara", "b", 20);
    s_server->setFileFault("/res/b.zip", FileFault::NotFound);
    _client->download(_recorder.finished(), ThreadType::MAIN, ResourceDownloadClient::ALL);
    ASSERT_TRUE(runUntilAnswered([&] { return dialogsShown() == 1; }));

    // The server's resources changed meanwhile: b is gone, c is new.
    s_server->serveFile("/res/version.json",
                        bnetest::encryptManifest(v::map({{"chara", v::V({manifestArchive(serve("c"), 25)})}})));
    gameserver::ActionAnswer renewed;
    renewed.resourceHash = "hash-2";
    renewed.resourceUrl = s_server->url("/res/version.json");
    _script->set("top", renewed);
    press();
    ASSERT_TRUE(runUntilAnswered([&] { return _recorder.finishes() > 0; }));
    auto requested = archivesRequested();
    EXPECT_EQ(std::vector<std::string>(requested.end() - 2, requested.end()),
              (std::vector<std::string>{"/res/version.json", "/res/c.zip"}));
    EXPECT_EQ(ResourceDBHelper::getLastUpdateHash(), "hash-2");
    EXPECT_TRUE(queuedUrls().empty());
    EXPECT_EQ(readFile(_writable + "chara/c.txt"), "c");
    EXPECT_EQ(ResourceDBHelper::getTimeByType("chara"), 25);
}

TEST_F(ResourceDownloadClientRetryNetJvmTest, AChapterRunAfterARenewedManifestTakesEverythingNewerThanTheOldTimes) {
    writeManifest(v::map({{"story", v::V({chapter(3, {{"a", 30}}), chapter(5, {{"b", 50}})})}}));
    fs::create_directories(_writable + "story/3");
    fs::create_directories(_writable + "story/5");
    ResourceDBHelper::updateTimeByChapterId(3, 10);
    ResourceDBHelper::updateTimeByChapterId(5, 20);
    s_server->setFileFault("/res/b.zip", FileFault::NotFound);
    _client->downloadChapter(ResourceDownloadClient::MAIN_STORY, {3, 5}, _recorder.finished(), ThreadType::MAIN);
    ASSERT_TRUE(runUntilAnswered([&] { return dialogsShown() == 1; }));
    EXPECT_EQ(ResourceDBHelper::getTimeByChapterId(3), 10) << "the failed run wrote neither time";
    EXPECT_EQ(ResourceDBHelper::getTimeByChapterId(5), 20);

    s_server->clearRequests();
    s_server->setFileFault("/res/b.zip", FileFault::None);
    s_server->serveFile("/res/version.json",
                        bnetest::encryptManifest(
                            v::map({{"story", v::V({chapter(3, {{"a", 30}, {"a2", 35}}), chapter(5, {{"b", 50}})})}})));
    gameserver::ActionAnswer renewed;
    renewed.resourceHash = "hash-2";
    renewed.resourceUrl = s_server->url("/res/version.json");
    _script->set("top", renewed);
    press();
    ASSERT_TRUE(runUntilAnswered([&] { return _recorder.finishes() > 0; }));
    EXPECT_EQ(archivesRequested(),
              (std::vector<std::string>{"/res/version.json", "/res/a.zip", "/res/a2.zip", "/res/b.zip"}));
    EXPECT_EQ(ResourceDBHelper::getTimeByChapterId(3), 35);
    EXPECT_EQ(ResourceDBHelper::getTimeByChapterId(5), 50);
    EXPECT_EQ(readFile(_writable + "story/5/b.txt"), "b");
    EXPECT_EQ(dialogsShown(), 1u);
}
