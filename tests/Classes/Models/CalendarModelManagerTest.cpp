/*
 * Checks how CalendarModelManager merges the rows of a character's calendar file with the user's
 * calendar state into a list of days. A test writes the file, saves an answer and then calls
 * loadDataFromResource, in that order, because the load is what combines the two. The results are
 * read back by index, as locks, sections, side stories and missions. The manager is a single
 * shared instance, so the fixture destroys it around each test, and each load replaces the days of
 * the one before.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "CalendarFixtures.h"
#include "ModelTest.h"
#include "Models/CalendarModelManager.h"
#include "TempDir.h"
#include "UtilClasses/Print.h"

using bnetest::calendarRow;
using bnetest::kCalendarChara;
using bnetest::saveUserCalendar;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

// Missions, side stories and a file's own values on a few days of the 28-day calendar; the
// answers below all have mission 202 in progress, mission 201 cleared "p" and the side stories
// of days 1 and 27 bought.
ValueVector twentyEightDays() {
    ValueVector rows;
    for (int i = 0; i < 28; ++i) rows.emplace_back(calendarRow(i));
    // Lays values over a finished row and leaves its other keys alone. The day is a zero-based
    // index, one less than the story number: index 27 is story 28.
    auto set = [&rows](int day, const ValueMap& values) {
        for (auto& [key, value] : values) rows[day].asValueMap()[key] = value;
    };
    set(1, {{"pov_type", Value(1)}, {"ticket_num_pov", Value(2)}, {"chapter_id_sub", Value(1001)}});
    set(2, {{"mission_type", Value("18")}, {"mission_id", Value(201)}});
    set(3, {{"mission_type", Value(19)}, {"mission_id", Value(202)}});
    set(4, {{"mission_type", Value("41")}, {"mission_id", Value(203)}});
    set(5, {{"pov_type", Value(2)},
            {"ticket_num_pov", Value(0)},
            {"chapter_id_sub", Value(1005)},
            {"mission_clear_state", Value("n")},
            {"mission_active", Value(true)}});
    set(9, {{"pov_type", Value(1)}, {"ticket_num_pov", Value(5)}, {"chapter_id_sub", Value(1009)}});
    set(10, {{"pov_type", Value(1)}, {"ticket_num_pov", Value(3)}, {"chapter_id_sub", Value(1010)}});
    set(11, {{"touchable_pov", Value(true)}, {"unlocked_pov", Value(true)}});
    set(26, {{"pov_type", Value(1)}, {"chapter_id_sub", Value(1026)}});
    set(27, {{"pov_type", Value(1)}, {"chapter_id_sub", Value(1027)}});
    return rows;
}

// The state is a bare list of JSON members without braces, pasted after a trailing comma. It must
// therefore hold at least one member, or the text is no longer valid JSON.
std::string answer(const std::string& state) {
    return R"({"chara_cd": "c01", "mission_id": 202,
               "clear_mission_list": [{"mission_id": 201, "group_cd": 18, "clear_type": "p"}],
               "buy_chapter_id_list": [1001, 1027], )" +
           state + "}";
}

// R unlocked and read (5 sections); L locked, unread, no section; l locked and unread with 5
// sections; a digit: unlocked, unread, with that many sections.
char dayCode(const CalendarDateModel* day) {
    const int n = day->getTicketNumMain();
    // Five sections make up a whole story, so a read day must show 5. A day in progress shows the
    // number of the section the user has reached.
    if (day->isUnlockedMain() && day->isReadedMain() && n == 5) return 'R';
    if (!day->isUnlockedMain() && !day->isReadedMain() && n == 0) return 'L';
    if (!day->isUnlockedMain() && !day->isReadedMain() && n == 5) return 'l';
    if (day->isUnlockedMain() && !day->isReadedMain() && n >= 0 && n <= 4) return char('0' + n);
    // A combination outside the known ones, such as a read day with 3 sections, becomes a
    // character that no expected text contains, so it fails the comparison instead of passing as
    // something similar.
    return '?';
}

std::string repeat(char c, int n) { return std::string(size_t(n), c); }

class CalendarModelManagerTest : public bnetest::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        bnetest::writeCalendarCharacters(_package);
        // The instance outlives a single test. Without this, days loaded by an earlier test in the
        // same process would still be there.
        CalendarModelManager::destroyInstance();
    }
    void TearDown() override {
        CalendarModelManager::destroyInstance();
        ModelTest::TearDown();
    }

    // One day in the file, merged with the answer.
    CalendarDateModel* oneDay(const ValueMap& overrides, const std::string& state, bool collection = false) {
        // Starts from a complete row, so a case names just the keys it is about. The row belongs
        // to chapter 101: an answer with chapter_id 101 puts the user in this day, 102 or more
        // leaves it read, and 100 leaves it locked.
        ValueMap row = calendarRow(0);
        for (auto& [key, value] : overrides) row[key] = value;
        bnetest::writeCalendar(_package, kCalendarChara, ValueVector{Value(row)});
        saveUserCalendar(answer(state));
        // Both the file and the answer have to be in place before this call. The next load
        // replaces the day returned below, so callers finish with it first.
        manager()->loadDataFromResource(kCalendarChara, collection);
        // A non-fatal check, because gtest's fatal ones need a function that returns void. If no
        // day was made, callers stop at their own null check.
        EXPECT_EQ(manager()->getDataCount(), 1);
        return manager()->getDateModelByIndex(0);
    }

    // Asks for the instance on every call instead of keeping a pointer, so a call after
    // destroyInstance reaches a new manager and not the destroyed one.
    static CalendarModelManager* manager() { return CalendarModelManager::getInstance(); }
};

} // namespace

// Runs one file through the states a user passes: a route can be chosen, a route is chosen, the
// character is cleared. Days 26 and 27 belong to routes a and b. Outside the collection, choosing
// a route removes the other route's day, leaving 27 days; the collection keeps all 28.
TEST_F(CalendarModelManagerTest, TwentyEightDaysMergeWithEachCalendarState) {
    bnetest::writeCalendar(_package, kCalendarChara, twentyEightDays());
    // Chapter 110 is index 9, so these ten days include the current one: when a route can be
    // chosen, the day before the choice already counts as read.
    const std::string read10 = repeat('R', 10), locked16 = repeat('L', 16), read26 = repeat('R', 26);
    // Take "only a selectable": 60 points against 50 open route a, 10 against 50 do not open b.
    // Days 0 to 9 are read, 10 to 25 are locked, 26 stands at section 1 and 27 is locked. The side
    // stories of days 1 and 9 are usable because those days are read; day 10 is locked and day 5
    // waits for a clear. Day 27 is bought all the same, since buying does not depend on the lock.
    const struct {
        const char* name;
        std::string state;
        bool collection;
        std::string days; // dayCode of each index
        std::set<int> usable, bought;
        // The index of the day in progress, the later one when both route days are open, and -1
        // when no day is both unlocked and unread, as in a cleared collection.
        int latest;
        int lastStory; // the episode of the last index
    } cases[] = {
        {"only a selectable",
         R"("love_p1": 60, "need_love_p1": 50, "love_p2": 10, "need_love_p2": 50, "chapter_id": 110, "ticket_no": 3)",
         false,
         read10 + locked16 + "1L",
         {1, 9, 26},
         {1, 27},
         26,
         28},
        {"both selectable",
         R"("love_p1": 60, "need_love_p1": 50, "love_p2": 60, "need_love_p2": 50, "chapter_id": 110, "ticket_no": 3)",
         false,
         read10 + locked16 + "11",
         {1, 9, 26, 27},
         {1, 27},
         27,
         28},
        {"route a chosen",
         R"("route": "a", "chapter_id": 127, "ticket_no": 2)",
         false,
         read26 + "2",
         {1, 9, 10, 26},
         {1},
         26,
         27},
        // Day 27 moves up to index 26.
        {"route b chosen",
         R"("route": "b", "chapter_id": 128, "ticket_no": 2)",
         false,
         read26 + "2",
         {1, 9, 10, 26},
         {1, 26},
         26,
         28},
        {"route a chosen, collection",
         R"("route": "a", "chapter_id": 127, "ticket_no": 2)",
         true,
         read26 + "2L",
         {1, 9, 10, 26},
         {1, 27},
         26,
         28},
        // Day 5 opens by the clear, days 9, 10 and 26 by the collection.
        {"collection cleared on a",
         R"("route": "a", "chapter_id": 110, "ticket_no": 3, "clear_chara_list": [{"chara_cd": "c01", "route": "a"}])",
         true,
         read26 + "Rl",
         {1, 5, 9, 10, 26},
         {1, 27},
         -1,
         28},
        {"collection cleared on both",
         R"("route": "a", "chapter_id": 110, "ticket_no": 3,
            "clear_chara_list": [{"chara_cd": "c01", "route": "a"}, {"chara_cd": "c01", "route": "b"}])",
         true,
         repeat('R', 28),
         {1, 5, 9, 10, 26, 27},
         {1, 27},
         -1,
         28},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The answer replaces the previous case's state completely, so a route or a clear from an
        // earlier case does not leak into this one.
        saveUserCalendar(answer(c.state));
        manager()->loadDataFromResource(kCalendarChara, c.collection);
        const int count = manager()->getDataCount();
        ASSERT_EQ(count, int(c.days.size()));
        std::string days;
        std::set<int> usable, bought;
        for (int i = 0; i < count; ++i) {
            CalendarDateModel* day = manager()->getDateModelByIndex(i);
            ASSERT_NE(day, nullptr) << i;
            days += dayCode(day);
            // Usable and bought are collected apart because neither implies the other: day 9 is
            // usable without being bought, day 27 can be bought and still locked. Day 11 must
            // appear in neither set, although its row claims both flags, because it has no side
            // story.
            if (day->isTouchablePov()) usable.insert(i);
            if (day->isUnlockedPov()) bought.insert(i);
        }
        EXPECT_EQ(days, c.days);
        EXPECT_EQ(usable, c.usable);
        EXPECT_EQ(bought, c.bought);
        EXPECT_EQ(manager()->getLatestChapterIndex(), c.latest);
        // The count is one past the last index and must give null, also when a removed route day
        // has made the list shorter.
        EXPECT_EQ(manager()->getDateModelByIndex(count), nullptr);
        EXPECT_EQ(manager()->getDateModelByIndex(count - 1)->getStoryNumber(), c.lastStory);

        // Mission 201 cleared "p", 202 in progress, 203 neither; day 5 has no mission id and
        // keeps what its row says.
        const std::vector<std::pair<std::string, bool>> missions = {{"p", false}, {"", true}, {"", false}, {"n", true}};
        std::vector<std::pair<std::string, bool>> seen;
        // These days lie before the route days, so their indices stay the same whichever route is
        // chosen.
        for (int i = 2; i <= 5; ++i) {
            CalendarDateModel* day = manager()->getDateModelByIndex(i);
            seen.emplace_back(day->getMissionClearState(), day->getMissionActive());
        }
        EXPECT_EQ(seen, missions);
        EXPECT_EQ(manager()->getDateModelByIndex(3)->getMissionType(), 19);
        EXPECT_EQ(manager()->getDateModelByIndex(4)->getMissionType(), 41);
        EXPECT_EQ(manager()->getDateModelByIndex(5)->getMissionType(), -1);
    }
}

// With pov_type 1 the side story opens once the user is past the section in ticket_num_pov: at 2,
// section 2 is still too early and section 3 opens it. At 5 no later section exists, so the whole
// day must be read. With pov_type 2 only a clear of the character counts; reading the day is not
// enough.
TEST_F(CalendarModelManagerTest, SideStoryOpensAfterItsSectionOrItsClear) {
    const struct {
        const char* name;
        int povType, povAt;
        std::string state;
        bool usable;
    } cases[] = {
        {"at 2, section 2", 1, 2, R"("chapter_id": 101, "ticket_no": 2)", false},
        {"at 2, section 3", 1, 2, R"("chapter_id": 101, "ticket_no": 3)", true},
        {"at 5, unread", 1, 5, R"("chapter_id": 101, "ticket_no": 4)", false},
        {"at 5, read", 1, 5, R"("chapter_id": 102, "ticket_no": 1)", true},
        {"at 2, locked", 1, 2, R"("chapter_id": 100, "ticket_no": 3)", false},
        {"after clear, not cleared", 2, 0, R"("chapter_id": 102, "ticket_no": 3)", false},
        {"after clear, cleared", 2, 0,
         R"("chapter_id": 101, "ticket_no": 3, "clear_chara_list": [{"chara_cd": "c01", "route": "a"}])", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CalendarDateModel* day =
            oneDay({{"pov_type", Value(c.povType)}, {"ticket_num_pov", Value(c.povAt)}, {"chapter_id_sub", Value(7)}},
                   c.state);
        ASSERT_NE(day, nullptr);
        EXPECT_EQ(day->isTouchablePov(), c.usable);
        // Having a side story is separate from being able to open it, so this holds for the closed
        // cases too.
        EXPECT_TRUE(day->hasPovStory());
    }
}

// Everything but pov_type speaks for a side story here: chapter 1001 is bought, the day is read
// and the row sets both flags. The -1 must still win over all of it.
TEST_F(CalendarModelManagerTest, NoSideStoryOverridesTheFile) {
    CalendarDateModel* day = oneDay({{"pov_type", Value(-1)},
                                     {"chapter_id_sub", Value(1001)},
                                     {"touchable_pov", Value(true)},
                                     {"unlocked_pov", Value(true)}},
                                    R"("chapter_id": 105, "ticket_no": 1)");
    ASSERT_NE(day, nullptr);
    EXPECT_FALSE(day->hasPovStory());
    EXPECT_FALSE(day->isTouchablePov());
    EXPECT_FALSE(day->isUnlockedPov());
}

// The type may come as a text, and an empty one gives -1. A mission id of -1 leaves the state from
// the row as it is. A real id makes the answer decide: 203 is neither cleared nor in progress, so
// the row's "p" and true become an empty state and false.
TEST_F(CalendarModelManagerTest, MissionTypeAndTheFilesOwnMissionState) {
    const struct {
        const char* name;
        ValueMap row;
        int type;
        std::string state;
        bool active;
    } cases[] = {
        {"empty type", {{"mission_type", Value("")}, {"mission_id", Value(-1)}}, -1, "", false},
        {"text 41", {{"mission_type", Value("41")}, {"mission_id", Value(-1)}}, 41, "", false},
        {"file state kept",
         {{"mission_type", Value("19")},
          {"mission_id", Value(-1)},
          {"mission_clear_state", Value("p")},
          {"mission_active", Value(true)}},
         19,
         "p",
         true},
        {"file state replaced",
         {{"mission_type", Value("19")},
          {"mission_id", Value(203)},
          {"mission_clear_state", Value("p")},
          {"mission_active", Value(true)}},
         19,
         "",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CalendarDateModel* day = oneDay(c.row, R"("chapter_id": 101, "ticket_no": 1)");
        ASSERT_NE(day, nullptr);
        EXPECT_EQ(day->getMissionType(), c.type);
        EXPECT_EQ(day->getMissionClearState(), c.state);
        EXPECT_EQ(day->getMissionActive(), c.active);
    }
}

// Gives each field a value of its own, so that two swapped keys would show. The last three entries
// of the row must lose: the title comes from the character's master row, and the section and the
// lock come from the answer, giving 2 instead of 4 and unlocked instead of locked.
TEST_F(CalendarModelManagerTest, ADayReadsEveryFieldOfItsRow) {
    CalendarDateModel* day = oneDay({{"story_num", Value(7)},
                                     {"preview", Value("雨天的約定。")},
                                     {"voice_cd", Value("c01_st_0007")},
                                     {"need_param_for_mail", Value(30)},
                                     {"pov_type", Value(1)},
                                     {"ticket_num_pov", Value(4)},
                                     {"chapter_id_sub", Value(1001)},
                                     {"ticket_id_sub", Value(10071)},
                                     {"route_type", Value("")},
                                     {"need_ticket", Value(2)},
                                     {"need_point_for_ticket", Value(40)},
                                     {"need_key", Value(3)},
                                     {"need_point_for_key", Value(60)},
                                     // Always written by the merge.
                                     {"title", Value("別人")},
                                     {"ticket_num_main", Value(4)},
                                     {"unlocked_main", Value(false)}},
                                    R"("chapter_id": 101, "ticket_no": 2)");
    ASSERT_NE(day, nullptr);
    EXPECT_EQ(day->getStoryNumber(), 7);
    EXPECT_EQ(day->getChapterIdMain(), 101);
    EXPECT_EQ(day->getTicketNumMain(), 2);
    EXPECT_EQ(day->getCharaCd(), "c01");
    EXPECT_EQ(day->getTitle(), bnetest::kCalendarCharaName);
    EXPECT_EQ(day->getPreview(), "雨天的約定。");
    EXPECT_EQ(day->getVoiceCd(), "c01_st_0007");
    EXPECT_EQ(day->getNeedParamForMail(), 30);
    EXPECT_EQ(day->getPovType(), 1);
    EXPECT_EQ(day->getTicketNumPov(), 4);
    EXPECT_EQ(day->getChapterIdSub(), 1001);
    EXPECT_EQ(day->getTicketIdSub(), 10071);
    EXPECT_EQ(day->getRouteType(), "");
    EXPECT_EQ(day->getNeedTicketNum(), 2);
    EXPECT_EQ(day->getNeedPointForTicketNum(), 40);
    EXPECT_EQ(day->getNeedKeyNum(), 3);
    EXPECT_EQ(day->getNeedPointForKeyNum(), 60);
    EXPECT_TRUE(day->isUnlockedMain());
    EXPECT_FALSE(day->isReadedMain());
    // The side story opens after section 4 and the user is at section 2, so it stays closed,
    // although chapter 1001 is already bought.
    EXPECT_FALSE(day->isTouchablePov());
    EXPECT_TRUE(day->isUnlockedPov());
    // The day is unlocked and not yet read, which makes it the one in progress.
    EXPECT_TRUE(CalendarModelManager::isLatestData(day));
}

TEST_F(CalendarModelManagerTest, AMissingOrBrokenFileGivesNoDays) {
    saveUserCalendar(answer(R"("chapter_id": 101, "ticket_no": 1)"));
    const struct {
        const char* name;
        const char* text; // null: no file
    } cases[] = {{"missing", nullptr}, {"not JSON", "[{\"story_num\": "}, {"an object", R"({"story_num": 1})"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Loads one good day first in each round. Otherwise a count of 0 after the broken file
        // could just mean that nothing had ever been loaded.
        bnetest::writeCalendar(_package, kCalendarChara, ValueVector{Value(calendarRow(0))});
        manager()->loadDataFromResource(kCalendarChara, false);
        ASSERT_EQ(manager()->getDataCount(), 1);
        // Must name the same file that writeCalendar has just written. If the two differ, the good
        // file stays in place and the count below is 1 instead of 0.
        const std::string path = _package + "calendar/json/calendar_c01.json";
        if (c.text)
            bnetest::writeFile(path, c.text);
        else
            std::remove(path.c_str());
        manager()->loadDataFromResource(kCalendarChara, false);
        EXPECT_EQ(manager()->getDataCount(), 0);
        EXPECT_EQ(manager()->getDateModelByIndex(0), nullptr);
        // getLatestChapterIndex can return -1, so that value has to be harmless as an index as
        // well.
        EXPECT_EQ(manager()->getDateModelByIndex(-1), nullptr);
        EXPECT_EQ(manager()->getLatestChapterIndex(), -1);
    }
}

// A row with missing keys, or one that is no map at all, still takes its place in the list.
// Dropping it would shift the days behind it and break the link between index and file row.
TEST_F(CalendarModelManagerTest, BrokenRowsStillMakeTheirDaysAndAreLogged) {
    ValueMap lacking = calendarRow(1);
    lacking.erase("chapter_id_main");
    lacking.erase("pov_type");
    // Names a side chapter on the row that lacks pov_type: without the type the day must still
    // report no side story.
    lacking["chapter_id_sub"] = Value(1002);
    bnetest::writeCalendar(_package, kCalendarChara,
                           ValueVector{Value(calendarRow(0)), Value(lacking), Value(5), Value(calendarRow(3))});
    saveUserCalendar(answer(R"("chapter_id": 103, "ticket_no": 1, "buy_chapter_id_list": [1002])"));
    // Has to exist before the load, whose messages it collects.
    Print::Capture log;
    manager()->loadDataFromResource(kCalendarChara, false);
    ASSERT_EQ(manager()->getDataCount(), 4);
    // The indices stay those of the file: the fourth row is day 3.
    EXPECT_EQ(manager()->getDateModelByIndex(3)->getStoryNumber(), 4);
    CalendarDateModel* day = manager()->getDateModelByIndex(1);
    EXPECT_EQ(day->getChapterIdMain(), -1);
    EXPECT_FALSE(day->hasPovStory());
    EXPECT_FALSE(day->isUnlockedPov());
    // The third row is the number 5, so its own fields keep their unset value of -1, while the
    // title is still filled in by the merge.
    EXPECT_EQ(manager()->getDateModelByIndex(2)->getStoryNumber(), -1);
    EXPECT_EQ(manager()->getDateModelByIndex(2)->getTitle(), bnetest::kCalendarCharaName);
    // The message counts rows from 0, as the indices do, and lists the missing keys together. The
    // complete row 0 must not be reported.
    EXPECT_TRUE(log.contains("1 番目の要素に chapter_id_main, pov_type がありません"))
        << ::testing::PrintToString(log.lines());
    EXPECT_TRUE(log.contains("2 番目の要素に story_num, chapter_id_main"));
    EXPECT_FALSE(log.contains(" 0 番目の要素"));
}

// A character unknown to the master data is logged but does not stop the load: the day is made
// with an empty title.
TEST_F(CalendarModelManagerTest, ACharacterWithoutAMasterRowGivesAnEmptyTitle) {
    ValueMap row = calendarRow(0);
    row["chara_cd"] = Value("c09");
    bnetest::writeCalendar(_package, "c09", ValueVector{Value(row)});
    saveUserCalendar(answer(R"("chapter_id": 101, "ticket_no": 1)"));
    Print::Capture log;
    manager()->loadDataFromResource("c09", false);
    ASSERT_EQ(manager()->getDataCount(), 1);
    EXPECT_EQ(manager()->getDateModelByIndex(0)->getTitle(), "");
    EXPECT_TRUE(log.contains("キャラクター c09 がマスターにありません"));
}

TEST_F(CalendarModelManagerTest, EachLoadReplacesTheDaysAndDestroyingForgetsThem) {
    bnetest::writeCalendar(_package, kCalendarChara, twentyEightDays());
    saveUserCalendar(answer(R"("chapter_id": 105, "ticket_no": 1)"));
    manager()->loadDataFromResource(kCalendarChara, false);
    ASSERT_EQ(manager()->getDataCount(), 28);
    // Chapter 105 is the fifth row, index 4.
    EXPECT_EQ(manager()->getLatestChapterIndex(), 4);
    bnetest::writeCalendar(_package, kCalendarChara, ValueVector{Value(calendarRow(0)), Value(calendarRow(1))});
    manager()->loadDataFromResource(kCalendarChara, false);
    EXPECT_EQ(manager()->getDataCount(), 2);
    EXPECT_EQ(manager()->getDateModelByIndex(2), nullptr);
    // The shorter file ends at chapter 102 while the user is at 105, so both days are read and
    // none is in progress. A leftover from the first load would show as index 4.
    EXPECT_EQ(manager()->getLatestChapterIndex(), -1);

    CalendarModelManager::destroyInstance();
    // This call creates a new instance, which starts without days until something is loaded.
    EXPECT_EQ(manager()->getDataCount(), 0);
}
