#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "UtilClasses/ZipClient.h"
#include "ZipWriter.h"
#include "engine/Log.h"

namespace fs = std::filesystem;
using bnetest::readFile;
using bnetest::treeSnapshot;
using bnetest::writeFile;
using bnetest::writeZip;
using bnetest::ZipMember;
using Status = ZipClient::UnzipStatus;

namespace {

bool isRegularFile(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

class ZipClientTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        _archive = _writable + "pack.zip";
        _destination = _writable + "sound/";
    }

    // Unpacks through the callback form and returns the one status it reported.
    Status unpack(const std::string& archive, const std::string& destination) {
        int calls = 0;
        Status status = Status::FAILURE;
        ZipClient* client = ZipClient::create();
        client->unzip(archive.c_str(), destination.c_str(), [&](ZipClient* from, Status s) {
            EXPECT_EQ(from, client);
            ++calls;
            status = s;
        });
        EXPECT_EQ(calls, 1);
        return status;
    }

    Status unpack(const std::vector<ZipMember>& entries) {
        EXPECT_TRUE(writeZip(_archive, entries));
        return unpack(_archive, _destination);
    }

    std::string _archive;
    std::string _destination;
};

TEST_F(ZipClientTest, NestedEntriesWithoutFolderEntriesMakeTheirFolders) {
    EXPECT_EQ(unpack({{"a/b/deep.txt", "deep"}, {"top.bin", std::string("\0\1\2", 3), false}, {"empty.txt", ""}}),
              Status::SUCCESS);

    EXPECT_EQ(readFile(_destination + "a/b/deep.txt"), "deep");
    EXPECT_EQ(readFile(_destination + "top.bin"), std::string("\0\1\2", 3));
    EXPECT_TRUE(isRegularFile(_destination + "empty.txt"));
    EXPECT_EQ(readFile(_destination + "empty.txt"), "");
    EXPECT_FALSE(fs::exists(_archive)) << "a complete unpack deletes the archive";
}

TEST_F(ZipClientTest, FolderEntriesForFoldersThatExistSucceed) {
    fs::create_directories(_destination + "a");
    EXPECT_EQ(unpack({{"a/", ""}, {"a/b/", ""}, {"a/b/c.txt", "c"}, {"./d/./e.txt", "e"}}), Status::SUCCESS);
    EXPECT_TRUE(fs::is_directory(_destination + "a/b"));
    EXPECT_EQ(readFile(_destination + "a/b/c.txt"), "c");
    EXPECT_EQ(readFile(_destination + "d/e.txt"), "e");
}

TEST_F(ZipClientTest, AnEmptyArchiveWritesNothingAndIsDeleted) {
    EXPECT_EQ(unpack({}), Status::SUCCESS);
    EXPECT_FALSE(fs::exists(_archive));
    EXPECT_FALSE(fs::exists(_destination));

    // The end record alone, with a comment of three bytes.
    writeFile(_archive, std::string("PK\5\6", 4) + std::string(16, '\0') + std::string("\3\0abc", 5));
    EXPECT_EQ(unpack(_archive, _destination), Status::SUCCESS);
    EXPECT_FALSE(fs::exists(_archive));
}

TEST_F(ZipClientTest, AMissingOrUnreadableArchiveFailsAndDeletesNothing) {
    writeFile(_destination + "kept.txt", "kept");
    EXPECT_EQ(unpack(_writable + "missing.zip", _destination), Status::FAILURE);

    writeFile(_archive, "PK not really a zip");
    EXPECT_EQ(unpack(_archive, _destination), Status::FAILURE);
    EXPECT_TRUE(fs::exists(_archive));

    // Cut in half: the central directory is gone.
    ASSERT_TRUE(writeZip(_archive, {{"a.txt", std::string(5000, 'a')}}));
    std::string whole = readFile(_archive);
    writeFile(_archive, whole.substr(0, whole.size() / 2));
    EXPECT_EQ(unpack(_archive, _destination), Status::FAILURE);
    EXPECT_EQ(treeSnapshot(_destination), std::vector<std::string>{"kept.txt = kept"});
}

TEST_F(ZipClientTest, ListedFilesAreReplacedAndOthersStay) {
    writeFile(_destination + "a/same.txt", "old contents that are longer");
    writeFile(_destination + "other.txt", "other");
    EXPECT_EQ(unpack({{"a/same.txt", "new"}}), Status::SUCCESS);
    EXPECT_EQ(readFile(_destination + "a/same.txt"), "new");
    EXPECT_EQ(readFile(_destination + "other.txt"), "other");
}

TEST_F(ZipClientTest, TheTwoArgumentFormReportsThroughItsResultAndKeepsTheCallback) {
    ASSERT_TRUE(writeZip(_archive, {{"x.txt", "x"}}));
    int calls = 0;
    ZipClient* client = ZipClient::create();
    client->setCallback([&](ZipClient*, Status) { ++calls; });
    EXPECT_TRUE(client->unzip(_archive.c_str(), _destination.c_str()));
    EXPECT_FALSE(client->unzip(_archive.c_str(), _destination.c_str())) << "the archive is gone";
    EXPECT_FALSE(client->unzip(nullptr, _destination.c_str()));
    EXPECT_FALSE(client->unzip(_archive.c_str(), nullptr));
    EXPECT_EQ(calls, 0);
    client->didFailUnzip();
    EXPECT_EQ(calls, 1);
}

TEST_F(ZipClientTest, TheCallbackMayReleaseTheLastReferenceToItsClient) {
    ASSERT_TRUE(writeZip(_archive, {{"x.txt", "x"}}));
    auto* client = new ZipClient(); // one reference, no autorelease
    std::string kept = "captured";
    bool ran = false;
    client->unzip(_archive.c_str(), _destination.c_str(), [&ran, kept](ZipClient* c, Status s) {
        c->release();
        // The closure runs on: its captures must outlive the client.
        ran = s == Status::SUCCESS && kept == "captured";
    });
    EXPECT_TRUE(ran);
}

TEST_F(ZipClientTest, EntryNamesReachingOutsideAreRefusedAndNothingIsWrittenOutside) {
    // A folder and a file outside the destination, reachable through links in it.
    std::string outside = _temp / "outside/";
    writeFile(outside + "victim.txt", "untouched");
    fs::create_directories(_destination);
    fs::create_symlink(outside, _destination + "linkdir");
    fs::create_symlink(outside + "victim.txt", _destination + "linkfile.txt");
    fs::create_symlink(outside + "absent.txt", _destination + "dangling.txt");

    struct Case {
        const char* name;
    };
    const Case cases[] = {
        {"/abs.txt"},
        {"/tmp/abs.txt"},
        {"//server/share/unc.txt"},
        {"\\\\server\\share\\unc.txt"},
        {"\\rooted.txt"},
        {"C:/drive.txt"},
        {"C:drive.txt"},
        {"c:\\drive.txt"},
        {"../up.txt"},
        {"../"},
        {"a/../../up.txt"},
        {"a/../inside-but-dotted.txt"},
        {"a/.."},
        {"..\\up.txt"},
        {"a\\..\\..\\up.txt"},
        {"linkdir/through.txt"},
        {"linkdir/deeper/through.txt"},
        {"linkdir/"},
        {"linkfile.txt"},
        {"dangling.txt"},
        {"."},
        {"a/."},
    };
    std::string outsideParent = _temp.path();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(writeZip(_archive, {{"first.txt", "first"}, {c.name, "evil"}, {"never.txt", "never"}}));
        std::vector<std::string> before = treeSnapshot(outsideParent);
        EXPECT_EQ(unpack(_archive, _destination), Status::FAILURE);

        std::vector<std::string> after = treeSnapshot(outsideParent);
        // The only change anywhere: the entry before the refused one.
        std::vector<std::string> expected = before;
        std::erase(expected, "files/sound/first.txt = first");
        expected.push_back("files/sound/first.txt = first");
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(after, expected);
        EXPECT_TRUE(fs::exists(_archive)) << "a failed unpacking keeps the archive";
        fs::remove(_destination + "first.txt");
    }
    EXPECT_EQ(readFile(outside + "victim.txt"), "untouched");
}

TEST_F(ZipClientTest, ANameWithANulByteIsRefused) {
    ASSERT_TRUE(writeZip(_archive, {{"safe_name.txt", "x"}}));
    ASSERT_TRUE(bnetest::patchFile(_archive, "safe_name.txt", std::string("safe\0name.txt", 13)));
    EXPECT_EQ(unpack(_archive, _destination), Status::FAILURE);
    EXPECT_FALSE(fs::exists(_destination + "safe"));
}

TEST_F(ZipClientTest, SymbolicLinkEntriesBecomePlainFiles) {
    EXPECT_EQ(unpack({{"link", "/etc/passwd", true, true}, {"up", "../..", true, true}}), Status::SUCCESS);
    EXPECT_TRUE(isRegularFile(_destination + "link"));
    EXPECT_EQ(readFile(_destination + "link"), "/etc/passwd");
    EXPECT_TRUE(isRegularFile(_destination + "up"));
}

TEST_F(ZipClientTest, DamagedEntriesFailTheUnpackingAndLeaveNoPartialFile) {
    std::string data(10000, 'd');
    struct Case {
        const char* what;
        ZipMember entry;
        int code; // what the engine log reports
    };
    ZipMember wrongCrc{"bad.txt", data};
    wrongCrc.crc = 0x12345678;
    ZipMember shortEntry{"bad.txt", data};
    shortEntry.uncompressedSize = data.size() + 100;
    ZipMember longEntry{"bad.txt", data};
    longEntry.uncompressedSize = data.size() - 100;
    const Case cases[] = {
        {"a CRC that does not match", wrongCrc, -105},
        {"fewer bytes than the header promises", shortEntry, -103},
        {"more bytes than the header promises", longEntry, -105},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(_destination + "bad.txt", "the old file");
        engine::LogCapture log({engine::LogSink::Engine});
        EXPECT_EQ(unpack({{"good.txt", "good"}, c.entry, {"after.txt", "after"}}), Status::FAILURE);
        EXPECT_TRUE(log.contains("zipファイルを開けませんでした bad.txt, エラーコード " + std::to_string(c.code)));
        EXPECT_EQ(readFile(_destination + "good.txt"), "good") << "entries before the failure stay";
        EXPECT_FALSE(fs::exists(_destination + "bad.txt"));
        EXPECT_FALSE(fs::exists(_destination + "after.txt"));
        EXPECT_TRUE(fs::exists(_archive));
    }
}

TEST_F(ZipClientTest, CorruptedDeflateDataFails) {
    // Text that compresses, then its deflate stream overwritten in the middle.
    std::string data;
    for (int i = 0; i < 4000; ++i) data += "line " + std::to_string(i) + "\n";
    ASSERT_TRUE(writeZip(_archive, {{"text.txt", data}}));
    std::string bytes = readFile(_archive);
    size_t start = bytes.find("text.txt") + 8 + 200;
    for (size_t i = start; i < start + 64; ++i) bytes[i] = static_cast<char>(bytes[i] ^ 0x5a);
    writeFile(_archive, bytes);
    EXPECT_EQ(unpack(_archive, _destination), Status::FAILURE);
    EXPECT_FALSE(fs::exists(_destination + "text.txt"));
}

TEST_F(ZipClientTest, LongNamesAreUsedAtTheirFullLength) {
    std::string folder(200, 'f');
    std::string file = std::string(180, 'n') + ".txt";
    std::string name = folder + "/" + folder + "/" + file;
    ASSERT_GT(name.size(), 512u);
    EXPECT_EQ(unpack({{name, "long"}, {"short.txt", "short"}}), Status::SUCCESS);
    EXPECT_EQ(readFile(_destination + name), "long");
    EXPECT_EQ(readFile(_destination + "short.txt"), "short");

    // One segment longer than the file system allows is a clear failure.
    EXPECT_EQ(unpack({{std::string(300, 'x'), "too long"}}), Status::FAILURE);
}

TEST_F(ZipClientTest, NamesLongerThan1024BytesOrDeeperThan32FoldersAreRefused) {
    auto folders = [](size_t count, const std::string& segment = "d") {
        std::string path;
        for (size_t i = 0; i < count; ++i) path += segment + "/";
        return path;
    };
    const std::string longest = folders(4, std::string(250, 'f')) + std::string(1024 - 4 * 251, 'n');
    ASSERT_EQ(longest.size(), ZipClient::MAX_ENTRY_PATH);
    struct Case {
        std::string name;
        bool accepted;
    };
    const Case cases[] = {
        {folders(32) + "file.txt", true},
        {folders(32), true},
        {folders(33) + "file.txt", false},
        {folders(33), false},
        {folders(3000) + "file.txt", false},
        {"a//b/./" + folders(30) + "file.txt", true}, // empty and "." segments are no folders
        {longest, true},
        {longest + "x", false},
        {folders(10, std::string(190, 'g')) + "file.txt", false}, // 1,918 bytes in 10 folders
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.substr(0, 80) + " (" + std::to_string(c.name.size()) + " bytes)");
        fs::remove_all(_destination);
        EXPECT_EQ(unpack({{"first.txt", "first"}, {c.name, "x"}}), c.accepted ? Status::SUCCESS : Status::FAILURE);
        if (c.accepted) {
            EXPECT_TRUE(fs::exists(_destination + c.name));
        } else {
            // Nothing of the refused entry: only the entry before it.
            EXPECT_EQ(treeSnapshot(_destination), std::vector<std::string>{"first.txt = first"});
        }
    }
}

TEST_F(ZipClientTest, AFileInTheWayOfAFolderFails) {
    writeFile(_destination + "a", "a file");
    EXPECT_EQ(unpack({{"a/b.txt", "b"}}), Status::FAILURE);
    EXPECT_EQ(unpack({{"a/", ""}}), Status::FAILURE);
    fs::create_directories(_destination + "dir");
    EXPECT_EQ(unpack({{"dir", "a file where a folder is"}}), Status::FAILURE);
    EXPECT_EQ(readFile(_destination + "a"), "a file");
}

TEST_F(ZipClientTest, ArchivesOfDebiansZipCommand) {
    std::string source = _temp / "source/";
    writeFile(source + "img/chara/01.png", std::string(3000, 'p'));
    writeFile(source + "json/sound.json", "{\"a\":1}");
    writeFile(source + "empty.txt", "");
    fs::create_directories(source + "emptydir");
    fs::create_symlink("json/sound.json", source + "alias.json");

    struct Case {
        const char* what;
        std::vector<std::string> options;
    };
    const Case cases[] = {
        {"with folder entries, links stored as links", {"-r", "-y", "-q"}},
        {"without folder entries", {"-r", "-D", "-y", "-q"}},
        {"stored, not deflated", {"-r", "-0", "-y", "-q"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> argv{"zip"};
        argv.insert(argv.end(), c.options.begin(), c.options.end());
        argv.push_back(_archive);
        argv.push_back(".");
        ASSERT_EQ(bnetest::runProgram(argv, source), 0) << "Debian's zip (scripts/setup installs it)";
        fs::remove_all(_destination);

        EXPECT_EQ(unpack(_archive, _destination), Status::SUCCESS);
        EXPECT_EQ(readFile(_destination + "img/chara/01.png"), std::string(3000, 'p'));
        EXPECT_EQ(readFile(_destination + "json/sound.json"), "{\"a\":1}");
        EXPECT_TRUE(isRegularFile(_destination + "empty.txt"));
        EXPECT_TRUE(isRegularFile(_destination + "alias.json"));
        EXPECT_EQ(readFile(_destination + "alias.json"), "json/sound.json");
        EXPECT_FALSE(fs::exists(_archive));
    }
}

} // namespace
