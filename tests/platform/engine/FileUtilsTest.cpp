/*
 * Runs the engine's FileUtils against real files that the tests lay out under the fixture's
 * _package, _writable and _temp folders. Results are checked twice over: through FileUtils itself,
 * and through plain system calls, so that its own cache or path rules cannot hide a wrong state on
 * disk. Lookups walk the search paths in order and remember what they found, which makes the order
 * of writing, looking up and purging matter. Removal, writing and folder creation are judged by
 * what is left on disk: links, modes and stray files.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "EngineTest.h"
#include "HostilePacks.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

using bnetest::readFile;
using bnetest::writeFile;

namespace {

class FileUtilsTest : public bnetest::EngineTest {
protected:
    engine::FileUtils* files() { return engine::FileUtils::getInstance(); }
};

// A failed stat gives 0, which matches neither 0600 nor 0700, so a missing file fails the
// comparison instead of passing unnoticed.
mode_t modeOf(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

} // namespace

TEST_F(FileUtilsTest, LookupOrderWritableSdcardMdPackage) {
    // Each name isolates one rule: a.txt lies in all four folders, b.txt in md alone, c.txt in the
    // package root alone. A hit for the last two proves that the search goes on past folders
    // without the file.
    writeFile(_package + "a.txt", "package");
    writeFile(_package + "md/a.txt", "md");
    writeFile(_package + "md/b.txt", "md");
    writeFile(_package + "sdcard/a.txt", "sdcard");
    writeFile(_package + "c.txt", "package");
    writeFile(_writable + "a.txt", "writable");

    auto paths = files()->getSearchPaths();
    // An ASSERT, because the indexing below would run past the end of a shorter list.
    ASSERT_EQ(paths.size(), 4u);
    EXPECT_EQ(paths[0], _writable);
    EXPECT_EQ(paths[1], _package + "sdcard/");
    EXPECT_EQ(paths[2], _package + "md/");
    EXPECT_EQ(paths[3], _package);

    EXPECT_EQ(files()->getStringFromFile("a.txt"), "writable");
    EXPECT_EQ(files()->getStringFromFile("b.txt"), "md");
    EXPECT_EQ(files()->getStringFromFile("c.txt"), "package");
    EXPECT_EQ(files()->fullPathForFilename("c.txt"), _package + "c.txt");

    // Opened after the successful lookups, so the name has to be logged by the failed one.
    engine::LogCapture capture;
    EXPECT_EQ(files()->fullPathForFilename("missing.txt"), "");
    EXPECT_TRUE(capture.contains("missing.txt"));
    EXPECT_EQ(files()->getStringFromFile("missing.txt"), "");
    EXPECT_TRUE(files()->getDataFromFile("missing.txt").empty());
}

TEST_F(FileUtilsTest, FoldersAreFoundAndExistenceIsByKind) {
    writeFile(_package + "md/story/12/scene.json", "{}");
    EXPECT_EQ(files()->fullPathForFilename("story/12"), _package + "md/story/12");
    EXPECT_TRUE(files()->isDirectoryExist("story/12"));
    EXPECT_FALSE(files()->isFileExist("story/12"));
    EXPECT_TRUE(files()->isFileExist("story/12/scene.json"));
    EXPECT_FALSE(files()->isDirectoryExist("story/12/scene.json"));
    EXPECT_TRUE(files()->isFileExist(_package + "md/story/12/scene.json"));
    // Names come back relative to the listed folder, and a folder is marked by its trailing slash.
    EXPECT_EQ(files()->listFiles("story"), (std::vector<std::string>{"12/"}));
    // "{}" is two bytes. A missing file gives -1, which keeps it apart from an empty one.
    EXPECT_EQ(files()->getFileSize("story/12/scene.json"), 2);
    EXPECT_EQ(files()->getFileSize("nothing"), -1);
}

TEST_F(FileUtilsTest, LookupsAreCachedUntilPurged) {
    writeFile(_package + "md/x.txt", "md");
    EXPECT_EQ(files()->fullPathForFilename("x.txt"), _package + "md/x.txt");
    // By search order this copy should win, yet the remembered md path is still returned. Code
    // that adds a file ahead of one already looked up has to purge before the new file is seen.
    writeFile(_writable + "x.txt", "writable");
    EXPECT_EQ(files()->fullPathForFilename("x.txt"), _package + "md/x.txt");
    files()->purgeCachedEntries();
    EXPECT_EQ(files()->fullPathForFilename("x.txt"), _writable + "x.txt");
}

TEST_F(FileUtilsTest, RecursiveRemovalNeverFollowsLinksOut) {
    writeFile(_temp / "outside/keep.txt", "keep");
    writeFile(_writable + "doomed/a/b.txt", "b");
    // One link points to a folder and sits a level down, the other points to a file at the top.
    // Following either during removal would delete keep.txt.
    ASSERT_EQ(::symlink((_temp / "outside").c_str(), (_writable + "doomed/a/link").c_str()), 0);
    ASSERT_EQ(::symlink((_temp / "outside/keep.txt").c_str(), (_writable + "doomed/filelink").c_str()), 0);
    EXPECT_TRUE(files()->removeDirectory(_writable + "doomed/"));
    EXPECT_FALSE(std::filesystem::exists(_writable + "doomed"));
    EXPECT_EQ(readFile(_temp / "outside/keep.txt"), "keep");

    // The folder given is itself a link: the link goes, the target stays (also with a "/").
    ASSERT_EQ(::symlink((_temp / "outside").c_str(), (_writable + "alias").c_str()), 0);
    // With a trailing slash, POSIX path lookup resolves the link to its target, so a removal that
    // passed the path on unchanged would act on the folder outside.
    EXPECT_TRUE(files()->removeDirectory(_writable + "alias/"));
    EXPECT_FALSE(std::filesystem::is_symlink(_writable + "alias"));
    EXPECT_EQ(readFile(_temp / "outside/keep.txt"), "keep");
}

// A tree deeper than any path can name (2,100 levels: 4,200 bytes), with a wide folder in it,
// goes with a handful of descriptors.
TEST_F(FileUtilsTest, RecursiveRemovalWorksWhateverTheDepth) {
    const std::string root = _writable + "deep";
    const std::string outside = _temp / "outside";
    // The callback gets an open descriptor for each folder and works with the *at calls, since the
    // full path outgrows what path-based calls accept.
    ASSERT_TRUE(bnetest::makeFolderChain(root, 2100, [&](int folder, int level) {
        if (level == 10) {
            // A wide folder: files and empty folders beside the way down.
            for (int i = 0; i < 20; ++i) {
                int file = ::openat(folder, ("f" + std::to_string(i)).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
                if (file < 0) return false;
                ::close(file);
                if (::mkdirat(folder, ("w" + std::to_string(i)).c_str(), 0700) != 0) return false;
            }
        }
        // The deepest folder holds a link out of the tree. It dangles until keep.txt is written
        // below, which symlinkat permits.
        return level < 2100 || ::symlinkat(outside.c_str(), folder, "link") == 0;
    }));
    writeFile(_temp / "outside/keep.txt", "keep");

    struct rlimit limit {};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    // Room for a few descriptors above those open now.
    rlim_t highest = 0;
    // The limit bounds descriptor numbers, not how many are open, so the highest number in use is
    // what counts. With 9 as the highest, a limit of 15 leaves 10 to 14 plus any gaps below, far
    // too few for one descriptor per level.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        highest = std::max<rlim_t>(highest, std::stoul(entry.path().filename().string()));
    struct rlimit few = limit;
    few.rlim_cur = highest + 6;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &few), 0);
    // The result is stored and checked after the limit is restored, so the checks themselves do
    // not run short of descriptors.
    const bool removed = files()->removeDirectory(root + "/");
    ::setrlimit(RLIMIT_NOFILE, &limit);
    EXPECT_TRUE(removed);
    struct stat st;
    EXPECT_NE(::lstat(root.c_str(), &st), 0);
    EXPECT_EQ(readFile(_temp / "outside/keep.txt"), "keep");
    // Nothing there: nothing to do.
    EXPECT_TRUE(files()->removeDirectory(root));
}

TEST_F(FileUtilsTest, WritesAreAtomicAndPrivate) {
    std::string target = _writable + "data.bin";
    ASSERT_TRUE(files()->writeStringToFile("first", target));
    // An ordinary open with 0666 under a umask of 022 would give 0644; the private mode has to be
    // asked for.
    EXPECT_EQ(modeOf(target), 0600u);
    ASSERT_TRUE(files()->writeStringToFile("second", target));
    EXPECT_EQ(readFile(target), "second");
    // A folder that does not exist: failure, nothing left behind.
    EXPECT_FALSE(files()->writeStringToFile("x", _writable + "no/such/folder/f"));
    // The listing would also show a temporary file left over from any of the three writes.
    EXPECT_EQ(files()->listFiles(_writable), (std::vector<std::string>{"data.bin"}));
}

TEST_F(FileUtilsTest, FoldersAre0700WithoutTouchingTheUmask) {
    // With a mask of 0, the 0700 below must come from the mode createDirectory asks for. The
    // second umask call restores the old mask and returns the one in force, so it would reveal a
    // change made meanwhile.
    mode_t old = ::umask(0);
    EXPECT_TRUE(files()->createDirectory(_writable + "p/q/r/"));
    mode_t now = ::umask(old);
    EXPECT_EQ(now, 0u);
    EXPECT_EQ(modeOf(_writable + "p"), 0700u);
    EXPECT_EQ(modeOf(_writable + "p/q/r"), 0700u);
    // An existing folder counts as success.
    EXPECT_TRUE(files()->createDirectory(_writable + "p/q/r"));
}

TEST_F(FileUtilsTest, UnreadableFileGivesEmptyAndALogLine) {
    // Linux lets a folder be opened for reading and fails at the read, so this covers a different
    // failure from the permission case below.
    files()->createDirectory(_writable + "folder.json");
    {
        engine::LogCapture capture;
        EXPECT_TRUE(files()->getDataFromFile("folder.json").empty());
        EXPECT_TRUE(capture.contains("folder.json"));
    }
    // Root bypasses permission bits, so mode 0 would not stop the read.
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
    writeFile(_writable + "secret.txt", "x");
    ::chmod((_writable + "secret.txt").c_str(), 0);
    engine::LogCapture capture;
    EXPECT_EQ(files()->getStringFromFile("secret.txt"), "");
    EXPECT_TRUE(capture.contains("secret.txt"));
}
