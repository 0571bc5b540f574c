// A game server that answers with hostile or broken content, or a data folder an earlier
// version left broken: each case is one road against the double so changed, then an undisturbed
// road on the same data folder, which must end as an undisturbed road does.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <filesystem>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "HostRoadTest.h"
#include "HostilePacks.h"
#include "TempDir.h"
#include "gameserver/PackServer.h"

using bnetest::samplePack;
using bnetest::TempDir;

namespace {

using bnetest::folderChain;
using bnetest::smallArchive;

bool isFolder(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

struct Case {
    std::string name = "";
    // The sample pack so changed is what the hostile road's server serves; null: no hostile road.
    std::function<void(contentpack::Pack&)> pack = nullptr;
    std::function<void(gameserver::PackServer&)> faults = nullptr;
    // What an earlier version left in the data folder before the roads.
    std::function<void(const TempDir&)> leftovers = nullptr;
    // The failure the hostile road ends in, "" when it ends well.
    std::string failure = "";
    // The hostile road is stopped once its resource run has this many archives in.
    int stopAfter = 0;
    // What the hostile road must not leave in the writable folder.
    std::vector<std::string> absent = {};
};

// gtest names a case by its text, not by its bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class HostileServerTest : public bnetest::HostRoadTest, public testing::WithParamInterface<Case> {
protected:
    // Every file the sample pack's archives hold, where the game reads it, byte for byte.
    void expectEveryPackedFile(const TempDir& data) {
        std::set<int> fetched;
        for (const std::string& row : installed(data).chapterTimes) fetched.insert(std::stoi(row));
        for (const auto& archive : _pack.archives) {
            // A side story is fetched when it is read, a chapter when a story of it is played.
            if (archive.otherStory || (archive.chapterId > 0 && !fetched.count(archive.chapterId))) continue;
            const std::string folder =
                archive.chapterId > 0 ? "story/" + std::to_string(archive.chapterId) + "/" : archive.type + "/";
            for (const auto& entry : archive.entries) {
                if (entry.name.back() == '/') continue;
                const std::string path = data / ("files/" + folder + entry.name);
                EXPECT_TRUE(bnetest::readFile(path) == entry.data) << folder + entry.name;
            }
        }
    }

    contentpack::Pack _pack = samplePack();
};

std::vector<Case> hostileCases() {
    const std::string failed = "下載檔案失敗";
    std::vector<Case> cases;
    // Names of the client's own at the top of the writable folder, named as resource types: the
    // type is skipped and the rest installed.
    for (const std::string own :
         {"NativeEngineMasterManage.db-journal", "NativeEngineApi.db-journal", "NativeEngineApi.db-wal",
          "NativeEngineMasterManage.db-shm", "NativeEngineApi.db", "version.json", "version.json.download",
          "version.json.download.tmp-Ab12Cd", "story", "temp_sound", "temp_download", "cookieFile.txt", "cache"}) {
        cases.push_back({.name = "the type " + own,
                         .pack = [own](contentpack::Pack& p) { p.archives.push_back(smallArchive(own, "own.zip")); },
                         // A type "story" comes first in the manifest under the chapter list's
                         // key, which it hides: the story played finds no chapter to fetch.
                         .failure = own == "story" ? failed : "",
                         .absent = {own + "/hostile.txt"}});
    }
    cases.push_back({.name = "another type's archive name as a type", .pack = [](contentpack::Pack& p) {
                         p.archives.push_back(smallArchive("sound.zip", "extra.zip"));
                     }});
    cases.push_back(
        {.name = "an archive that fails to unpack, named like a type",
         // Without the real type this time: the next road makes its folder.
         .pack =
             [](contentpack::Pack& p) {
                 std::erase_if(p.archives, [](const contentpack::Archive& a) { return a.type == "chara"; });
                 p.archives.push_back(smallArchive("extra", "chara"));
             },
         .faults = [](gameserver::PackServer& s) { s.setArchiveFault("chara", gameserver::FileFault::WrongBytes, -1); },
         .failure = failed,
         .absent = {"chara", "temp_download/chara"}});
    cases.push_back({.name = "files and folders of an earlier version in the places of the client's own",
                     .leftovers = [](const TempDir& data) {
                         for (const char* name : {"files/chara", "files/story", "files/temp_download"})
                             bnetest::writeFile(data / name, "squatter");
                         bnetest::writeFile(data / "files/NativeEngineApi.db-journal/x", "squatter");
                         bnetest::writeFile(data / "files/NativeEngineMasterManage.db-wal/x", "squatter");
                         EXPECT_TRUE(bnetest::makeFolderChain(data / "files/deep", 2100));
                     }});
    auto deep = [](const std::string& entry) {
        return [entry](contentpack::Pack& p) { p.archives.push_back(smallArchive("deep", "deep.zip", entry)); };
    };
    cases.push_back({.name = "an entry 33 folders deep",
                     .pack = deep(folderChain(33) + "x.txt"),
                     .failure = failed,
                     .absent = {"deep/d"}});
    cases.push_back({.name = "an entry 3,000 folders deep",
                     .pack = deep(folderChain(3000) + "x.txt"),
                     .failure = failed,
                     .absent = {"deep/d"}});
    cases.push_back({.name = "an entry path of 2,000 bytes",
                     .pack = deep(folderChain(10, std::string(195, 'g')) + "x.txt"),
                     .failure = failed,
                     .absent = {"deep/g"}});
    cases.push_back({.name = "100,000 chapters",
                     .pack = [](contentpack::Pack& p) { bnetest::addChapters(p, 1001, 100000); },
                     // The first of them is missing: the story played fetches only its own
                     // chapter, and the road ends well.
                     .faults =
                         [](gameserver::PackServer& s) {
                             s.setArchiveFault("chapter_1001.zip", gameserver::FileFault::NotFound, -1);
                         }});
    cases.push_back({.name = "100,000 resources",
                     .pack = [](contentpack::Pack& p) { bnetest::addResources(p, "bulk", 100000); },
                     .failure = "interrupted",
                     .stopAfter = 9 + 200});

    return cases;
}

} // namespace

TEST_P(HostileServerTest, NoAnswerBreaksTheInstallForGood) {
    const Case& c = GetParam();
    TempDir data;
    if (c.leftovers) c.leftovers(data);
    if (HasFatalFailure()) return;
    if (c.pack) {
        contentpack::Pack pack = _pack;
        c.pack(pack);
        gameserver::PackServer server(std::move(pack));
        if (c.faults) c.faults(server);
        host::Options options;
        options.serverUrl = server.baseUrl();
        std::atomic<bool> interrupt{false};
        host::Road::ProgressObserver stop;
        if (c.stopAfter > 0)
            stop = [&interrupt, after = c.stopAfter](const std::string& run, int finished, int) {
                if (run == "resources" && finished >= after) interrupt = true;
            };
        Outcome hostile = runIn(data, options, stop, &interrupt);
        EXPECT_EQ(hostile.status, c.failure.empty() ? 0 : 1) << hostile.failure;
        EXPECT_EQ(hostile.failure, c.failure);
        for (const std::string& path : c.absent) {
            struct stat st;
            EXPECT_NE(::lstat((data / ("files/" + path)).c_str(), &st), 0) << path;
        }
    }

    Outcome again = runIn(data, {});
    ASSERT_EQ(again.status, 0) << again.failure;
    EXPECT_TRUE(again.has("bne-host: done"));
    expectEveryPackedFile(data);
    for (const char* database : {"NativeEngineApi.db", "NativeEngineMasterManage.db"})
        EXPECT_EQ(rowsIn(data, database, "pragma integrity_check"), std::vector<std::string>{"ok"}) << database;
    EXPECT_TRUE(isFolder(data / "files/chara"));
    EXPECT_TRUE(rowsIn(data, "NativeEngineMasterManage.db", "select url from MasterModelDownloadQue").empty());
}

INSTANTIATE_TEST_SUITE_P(Answers, HostileServerTest, testing::ValuesIn(hostileCases()),
                         [](const testing::TestParamInfo<Case>& test) {
                             std::string name;
                             for (char ch : test.param.name)
                                 if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
                             return name;
                         });
