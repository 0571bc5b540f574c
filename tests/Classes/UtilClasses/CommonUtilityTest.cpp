/*
 * Compares the results of CommonUtility's static helpers for text, time, logging and files with
 * literal expectations, often in tables of cases walked by one loop. Tests that need a disk run on
 * a fixture derived from EngineTest and put their files below its _writable and _temp folders; the
 * others are plain tests. Small helpers ask the system directly about files, modes, umask and
 * working directory, so a result is judged apart from the code that made it. Time tests set a zone
 * before asking for local dates, because one timestamp falls on different days in different zones.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "TimeZone.h"
#include "UtilClasses/CommonUtility.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

using bnetest::readFile;
using bnetest::writeFile;
using Pieces = std::vector<std::string>;

namespace {

// 2024-03-09 00:00:00 UTC, a Saturday.
constexpr long kSaturdayUtc = 1709942400;

// lstat looks at the link itself, so a symbolic link counts as existing even when its target is
// gone.
bool exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// Follows links, unlike exists. The mask 07777 drops the file type and keeps the permission bits
// with setuid, setgid and sticky, so a stray special bit also fails a comparison with 0700. A path
// that stat cannot read gives 0.
mode_t modeOf(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

mode_t currentUmask() {
    // umask gives the old mask only while setting a new one, so 0 is in force for a moment until
    // the next call puts the old mask back.
    mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

std::string workingDirectory() {
    char buffer[PATH_MAX];
    // A failed getcwd gives an empty text, which would also compare as a change against a real
    // path noted earlier.
    return ::getcwd(buffer, sizeof buffer) ? buffer : "";
}

class CommonUtilityFilesTest : public bnetest::EngineTest {};

} // namespace

// ---- Text ----

TEST(CommonUtilityTest, SplitDropsEmptyPiecesAndKeepsTheRestAfterTheLimit) {
    struct Case {
        std::string text;
        std::string separator;
        int limit;
        Pieces pieces;
    };
    // The limit counts cuts, not pieces: limit 1 on "a,b,c" cuts once and leaves "b,c" whole, and
    // limit 0 leaves the text in one piece. Empty pieces are dropped, so a text of separators
    // alone gives an empty list. An empty separator cuts nowhere.
    const Case cases[] = {
        {"a,,b", ",", -1, {"a", "b"}},
        {",a,", ",", -1, {"a"}},
        {"a,b,c", ",", 1, {"a", "b,c"}},
        {"a,b,c", ",", 2, {"a", "b", "c"}},
        {"a,b,c", ",", 0, {"a,b,c"}},
        {"a,b,c", ",", -2, {"a", "b", "c"}}, // other negative limits never stop it
        {"a<>b<><>c", "<>", -1, {"a", "b", "c"}},
        {"abc", ",", -1, {"abc"}},
        {"", ",", -1, {}},
        {",,,", ",", -1, {}},
        {"a,b", "", -1, {"a,b"}},
        {"", "", -1, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CommonUtility::split(c.text, c.separator, c.limit), c.pieces)
            << "'" << c.text << "' at '" << c.separator << "' limit " << c.limit;
    }
}

TEST(CommonUtilityTest, ReplaceStringDoesNotScanItsReplacementsAgain) {
    struct Case {
        std::string text, search, replacement, result;
    };
    // "aaa" with "a" replaced by "aa" must end at six letters; a search that went over its own
    // output would find new matches there without end. An empty search text leaves the input as it
    // is.
    const Case cases[] = {
        {"aaa", "a", "aa", "aaaaaa"}, {"a-b-c", "-", "", "abc"}, {"{name}さん{name}", "{name}", "花子", "花子さん花子"},
        {"abc", "x", "y", "abc"},     {"abc", "", "y", "abc"},   {"", "a", "b", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CommonUtility::getReplaceString(c.text, c.search, c.replacement), c.result) << c.text;
    }
}

TEST(CommonUtilityTest, FileNameIsThePartAfterTheLastSlash) {
    // A path that ends in "/" has an empty name, and a path without one is its own name. The
    // backslash is an ordinary character here, so "a\b.png" comes back whole.
    const std::pair<std::string, std::string> cases[] = {
        {"a/b/c.png", "c.png"}, {"c.png", "c.png"}, {"a/b/", ""}, {"/abs", "abs"}, {"", ""}, {"a\\b.png", "a\\b.png"},
    };
    for (const auto& [path, name] : cases) EXPECT_EQ(CommonUtility::getFileNameFromPath(path), name) << path;
}

TEST(CommonUtilityTest, ColourFromHexTextOrTheDefaultTextColour) {
    // Empty text selects the default colour. Otherwise two hex digits make one channel, in either
    // letter case: "04bfd0" is 4, 191 and 208. The alpha expected is 255 throughout.
    EXPECT_EQ(CommonUtility::getColor4B(""), engine::Color4B(134, 88, 30, 255));
    EXPECT_EQ(CommonUtility::getColor4B("FF8000"), engine::Color4B(255, 128, 0, 255));
    EXPECT_EQ(CommonUtility::getColor4B("04bfd0"), engine::Color4B(4, 191, 208, 255));
}

// ---- Time ----

TEST(CommonUtilityTest, AvailabilityWindowWithAnOpenEnd) {
    struct Case {
        int value, start, end;
        bool available;
    };
    // Both ends belong to the window: 5 is inside 1..5 and outside 1..4. An end of 0 means no end,
    // so INT_MAX still fits a window that starts at 1, while the start is checked even then, as -1
    // against 0 shows.
    const Case cases[] = {
        {5, 5, 0, true}, {5, 1, 5, true},   {5, 6, 0, false},      {5, 1, 4, false},
        {0, 0, 0, true}, {-1, 0, 0, false}, {INT_MAX, 1, 0, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CommonUtility::isAvailable(c.value, c.start, c.end), c.available)
            << c.value << " in " << c.start << ".." << c.end;
    }
}

TEST(CommonUtilityTest, SameDayFollowsTheLocalTimeZone) {
    // Local midnight of 2024-03-09 at UTC+8 is 16:00 UTC the day before.
    const long midnightAtPlus8 = kSaturdayUtc - 8 * 3600;
    struct Case {
        const char* zone;
        long time1, time2;
        bool same;
    };
    // POSIX zone texts count westward, so "TST-8" is eight hours ahead of UTC. A day runs from its
    // midnight to midnight + 86399. The first pair straddles midnight at UTC+8 but is 15:59:59 and
    // 16:00:00 of one day in UTC, so the same two timestamps give opposite answers.
    const Case cases[] = {
        {"TST-8", midnightAtPlus8 - 1, midnightAtPlus8, false},
        {"TST-8", midnightAtPlus8, midnightAtPlus8 + 86399, true},
        {"TST-8", midnightAtPlus8 + 86399, midnightAtPlus8 + 86400, false},
        {"UTC0", midnightAtPlus8 - 1, midnightAtPlus8, true},
        {"UTC0", kSaturdayUtc - 1, kSaturdayUtc, false},
        {"UTC0", kSaturdayUtc, kSaturdayUtc + 365 * 86400, false}, // same month and day, a year on
    };
    for (const auto& c : cases) {
        // Built before the call, since the answer depends on the zone in force, and scoped to one
        // pass of the loop.
        bnetest::TimeZone zone(c.zone);
        EXPECT_EQ(CommonUtility::isSameDay(c.time1, c.time2), c.same) << c.zone << " " << c.time1 << " " << c.time2;
    }
}

TEST(CommonUtilityTest, DateTextsInLocalTime) {
    bnetest::TimeZone zone("TST-8");
    // 2024-03-09 07:05:00 at UTC+8, a Saturday.
    const long time = kSaturdayUtc - 55 * 60;
    struct Case {
        CommonUtility::DateFormat format;
        long base;
        std::string text;
    };
    // Month, day and hour have no leading zero while minutes have two digits; DIGITS pads them
    // all. The ago texts count from base to time in whole units: 125 seconds are 2 minutes, 7300
    // seconds are 2 hours, and a base 7300 seconds later gives -2, cut toward zero. The two cast
    // values expect an empty text.
    const Case cases[] = {
        {CommonUtility::DATE_DOT, 0, "2024.3.9"},
        {CommonUtility::DATE_SLASH, 0, "2024/3/9"},
        {CommonUtility::MONTH_DAY, 0, "3/9"},
        {CommonUtility::MONTH_DAY_TIME, 0, "3/9 7:05"},
        {CommonUtility::MONTH_DAY_WEEK_TIME, 0, "3/9(土) 7:05"},
        {CommonUtility::DATE_TIME, 0, "2024/3/9 7:05"},
        {CommonUtility::DIGITS, 0, "202403090705"},
        {CommonUtility::SECONDS_AGO, time - 125, "125秒前"},
        {CommonUtility::MINUTES_AGO, time - 125, "2分前"},
        {CommonUtility::HOURS_AGO, time - 7300, "2小時前"},
        {CommonUtility::HOURS_AGO, time + 7300, "-2小時前"},
        {static_cast<CommonUtility::DateFormat>(10), 0, ""},
        {static_cast<CommonUtility::DateFormat>(-1), 0, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(CommonUtility::getDateFromTimestamp(time, c.format, c.base), c.text);

    // Sunday comes first in the weekday list.
    EXPECT_EQ(CommonUtility::getDateFromTimestamp(time + 86400, CommonUtility::MONTH_DAY_WEEK_TIME, 0),
              "3/10(日) 7:05");
    // Twelve digits, whatever the zone.
    bnetest::TimeZone utc("UTC0");
    // The same instant is 07:05 on the 9th at UTC+8 and 23:05 on the 8th in UTC, so the day
    // changes along with the hour.
    EXPECT_EQ(CommonUtility::getDateFromTimestamp(time, CommonUtility::DIGITS, 0), "202403082305");
}

TEST(CommonUtilityTest, AgoTextsWithoutABaseTimeLogTheAssertionTextAndStayEmpty) {
    for (auto format : {CommonUtility::SECONDS_AGO, CommonUtility::MINUTES_AGO, CommonUtility::HOURS_AGO}) {
        // A new capture for each format keeps a line logged for one from satisfying the check of
        // the next. It has to exist before the call that logs.
        engine::LogCapture capture({engine::LogSink::Assert});
        // A base of 0 counts as missing, not as the start of 1970.
        EXPECT_EQ(CommonUtility::getDateFromTimestamp(kSaturdayUtc, format, 0), "");
        EXPECT_TRUE(capture.contains("targetTime err"));
    }
}

TEST(CommonUtilityTest, DurationsInHoursMinutesOrSeconds) {
    // From one hour up the text shows hours and minutes, below that minutes alone, and seconds
    // only under a minute; what is left over is cut, so 119 is one minute. Hours run past a day:
    // 90061 is 25 * 3600 + 61, hence 25 hours and 1 minute. A full hour keeps its "0 minutes".
    const std::pair<int, std::string> cases[] = {
        {3661, "1小時1分"}, {60, "1分"},  {59, "59秒"},          {0, "0秒"},
        {3600, "1小時0分"}, {119, "1分"}, {86399, "23小時59分"}, {90061, "25小時1分"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(CommonUtility::convertTimeFromInt(seconds), text) << seconds;
}

TEST(CommonUtilityTest, ClientTimeIsTheClockInSeconds) {
    // The clock is read on both sides of the call, so a second that ticks over in between cannot
    // fail the test.
    const auto before = static_cast<int>(std::time(nullptr));
    const int now = CommonUtility::getClientTime();
    const auto after = static_cast<int>(std::time(nullptr));
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
}

// ---- The log ----

TEST(CommonUtilityTest, LogWritesToTheAndroidLogUnderTheSystemTag) {
    engine::LogCapture capture({engine::LogSink::Android});
    // The percent sign must come out as written: the text is a message, not a format to fill in.
    CommonUtility::log("起動 100%");
    CommonUtility::logColor(255, 0, 0, "red is ignored");
    // Null still makes a line, with an empty message, which is why three lines are expected below.
    CommonUtility::log(nullptr);
    const auto lines = capture.lines();
    // Stops the test here on a wrong count, because the checks below index the lines directly.
    ASSERT_EQ(lines.size(), 3u);
    for (const auto& line : lines) {
        EXPECT_EQ(line.priority, engine::ANDROID_LOG_DEBUG);
        EXPECT_EQ(line.tag, "NativeEngine");
    }
    EXPECT_EQ(lines[0].message, "起動 100%");
    EXPECT_EQ(lines[1].message, "red is ignored");
    EXPECT_EQ(lines[2].message, "");
}

// ---- Paths and files ----

TEST_F(CommonUtilityFilesTest, WritesFilesWholeAndReportsFailure) {
    // The zero byte in the middle shows that the length comes from the vector and not from a
    // terminator. The expected string needs its explicit length 4 for the same reason.
    const std::vector<char> body = {'v', '1', '\0', 'x'};
    EXPECT_TRUE(CommonUtility::writeFileInDirectory(&body, "version.json", _writable));
    EXPECT_EQ(readFile(_writable + "version.json"), std::string("v1\0x", 4));

    // Three bytes over a file of four: a write that did not replace the whole file would leave the
    // old "x" at the end.
    EXPECT_TRUE(CommonUtility::writeFileInDirectory("new", 3, "version.json", _writable));
    EXPECT_EQ(readFile(_writable + "version.json"), "new");
    // An empty vector is valid content and gives an empty file, whereas a null pointer further
    // down is a failure.
    const std::vector<char> empty;
    EXPECT_TRUE(CommonUtility::writeFileInDirectory(&empty, "empty.bin", _writable));
    EXPECT_EQ(readFile(_writable + "empty.bin"), "");

    // The target folder has to exist beforehand; the write neither succeeds nor creates it.
    EXPECT_FALSE(CommonUtility::writeFileInDirectory(&body, "a.bin", _writable + "missing/"));
    EXPECT_FALSE(exists(_writable + "missing"));
    EXPECT_FALSE(CommonUtility::writeFileInDirectory(nullptr, "a.bin", _writable));
    EXPECT_FALSE(CommonUtility::writeFileInDirectory(nullptr, 4, "a.bin", _writable));
    EXPECT_FALSE(CommonUtility::writeFileInDirectory("abc", -1, "a.bin", _writable));
    // The refused calls above must not leave even an empty file under the target name.
    EXPECT_FALSE(exists(_writable + "a.bin"));
}

TEST_F(CommonUtilityFilesTest, AFailedWriteLeavesTheOldFile) {
    // A name that fits but leaves no room for the temporary name beside it: the write fails
    // before anything reaches the target.
    const std::string name(250, 'n');
    // With the usual limit of 255 bytes for a name, 250 leave room for five more, too few for the
    // temporary name.
    writeFile(_writable + name, "old");
    EXPECT_FALSE(CommonUtility::writeFileInDirectory("new", 3, name, _writable));
    EXPECT_EQ(readFile(_writable + name), "old");
    // A folder in the way: nothing is written and the folder stays.
    ASSERT_TRUE(CommonUtility::createDirectory((_writable + "taken").c_str()));
    EXPECT_FALSE(CommonUtility::writeFileInDirectory("new", 3, "taken", _writable));
    struct stat st;
    ASSERT_EQ(::stat((_writable + "taken").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
}

TEST_F(CommonUtilityFilesTest, CreatesOneFolderOwnerOnlyWithoutTouchingTheUmask) {
    // Noted before the first call, so that the comparison further down sees a mask changed by
    // createDirectory.
    const mode_t maskBefore = currentUmask();
    const std::string folder = _writable + "sound";
    EXPECT_TRUE(CommonUtility::createDirectory(folder.c_str()));
    // Owner-only means group and others get nothing, whatever the umask of the process would have
    // allowed them.
    EXPECT_EQ(modeOf(folder), 0700u);
    EXPECT_EQ(currentUmask(), maskBefore);
    EXPECT_TRUE(CommonUtility::createDirectory(folder.c_str())); // already there
    EXPECT_TRUE(CommonUtility::createDirectory((folder + "/").c_str()));

    writeFile(_writable + "plain", "x");
    // An existing folder counts as success, but an existing file of that name does not.
    EXPECT_FALSE(CommonUtility::createDirectory((_writable + "plain").c_str()));
    EXPECT_FALSE(CommonUtility::createDirectory((_writable + "no/such/parent").c_str()));
    // Missing parents are not made on the way: not even the first of them may appear.
    EXPECT_FALSE(exists(_writable + "no"));
    EXPECT_FALSE(CommonUtility::createDirectory(""));
    EXPECT_FALSE(CommonUtility::createDirectory(nullptr));
}

TEST_F(CommonUtilityFilesTest, EmptiesAFolderWithoutFollowingLinksOrMovingTheWorkingDirectory) {
    const std::string top = _writable;
    const std::string outside = _temp / "outside/";
    // This file lies outside the folder to be emptied and is reachable through the links made
    // below, so its survival shows whether links were followed.
    writeFile(outside + "keep.txt", "keep");
    writeFile(top + "a.txt", "a");
    writeFile(top + ".hidden", "h");
    writeFile(top + "story/1/b.txt", "b");
    writeFile(top + "story/1/deeper/c.txt", "c");
    // Three links to cover: to a folder, to a file, and one two levels down, where the recursion
    // meets it. The links themselves must go and their targets stay.
    ASSERT_EQ(::symlink(outside.c_str(), (top + "folder-link").c_str()), 0);
    ASSERT_EQ(::symlink((outside + "keep.txt").c_str(), (top + "file-link").c_str()), 0);
    ASSERT_EQ(::symlink(outside.c_str(), (top + "story/1/inner-link").c_str()), 0);
    // Noted first, because a walk that changes directory on its way would show up as a different
    // path afterwards.
    const std::string cwd = workingDirectory();

    EXPECT_TRUE(CommonUtility::deleteFileInDirectory(top));
    EXPECT_EQ(workingDirectory(), cwd);
    // The folder is emptied, not removed, so it can be used again right away below.
    EXPECT_TRUE(exists(top));
    EXPECT_TRUE(engine::FileUtils::getInstance()->listFiles(top).empty());
    EXPECT_EQ(readFile(outside + "keep.txt"), "keep");

    // Without the closing "/" too.
    writeFile(top + "sub/x", "x");
    EXPECT_TRUE(CommonUtility::deleteFileInDirectory(top.substr(0, top.size() - 1)));
    EXPECT_FALSE(exists(top + "sub"));
}

TEST_F(CommonUtilityFilesTest, AFolderThatCannotBeOpenedIsLeftAndReported) {
    const std::string cwd = workingDirectory();
    EXPECT_FALSE(CommonUtility::deleteFileInDirectory(_writable + "missing/"));
    // A plain file is no folder to empty: the call fails and must leave the file with its content.
    writeFile(_writable + "file", "x");
    EXPECT_FALSE(CommonUtility::deleteFileInDirectory(_writable + "file"));
    EXPECT_EQ(readFile(_writable + "file"), "x");
    EXPECT_FALSE(CommonUtility::deleteFileInDirectory(""));
    EXPECT_EQ(workingDirectory(), cwd);
}

TEST_F(CommonUtilityFilesTest, DeletesOneFile) {
    writeFile(_writable + "archive.zip", "zip");
    EXPECT_TRUE(CommonUtility::deleteFile(_writable + "archive.zip"));
    EXPECT_FALSE(exists(_writable + "archive.zip"));
    // The second call finds nothing to delete and reports that as a failure, not as a success
    // already reached.
    EXPECT_FALSE(CommonUtility::deleteFile(_writable + "archive.zip"));
    ASSERT_TRUE(CommonUtility::createDirectory((_writable + "folder").c_str()));
    // Folders are refused here, even an empty one such as this.
    EXPECT_FALSE(CommonUtility::deleteFile(_writable + "folder"));
    EXPECT_TRUE(exists(_writable + "folder"));
}

TEST_F(CommonUtilityFilesTest, DownloadedGuiIsFoundOnTheSearchPaths) {
    // The answer must be false before the folder exists; otherwise the check after creating it
    // would prove nothing. It also shows that the writable folder is among the places searched.
    EXPECT_FALSE(CommonUtility::isDownloadGUI());
    ASSERT_TRUE(CommonUtility::createDirectory((_writable + "gui").c_str()));
    EXPECT_TRUE(CommonUtility::isDownloadGUI());
    EXPECT_EQ(CommonUtility::getWritablePath(), _writable);
}
