// Resource runs through the game-server double: queued archives fetched one after the other,
// unpacked into their type's folder and recorded, with progress, restarts and the ways a run
// ends early.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "DownloadRun.h"
#include "GameServerTest.h"
#include "Models/ModelManager.h"
#include "UtilClasses/DBHelper.h"
#include "UtilClasses/ModelDataBase.h"
#include "UtilClasses/QVHttpClient.h"
#include "UtilClasses/ResourceDBHelper.h"
#include "UtilClasses/ResourceDownloadClient.h"
#include "UtilClasses/SoundManager.h"
#include "UtilClasses/SystemDialogAndroid.h"
#include "gameserver/Answer.h"
#include "gameserver/GameServer.h"

namespace fs = std::filesystem;
using bnetest::readFile;
using bnetest::RunRecorder;
using bnetest::runUntilAnswered;
using bnetest::writeFile;
using bnetest::ZipMember;
using engine::Value;
using gameserver::FileFault;
using Counts = std::vector<std::pair<int, int>>;
using ThreadType = QVHttpRequest::ThreadType;

namespace {

class ResourceDownloadClientRunNetTest : public bnetest::GameServerTest {
protected:
    void SetUp() override {
        GameServerTest::SetUp();
        DBHelper::closeAllDatabases();
        ModelManager::destroyInstance();
        ModelDataBase::createDatabase();
        ResourceDBHelper::createDatabase();
        QVHttpClient::getInstance()->setDelegate(nullptr);
        _client = ResourceDownloadClient::create();
        // The test's own reference, so that it can see the run give up its own.
        _client->retain();
    }
    void TearDown() override {
        EXPECT_TRUE(bnetest::drainHttpWorker());
        engine::test::runFrames(2);
        EXPECT_EQ(QVHttpClient::getInstance()->getDelegate(), nullptr) << "the HTTP client still reports to a run";
        EXPECT_EQ(SystemDialogAndroid::getDialog(), nullptr);
        _client->release();
        ModelManager::destroyInstance();
        DBHelper::closeAllDatabases();
        GameServerTest::TearDown();
    }

    // Serves the archive at "/res/<name>" and queues it under the type with the archive's size.
    std::string queue(const std::string& type, const std::string& name, const std::vector<ZipMember>& entries,
                      int createdAt, int size = -1) {
        const std::string bytes = bnetest::zipBytes(entries);
        EXPECT_FALSE(bytes.empty());
        std::string url = _server.url("/res/" + name);
        _server.serveFile("/res/" + name, bytes);
        ResourceDBHelper::addDownloadQue(type, url, "hash-" + name, size < 0 ? int(bytes.size()) : size);
        ResourceDBHelper::addCreateTime(url, createdAt);
        return url;
    }
    // One file entry "<name>.txt" holding the name.
    std::string queue(const std::string& type, const std::string& name, int createdAt) {
        return queue(type, name + ".zip", {ZipMember(name + ".txt", name)}, createdAt);
    }

    static std::vector<std::string> queuedUrls() {
        std::vector<std::string> urls;
        for (const Value& row : ResourceDBHelper::getDownloadQue(ResourceDownloadClient::ALL))
            urls.push_back(row.asValueMap().at("url").asString());
        return urls;
    }
    // The paths of the archive requests, in order.
    std::vector<std::string> requested() const {
        std::vector<std::string> paths;
        for (const auto& request : _server.requests()) paths.push_back(request.path);
        return paths;
    }

    void start(ThreadType threadType = ThreadType::MAIN,
               ResourceDownloadClient::DownloadType type = ResourceDownloadClient::ALL) {
        _client->setDelegate(&_recorder);
        _client->setIsRetry(false);
        _client->download(_recorder.finished(), threadType, type);
    }
    bool finish() {
        return runUntilAnswered([&] { return _recorder.finishes() > 0; });
    }
    // No callback and no further request for a while of real and simulated time.
    void expectNoMoreActivity(size_t requests) {
        for (int i = 0; i < 5; ++i) runUntilAnswered([] { return false; }, 0.1);
        EXPECT_EQ(_server.requestCount(), requests);
        EXPECT_EQ(_recorder.finishes(), 0);
    }
    // Only the test's reference is left once the pool has drained (a run on the worker hands
    // its reference over just after its callback).
    void expectRunReferenceGivenUp() {
        EXPECT_TRUE(runUntilAnswered([&] { return _client->getReferenceCount() == 1u; }, 2.0));
    }

    std::string file(const std::string& path) const { return _writable + path; }

    ResourceDownloadClient* _client = nullptr;
    RunRecorder _recorder;
};

} // namespace

TEST_F(ResourceDownloadClientRunNetTest, AnEmptySelectionReportsZeroesAndCallsBackAtOnce) {
    queue("chara", "a", 1); // not selected by 2, 4 or -1
    const struct {
        ResourceDownloadClient::DownloadType type;
        ThreadType thread;
    } cases[] = {
        {ResourceDownloadClient::NOTHING, ThreadType::MAIN},
        {ResourceDownloadClient::NOTHING, ThreadType::WORKER},
        {ResourceDownloadClient::DownloadType(4), ThreadType::MAIN},
        {ResourceDownloadClient::DownloadType(-1), ThreadType::WORKER},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.type));
        RunRecorder recorder;
        ResourceDownloadClient* client = ResourceDownloadClient::create();
        client->setDelegate(&recorder);
        client->download(recorder.finished(), c.thread, c.type);
        EXPECT_EQ(recorder.finishes(), 1);
        EXPECT_TRUE(recorder.finishedOnMainThread());
        EXPECT_EQ(recorder.counts(), (Counts{{0, 0}}));
        EXPECT_EQ(recorder.bytes(), (std::vector<std::pair<double, double>>{{0.0, 0.0}}));
        EXPECT_EQ(QVHttpClient::getInstance()->getDelegate(), nullptr);
        engine::test::runFrames(1);
    }
    EXPECT_EQ(_server.requestCount(), 0u);
    EXPECT_EQ(queuedUrls().size(), 1u);
}

TEST_F(ResourceDownloadClientRunNetTest, ThreeArchivesWithTheSecondFailingTwiceRestartFromWhatIsStillQueued) {
    queue("chara", "a", 10);
    const std::string b = queue("chara", "b", 20);
    queue("chara", "c", 30);
    _server.setFileFault("/res/b.zip", FileFault::NotFound, 2);
    start();
    ASSERT_TRUE(finish());

    EXPECT_EQ(_recorder.counts(), (Counts{{0, 3}, {1, 3}, {0, 2}, {0, 2}, {1, 2}, {2, 2}}));
    EXPECT_EQ(requested(),
              (std::vector<std::string>{"/res/a.zip", "/res/b.zip", "/res/b.zip", "/res/b.zip", "/res/c.zip"}));
    for (const char* name : {"a", "b", "c"}) {
        EXPECT_EQ(readFile(file(std::string("chara/") + name + ".txt")), name);
        EXPECT_FALSE(fs::exists(file(std::string(name) + ".zip"))) << "the archive is deleted once unpacked";
    }
    EXPECT_TRUE(queuedUrls().empty());
    EXPECT_EQ(ResourceDBHelper::getTimeByType("chara"), 30);
    EXPECT_EQ(ResourceDBHelper::getCreateTime(b), 0);
    EXPECT_TRUE(_recorder.finishedOnMainThread());
    expectRunReferenceGivenUp();
}

TEST_F(ResourceDownloadClientRunNetTest, BytesRiseOverTheWholeRunAndEachTransferCountsOnce) {
    // Large enough for several progress reports per transfer.
    std::vector<int> sizes;
    for (const char* name : {"a", "b", "c"}) {
        std::string data(200000 + 1000 * (name[0] - 'a'), name[0]);
        queue("bg", std::string(name) + ".zip", {ZipMember(std::string(name) + ".bin", data, false)}, 1);
    }
    int total = ResourceDownloadClient::getDownloadSize(ResourceDownloadClient::ALL);
    start(ThreadType::WORKER);
    ASSERT_TRUE(finish());

    auto bytes = _recorder.bytes();
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(bytes.front(), (std::pair<double, double>{0.0, double(total)}));
    for (size_t i = 1; i < bytes.size(); ++i) {
        EXPECT_GE(bytes[i].first, bytes[i - 1].first) << "report " << i;
        EXPECT_EQ(bytes[i].second, double(total));
    }
    EXPECT_EQ(bytes.back().first, double(total)) << "the run ends at the sum of its sizes, not beyond";
    for (const auto& report : _recorder.reports())
        if (!report.count && report.done > 0) {
            EXPECT_FALSE(report.onMainThread) << "transfers report on the worker";
        }
}

TEST_F(ResourceDownloadClientRunNetTest, UnknownLengthsAndZeroSizesStillGiveRisingFiniteProgress) {
    // Sent in chunks, so no transfer knows its total; the queue knows no size either.
    for (const char* name : {"a", "b"}) {
        const std::string bytes =
            bnetest::zipBytes({ZipMember(std::string(name) + ".bin", std::string(50000, *name), false)});
        const std::string path = std::string("/res/") + name + ".zip";
        _server.answer(path, gameserver::Answer::text(200, bytes, "application/octet-stream").inChunks(4096));
        ResourceDBHelper::addDownloadQue("bg", _server.url(path), "h", 0);
        ResourceDBHelper::addCreateTime(_server.url(path), 5);
    }
    start();
    ASSERT_TRUE(finish());
    EXPECT_EQ(_recorder.counts(), (Counts{{0, 2}, {1, 2}, {2, 2}}));
    auto bytes = _recorder.bytes();
    ASSERT_GE(bytes.size(), 3u);
    for (size_t i = 0; i < bytes.size(); ++i) {
        EXPECT_EQ(bytes[i].second, 0.0);
        if (i > 0) {
            EXPECT_GE(bytes[i].first, bytes[i - 1].first) << "report " << i;
        }
    }
    EXPECT_GT(bytes.back().first, 50000.0) << "the second transfer counts on from the first";
    EXPECT_EQ(readFile(file("bg/b.bin")), std::string(50000, 'b'));
}

TEST_F(ResourceDownloadClientRunNetTest, ACutTransferCountsNoneOfItsBytesAndTheRestartCountsFromZero) {
    for (FileFault fault : {FileFault::Truncated, FileFault::Stalled}) {
        SCOPED_TRACE(int(fault));
        ResourceDBHelper::resetDatabase();
        _server.clearRequests();
        queue("bg", "a.zip", {ZipMember("a.bin", std::string(120000, 'a'), false)}, 1);
        const int sizeA = ResourceDownloadClient::getDownloadSize(ResourceDownloadClient::ALL);
        queue("bg", "b.zip", {ZipMember("b.bin", std::string(150000, 'b'), false)}, 2);
        const int sizeB = ResourceDownloadClient::getDownloadSize(ResourceDownloadClient::ALL) - sizeA;
        _server.setFileFault("/res/b.zip", fault, 1);

        RunRecorder recorder;
        ResourceDownloadClient* client = ResourceDownloadClient::create();
        client->setDelegate(&recorder);
        client->download(recorder.finished(), ThreadType::WORKER, ResourceDownloadClient::ALL);
        if (fault == FileFault::Stalled) {
            ASSERT_TRUE(_server.waitForRequests(2));
            _server.releaseStalls();
        }
        ASSERT_TRUE(runUntilAnswered([&] { return recorder.finishes() > 0; }));
        EXPECT_EQ(recorder.counts(), (Counts{{0, 2}, {1, 2}, {0, 1}, {1, 1}}));

        // The reports after the restart: b alone, from 0 to its size and never beyond.
        auto bytes = recorder.bytes();
        auto restart = std::find(bytes.begin() + 1, bytes.end(), std::pair<double, double>{0.0, double(sizeB)});
        ASSERT_NE(restart, bytes.end());
        for (auto it = restart; it != bytes.end(); ++it) {
            EXPECT_EQ(it->second, double(sizeB));
            EXPECT_LE(it->first, double(sizeB));
        }
        EXPECT_EQ(bytes.back().first, double(sizeB));
        EXPECT_EQ(readFile(file("bg/b.bin")), std::string(150000, 'b'));
        fs::remove_all(file("bg"));
        engine::test::runFrames(1);
    }
}

TEST_F(ResourceDownloadClientRunNetTest, RestartsAreCountedOverTheWholeRunNotPerArchive) {
    queue("chara", "a", 10);
    const std::string b = queue("chara", "b", 20);
    const std::string c = queue("chara", "c", 30);
    _server.setFileFault("/res/a.zip", FileFault::NotFound, 1);
    _server.setFileFault("/res/b.zip", FileFault::NotFound, 2);
    _server.setFileFault("/res/c.zip", FileFault::NotFound, 1);
    start();
    ASSERT_TRUE(runUntilAnswered([&] { return _server.requestCount() == 6; }));
    expectNoMoreActivity(6);
    EXPECT_EQ(requested(), (std::vector<std::string>{"/res/a.zip", "/res/a.zip", "/res/b.zip", "/res/b.zip",
                                                     "/res/b.zip", "/res/c.zip"}))
        << "the fourth failure, c's first, ends the run";
    EXPECT_EQ(queuedUrls(), std::vector<std::string>{c});
    EXPECT_EQ(readFile(file("chara/b.txt")), "b");
    EXPECT_EQ(ResourceDBHelper::getTimeByType("chara"), 20);
    EXPECT_EQ(ResourceDBHelper::getCreateTime(b), 0);
    expectRunReferenceGivenUp();
}

TEST_F(ResourceDownloadClientRunNetTest, WithThreadTypeOneSuccessesRunOnTheWorkerAndFailuresOnTheMainThread) {
    queue("chara", "a", 10);
    queue("chara", "b", 20);
    _server.setFileFault("/res/b.zip", FileFault::NotFound, 1);
    start(ThreadType::WORKER);
    ASSERT_TRUE(finish());
    EXPECT_FALSE(_recorder.finishedOnMainThread());

    std::vector<std::pair<std::pair<int, int>, bool>> counts;
    for (const auto& report : _recorder.reports())
        if (report.count) counts.push_back({{int(report.done), int(report.total)}, report.onMainThread});
    EXPECT_EQ(counts, (std::vector<std::pair<std::pair<int, int>, bool>>{
                          {{0, 2}, true},  // the start
                          {{1, 2}, false}, // a unpacked on the worker
                          {{0, 1}, true},  // the restart after b's failure
                          {{1, 1}, false}, // b unpacked on the worker
                      }));
    EXPECT_EQ(readFile(file("chara/b.txt")), "b");
    EXPECT_EQ(ResourceDBHelper::getTimeByType("chara"), 20);
    expectRunReferenceGivenUp();
}

TEST_F(ResourceDownloadClientRunNetTest, ASoundArchiveReloadsTheSoundMasterOnTheMainThreadBeforeTheNextArchive) {
    writeFile(_package + "sound/json/sound.json", "[]");
    SoundManager::getInstance()->reloadMaster();
    ASSERT_EQ(SoundManager::getInstance()->getSoundBySoundId(77), nullptr);
    const std::string master =
        R"([{"sound_id": 77, "sound_type": "SE", "loop_count": 1, "file_name": "se.ogg", "volume": 1,)"
        R"( "hash": "x", "start": 0, "end": 0}])";

    for (ThreadType thread : {ThreadType::MAIN, ThreadType::WORKER}) {
        SCOPED_TRACE(int(thread));
        writeFile(_package + "sound/json/sound.json", "[]");
        fs::remove_all(file("sound"));
        SoundManager::getInstance()->reloadMaster();
        queue("sound", "sound_1.zip", {ZipMember("json/sound.json", master)}, 1);
        queue("chara", "a", 1);

        RunRecorder recorder;
        bool reloadedBeforeNext = false;
        recorder.onCount([&](int count, int) {
            if (count == 1 && thread == ThreadType::MAIN)
                reloadedBeforeNext = SoundManager::getInstance()->getSoundBySoundId(77) != nullptr;
        });
        ResourceDownloadClient* client = ResourceDownloadClient::create();
        client->setDelegate(&recorder);
        client->download(recorder.finished(), thread, ResourceDownloadClient::ALL);
        ASSERT_TRUE(runUntilAnswered([&] { return recorder.finishes() > 0; }));
        engine::test::runFrames(1);
        if (thread == ThreadType::MAIN) {
            EXPECT_TRUE(reloadedBeforeNext);
        }
        EXPECT_NE(SoundManager::getInstance()->getSoundBySoundId(77), nullptr);
    }
}

TEST_F(ResourceDownloadClientRunNetTest, StopDuringATransferLetsThatArchiveFinishThenEndsWithoutTheCallback) {
    for (ThreadType thread : {ThreadType::MAIN, ThreadType::WORKER}) {
        SCOPED_TRACE(int(thread));
        ResourceDBHelper::resetDatabase();
        _server.clearRequests();
        const std::string a = queue("chara", "a", 10);
        const std::string b = queue("chara", "b", 20);
        _server.setFileFault("/res/a.zip", FileFault::Delayed, 1);

        RunRecorder recorder;
        ResourceDownloadClient* client = ResourceDownloadClient::create();
        client->retain();
        client->setDelegate(&recorder);
        client->download(recorder.finished(), thread, ResourceDownloadClient::ALL);
        ASSERT_TRUE(_server.waitForRequests(1));
        client->stop();
        _server.releaseStalls();
        ASSERT_TRUE(runUntilAnswered([&] { return queuedUrls().size() == 1; }));
        for (int i = 0; i < 5; ++i) runUntilAnswered([] { return false; }, 0.1);

        EXPECT_EQ(recorder.finishes(), 0);
        EXPECT_EQ(_server.requestCount(), 1u) << "no further archive";
        EXPECT_EQ(readFile(file("chara/a.txt")), "a");
        EXPECT_EQ(queuedUrls(), std::vector<std::string>{b});
        EXPECT_EQ(ResourceDBHelper::getTimeByType("chara"), 10) << "what was unpacked is recorded";
        EXPECT_EQ(ResourceDBHelper::getCreateTime(a), 0);
        EXPECT_EQ(ResourceDBHelper::getCreateTime(b), 20);
        EXPECT_EQ(QVHttpClient::getInstance()->getDelegate(), nullptr);
        EXPECT_TRUE(runUntilAnswered([&] { return client->getReferenceCount() == 1u; }, 2.0))
            << "the stopped run gave up its reference";
        client->release();
        fs::remove_all(file("chara"));
    }
}

TEST_F(ResourceDownloadClientRunNetTest, UsedUpRestartsWithoutTheRetryDialogEndTheRunKeepingTheRestQueued) {
    const std::string a = queue("chara", "a", 10);
    const std::string b = queue("chara", "b", 20);
    const std::string c = queue("chara", "c", 30);
    _server.setFileFault("/res/b.zip", FileFault::NotFound);
    start();
    ASSERT_TRUE(runUntilAnswered([&] { return _server.requestCount() == 5; }));
    expectNoMoreActivity(5);
    EXPECT_EQ(requested(),
              (std::vector<std::string>{"/res/a.zip", "/res/b.zip", "/res/b.zip", "/res/b.zip", "/res/b.zip"}))
        << "three restarts in all";
    EXPECT_EQ(_recorder.counts(), (Counts{{0, 3}, {1, 3}, {0, 2}, {0, 2}, {0, 2}}));
    EXPECT_EQ(queuedUrls(), (std::vector<std::string>{b, c}));
    EXPECT_EQ(ResourceDBHelper::getTimeByType("chara"), 10);
    EXPECT_EQ(SystemDialogAndroid::getDialog(), nullptr);
    expectRunReferenceGivenUp();
}

TEST_F(ResourceDownloadClientRunNetTest, AnArchiveThatFailsItsCrcLeavesNothingAndIsFetchedAgain) {
    // One stored entry: the byte the server changes lies inside its data.
    const std::string data(4000, 'd');
    const std::string url = queue("chara", "d.zip", {ZipMember("cards/d.bin", data, false)}, 40);
    _server.setFileFault("/res/d.zip", FileFault::Corrupted, 1);
    bool leftoverAtRestart = true;
    _recorder.onCount([&](int count, int total) {
        if (count == 0 && total == 1 && _server.requestCount() == 1)
            leftoverAtRestart = fs::exists(file("chara/cards/d.bin"));
    });
    start(ThreadType::WORKER);
    ASSERT_TRUE(finish());
    EXPECT_EQ(_recorder.counts(), (Counts{{0, 1}, {0, 1}, {1, 1}}));
    EXPECT_FALSE(leftoverAtRestart) << "nothing of the damaged archive is left unpacked";
    EXPECT_EQ(_server.requestCount(), 2u);
    EXPECT_EQ(readFile(file("chara/cards/d.bin")), data);
    EXPECT_EQ(ResourceDBHelper::getTimeByType("chara"), 40);
    EXPECT_TRUE(queuedUrls().empty());
    EXPECT_EQ(ResourceDBHelper::getCreateTime(url), 0);
}

TEST_F(ResourceDownloadClientRunNetTest, AnArchiveWhoseUrlLeftTheQueueMeanwhileIsNotUnpackedIntoTheWritableFolder) {
    queue("chara", "x.zip", {ZipMember("stray.txt", "stray"), ZipMember("NativeEngineApi.db", "overwritten")}, 10);
    _server.setFileFault("/res/x.zip", FileFault::Delayed, 1);
    const std::string before = readFile(file("NativeEngineApi.db"));
    start();
    ASSERT_TRUE(_server.waitForRequests(1));
    // A manifest update replaces the queue while the archive is on the wire.
    ResourceDBHelper::removeAllDownloadQue();
    ResourceDBHelper::removeAllCreateTime();
    const std::string y = queue("chara", "y", 11);
    _server.releaseStalls();
    ASSERT_TRUE(finish());
    EXPECT_FALSE(fs::exists(file("stray.txt")));
    EXPECT_FALSE(fs::exists(file("chara/stray.txt")));
    EXPECT_EQ(readFile(file("NativeEngineApi.db")), before);
    EXPECT_FALSE(fs::exists(file("x.zip")));
    EXPECT_EQ(readFile(file("chara/y.txt")), "y") << "the run goes on with the new queue";
    EXPECT_TRUE(queuedUrls().empty());
}

TEST_F(ResourceDownloadClientRunNetTest, ASecondStartWhileARunIsInFlightIsRefused) {
    queue("chara", "a", 10);
    _server.setFileFault("/res/a.zip", FileFault::Delayed, 1);
    start();
    ASSERT_TRUE(_server.waitForRequests(1));
    RunRecorder second;
    _client->download(second.finished(), ThreadType::MAIN, ResourceDownloadClient::ALL);
    _server.releaseStalls();
    ASSERT_TRUE(finish());
    engine::test::runFrames(2);
    EXPECT_EQ(_recorder.finishes(), 1);
    EXPECT_EQ(second.finishes(), 0);
    EXPECT_TRUE(second.reports().empty());
    EXPECT_EQ(_server.requestCount(), 1u);
    expectRunReferenceGivenUp();
}

TEST_F(ResourceDownloadClientRunNetTest, TypeOneTakesOnlyTheListedTypesAndLeavesTheOthersQueued) {
    writeFile(_package + "json/download/download_1.json", R"({"download_list": [{"type": "chara"}]})");
    const std::string a = queue("chara", "a", 10);
    const std::string v = queue("voice", "v", 10);
    start(ThreadType::MAIN, ResourceDownloadClient::LISTED_TYPES);
    ASSERT_TRUE(finish());
    EXPECT_EQ(_recorder.counts(), (Counts{{0, 1}, {1, 1}}));
    EXPECT_EQ(queuedUrls(), std::vector<std::string>{v});
    EXPECT_EQ(ResourceDBHelper::getTimeByType("voice"), 0);
    EXPECT_EQ(readFile(file("chara/a.txt")), "a");
}
