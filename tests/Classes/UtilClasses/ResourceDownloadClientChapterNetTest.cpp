// Chapter runs through the game-server double: the manifest's chapter archives newer than what
// a chapter's folder holds, fetched in the order of the requested ids, unpacked into
// "story/<id>", and the chapters' times written once the whole run is done.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "DownloadRun.h"
#include "GameServerTest.h"
#include "Manifest.h"
#include "UtilClasses/DBHelper.h"
#include "UtilClasses/QVHttpClient.h"
#include "UtilClasses/ResourceDBHelper.h"
#include "UtilClasses/ResourceDownloadClient.h"
#include "UtilClasses/SystemDialogAndroid.h"
#include "Values.h"
#include "engine/FileUtils.h"
#include "gameserver/GameServer.h"

namespace fs = std::filesystem;
using bnetest::manifestArchive;
using bnetest::readFile;
using bnetest::RunRecorder;
using bnetest::runUntilAnswered;
using bnetest::writeFile;
using bnetest::ZipMember;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using gameserver::FileFault;
using Paths = std::vector<std::string>;
using ThreadType = QVHttpRequest::ThreadType;
namespace v = bnetest::values;

namespace {

// Each test serves archives from the test server, writes a manifest that points at them, starts a
// run and then compares the server's request log with the files and chapter times left behind. The
// shared client and recorder serve one run; tests with several runs make their own pair for each.
class ResourceDownloadClientChapterNetTest : public bnetest::GameServerTest {
protected:
    void SetUp() override {
        GameServerTest::SetUp();
        // Connections are closed here and again in TearDown, so none stays open from one test into
        // the next.
        DBHelper::closeAllDatabases();
        ResourceDBHelper::createDatabase();
        _client = ResourceDownloadClient::create();
        // This reference keeps the client alive across frames and makes its count readable: once a
        // run has ended, exactly 1 must be left.
        _client->retain();
        // With retry off, a run that cannot go on ends without asking the player, which is why
        // TearDown can insist that no dialog is open.
        _client->setIsRetry(false);
    }
    void TearDown() override {
        // Work still on the HTTP worker may use the client, so the worker is drained and the
        // frames are run before the reference is released.
        EXPECT_TRUE(bnetest::drainHttpWorker());
        engine::test::runFrames(2);
        EXPECT_EQ(SystemDialogAndroid::getDialog(), nullptr);
        _client->release();
        DBHelper::closeAllDatabases();
        GameServerTest::TearDown();
    }

    // An archive entry of the manifest served at "/story/<name>.zip": one file "<name>.txt".
    Value archive(const std::string& name, int createdAt) {
        const std::string path = "/story/" + name + ".zip";
        // The content of the file is its own name, so a test that reads it back can tell which
        // archive was unpacked.
        _server.serveFile(path, bnetest::zipBytes({ZipMember("json/" + name + ".txt", name)}));
        return manifestArchive(_server.url(path), createdAt);
    }
    static Value chapter(int id, std::initializer_list<Value> archives) {
        return v::M({{"chapter_id", v::i(id)}, {"chapter_list", v::V(archives)}});
    }
    void writeManifest(const ValueMap& manifest) {
        // The manifest is stored encrypted, as the client expects to read it. The purge keeps a
        // lookup from an earlier manifest, or from its absence, from being reused.
        writeFile(_writable + ResourceDownloadClient::VERSION_FILE_NAME, bnetest::encryptManifest(manifest));
        engine::FileUtils::getInstance()->purgeCachedEntries();
    }
    // A chapter that was unpacked before, with its stored time.
    void installed(int chapterId, int time) {
        // The folder is created empty, because its presence is what matters. A time of 0 stores no
        // row, which gives a chapter that has a folder but no recorded time.
        fs::create_directories(_writable + "story/" + std::to_string(chapterId));
        if (time > 0) ResourceDBHelper::updateTimeByChapterId(chapterId, time);
    }

    void run(std::vector<int> ids, ResourceDownloadClient::StoryType type = ResourceDownloadClient::MAIN_STORY,
             ThreadType thread = ThreadType::MAIN) {
        _client->downloadChapter(type, std::move(ids), _recorder.finished(), thread);
    }
    // Gives false if the callback does not come in time, so callers assert on it before they look
    // at files or times.
    bool finish() {
        return runUntilAnswered([&] { return _recorder.finishes() > 0; });
    }
    // Paths in order of arrival with repeats kept, so a restarted run shows up as the same paths
    // again.
    Paths requested() const {
        Paths paths;
        for (const auto& request : _server.requests()) paths.push_back(request.path);
        return paths;
    }
    std::string chapterFile(int chapterId, const std::string& name) const {
        return readFile(_writable + "story/" + std::to_string(chapterId) + "/json/" + name + ".txt");
    }
    // Only the test's reference is left once the pool has drained (a run on the worker hands
    // its reference over just after its callback).
    void expectRunReferenceGivenUp() {
        // Polls instead of checking once, because the count may still be 2 for a moment after the
        // callback.
        EXPECT_TRUE(runUntilAnswered([&] { return _client->getReferenceCount() == 1u; }, 2.0));
    }

    ResourceDownloadClient* _client = nullptr;
    RunRecorder _recorder;
};

} // namespace

// A stored time is trusted just while the chapter's folder exists. If the folder has been deleted,
// the time says nothing about what is on disk and the chapter is fetched from the start.
TEST_F(ResourceDownloadClientChapterNetTest, TheStoredTimeFiltersOnlyAChapterWhoseFolderIsThere) {
    const struct {
        const char* what;
        bool folder;
        int storedTime;
        Paths expected;
    } cases[] = {
        {"no folder, a stored time", false, 20, {"/story/c10.zip", "/story/c20.zip", "/story/c30.zip"}},
        {"a folder without a time", true, 0, {"/story/c10.zip", "/story/c20.zip", "/story/c30.zip"}},
        {"a folder with time 20", true, 20, {"/story/c30.zip"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one server and one database, so folder, times and request log are
        // emptied before each.
        fs::remove_all(_writable + "story");
        ResourceDBHelper::resetDatabase();
        _server.clearRequests();
        // Newer is a strict comparison. c0 with time 0 is not fetched even when counting from
        // zero, and with a stored time of 20 the archive c20 is skipped and just c30 remains.
        writeManifest(v::map({{"story", v::V({chapter(3, {archive("c0", 0), archive("c10", 10), archive("c20", 20),
                                                          archive("c30", 30)})})}}));
        if (c.folder) installed(3, c.storedTime);
        // Writes the row without making the folder, a pair that installed() cannot produce.
        if (!c.folder) ResourceDBHelper::updateTimeByChapterId(3, c.storedTime);

        RunRecorder recorder;
        // No reference is taken here: the run has to keep the client alive by itself until it has
        // called back.
        ResourceDownloadClient* client = ResourceDownloadClient::create();
        client->downloadChapter(ResourceDownloadClient::MAIN_STORY, {3}, recorder.finished(), ThreadType::MAIN);
        ASSERT_TRUE(runUntilAnswered([&] { return recorder.finishes() > 0; }));
        EXPECT_EQ(requested(), c.expected);
        // The chapter gets the time of its newest archive, 30, in all three cases, also where
        // fewer archives were fetched.
        EXPECT_EQ(ResourceDBHelper::getTimeByChapterId(3), 30);
        EXPECT_EQ(chapterFile(3, "c30"), "c30");
        EXPECT_FALSE(fs::exists(_writable + "c30.zip"));
        EXPECT_TRUE(recorder.reports().empty()) << "chapter runs report no progress";
    }
}

TEST_F(ResourceDownloadClientChapterNetTest, ArchivesComeInTheOrderOfTheRequestedIdsAndBothTimesAreWritten) {
    // The manifest lists chapters 3, 4 and 5, but 5 is requested before 3, so the order of the
    // requests shows which of the two orders the run follows.
    writeManifest(v::map({{"story", v::V({chapter(3, {archive("three_a", 5), archive("three_b", 7)}),
                                          chapter(4, {archive("four", 9)}), chapter(5, {archive("five", 6)})})}}));
    // An unlisted id beside listed ones asks the player nothing.
    _client->setIsRetry(true);
    run({5, 3, 99});
    ASSERT_TRUE(finish());
    EXPECT_EQ(requested(), (Paths{"/story/five.zip", "/story/three_a.zip", "/story/three_b.zip"}))
        << "an id the manifest does not list is skipped";
    EXPECT_EQ(chapterFile(5, "five"), "five");
    EXPECT_EQ(chapterFile(3, "three_b"), "three_b");
    // Both times come from the one run: 6 for chapter 5, and for chapter 3 the larger of 5 and 7.
    // Chapter 4 is listed but was not asked for, so it gets neither a time nor a folder.
    EXPECT_EQ(ResourceDBHelper::getTimeByChapterId(5), 6);
    EXPECT_EQ(ResourceDBHelper::getTimeByChapterId(3), 7);
    EXPECT_EQ(ResourceDBHelper::getTimeByChapterId(4), 0);
    EXPECT_FALSE(fs::exists(_writable + "story/4"));
    EXPECT_TRUE(_recorder.finishedOnMainThread());
    expectRunReferenceGivenUp();
}

TEST_F(ResourceDownloadClientChapterNetTest, NothingNewerCallsBackAtOnceAndChangesNothing) {
    writeManifest(v::map({{"story", v::V({chapter(3, {archive("old", 10)}), chapter(4, {})})}}));
    // The stored time equals the archive's, and equal is not newer. Chapter 4 covers the other way
    // to have no work, an empty archive list.
    installed(3, 10);
    installed(4, 0);
    run({3, 4});
    // No frame has been run since the call, so the callback came from inside downloadChapter. A
    // caller must be ready for that before the call returns.
    EXPECT_EQ(_recorder.finishes(), 1) << "before downloadChapter returns";
    EXPECT_TRUE(_recorder.finishedOnMainThread());
    EXPECT_EQ(_server.requestCount(), 0u);
    EXPECT_EQ(ResourceDBHelper::getTimeByChapterId(3), 10);
    EXPECT_EQ(ResourceDBHelper::getTimeByChapterId(4), 0);
    expectRunReferenceGivenUp();
}

// Both lists hold a chapter 8 with different archives, so the path requested tells which list was
// read. Type 2 has no list of its own and falls to the same one as type 1.
TEST_F(ResourceDownloadClientChapterNetTest, AStoryTypeOtherThanZeroReadsTheOtherStories) {
    const struct {
        ResourceDownloadClient::StoryType type;
        const char* expected;
    } cases[] = {
        {ResourceDownloadClient::StoryType(0), "/story/main.zip"},
        {ResourceDownloadClient::StoryType(1), "/story/other.zip"},
        {ResourceDownloadClient::StoryType(2), "/story/other.zip"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.type));
        fs::remove_all(_writable + "story");
        _server.clearRequests();
        writeManifest(v::map({{"story", v::V({chapter(8, {archive("main", 1)})})},
                              {"otherstory", v::V({chapter(8, {archive("other", 1)})})}}));
        RunRecorder recorder;
        ResourceDownloadClient* client = ResourceDownloadClient::create();
        client->downloadChapter(c.type, {8}, recorder.finished(), ThreadType::MAIN);
        ASSERT_TRUE(runUntilAnswered([&] { return recorder.finishes() > 0; }));
        EXPECT_EQ(requested(), Paths{c.expected});
    }
}

TEST_F(ResourceDownloadClientChapterNetTest, ARemovedChapterIsDownloadedAgainFromTimeZero) {
    writeManifest(v::map({{"story", v::V({chapter(3, {archive("a", 10), archive("b", 20)})})}}));
    run({3});
    ASSERT_TRUE(finish());
    ASSERT_EQ(ResourceDBHelper::getTimeByChapterId(3), 20);

    // Folder and stored time must go together, otherwise the database would go on reporting a time
    // for a chapter that is no longer on disk.
    ResourceDownloadClient::removeChapterData(3);
    EXPECT_FALSE(fs::exists(_writable + "story/3"));
    EXPECT_EQ(ResourceDBHelper::getTimeByChapterId(3), 0);

    // The first run requested the same two paths, so without this the comparison below would see
    // four.
    _server.clearRequests();
    RunRecorder again;
    ResourceDownloadClient* client = ResourceDownloadClient::create();
    client->downloadChapter(ResourceDownloadClient::MAIN_STORY, {3}, again.finished(), ThreadType::MAIN);
    ASSERT_TRUE(runUntilAnswered([&] { return again.finishes() > 0; }));
    EXPECT_EQ(requested(), (Paths{"/story/a.zip", "/story/b.zip"}));
    EXPECT_EQ(chapterFile(3, "a"), "a");
    EXPECT_EQ(ResourceDBHelper::getTimeByChapterId(3), 20);
}

TEST_F(ResourceDownloadClientChapterNetTest, AnArchiveThatFailsItsCrcRestartsTheRunAndLeavesNothingOfIt) {
    const std::string data(4000, 'p');
    const std::string path = "/story/damaged.zip";
    _server.serveFile(path, bnetest::zipBytes({ZipMember("json/page.bin", data, false)}));
    // The fault applies to one fetch, so the second fetch of the same path delivers the intact
    // archive and the run can finish.
    _server.setFileFault(path, FileFault::Corrupted, 1);
    writeManifest(v::map({{"story", v::V({chapter(3, {archive("a", 10), manifestArchive(_server.url(path), 12)})})}}));
    // Starts as true so that the test also fails if the handler never gets to look.
    bool leftover = true;
    // The restart asks the server again for a.zip: by then the damaged one is gone.
    _server.handle("/story/a.zip",
                   [&, bytes = bnetest::zipBytes({ZipMember("json/a.txt", "a")})](const gameserver::RecordedRequest&) {
                       // The third request is the restart asking for a.zip again, after a.zip and
                       // the damaged archive. At that moment nothing from the damaged archive may
                       // be left in the chapter folder.
                       if (_server.requestCount() == 3) leftover = fs::exists(_writable + "story/3/json/page.bin");
                       return gameserver::Answer::text(200, bytes, "application/octet-stream");
                   });
    run({3});
    ASSERT_TRUE(finish());
    // A restart does not resume at the failed archive. No chapter time has been written yet, so
    // the new calculation finds both archives newer again and starts with a.zip.
    EXPECT_EQ(requested(), (Paths{"/story/a.zip", path, "/story/a.zip", path}))
        << "the whole run is computed again: what was unpacked comes again";
    EXPECT_FALSE(leftover);
    EXPECT_EQ(readFile(_writable + "story/3/json/page.bin"), data);
    EXPECT_EQ(ResourceDBHelper::getTimeByChapterId(3), 12);
}

// The two chapters show that times are written for the run as a whole: chapter 3 unpacks without
// trouble, yet its time stays at 10 because chapter 5 fails.
TEST_F(ResourceDownloadClientChapterNetTest, AFailedLastArchiveWritesNoChapterTimeAndEndsWithoutTheCallback) {
    writeManifest(v::map({{"story", v::V({chapter(3, {archive("a", 30)}), chapter(5, {archive("b", 50)})})}}));
    installed(3, 10);
    installed(5, 20);
    _server.setFileFault("/story/b.zip", FileFault::NotFound);
    run({3, 5});
    // Two archives in each of four tries make eight requests.
    ASSERT_TRUE(runUntilAnswered([&] { return _server.requestCount() == 8; }));
    // There is no callback to wait for, so the test lets some time pass with a condition that is
    // never true, giving a ninth request or a late callback the chance to appear.
    for (int i = 0; i < 5; ++i) runUntilAnswered([] { return false; }, 0.1);
    EXPECT_EQ(_server.requestCount(), 8u) << "the first try and three restarts, each from the start";
    EXPECT_EQ(_recorder.finishes(), 0);
    EXPECT_EQ(ResourceDBHelper::getTimeByChapterId(3), 10);
    EXPECT_EQ(ResourceDBHelper::getTimeByChapterId(5), 20);
    EXPECT_EQ(chapterFile(3, "a"), "a") << "unpacked files stay for the next run to overwrite";
    expectRunReferenceGivenUp();
}

TEST_F(ResourceDownloadClientChapterNetTest,
       AnArchiveFetchedAgainByARestartMayFailTooAndTheRestartsCountForTheWholeRun) {
    writeManifest(v::map({{"story", v::V({chapter(3, {archive("a", 1), archive("b", 2)})})}}));
    _server.setFileFault("/story/b.zip", FileFault::NotFound, 1);
    // a's second fetch, the first after the restart, fails.
    _server.setFileFault("/story/a.zip", FileFault::NotFound, 1, 1);
    run({3});
    ASSERT_TRUE(finish());
    EXPECT_EQ(requested(), (Paths{"/story/a.zip", "/story/b.zip", "/story/a.zip", "/story/a.zip", "/story/b.zip"}));
    EXPECT_EQ(ResourceDBHelper::getTimeByChapterId(3), 2);

    // Two failures more end it: four in all, counted over every archive and restart.
    fs::remove_all(_writable + "story");
    ResourceDBHelper::resetDatabase();
    _server.clearRequests();
    // Now a arrives, b fails, a fails, a fails, a arrives, b fails. Neither archive fails more
    // than twice, but the fourth failure overall uses up the three restarts and ends the run after
    // six requests.
    _server.setFileFault("/story/b.zip", FileFault::NotFound, 2);
    _server.setFileFault("/story/a.zip", FileFault::NotFound, 2, 1);
    RunRecorder recorder;
    ResourceDownloadClient* client = ResourceDownloadClient::create();
    client->setIsRetry(false);
    client->downloadChapter(ResourceDownloadClient::MAIN_STORY, {3}, recorder.finished(), ThreadType::MAIN);
    ASSERT_TRUE(runUntilAnswered([&] { return _server.requestCount() == 6; }));
    for (int i = 0; i < 5; ++i) runUntilAnswered([] { return false; }, 0.1);
    EXPECT_EQ(requested(),
              (Paths{"/story/a.zip", "/story/b.zip", "/story/a.zip", "/story/a.zip", "/story/a.zip", "/story/b.zip"}));
    EXPECT_EQ(recorder.finishes(), 0);
    EXPECT_EQ(ResourceDBHelper::getTimeByChapterId(3), 0);
}

TEST_F(ResourceDownloadClientChapterNetTest, WithThreadTypeOneTheCompletionsAndTheCallbackRunOnTheWorker) {
    writeManifest(v::map({{"story", v::V({chapter(3, {archive("a", 1), archive("b", 2)})})}}));
    // One failure is included so that the restart, too, happens in a run that completes on the
    // worker.
    _server.setFileFault("/story/b.zip", FileFault::NotFound, 1);
    run({3}, ResourceDownloadClient::MAIN_STORY, ThreadType::WORKER);
    ASSERT_TRUE(finish());
    // The callback comes on the worker thread, so a caller using this mode must not touch state
    // that belongs to the main thread.
    EXPECT_FALSE(_recorder.finishedOnMainThread());
    EXPECT_EQ(requested(), (Paths{"/story/a.zip", "/story/b.zip", "/story/a.zip", "/story/b.zip"}));
    EXPECT_EQ(chapterFile(3, "b"), "b");
    EXPECT_EQ(ResourceDBHelper::getTimeByChapterId(3), 2);
    expectRunReferenceGivenUp();
}

// Each manifest fails to give chapter 3 for a different reason: no file, no list for the story
// type, an object where the list should be, or a list without the chapter. None may call back,
// send a request, open a dialog or keep a reference.
TEST_F(ResourceDownloadClientChapterNetTest, WithoutRetryAManifestThatCannotServeTheRunEndsItQuietly) {
    const struct {
        const char* what;
        ValueMap manifest;
        ResourceDownloadClient::StoryType type;
    } cases[] = {
        {"no manifest", {}, ResourceDownloadClient::MAIN_STORY},
        {"no other stories", v::map({{"story", v::V({chapter(3, {archive("a", 1)})})}}),
         ResourceDownloadClient::OTHER_STORY},
        {"the list is no list", v::map({{"story", v::M({{"chapter_id", v::i(3)}})}}),
         ResourceDownloadClient::MAIN_STORY},
        {"the chapter is not listed", v::map({{"story", v::V({chapter(4, {archive("a", 1)})})}}),
         ResourceDownloadClient::MAIN_STORY},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(_writable + ResourceDownloadClient::VERSION_FILE_NAME);
        // An empty map stands for no manifest, so nothing is written and the file removed above
        // stays away.
        if (!c.manifest.empty()) writeManifest(c.manifest);
        _server.clearRequests();
        RunRecorder recorder;
        ResourceDownloadClient* client = ResourceDownloadClient::create();
        // The test's own reference allows the count to be read after the run has given up its own;
        // a count of 1 proves that it did.
        client->retain();
        client->setIsRetry(false);
        client->downloadChapter(c.type, {3}, recorder.finished(), ThreadType::MAIN);
        engine::test::runFrames(2);
        EXPECT_EQ(recorder.finishes(), 0);
        EXPECT_EQ(_server.requestCount(), 0u);
        EXPECT_EQ(SystemDialogAndroid::getDialog(), nullptr);
        EXPECT_EQ(client->getReferenceCount(), 1u);
        client->release();
    }
}
