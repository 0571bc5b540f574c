/*
 * Checks directory listing, trailing-wildcard lookup and file-name splitting against a small tree
 * written afresh for each fixture test. Relative names are looked up below the package's "md"
 * folder and in the writable folder, while full paths are taken as they are. Listings normally go
 * to the disk each time; inside a ListingScope the current thread reuses its first answer for a
 * folder until the scope ends.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <thread>

#include "EngineTest.h"
#include "UtilClasses/F.h"

using bnetest::writeFile;
using Names = std::vector<std::string>;

namespace {

class FTest : public bnetest::EngineTest {
protected:
    // The tree holds the awkward entries: a folder and files sharing the prefix "chara_", a name
    // with "*" in it and a hidden file.
    void SetUp() override {
        EngineTest::SetUp();
        writeFile(_package + "md/a/b/chara_01.png", "1");
        writeFile(_package + "md/a/b/chara_02.json", "2");
        writeFile(_package + "md/a/b/chara_dir/inner.txt", "3");
        writeFile(_package + "md/a/b/other.png", "4");
        writeFile(_package + "md/a/b/x*y", "5");
        writeFile(_package + "md/a/b/.hidden", "6");
        writeFile(_package + "md/a/top.txt", "7");
    }
};

// Listing order is not part of what is tested, so results are sorted before they are compared.
Names sorted(Names names) {
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST_F(FTest, ListsEveryEntryOfADirectory) {
    EXPECT_EQ(sorted(F::getFilesInDirectory("a/b")),
              (Names{".hidden", "chara_01.png", "chara_02.json", "chara_dir", "other.png", "x*y"}));
    EXPECT_EQ(sorted(F::getFilesInDirectory("a")), (Names{"b", "top.txt"}));
    EXPECT_EQ(sorted(F::getFilesInDirectory(_package + "md/a")), (Names{"b", "top.txt"})) << "a full path";
    EXPECT_TRUE(F::getFilesInDirectory("missing").empty());
    EXPECT_TRUE(F::getFilesInDirectory("a/top.txt").empty()) << "a file is no directory";

    // Found through the writable folder, so an empty result here comes from a real folder, unlike
    // "missing".
    std::filesystem::create_directories(_writable + "empty");
    EXPECT_TRUE(F::getFilesInDirectory("empty").empty());
}

TEST_F(FTest, PathsWithATrailingWildcard) {
    struct Case {
        std::string pattern;
        Names paths;
    };
    const Case cases[] = {
        {"a/b/chara_*", {"a/b/chara_01.png", "a/b/chara_02.json", "a/b/chara_dir"}},
        {"a/*", {"a/b", "a/top.txt"}},
        {"a/b/x*y*", {"a/b/x*y"}}, // a "*" inside is a character
        {"a/b/x*", {"a/b/x*y"}},
        {"a/b/chara_01.png*", {"a/b/chara_01.png"}},
        {"a/b/nothing*", {}},
        {"chara_*", {}},
        {"", {}},
        {"missing/*", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(sorted(F::getFilePathsWithWildCard(c.pattern)), c.paths) << c.pattern;
}

TEST_F(FTest, AListingScopeListsEachFolderOnce) {
    {
        F::ListingScope scope;
        EXPECT_EQ(sorted(F::getFilesInDirectory("a")), (Names{"b", "top.txt"}));
        // Written after the first listing; it stays unseen until a fresh scope, another thread or
        // the end of this scope.
        writeFile(_package + "md/a/later.txt", "8");
        EXPECT_EQ(sorted(F::getFilesInDirectory("a")), (Names{"b", "top.txt"})) << "listed once";
        EXPECT_EQ(sorted(F::getFilePathsWithWildCard("a/*")), (Names{"a/b", "a/top.txt"}));
        // Six counts chara_dir once; inner.txt below it is not listed.
        EXPECT_EQ(F::getFilesInDirectory("a/b").size(), 6u) << "each folder on its own";
        {
            F::ListingScope inner;
            EXPECT_EQ(F::getFilesInDirectory("a").size(), 3u) << "a new scope lists again";
        }
        // The remembered listings belong to the thread that opened the scope.
        std::thread other([] { EXPECT_EQ(F::getFilesInDirectory("a").size(), 3u) << "other threads list anew"; });
        other.join();
    }
    EXPECT_EQ(sorted(F::getFilesInDirectory("a")), (Names{"b", "later.txt", "top.txt"}));
}

TEST(FNamesTest, StoryPathsAndFileNames) {
    EXPECT_EQ(F::getJsonFilePath(3, "101"), "story/101/jsons/3.json");
    EXPECT_EQ(F::getJsonFilePath(-1, ""), "story//jsons/-1.json");

    struct Case {
        std::string path;
        bool withExtension;
        std::string name;
    };
    const Case cases[] = {
        {"a/b/c.tar.png", false, "c.tar"},
        {"a/b/c.tar.png", true, "c.tar.png"},
        {"noext", false, "noext"},
        {"a.b/noext", false, "noext"},
        {"a\\b.png", false, "a\\b"},
        {"dir/", false, ""},
        {".png", false, ""},
    };
    // Without the extension, the cut is at the last dot after the last "/": "c.tar.png" gives
    // "c.tar", and the dot in "a.b/noext" is left alone. A backslash does not separate folders.
    for (const auto& c : cases) EXPECT_EQ(F::getFileNameFromPath(c.path, c.withExtension), c.name) << c.path;
    EXPECT_TRUE(F::checkHash("", "anything"));
}
