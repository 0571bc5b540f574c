// One URL into one file of the writable folder, through the game-server double.

#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "DownloadRun.h"
#include "GameServerTest.h"
#include "UtilClasses/DBHelper.h"
#include "UtilClasses/DownloadClient.h"
#include "UtilClasses/ModelDataBase.h"
#include "UtilClasses/RequestError.h"
#include "UtilClasses/ResourceDBHelper.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/MainThread.h"

namespace fs = std::filesystem;
using bnetest::readFile;
using bnetest::runUntilAnswered;
using bnetest::writeFile;
using gameserver::FileFault;
using ThreadType = QVHttpRequest::ThreadType;

namespace {

// What a completion saw, taken inside it.
struct Outcome {
    // Compared by address alone. Unless a test has retained the client, its last reference may be
    // gone by the time the outcome is read, so the pointer must not be followed.
    DownloadClient* client = nullptr;
    bool failed = false;
    // Stays 0 when the completion got no error. The tests expect the HTTP status, such as 404, for
    // a refused request and -1 for a failure without one.
    long code = 0;
    bool onMainThread = false;
    // Left at 0 when the callback ran off the main thread, so it can be compared only together
    // with onMainThread.
    uint64_t frame = 0;
    int customValue = 0;
    std::string fileAtCallback; // the file's bytes while the callback ran
};

// Collects outcomes from completions that may run on the main thread or on the HTTP worker. The
// mutex guards the list, and readers get copies, so no reference into the vector outlives the
// lock.
class Outcomes {
public:
    // The returned callback keeps a pointer to this object, which therefore has to outlive the
    // downloads it is given to; the fixture's TearDown drains the worker for that reason too.
    DownloadClient::downloadClientCallback callback(const std::string& file = "") {
        return [this, file](DownloadClient* client, RequestError* error) {
            Outcome o;
            o.client = client;
            o.failed = error != nullptr;
            o.code = error ? error->getResponseCode() : 0;
            o.onMainThread = engine::isMainThread();
            if (o.onMainThread) o.frame = engine::Director::getInstance()->getTotalFrames();
            o.customValue = client->getCustomValue();
            // Read before the outcome is stored, so the bytes are those on disk during the
            // completion and not what a later step left there.
            if (!file.empty()) o.fileAtCallback = readFile(file);
            {
                // The inner block ends the lock before the main loop is woken, so the main thread
                // can take the mutex in count() at once.
                std::lock_guard<std::mutex> lock(_mutex);
                _list.push_back(o);
            }
            // The main thread may be asleep in its loop while a worker answers. The wake comes
            // after the push; the other way round the loop could look, find nothing new and go
            // back to sleep.
            if (!o.onMainThread) bnetest::wakeMainLoop();
        };
    }
    size_t count() const {
        std::lock_guard<std::mutex> lock(_mutex);
        return _list.size();
    }
    // back() needs a non-empty list, so wait until count() has grown before calling this.
    Outcome last() const {
        std::lock_guard<std::mutex> lock(_mutex);
        return _list.back();
    }

private:
    mutable std::mutex _mutex;
    std::vector<Outcome> _list;
};

class DownloadClientNetTest : public bnetest::GameServerTest {
protected:
    // Connections left from earlier work are closed first, so that the two databases are opened
    // afresh for this test.
    void SetUp() override {
        GameServerTest::SetUp();
        DBHelper::closeAllDatabases();
        ModelDataBase::createDatabase();
        ResourceDBHelper::createDatabase();
    }
    void TearDown() override {
        // A completion on the worker lets go of its client only after it returns.
        EXPECT_TRUE(bnetest::drainHttpWorker());
        // The clients' last references go in the frames after their completions.
        engine::test::runFrames(2);
        // Closed once the worker is idle and the clients are gone, and before the base fixture
        // takes its own things down.
        DBHelper::closeAllDatabases();
        GameServerTest::TearDown();
    }

    // Starts a download and runs the engine until its completion has run.
    Outcome download(const std::string& path, ThreadType thread = ThreadType::MAIN, const std::string& name = "",
                     const std::string& file = "", const std::string& directory = "") {
        DownloadClient* client = DownloadClient::create();
        // An arbitrary mark; finding 42 in the outcome shows that the completion was handed the
        // client configured here.
        client->setCustomValue(42);
        client->setCreateFileName(name);
        client->setDirectory(directory);
        // Taken before start(), so a completion that arrives very early still counts as new. The
        // list grows over a whole test, hence the comparison with a previous count and not with 1.
        size_t before = _outcomes.count();
        client->start(_server.url(path).c_str(), _outcomes.callback(file), thread);
        // EXPECT and not ASSERT, because gtest's fatal assertions work only in functions that
        // return void.
        EXPECT_TRUE(runUntilAnswered([&] { return _outcomes.count() > before; }));
        return _outcomes.last();
    }

    Outcomes _outcomes;
};

} // namespace

TEST_F(DownloadClientNetTest, TheBodyBecomesTheFileNamedAfterTheUrl) {
    const struct {
        const char* what;
        const char* path;
        std::string body;
        const char* file;
    } cases[] = {
        {"an archive", "/res/sound/sound_1.zip", std::string("PK\3\4\0\1\2", 7), "sound_1.zip"},
        {"an empty body", "/res/empty.zip", "", "empty.zip"},
        {"a query string stays in the name", "/res/chara_1.zip?v=3&x=%2F", "chara", "chara_1.zip?v=3&x=%2F"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = c.path;
        // The double is given the path without its query. For "/res/chara_1.zip?v=3&x=%2F" find
        // gives 16, which leaves "/res/chara_1.zip"; with no "?" it gives npos and substr keeps
        // the whole path.
        _server.serveFile(path.substr(0, path.find('?')), c.body);
        Outcome o = download(c.path);
        EXPECT_FALSE(o.failed);
        EXPECT_TRUE(o.onMainThread);
        EXPECT_EQ(o.customValue, 42);
        EXPECT_TRUE(fs::is_regular_file(_writable + c.file));
        EXPECT_EQ(readFile(_writable + c.file), c.body);
    }
    // Nothing else is left in the folder: no temporary files. (Open databases keep their -wal and
    // -shm files beside them.)
    DBHelper::closeAllDatabases();
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(_writable)) names.push_back(entry.path().filename().string());
    // A directory iterator promises no order. Sorting is by byte value, which puts the upper-case
    // "N" names ahead of the lower-case ones.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"NativeEngineApi.db", "NativeEngineMasterManage.db",
                                               "chara_1.zip?v=3&x=%2F", "empty.zip", "sound_1.zip"}));
}

TEST_F(DownloadClientNetTest, AGivenNameWinsAndAnOldFileIsReplaced) {
    // Longer than its replacement on purpose: writing over it in place without cutting it would
    // leave old text behind "new".
    writeFile(_writable + "version.json", "the old manifest, longer than the new one");
    _server.serveFile("/res/version.json", "new");
    // The name is passed explicitly here. The same name taken from the URL is refused, as a later
    // test shows.
    Outcome o = download("/res/version.json", ThreadType::MAIN, "version.json");
    EXPECT_FALSE(o.failed);
    EXPECT_EQ(readFile(_writable + "version.json"), "new");
}

TEST_F(DownloadClientNetTest, OnTheWorkerTheSuccessComesThereWithTheFileInPlace) {
    _server.serveFile("/res/bg_1.zip", "background");
    // The last argument makes the callback read the file while it runs, which proves that the
    // finished file is in place before success is reported.
    Outcome o = download("/res/bg_1.zip", ThreadType::WORKER, "", _writable + "bg_1.zip");
    EXPECT_FALSE(o.failed);
    EXPECT_FALSE(o.onMainThread);
    EXPECT_EQ(o.fileAtCallback, "background");
}

TEST_F(DownloadClientNetTest, FailuresComeInALaterFrameOnTheMainThreadAndLeaveTheOldFile) {
    // The old content has to survive each failed round, so a download may not touch the target
    // until its body is complete.
    writeFile(_writable + "bg_1.zip", "old");
    _server.serveFile("/res/bg_1.zip", std::string(50000, 'n'));
    const struct {
        FileFault fault;
        ThreadType thread;
        long code;
    } cases[] = {
        {FileFault::NotFound, ThreadType::MAIN, 404},
        {FileFault::NotFound, ThreadType::WORKER, 404},
        {FileFault::Truncated, ThreadType::MAIN, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.fault));
        _server.setFileFault("/res/bg_1.zip", c.fault, 1);
        // Read before the start. A completion called from inside start() would carry this same
        // frame number and fail the "greater than" check below.
        uint64_t started = engine::Director::getInstance()->getTotalFrames();
        Outcome o = download("/res/bg_1.zip", c.thread);
        EXPECT_TRUE(o.failed);
        EXPECT_EQ(o.code, c.code);
        // Holds for the row that asked for WORKER as well: a success is delivered on the worker, a
        // failure on the main thread.
        EXPECT_TRUE(o.onMainThread);
        EXPECT_GT(o.frame, started);
        EXPECT_EQ(o.customValue, 42);
        EXPECT_EQ(readFile(_writable + "bg_1.zip"), "old");
    }
}

TEST_F(DownloadClientNetTest, AStalledTransferThatIsCutFails) {
    _server.serveFile("/res/slow.zip", std::string(4096, 's'));
    _server.setFileFault("/res/slow.zip", FileFault::Stalled, 1);
    // Built by hand because download() would wait for the completion, while here the test has to
    // act between start and answer.
    DownloadClient* client = DownloadClient::create();
    client->start(_server.url("/res/slow.zip").c_str(), _outcomes.callback(), ThreadType::MAIN);
    // The stall can be released only once the request has reached the server; releasing earlier
    // could come before there is a stall to end.
    ASSERT_TRUE(_server.waitForRequests(1));
    _server.releaseStalls();
    ASSERT_TRUE(runUntilAnswered([&] { return _outcomes.count() == 1; }));
    EXPECT_TRUE(_outcomes.last().failed);
    EXPECT_EQ(_outcomes.last().code, -1);
    EXPECT_FALSE(fs::exists(_writable + "slow.zip"));
}

TEST_F(DownloadClientNetTest, AFailedWriteFailsTheDownload) {
    _server.serveFile("/res/a.zip", "bytes");
    // The name given is a folder: the finished file cannot take its place.
    fs::create_directories(_writable + "taken/inside");
    // A file cannot be renamed over a folder, so the transfer itself works and the last step
    // fails.
    Outcome o = download("/res/a.zip", ThreadType::MAIN, "taken");
    EXPECT_TRUE(o.failed);
    EXPECT_EQ(o.code, -1);
    EXPECT_TRUE(fs::is_directory(_writable + "taken/inside"));

    // No writable folder at all.
    DBHelper::closeAllDatabases();
    // The databases live in this folder, so they are closed before it is removed.
    fs::remove_all(_writable);
    // Takes in the engine's log messages about the missing folder, which this step provokes.
    engine::LogCapture quiet({engine::LogSink::Engine});
    o = download("/res/a.zip", ThreadType::WORKER);
    EXPECT_TRUE(o.failed);
    EXPECT_EQ(o.code, -1);
    EXPECT_TRUE(o.onMainThread);
    EXPECT_FALSE(fs::exists(_writable + "a.zip"));
}

TEST_F(DownloadClientNetTest, NamesFromTheUrlThatAreTheSystemsOwnFilesAreRefused) {
    fs::create_directories(_writable + "sound/json");
    fs::create_directories(_writable + "story/12");
    fs::create_symlink("/tmp", _writable + "link");
    // The queued entry alone is enough to make "/res/chara" a refused name, although nothing of
    // that name is on disk; the check near the end confirms that no file appeared there.
    ResourceDBHelper::addDownloadQue("chara", "http://h/chara_1.zip", "h", 1); // no folder yet
    writeFile(_writable + "version.json", "manifest");
    // Compared byte for byte after the loop, so even a write that left a valid database would be
    // noticed.
    const std::string apiDb = readFile(_writable + "NativeEngineApi.db");
    const char* refused[] = {
        "/res/",
        "/res/.",
        "/res/..",
        "/res/NativeEngineApi.db",
        "/res/NativeEngineMasterManage.db",
        "/res/NativeEngineMasterManage.db-journal",
        "/res/NativeEngineApi.db-wal",
        "/res/version.json",
        "/res/version.json.download",
        "/res/story",
        "/res/sound",
        "/res/chara",
        "/res/link",
    };
    // Every path answers, also those the transport sends with their dot segments removed.
    _server.setFallback([](const gameserver::RecordedRequest&) { return gameserver::Answer::text(200, "evil"); });
    // The server answers 200 to each of these, so a failure with -1 comes from the client's
    // refusal and not from the transport.
    for (const char* path : refused) {
        SCOPED_TRACE(path);
        Outcome o = download(path);
        EXPECT_TRUE(o.failed);
        EXPECT_EQ(o.code, -1);
    }
    EXPECT_EQ(readFile(_writable + "NativeEngineApi.db"), apiDb);
    EXPECT_EQ(readFile(_writable + "version.json"), "manifest");
    EXPECT_TRUE(fs::is_directory(_writable + "sound/json"));
    EXPECT_TRUE(fs::is_directory(_writable + "story/12"));
    // Still a link, so the download neither replaced it nor turned it into a file.
    EXPECT_TRUE(fs::is_symlink(_writable + "link"));
    EXPECT_FALSE(fs::exists(_writable + "chara"));
    EXPECT_TRUE(ResourceDBHelper::isCreateTimeTable()) << "the resource database still works";
}

// In a folder of its own (the runs' staging folder) a name only has to be a plain one.
TEST_F(DownloadClientNetTest, InAFolderGivenTheFileGoesThereUnderAnyPlainName) {
    // The trailing slash matters, since the expected path is made by appending the name directly.
    const std::string staging = _writable + "staging/";
    fs::create_directories(staging);
    _server.setFallback([](const gameserver::RecordedRequest&) { return gameserver::Answer::text(200, "zip"); });
    for (const char* name : {"chara", "NativeEngineApi.db", "version.json"}) {
        SCOPED_TRACE(name);
        // These three names are refused in the writable folder itself, as the previous test shows.
        EXPECT_FALSE(download(std::string("/res/") + name, ThreadType::MAIN, "", "", staging).failed);
        EXPECT_EQ(readFile(staging + name), "zip");
    }
    EXPECT_FALSE(fs::exists(_writable + "chara"));
    // ".." and an empty name do not name a file inside the folder, so they fail here as well.
    for (const char* path : {"/res/..", "/res/"}) EXPECT_TRUE(download(path, ThreadType::MAIN, "", "", staging).failed);
}

TEST_F(DownloadClientNetTest, RetryAfterAWorkerDownloadRunsOnTheMainThread) {
    _server.serveFile("/res/r.zip", "retried");
    // The fault is good for one request: the first answer is 404 and the retry gets the real body.
    _server.setFileFault("/res/r.zip", FileFault::NotFound, 1);
    DownloadClient* client = DownloadClient::create();
    // Without this reference the client could be freed in the frames after its first completion,
    // and retry() would run on a dead object. The release at the end balances it.
    client->retain();
    client->setCustomValue(7);
    client->start(_server.url("/res/r.zip").c_str(), _outcomes.callback(), ThreadType::WORKER);
    ASSERT_TRUE(runUntilAnswered([&] { return _outcomes.count() == 1; }));
    EXPECT_EQ(_outcomes.last().code, 404);

    // Nothing is passed again: URL, callback and custom value come from the client. The thread
    // choice does not carry over, so the success arrives on the main thread although the first run
    // asked for the worker.
    client->retry();
    ASSERT_TRUE(runUntilAnswered([&] { return _outcomes.count() == 2; }));
    Outcome o = _outcomes.last();
    EXPECT_FALSE(o.failed);
    EXPECT_TRUE(o.onMainThread);
    EXPECT_EQ(o.client, client);
    EXPECT_EQ(o.customValue, 7);
    EXPECT_EQ(readFile(_writable + "r.zip"), "retried");
    EXPECT_EQ(client->getUrl(), _server.url("/res/r.zip"));
    client->release();
}
