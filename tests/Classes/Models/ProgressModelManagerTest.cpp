/*
 * Checks how ProgressModelManager stores a storyStatus reply in two tables, StoryStatus and
 * StoryStatusItemList, and builds its list of ProgressModel objects from them. Tests describe
 * characters as Chara values, reply turns them into the server's form, and expectProgresses
 * compares what is read back. A save replaces both tables or, if refused or failed, leaves both as
 * they were. getProgresses reads the tables again on each call and falls back on the last loaded
 * list when it cannot.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DatabaseTest.h"
#include "Models/ProgressModelManager.h"
#include "UtilClasses/DBHelper.h"
#include "UtilClasses/ModelDataBase.h"
#include "engine/Log.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

constexpr const char* kDb = ModelDataBase::DATABASE_NAME;

// Replies are built as JSON reads them: every number a double.
Value number(double n) { return Value(n); }

// One entry of a current or history list. The tests use the names 0, a and b, which end up in the
// shared, A and B columns.
Value route(const char* name, double chapter) {
    return Value(ValueMap{{"route", Value(name)}, {"chapter_no", number(chapter)}});
}

// One character of a reply, with defaults for whatever a test does not name. Designated
// initializers must follow the order of the fields, so moving a field here breaks the calls that
// name several.
struct Chara {
    double id;
    double select = 0;
    Value current = Value(ValueVector{});
    Value history = Value(ValueVector{});
    Value bonus = Value(false);
    Value itemList = Value();

    Value toValue() const {
        ValueMap map{{"chara_mst_id", number(id)},
                     {"select_flg", number(select)},
                     {"current", current},
                     {"history", history},
                     {"comp_bonus_flg", bonus}};
        // A null itemList leaves the key out altogether, which is how a character without items is
        // sent.
        if (!itemList.isNull()) map["item_list"] = itemList;
        return Value(std::move(map));
    }
};

// The ids sit in an array under item_mst_id, inside a map, and not directly in item_list.
Value items(const std::vector<double>& ids) {
    ValueVector list;
    for (double id : ids) list.push_back(number(id));
    return Value(ValueMap{{"item_mst_id", Value(std::move(list))}});
}

ValueMap reply(const std::vector<Chara>& charas) {
    ValueVector list;
    for (const Chara& c : charas) list.push_back(c.toValue());
    return ValueMap{{"action", Value("storyStatus")},
                    {"data", Value(ValueMap{{"chara_list", Value(std::move(list))}})}};
}

// What a test expects of one model. now and max hold the shared, A and B routes in that order; now
// comes from the current list and max from the history list.
struct Progress {
    int id;
    bool inLove;
    int now[3];
    int max[3];
    std::vector<int> items;
    bool another;
};

class ProgressModelManagerTest : public bnetest::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // The tables must exist before the manager is used, because no ModelManager is there to
        // create them.
        ASSERT_TRUE(ModelDataBase::createDatabase());
        _manager = ProgressModelManager::create();
        ASSERT_NE(_manager, nullptr);
        // Holds the manager for the whole test; TearDown gives this reference back.
        _manager->retain();
    }
    void TearDown() override {
        _manager->release();
        DatabaseTest::TearDown();
    }

    // An empty result looks the same for a failed statement as for one without rows, so the
    // success flag is checked. The expectation is not fatal, and the trace names the statement.
    static ValueVector sql(const std::string& statement) {
        bool succeeded = false;
        ValueVector rows = DBHelper::executeSQL(kDb, statement, {}, &succeeded);
        EXPECT_TRUE(succeeded) << statement;
        return rows;
    }
    // An aggregate without grouping yields one row even for an empty table, so the first row can
    // be read directly.
    static int count(const std::string& table) {
        return sql("select count(*) as n from " + table).at(0).asValueMap().at("n").asInt();
    }

    bool save(const std::vector<Chara>& charas) {
        ValueMap item = reply(charas);
        return _manager->saveStoryStatus(&item);
    }

    // Copies the models into plain values for comparing. As getProgresses reads the tables again,
    // this shows what was stored and not merely what the last save kept in memory.
    std::vector<Progress> progresses() {
        std::vector<Progress> out;
        for (ProgressModel* m : _manager->getProgresses()) {
            out.push_back({m->getCharacterId(),
                           m->getIsInLove(),
                           {m->getSharedRootNow(), m->getARootNow(), m->getBRootNow()},
                           {m->getSharedRootMax(), m->getARootMax(), m->getBRootMax()},
                           m->getItems(),
                           m->getIsAnotherStory()});
            // No reply or table row in these tests marks a model as selected; select_flg shows up
            // as being in love instead.
            EXPECT_FALSE(m->getIsSelected());
        }
        return out;
    }

    void expectProgresses(const std::vector<Progress>& expected) {
        std::vector<Progress> actual = progresses();
        // This has to be fatal, because the loop uses the indexes of expected on actual.
        ASSERT_EQ(actual.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            const Progress& a = actual[i];
            const Progress& e = expected[i];
            SCOPED_TRACE("character " + std::to_string(e.id));
            EXPECT_EQ(a.id, e.id);
            EXPECT_EQ(a.inLove, e.inLove);
            // Arrays handed to EXPECT_EQ would be compared by address, so they are copied into
            // vectors, which also print whole on a failure.
            EXPECT_EQ(std::vector<int>(a.now, a.now + 3), std::vector<int>(e.now, e.now + 3));
            EXPECT_EQ(std::vector<int>(a.max, a.max + 3), std::vector<int>(e.max, e.max + 3));
            EXPECT_EQ(a.items, e.items);
            EXPECT_EQ(a.another, e.another);
        }
    }

    // Two characters whose rows a failed or refused save must leave in place.
    void saveOldRows() {
        // Gives two StoryStatus rows, and two item rows that both belong to character 1. The
        // values differ between the characters, so lost or mixed up rows show.
        ASSERT_TRUE(save({{.id = 1, .history = Value(ValueVector{route("0", 4)}), .itemList = items({11, 12})},
                          {.id = 2, .select = 1, .history = Value(ValueVector{route("a", 2)})}}));
    }
    void expectOldRows() {
        // The counts catch leftovers that the models would not show, such as item rows of a
        // character that was not stored.
        EXPECT_EQ(count("StoryStatus"), 2);
        EXPECT_EQ(count("StoryStatusItemList"), 2);
        expectProgresses(
            {{1, false, {0, 0, 0}, {4, 0, 0}, {11, 12}, false}, {2, true, {0, 0, 0}, {0, 2, 0}, {}, false}});
    }

    ProgressModelManager* _manager = nullptr;
};

} // namespace

TEST_F(ProgressModelManagerTest, SaveKeysNameStoryStatus) {
    ValueMap keys = ProgressModelManager::getSaveKeys();
    EXPECT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys.at("storyStatus"), Value(true));
}

TEST_F(ProgressModelManagerTest, ListIsEmptyBeforeAnythingIsStored) { EXPECT_TRUE(_manager->getProgresses().empty()); }

TEST_F(ProgressModelManagerTest, RoutesFlagsAndItemsAreStoredAndLoaded) {
    // Each route has a different number in each list, so a value written to the wrong column
    // cannot go unnoticed. The items are sent out of order to show that they are not sorted.
    ASSERT_TRUE(save({{.id = 7,
                       .select = 2,
                       .current = Value(ValueVector{route("0", 3), route("a", 1), route("b", 2)}),
                       .history = Value(ValueVector{route("0", 5), route("a", 4), route("b", 6)}),
                       .bonus = Value(true),
                       .itemList = items({30, 10, 20})}}));
    ValueVector rows = sql("select * from StoryStatus");
    ASSERT_EQ(rows.size(), 1u);
    const ValueMap& row = rows.at(0).asValueMap();
    // select_flg is stored as sent, 2, although the model only says whether it is non-zero. The
    // flag sent as true becomes 1.
    const std::pair<const char*, int> columns[] = {
        {"chara_id", 7},        {"select_flg", 2},      {"current_route_share", 3},
        {"current_route_a", 1}, {"current_route_b", 2}, {"history_route_share", 5},
        {"history_route_a", 4}, {"history_route_b", 6}, {"comp_bonus_flg", 1},
    };
    for (const auto& [column, value] : columns) EXPECT_EQ(row.at(column), Value(value)) << column;
    expectProgresses({{7, true, {3, 1, 2}, {5, 4, 6}, {30, 10, 20}, true}});
}

TEST_F(ProgressModelManagerTest, RouteListsAreReadEntryByEntry) {
    struct Case {
        const char* what;
        Value current;
        int now[3];
    };
    // An unusable current list or entry is passed over and does not refuse the reply. In the
    // unknown route case c with 9 is dropped and the entry after it still sets the shared route to
    // 1. A route sent as the number 0 reads as the text 0, so its chapter 8 lands in the shared
    // route.
    const Case cases[] = {
        {"not an array", Value(), {0, 0, 0}},
        {"a map", Value(ValueMap{{"route", Value("a")}, {"chapter_no", number(3)}}), {0, 0, 0}},
        {"unknown route", Value(ValueVector{route("c", 9), route("0", 1)}), {1, 0, 0}},
        {"later entry wins", Value(ValueVector{route("a", 2), route("a", 5)}), {0, 5, 0}},
        {"route as a number",
         Value(ValueVector{Value(ValueMap{{"route", number(0)}, {"chapter_no", number(8)}})}),
         {8, 0, 0}},
        {"entry not a map", Value(ValueVector{Value("a"), route("b", 4)}), {0, 0, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each save replaces the row of the case before, so the same character id can be used
        // throughout.
        ASSERT_TRUE(save({{.id = 1, .current = c.current}}));
        expectProgresses({{1, false, {c.now[0], c.now[1], c.now[2]}, {0, 0, 0}, {}, false}});
    }
}

TEST_F(ProgressModelManagerTest, FlagsAreTrueWhenNonZero) {
    // Covers the forms a flag may take: zero and false, one and true, and numbers where the other
    // rows have a boolean or a one.
    ASSERT_TRUE(save({{.id = 1, .select = 0, .bonus = Value(false)},
                      {.id = 2, .select = 1, .bonus = Value(true)},
                      {.id = 3, .select = 2, .bonus = number(1)}}));
    expectProgresses({{1, false, {0, 0, 0}, {0, 0, 0}, {}, false},
                      {2, true, {0, 0, 0}, {0, 0, 0}, {}, true},
                      {3, true, {0, 0, 0}, {0, 0, 0}, {}, true}});
}

TEST_F(ProgressModelManagerTest, CharactersWithoutAnItemArrayGetNoItemRows) {
    // In turn: no item_list at all, a map without item_mst_id, an id that is a number instead of
    // an array, and an array in place of the map. None of these refuses the reply; the characters
    // are stored without items.
    ASSERT_TRUE(save({{.id = 1},
                      {.id = 2, .itemList = Value(ValueMap{})},
                      {.id = 3, .itemList = Value(ValueMap{{"item_mst_id", number(5)}})},
                      {.id = 4, .itemList = Value(ValueVector{number(5)})}}));
    EXPECT_EQ(count("StoryStatusItemList"), 0);
    for (const Progress& p : progresses()) EXPECT_TRUE(p.items.empty()) << p.id;
}

TEST_F(ProgressModelManagerTest, ModelsComeInAscendingIdAndItemsInTheOrderSent) {
    // The characters are sent as 30, 10, 20 and come back sorted by id, while 9, 8, 7 keeps its
    // order.
    ASSERT_TRUE(save({{.id = 30, .itemList = items({3, 1})},
                      {.id = 10, .itemList = items({9, 8, 7})},
                      {.id = 20, .itemList = items({5})}}));
    expectProgresses({{10, false, {0, 0, 0}, {0, 0, 0}, {9, 8, 7}, false},
                      {20, false, {0, 0, 0}, {0, 0, 0}, {5}, false},
                      {30, false, {0, 0, 0}, {0, 0, 0}, {3, 1}, false}});
}

TEST_F(ProgressModelManagerTest, SameCharacterTwiceKeepsTheFirstRowAndAllItems) {
    // The first entry decides the status, so being in love and chapter 2 stay and the later 0 and
    // 9 are dropped. The items of both entries are joined to 1, 2, 3.
    ASSERT_TRUE(save({{.id = 5, .select = 1, .history = Value(ValueVector{route("0", 2)}), .itemList = items({1, 2})},
                      {.id = 5, .select = 0, .history = Value(ValueVector{route("0", 9)}), .itemList = items({3})}}));
    EXPECT_EQ(count("StoryStatus"), 1);
    expectProgresses({{5, true, {0, 0, 0}, {2, 0, 0}, {1, 2, 3}, false}});
}

TEST_F(ProgressModelManagerTest, EachSaveReplacesBothTables) {
    saveOldRows();
    ASSERT_TRUE(save({{.id = 3, .itemList = items({40})}}));
    // Counts of 1 show that the two old characters and their items were deleted and not merely
    // added to.
    EXPECT_EQ(count("StoryStatus"), 1);
    EXPECT_EQ(count("StoryStatusItemList"), 1);
    expectProgresses({{3, false, {0, 0, 0}, {0, 0, 0}, {40}, false}});

    // An empty character list is a valid reply that clears both tables, unlike a missing list,
    // which is refused.
    ASSERT_TRUE(save({}));
    EXPECT_EQ(count("StoryStatus"), 0);
    EXPECT_EQ(count("StoryStatusItemList"), 0);
    EXPECT_TRUE(progresses().empty());
}

TEST_F(ProgressModelManagerTest, MalformedRepliesAreRefusedAndKeepTheOldRows) {
    saveOldRows();
    // These build replies that are broken at one chosen level, which Chara and reply cannot
    // express.
    auto withData = [](Value data) { return ValueMap{{"action", Value("storyStatus")}, {"data", std::move(data)}}; };
    auto withList = [&](Value list) { return withData(Value(ValueMap{{"chara_list", std::move(list)}})); };
    struct Case {
        const char* what;
        ValueMap item;
    };
    // One bad part refuses the whole reply: the element that is not a map follows a valid
    // character 9, yet 9 is not stored either. History has to be an array here, whereas a current
    // list that is not one was accepted above.
    const Case cases[] = {
        {"no data", ValueMap{{"action", Value("storyStatus")}}},
        {"data not a map", withData(Value("data"))},
        {"no chara_list", withData(Value(ValueMap{}))},
        {"chara_list a map", withList(Value(ValueMap{{"0", Chara{.id = 9}.toValue()}}))},
        {"element not a map", withList(Value(ValueVector{Chara{.id = 9}.toValue(), number(3)}))},
        {"history missing", withList(Value(ValueVector{Value(ValueMap{{"chara_mst_id", number(9)}})}))},
        {"history not an array", withList(Value(ValueVector{Chara{.id = 9, .history = Value()}.toValue()}))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases are const and the manager takes a pointer it could write through, so each
        // round works on a copy.
        ValueMap item = c.item;
        EXPECT_FALSE(_manager->saveStoryStatus(&item));
        // save returns nothing, so the rows themselves have to show that it refused the reply too.
        _manager->save(&item);
        expectOldRows();
    }
    EXPECT_FALSE(_manager->saveStoryStatus(nullptr));
    _manager->save(nullptr);
    expectOldRows();
}

TEST_F(ProgressModelManagerTest, WriteFailingHalfWayLeavesTheOldRowsInBothTables) {
    saveOldRows();
    // Makes SQLite refuse one particular item. raise(abort) undoes only the failing statement and
    // leaves the transaction open, so the rows written earlier go away only if the save rolls back
    // itself.
    sql("create trigger refuse before insert on StoryStatusItemList when new.item_id = 666 "
        "begin select raise(abort, 'refused'); end");
    // 666 stands between other items of the second character, so the failure comes in the middle
    // of the work and not at its start.
    EXPECT_FALSE(save({{.id = 3, .itemList = items({40, 41})}, {.id = 4, .itemList = items({50, 666, 51})}}));
    expectOldRows();

    // The same for a trigger that throws the whole transaction away.
    sql("drop trigger refuse");
    sql("create trigger undo before insert on StoryStatus when new.chara_id = 4 "
        "begin select raise(rollback, 'undone'); end");
    // raise(rollback) has already ended the transaction when character 4 fails. If the save went
    // on, character 5 and item 60 would be written outside any transaction and stay, so it has to
    // stop there.
    EXPECT_FALSE(save({{.id = 3, .itemList = items({40})}, {.id = 4}, {.id = 5, .itemList = items({60})}}));
    expectOldRows();
}

TEST_F(ProgressModelManagerTest, SaveReloadsForEveryActionButStoresOnlyStoryStatus) {
    saveOldRows();
    // Adds a row behind the manager's back, with a different number in each route column, so a
    // later list containing character 9 proves a fresh read.
    sql("insert into StoryStatus(chara_id, select_flg, current_route_share, current_route_a, "
        "current_route_b, "
        "history_route_share, history_route_a, history_route_b, comp_bonus_flg) values(9, 0, 1, 2, 3, 4, 5, "
        "6, 0)");
    ValueMap other = reply({{.id = 77}});
    other["action"] = Value("userCalendar");
    _manager->save(&other);
    // Still the two old rows and the inserted one: character 77 came under another action and was
    // not stored, although its data is well formed.
    EXPECT_EQ(count("StoryStatus"), 3);
    // With the tables unreadable, the list shows what that save loaded.
    sql("alter table StoryStatusItemList rename to Hidden");
    expectProgresses({{1, false, {0, 0, 0}, {4, 0, 0}, {11, 12}, false},
                      {2, true, {0, 0, 0}, {0, 2, 0}, {}, false},
                      {9, false, {1, 2, 3}, {4, 5, 6}, {}, false}});
    // The table needs its name back before the next save can write to it.
    sql("alter table Hidden rename to StoryStatusItemList");

    ValueMap status = reply({{.id = 77}});
    _manager->save(&status);
    // With the matching action the same character is stored and replaces all three rows.
    expectProgresses({{77, false, {0, 0, 0}, {0, 0, 0}, {}, false}});
}

TEST_F(ProgressModelManagerTest, GetProgressesRereadsTheTablesAndSkipsOrphanItems) {
    saveOldRows();
    // Item 21 belongs to a stored character and must show up in the next list without any save or
    // load call. Character 99 has no StoryStatus row, so its item is skipped and creates no model.
    sql("insert into StoryStatusItemList(chara_id, item_id) values(2, 21)");
    sql("insert into StoryStatusItemList(chara_id, item_id) values(99, 1)");
    expectProgresses({{1, false, {0, 0, 0}, {4, 0, 0}, {11, 12}, false}, {2, true, {0, 0, 0}, {0, 2, 0}, {21}, false}});
}

TEST_F(ProgressModelManagerTest, UnreadableTablesLeaveTheListAsItWas) {
    saveOldRows();
    ASSERT_EQ(_manager->getProgresses().size(), 2u);
    // StoryStatus can still be read, so this shows that losing one of the two tables is enough for
    // load to fail. The old list is kept whole instead of being rebuilt without items.
    sql("drop table StoryStatusItemList");
    EXPECT_FALSE(_manager->load());
    EXPECT_EQ(_manager->getProgresses().size(), 2u);
}
