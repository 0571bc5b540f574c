/*
 * Checks that the settings store keeps typed values on disk while it is recreated, used by several
 * threads, killed in mid-write, refused room to write or handed a damaged file. The tests go
 * through the single instance behind Settings::getInstance; destroying it and asking again makes
 * the next reads come from the saved file. Where a process has to die or hit a size limit, a
 * forked child does so and the parent judges the file left behind.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "EngineTest.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Settings.h"

using engine::Settings;

namespace {

class SettingsTest : public bnetest::EngineTest {
protected:
    // Pointers taken from s() before this call must not be used after it, since the instance is
    // replaced.
    void reopen() {
        Settings::destroyInstance();
        Settings::getInstance();
    }
    Settings* s() { return Settings::getInstance(); }
};

// Keeps the permission bits and drops the file type. A failed stat gives 0, which matches neither
// mode expected below, so a missing file fails the check too.
mode_t modeOf(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

} // namespace

TEST_F(SettingsTest, TypedValuesSurviveAReopen) {
    EXPECT_TRUE(s()->getBoolForKey("BNE_bgm_enabled", true));
    EXPECT_EQ(s()->getIntegerForKey("story_bgm_id", -1), -1);
    s()->setBoolForKey("b", true);
    s()->setIntegerForKey("i", -7);
    // 1LL << 40 is 1099511627776, too large for 32 bits, so narrowing anywhere on the way to disk
    // would show.
    s()->setInt64ForKey("l", 1LL << 40);
    s()->setFloatForKey("f", 0.1f);
    s()->setDoubleForKey("d", 0.1 + 0.2);
    // Tabs separate the fields of a saved line and newlines end it, as the samples in the
    // corrupt-file test show, so both must be encoded in values and keys, and a literal backslash
    // must still come back as one.
    s()->setStringForKey("s", "tab\there\nline \\ 日本語");
    s()->setStringForKey("key\twith\nodd chars", "v");
    s()->setStringForKey("empty", "");
    ASSERT_TRUE(s()->flush());
    EXPECT_EQ(modeOf(_settingsFile), 0600u);
    EXPECT_EQ(modeOf(std::filesystem::path(_settingsFile).parent_path()), 0700u);
    EXPECT_EQ(_settingsFile.find(_writable), std::string::npos);

    reopen();
    EXPECT_TRUE(s()->getBoolForKey("b"));
    EXPECT_EQ(s()->getIntegerForKey("i"), -7);
    EXPECT_EQ(s()->getInt64ForKey("l"), 1LL << 40);
    EXPECT_EQ(s()->getFloatForKey("f"), 0.1f);
    EXPECT_EQ(s()->getDoubleForKey("d"), 0.1 + 0.2);
    EXPECT_EQ(s()->getStringForKey("s"), "tab\there\nline \\ 日本語");
    EXPECT_EQ(s()->getStringForKey("key\twith\nodd chars"), "v");
    EXPECT_TRUE(s()->hasKey("empty"));
    // Another type reads as the default.
    EXPECT_EQ(s()->getIntegerForKey("s", 5), 5);
    EXPECT_EQ(s()->getStringForKey("i", "dflt"), "dflt");

    s()->deleteValueForKey("b");
    reopen(); // destroyInstance flushes what is pending
    EXPECT_FALSE(s()->hasKey("b"));
}

TEST_F(SettingsTest, EightWritersOnDistinctKeysLoseNothing) {
    constexpr int kThreads = 8, kKeys = 500;
    std::vector<std::thread> threads;
    threads.reserve(kThreads);
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            for (int k = 0; k < kKeys; ++k) {
                Settings::getInstance()->setIntegerForKey("t" + std::to_string(t) + "k" + std::to_string(k), k);
                // Runs at k = 0, 100, 200, 300 and 400, so 40 flushes in all can overlap the other
                // threads' writes.
                if (k % 100 == 0) Settings::getInstance()->flush();
            }
        });
    for (auto& t : threads) t.join();
    ASSERT_TRUE(s()->flush());
    reopen();
    for (int t = 0; t < kThreads; ++t)
        for (int k = 0; k < kKeys; ++k)
            ASSERT_EQ(s()->getIntegerForKey("t" + std::to_string(t) + "k" + std::to_string(k), -1), k);
}

TEST_F(SettingsTest, KilledDuringFlushLeavesOldOrNewFile) {
    // Generation 0 is on disk before the first fork, so a complete file exists even if the child
    // dies before finishing a single flush.
    s()->setStringForKey("generation", "0");
    ASSERT_TRUE(s()->flush());
    Settings::destroyInstance();
    // Fifty pads of 20000 bytes make about a million bytes a generation, which gives the kill a
    // long write to land in. The wait before it runs from 1 to 7 ms by round, so it strikes at
    // differing moments.
    const std::string big(20000, 'x');
    for (int round = 0; round < 20; ++round) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Rewrite the file over and over until killed.
            Settings* settings = Settings::getInstance();
            for (int g = 1;; ++g) {
                settings->setStringForKey("generation", std::to_string(g));
                for (int k = 0; k < 50; ++k) settings->setStringForKey("pad" + std::to_string(k), big);
                settings->flush();
            }
        }
        ::usleep(1000 * (1 + round % 7));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);

        // Must start before getInstance, because the file is read, and damage reported, when the
        // instance is created.
        engine::LogCapture capture;
        Settings* settings = Settings::getInstance();
        EXPECT_FALSE(capture.contains("damaged")) << "round " << round;
        EXPECT_FALSE(settings->getStringForKey("generation", "").empty()) << "round " << round;
        Settings::destroyInstance();
    }
}

TEST_F(SettingsTest, FailingWriteLeavesTheOldFileAndReportsFailure) {
    s()->setStringForKey("k", "old");
    ASSERT_TRUE(s()->flush());
    const std::string before = bnetest::readFile(_settingsFile);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The limit is set in the child alone, leaving the parent free to write. Exit code 0 means
    // that flush reported the failure, and leaving through _exit runs no destructors or exit
    // handlers.
    if (child == 0) {
        // A file-size limit makes the write fail part-way, as a full disk would.
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{64, 64};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        Settings* settings = Settings::getInstance();
        settings->setStringForKey("k", std::string(10000, 'n'));
        bool ok = settings->flush();
        settings->setStringForKey("k", "x"); // the change stays pending after the failure
        ::_exit(ok ? 1 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the failed flush reported success";
    EXPECT_EQ(bnetest::readFile(_settingsFile), before);
    // The folder may hold nothing but the settings file, so a failed write must not leave a
    // partial one beside it.
    auto leftovers = engine::FileUtils::getInstance()->listFiles(std::filesystem::path(_settingsFile).parent_path());
    EXPECT_EQ(leftovers, (std::vector<std::string>{"settings.prefs"}));
    reopen();
    EXPECT_EQ(s()->getStringForKey("k"), "old");
}

TEST_F(SettingsTest, CorruptFileIsLoggedAndSetAsideAndTheStoreStartsEmpty) {
    const char* damaged[] = {
        "garbage\n",
        "BNE-SETTINGS 1\ni\tk\t12\n", // cut before the closing line
        "BNE-SETTINGS 1\ni\tk\tnot a number\nEND 1\n",
        "BNE-SETTINGS 1\ni\tk\t1\nEND 2\n", // count mismatch
        "BNE-SETTINGS 1\ni\tk\t1\nEND 1\nmore\n",
        "",
    };
    for (const char* content : damaged) {
        SCOPED_TRACE(content);
        // Comes before the folder is rebuilt: destroying the instance writes pending changes,
        // which would otherwise land on top of the damaged sample.
        Settings::destroyInstance();
        const auto folder = std::filesystem::path(_settingsFile).parent_path();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        bnetest::writeFile(_settingsFile, content);
        engine::LogCapture capture;
        EXPECT_FALSE(s()->hasKey("k"));
        EXPECT_TRUE(capture.contains("damaged"));
        bool setAside = false;
        for (auto& e : std::filesystem::directory_iterator(folder))
            if (e.path().filename().string().rfind("settings.prefs.corrupt-", 0) == 0)
                setAside = bnetest::readFile(e.path()) == content;
        EXPECT_TRUE(setAside);
        s()->setIntegerForKey("k", 3);
        ASSERT_TRUE(s()->flush());
        reopen();
        EXPECT_EQ(s()->getIntegerForKey("k"), 3);
    }
}
