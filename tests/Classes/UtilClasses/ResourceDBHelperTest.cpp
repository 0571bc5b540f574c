/*
 * Drives ResourceDBHelper against a real SQLite file in a test folder and compares what its
 * getters answer with rows read past it through DBHelper. The first fixture creates the database
 * before each test and checks the schema, the stored times, the download queue and the index use.
 * The second leaves the file to the test, because it checks what initialize() does with a file
 * that is absent, current or lacks the create-time table. Both rely on files written under
 * _package and _writable, where the download list decides which queued types a run selects.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "DatabaseTest.h"
#include "ModelTest.h"
#include "Models/ModelManager.h"
#include "Models/UserModel.h"
#include "UtilClasses/DBHelper.h"
#include "UtilClasses/ModelDataBase.h"
#include "UtilClasses/ResourceDBHelper.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Settings.h"

using bnetest::writeFile;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using DownloadType = ResourceDownloadClient::DownloadType;

namespace {

// The same name serves as the key for DBHelper calls and, appended to _writable, as the path of
// the file on disk.
constexpr const char* kDb = ResourceDBHelper::DATABASE_NAME;

using Columns = std::vector<std::pair<std::string, std::string>>; // name, declared type

// Columns are compared as a whole vector, so a changed name, type or position each fails the
// schema test. Types are written in lower case because the query that reads them applies lower().
struct TableSchema {
    const char* table;
    Columns columns;
};

// The stored file's tables in creation order, each with its columns in declaration order.
const TableSchema kSchema[] = {
    {"MaterModelInfo", {{"id", "integer"}, {"resource_url", "text"}, {"resource_hash", "text"}}},
    {"MaterModelLastUpdate", {{"type", "text"}, {"timestamp", "integer"}}},
    {"MaterModelStoryLastUpdate", {{"chapter_id", "integer"}, {"timestamp", "integer"}}},
    {"MasterModelDownloadQue",
     {{"id", "integer"}, {"type", "text"}, {"url", "text"}, {"hash", "text"}, {"size", "integer"}}},
    {"MasterModelCreateTime", {{"id", "integer"}, {"url", "text"}, {"created_at", "integer"}}},
};

// One queue row as getDownloadQue gives it.
Value row(const std::string& url, const std::string& type, int size) {
    // Neither id nor hash is in the map. Rows are compared as whole maps, so an extra key in what
    // getDownloadQue returns would make the comparison fail.
    return Value(ValueMap{{"url", Value(url)}, {"type", Value(type)}, {"size", Value(size)}});
}

// Goes to DBHelper directly, so a test can read or write rows that ResourceDBHelper would not show
// or produce. Parameters are bound to the question marks of the statement in order.
ValueVector sql(const std::string& statement, const ValueVector& parameters = {}) {
    bool succeeded = false;
    ValueVector rows = DBHelper::executeSQL(kDb, statement, parameters, &succeeded);
    // An SQL error is recorded with the statement's text but does not stop the test, and the rows
    // are returned whatever the result.
    EXPECT_TRUE(succeeded) << statement;
    return rows;
}

// The table name is joined into the text because SQLite cannot bind an identifier as a parameter.
// It must therefore be a plain table name from the test itself.
int count(const std::string& table) {
    return sql("select count(*) as n from " + table).at(0).asValueMap().at("n").asInt();
}

// Each test starts with a newly created database that holds the one info row and nothing else.
class ResourceDBHelperTest : public bnetest::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // Must follow the base SetUp, which prepares the environment that the file is created in.
        ResourceDBHelper::createDatabase();
    }

    // A queue of four archives of three types.
    static void fillQueue() {
        // The two sound rows are first and last on purpose: a result grouped by type would then
        // differ from one in queue order. The sizes are distinct too, so a sum shows which rows
        // went into it: 1000 for the whole queue, 700 without bg.
        ResourceDBHelper::addDownloadQue("sound", "http://h/r/sound_1.zip", "h1", 100);
        ResourceDBHelper::addDownloadQue("chara", "http://h/r/chara_1.zip", "h2", 200);
        ResourceDBHelper::addDownloadQue("bg", "http://h/r/bg_1.zip", "h3", 300);
        ResourceDBHelper::addDownloadQue("sound", "http://h/r/sound_2.zip", "h4", 400);
    }
};

} // namespace

// Pins the layout of the stored file by reading SQLite's own catalogue, then checks that the
// getters turn the null columns of the info row into empty strings.
TEST_F(ResourceDBHelperTest, AFreshFileHasTheFiveTablesInOrderAndTheEmptyInfoRow) {
    EXPECT_TRUE(ResourceDBHelper::isExistDatabase());
    EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist(_writable + kDb));
    // SQLite keeps internal tables under names starting with sqlite_, which the filter drops. A
    // catalogue row is added as each table is created, so on a fresh file rowid order is creation
    // order.
    ValueVector tables = sql("select name from sqlite_master where type = 'table' and name not like 'sqlite_%' "
                             "order by rowid");
    // Has to be fatal: the loop below indexes tables by positions in kSchema and would run past
    // the end of a shorter result.
    ASSERT_EQ(tables.size(), std::size(kSchema));
    for (size_t i = 0; i < std::size(kSchema); ++i) {
        const TableSchema& t = kSchema[i];
        EXPECT_EQ(tables[i].asValueMap().at("name").asString(), t.table);
        Columns columns;
        for (const Value& column :
             sql("select name, lower(type) as type from pragma_table_info(?) order by cid", {Value(t.table)}))
            columns.emplace_back(column.asValueMap().at("name").asString(), column.asValueMap().at("type").asString());
        EXPECT_EQ(columns, t.columns) << t.table;
    }
    // The row exists from the start with id 1 and both texts null, so storing a manifest later
    // changes a row instead of adding one.
    ValueVector info = sql("select * from MaterModelInfo");
    ASSERT_EQ(info.size(), 1u);
    EXPECT_EQ(info[0].asValueMap().at("id").asInt(), 1);
    EXPECT_TRUE(info[0].asValueMap().at("resource_url").isNull());
    EXPECT_TRUE(info[0].asValueMap().at("resource_hash").isNull());
    EXPECT_EQ(ResourceDBHelper::getLastUpdateHash(), "");
    EXPECT_EQ(ResourceDBHelper::getResourceUrl(), "");
    EXPECT_TRUE(ResourceDBHelper::isCreateTimeTable());
}

// Calling createDatabase on a file that already holds data must neither add a second info row nor
// blank the stored hash.
TEST_F(ResourceDBHelperTest, CreatingAgainLeavesTheFileAsItIs) {
    ResourceDBHelper::updateUrlAndHash("http://h/version.json", "abc");
    ResourceDBHelper::createDatabase();
    EXPECT_EQ(count("MaterModelInfo"), 1);
    EXPECT_EQ(ResourceDBHelper::getLastUpdateHash(), "abc");
}

// Puts data into each of the five tables first, so that a table the reset forgot would show up in
// the counts below.
TEST_F(ResourceDBHelperTest, ResetReturnsToTheFreshState) {
    ResourceDBHelper::updateUrlAndHash("http://h/version.json", "abc");
    fillQueue();
    ResourceDBHelper::addCreateTime("http://h/r/sound_1.zip", 5);
    ResourceDBHelper::updateTimeByType("sound", 5);
    ResourceDBHelper::updateTimeByChapterId(3, 5);
    ResourceDBHelper::resetDatabase();
    for (const TableSchema& t : kSchema)
        EXPECT_EQ(count(t.table), std::string(t.table) == "MaterModelInfo" ? 1 : 0) << t.table;
    // The info table keeps its single row through a reset, so the count alone cannot tell whether
    // the row was blanked. The empty hash does.
    EXPECT_EQ(ResourceDBHelper::getLastUpdateHash(), "");
}

TEST_F(ResourceDBHelperTest, TheManifestRecordKeepsTextsExactly) {
    // Texts are bound, never part of the statement.
    const std::string url = "http://h/version.json?a='1'&b=\"2\"";
    // Joined into a statement, this text would close the quoted value and drop the table that the
    // next two getters read. Bound as a parameter it comes back character for character.
    const std::string hash = "x'); drop table MaterModelInfo; --";
    ResourceDBHelper::updateUrlAndHash(url, hash);
    EXPECT_EQ(ResourceDBHelper::getResourceUrl(), url);
    EXPECT_EQ(ResourceDBHelper::getLastUpdateHash(), hash);
    // A second call replaces the first pair in the same row, which is why the count stays at 1.
    ResourceDBHelper::updateUrlAndHash("u2", "h2");
    EXPECT_EQ(ResourceDBHelper::getLastUpdateHash(), "h2");
    EXPECT_EQ(count("MaterModelInfo"), 1);
}

// Covers the two time tables, each of which can be written and read as a number or as text. A name
// or chapter without a row reads as 0, or as an empty string in the text form.
TEST_F(ResourceDBHelperTest, TimesPerTypeAndPerChapter) {
    EXPECT_EQ(ResourceDBHelper::getTimeByType("sound"), 0);
    EXPECT_EQ(ResourceDBHelper::getTimestampFromName("sound"), "");
    ResourceDBHelper::updateTimeByType("sound", 1700000000);
    // The second write for the same type replaces the first: sound and o'type together make two
    // rows, not three. The quote in o'type shows that the type is not pasted into the statement.
    ResourceDBHelper::updateTimeByType("sound", 1700000500);
    ResourceDBHelper::updateTimeByType("o'type", 7);
    EXPECT_EQ(ResourceDBHelper::getTimeByType("sound"), 1700000500);
    EXPECT_EQ(ResourceDBHelper::getTimeByType("o'type"), 7);
    EXPECT_EQ(count("MaterModelLastUpdate"), 2);
    // The text setter and the number setter share one column, so a value written as text must be
    // readable through both getters.
    ResourceDBHelper::updateLastUpdateTimestamp("sound", "1700000900");
    EXPECT_EQ(ResourceDBHelper::getTimestampFromName("sound"), "1700000900");
    EXPECT_EQ(ResourceDBHelper::getTimeByType("sound"), 1700000900);

    EXPECT_EQ(ResourceDBHelper::getTimeByChapterId(12), 0);
    ResourceDBHelper::updateTimeByChapterId(12, 30);
    ResourceDBHelper::updateTimeByChapterId(12, 40);
    ResourceDBHelper::updateTimeByChapterId(13, 50);
    EXPECT_EQ(ResourceDBHelper::getTimeByChapterId(12), 40);
    // Three updates for chapters 12, 12 and 13 leave two rows, because the second update of 12
    // overwrites 30 with 40.
    EXPECT_EQ(count("MaterModelStoryLastUpdate"), 2);
    ResourceDBHelper::updateStoryLastUpdateTimestamp(13, "60");
    EXPECT_EQ(ResourceDBHelper::getTimestampFromChapterId(13), "60");
    // Removing chapter 12 returns it to the default of 0 and must leave chapter 13 at the 60
    // written just before.
    ResourceDBHelper::removeChapterUpdateTime(12);
    EXPECT_EQ(ResourceDBHelper::getTimeByChapterId(12), 0);
    EXPECT_EQ(ResourceDBHelper::getTimeByChapterId(13), 60);

    // The chapter table has no key: of rows written around the helper the smallest time wins.
    sql("insert into MaterModelStoryLastUpdate values(13, 55)");
    // Chapter 13 now has rows with 60 and 55, and the lookup answers 55 although that row was
    // inserted last.
    EXPECT_EQ(ResourceDBHelper::getTimeByChapterId(13), 55);
    sql("insert into MaterModelStoryLastUpdate values(14, 70)");
    // The bulk getter has to settle duplicates the same way as the single lookup: 13 maps to 55,
    // not 60, while 14 has just one row.
    EXPECT_EQ(ResourceDBHelper::getChapterTimes(), (std::unordered_map<int, int>{{13, 55}, {14, 70}}));
}

// Every lookup a run makes before each archive finds its rows through an index, so that a
// queue of any length is worked through in linear time; an older file gains the indexes.
TEST_F(ResourceDBHelperTest, TheLookupsOfARunGoThroughIndexes) {
    // The plans are taken for the texts written here, not for what the helper sends at run time. A
    // query changed in the helper needs the same change in this list for the test to keep its
    // meaning.
    const char* lookups[] = {
        "select type from MasterModelDownloadQue where url = ?",
        "delete from MasterModelDownloadQue where url = ?",
        "select id, url, type, size from MasterModelDownloadQue where type = ? order by id asc limit 1",
        "select total(size) from MasterModelDownloadQue where type = ?",
        "select created_at from MasterModelCreateTime where url = ? order by id asc",
        "delete from MasterModelCreateTime where url = ?",
        "select timestamp from MaterModelStoryLastUpdate where chapter_id = ? order by timestamp asc",
        "delete from MaterModelStoryLastUpdate where chapter_id = ?",
    };
    // Returns nothing, since a fatal assertion inside a lambda needs a void return type. Such an
    // assertion leaves just the lambda, and the test body goes on.
    auto planned = [&] {
        // SQLite's own plan, on a connection of the test's own.
        sqlite3* db = nullptr;
        // Opened read-only, so the check cannot create the file or alter its schema. The open
        // fails if the file is not there.
        ASSERT_EQ(sqlite3_open_v2((_writable + kDb).c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        for (const char* lookup : lookups) {
            std::string plan;
            sqlite3_stmt* statement = nullptr;
            ASSERT_EQ(
                sqlite3_prepare_v2(db, (std::string("explain query plan ") + lookup).c_str(), -1, &statement, nullptr),
                SQLITE_OK);
            // Column 3 of an EXPLAIN QUERY PLAN row is the readable detail. One statement can give
            // several such rows, and they are joined so that one search covers the whole plan.
            while (sqlite3_step(statement) == SQLITE_ROW)
                plan += reinterpret_cast<const char*>(sqlite3_column_text(statement, 3)) + std::string("; ");
            sqlite3_finalize(statement);
            // An indexed lookup reads like "SEARCH ... USING INDEX MasterModelDownloadQue_url
            // (url=?)", while a walk through the whole table reads "SCAN" and names no index.
            EXPECT_NE(plan.find("USING INDEX"), std::string::npos) << lookup << ": " << plan;
        }
        sqlite3_close(db);
    };
    planned();
    // Dropping these four indexes turns the file into one from before they existed. They serve the
    // eight lookups in pairs: queue by url, queue by type, create time by url and chapter time by
    // chapter.
    for (const char* index : {"MasterModelDownloadQue_url", "MasterModelDownloadQue_type", "MasterModelCreateTime_url",
                              "MaterModelStoryLastUpdate_chapter_id"})
        sql(std::string("drop index ") + index);
    // The create-time table is present here, so this call has no older file to clear and what is
    // left to show is that it puts the indexes back.
    ResourceDBHelper::initialize();
    planned();
}

// The list names sound, chara and a type nobody queued, and leaves bg out. The selected rows keep
// queue order, so sound_2 comes after chara_1 although its type is listed first.
TEST_F(ResourceDBHelperTest, DownloadTypesSelectRows) {
    writeFile(_package + ResourceDBHelper::DOWNLOAD_LIST_FILE,
              R"({"download_list":[{"type":"sound"},{"type":"chara"},{"type":"absent"}]})");
    fillQueue();
    const ValueVector all{row("http://h/r/sound_1.zip", "sound", 100), row("http://h/r/chara_1.zip", "chara", 200),
                          row("http://h/r/bg_1.zip", "bg", 300), row("http://h/r/sound_2.zip", "sound", 400)};
    const ValueVector listed{row("http://h/r/sound_1.zip", "sound", 100), row("http://h/r/chara_1.zip", "chara", 200),
                             row("http://h/r/sound_2.zip", "sound", 400)};
    // Types 0 and 3 select the whole queue and type 1 the listed types. The other values,
    // including -1 and 1000, which are cast to the enum unchecked, select nothing instead of
    // failing.
    const struct {
        int type;
        ValueVector rows;
    } cases[] = {
        {0, all}, {1, listed}, {2, {}}, {3, all}, {4, {}}, {-1, {}}, {1000, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        auto type = static_cast<DownloadType>(c.type);
        EXPECT_EQ(ResourceDBHelper::getDownloadQue(type), c.rows);
        EXPECT_EQ(ResourceDBHelper::getCountDownloadQue(type), static_cast<int>(c.rows.size()));
        // The aggregates and the first row, read without the rows.
        double size = 0;
        // The expected sum is built from the expected rows: 1000 for types 0 and 3, 700 for type 1
        // and 0 for an empty selection. SQLite's total() gives 0.0 over no rows, where sum() would
        // give null.
        for (const Value& r : c.rows) size += r.asValueMap().at("size").asInt();
        EXPECT_EQ(ResourceDBHelper::getDownloadQueTotal(type, "total(size)"), size);
        // With nothing selected the first row is an empty map, so a caller can test it with
        // empty().
        EXPECT_EQ(Value(ResourceDBHelper::getFirstDownloadQue(type)), c.rows.empty() ? Value(ValueMap()) : c.rows[0]);
    }
    // What type 1 leaves stays queued for the others.
    EXPECT_EQ(count("MasterModelDownloadQue"), 4);
}

// The queue stays the same throughout, so each change in the selected urls comes from the list
// file alone.
TEST_F(ResourceDBHelperTest, TheDownloadListIsLookedUpWritablePathFirstAndMayBeMissingOrMalformed) {
    fillQueue();
    auto selected = [] {
        // FileUtils caches where it found a name. Without the purge, the list written to the
        // writable folder later on could still be resolved to the copy in the package.
        engine::FileUtils::getInstance()->purgeCachedEntries();
        std::vector<std::string> urls;
        for (const Value& r : ResourceDBHelper::getDownloadQue(ResourceDownloadClient::LISTED_TYPES))
            urls.push_back(r.asValueMap().at("url").asString());
        return urls;
    };
    engine::LogCapture quiet({engine::LogSink::Engine}); // the missing file is reported there
    EXPECT_TRUE(selected().empty()) << "no list: nothing before the tutorial";

    const std::string file = ResourceDBHelper::DOWNLOAD_LIST_FILE;
    writeFile(_package + file, R"({"download_list":[{"type":"chara"}]})");
    EXPECT_EQ(selected(), std::vector<std::string>{"http://h/r/chara_1.zip"});
    // The package copy naming chara is still in place, so getting bg proves that the writable copy
    // replaces it and that the two lists are not merged.
    writeFile(_writable + file, R"({"download_list":[{"type":"bg"}]})");
    EXPECT_EQ(selected(), std::vector<std::string>{"http://h/r/bg_1.zip"}) << "the downloaded copy wins";

    // A file that does not parse, a list that is not an array and a root that is not an object
    // each select nothing. In the third case three entries are unusable (no type, a bare string, a
    // numeric type), yet the valid bg entry after them still counts.
    const struct {
        const char* json;
        std::vector<std::string> urls;
    } malformed[] = {
        {"not json", {}},
        {R"({"download_list":{"type":"bg"}})", {}},
        {R"({"download_list":[{"name":"bg"},"bg",{"type":7},{"type":"bg"}]})", {"http://h/r/bg_1.zip"}},
        {R"([{"type":"bg"}])", {}},
    };
    for (const auto& m : malformed) {
        SCOPED_TRACE(m.json);
        writeFile(_writable + file, m.json);
        EXPECT_EQ(selected(), m.urls);
    }
}

// The queue and the create-time table both accept a url more than once. Lookups answer from the
// row added first, and a removal takes out each row of that url.
TEST_F(ResourceDBHelperTest, RowsOfTheSameUrlAnswerFromTheFirstAndAreRemovedTogether) {
    ResourceDBHelper::addDownloadQue("sound", "http://h/r/a.zip", "h1", 1);
    ResourceDBHelper::addDownloadQue("chara", "http://h/r/a.zip", "h2", 2);
    ResourceDBHelper::addDownloadQue("bg", "http://h/r/b.zip", "h3", 3);
    // The larger time goes in first, so the 20 expected below shows that insertion order decides
    // here, unlike in the chapter table, where the smallest time wins.
    ResourceDBHelper::addCreateTime("http://h/r/a.zip", 20);
    ResourceDBHelper::addCreateTime("http://h/r/a.zip", 10);
    ResourceDBHelper::addCreateTime("http://h/r/b.zip", 30);

    EXPECT_EQ(ResourceDBHelper::getTypeFromDownloadUrl("http://h/r/a.zip"), "sound");
    // This type gets a time but is never queued, so isResourceType has to consult the stored times
    // as well as the queue.
    ResourceDBHelper::updateTimeByType("unpacked", 1);
    for (const char* type : {"sound", "chara", "bg", "unpacked"})
        EXPECT_TRUE(ResourceDBHelper::isResourceType(type)) << type;
    // An archive's file name, an unknown word and the empty string are not types, even though
    // a.zip occurs inside queued urls.
    for (const char* name : {"a.zip", "other", ""}) EXPECT_FALSE(ResourceDBHelper::isResourceType(name)) << name;
    EXPECT_EQ(ResourceDBHelper::getTypeFromDownloadUrl("http://h/r/none.zip"), "");
    EXPECT_EQ(ResourceDBHelper::getCreateTime("http://h/r/a.zip"), 20);
    EXPECT_EQ(ResourceDBHelper::getCreateTime("http://h/r/none.zip"), 0);

    // Both a.zip rows go, sound and chara alike, while the b.zip row and its create time of 30
    // stay.
    ResourceDBHelper::removeDownloadQue("http://h/r/a.zip");
    ResourceDBHelper::removeCreateTime("http://h/r/a.zip");
    EXPECT_EQ(ResourceDBHelper::getDownloadQue(ResourceDownloadClient::ALL),
              (ValueVector{row("http://h/r/b.zip", "bg", 3)}));
    EXPECT_EQ(ResourceDBHelper::getCreateTime("http://h/r/a.zip"), 0);
    EXPECT_EQ(ResourceDBHelper::getCreateTime("http://h/r/b.zip"), 30);

    ResourceDBHelper::removeAllDownloadQue();
    ResourceDBHelper::removeAllCreateTime();
    EXPECT_EQ(count("MasterModelDownloadQue"), 0);
    EXPECT_EQ(count("MasterModelCreateTime"), 0);
}

TEST_F(ResourceDBHelperTest, WithoutTheCreateTimeTableOrTheFileReadsGiveTheirDefaults) {
    // Without the table the check must answer false rather than fail, and createMasterCreateTime
    // must be able to add the table to an existing file.
    sql("drop table MasterModelCreateTime");
    EXPECT_FALSE(ResourceDBHelper::isCreateTimeTable());
    ResourceDBHelper::createMasterCreateTime();
    EXPECT_TRUE(ResourceDBHelper::isCreateTimeTable());

    fillQueue();
    // From here on there is no file at all. Reads fall back to the empty string or 0, the same
    // answers a fresh database gives.
    ResourceDBHelper::deleteDatabase();
    EXPECT_FALSE(ResourceDBHelper::isExistDatabase());
    EXPECT_FALSE(ResourceDBHelper::isCreateTimeTable());
    EXPECT_EQ(ResourceDBHelper::getLastUpdateHash(), "");
    EXPECT_EQ(ResourceDBHelper::getTimeByType("sound"), 0);
    EXPECT_EQ(ResourceDBHelper::getCountDownloadQue(ResourceDownloadClient::ALL), 0);
    // Opening a database for writing could easily create an empty one without tables, which would
    // then look like an existing database at the next launch.
    ResourceDBHelper::addDownloadQue("sound", "u", "h", 1);
    EXPECT_FALSE(ResourceDBHelper::isExistDatabase()) << "writes do not bring the file back";
}

namespace {

// The launch check, with the user model of a registry of its own.
class ResourceDBHelperLaunchTest : public bnetest::ModelTest {
protected:
    // Does not create the database, because each test has to set the state that initialize() will
    // find. The list names just sound, the image stands for downloaded data, and the setting must
    // survive whatever the launch does.
    void SetUp() override {
        ModelTest::SetUp();
        writeFile(_package + ResourceDBHelper::DOWNLOAD_LIST_FILE, R"({"download_list":[{"type":"sound"}]})");
        writeFile(_writable + "chara/img/1.png", "png");
        engine::Settings::getInstance()->setStringForKey("BNE_TEST_KEPT", "kept");
    }

    // The user model's tutorial id decides which download type the launch check applies; 3 serves
    // as an id other than the finished one.
    static void finishTutorial(bool finished) {
        ValueMap data{{"tutorial_id", Value(finished ? UserModel::TUTORIAL_FINISHED_ID : 3)}};
        ModelManager::getInstance()->getUserModel()->saveTop(data);
    }

    // A file of an older install: the five tables but the create-time one, and a queue.
    static void makeOldFile(const std::vector<std::string>& queuedTypes) {
        // Builds a current file and then takes one table away, since the absent create-time table
        // is what marks a file as older. The hash old-hash and the time 7 are the values outcome()
        // looks for afterwards.
        ResourceDBHelper::createDatabase();
        ResourceDBHelper::updateUrlAndHash("http://h/version.json", "old-hash");
        ResourceDBHelper::updateTimeByType("chara", 7);
        for (const std::string& type : queuedTypes)
            ResourceDBHelper::addDownloadQue(type, "http://h/" + type + ".zip", "h", 1);
        DBHelper::executeSQL(kDb, "drop table MasterModelCreateTime", {});
        // A fatal assertion here ends this helper alone; the calling test carries on and reports
        // the failure.
        ASSERT_FALSE(ResourceDBHelper::isCreateTimeTable());
    }

    // Whether the launch kept the data (and only added the table) or cleared everything.
    enum class Outcome { Kept, Cleared };
    // The stored hash decides which outcome it was, and the other traces must agree with it: the
    // image exists and the chara time is 7 if kept, the image is gone and the time is 0 if
    // cleared. The table and the setting must be there either way.
    Outcome outcome() {
        EXPECT_TRUE(ResourceDBHelper::isCreateTimeTable());
        EXPECT_EQ(engine::Settings::getInstance()->getStringForKey("BNE_TEST_KEPT"), "kept");
        bool kept = ResourceDBHelper::getLastUpdateHash() == "old-hash";
        EXPECT_EQ(std::filesystem::exists(_writable + "chara/img/1.png"), kept);
        EXPECT_EQ(ResourceDBHelper::getTimeByType("chara"), kept ? 7 : 0);
        return kept ? Outcome::Kept : Outcome::Cleared;
    }
};

} // namespace

// Creating the database for the first time must not count as a clearing: the image already in the
// writable folder stays.
TEST_F(ResourceDBHelperLaunchTest, AMissingFileIsCreatedWithEveryTable) {
    ResourceDBHelper::initialize();
    EXPECT_TRUE(ResourceDBHelper::isExistDatabase());
    EXPECT_TRUE(ResourceDBHelper::isCreateTimeTable());
    EXPECT_EQ(count("MaterModelInfo"), 1);
    EXPECT_EQ(count("MasterModelDownloadQue"), 0);
    EXPECT_TRUE(std::filesystem::exists(_writable + "chara/img/1.png"));
}

// Removal takes the whole folder, finished names and temporary ones alike, and leaves unpacked
// resources outside it alone.
TEST_F(ResourceDBHelperLaunchTest, WhatARunLeftInTheStagingFolderIsRemoved) {
    writeFile(_writable + "temp_download/sound.zip", "half");
    writeFile(_writable + "temp_download/chara.zip.tmp-Ab12Cd", "half");
    ResourceDBHelper::initialize();
    EXPECT_FALSE(std::filesystem::exists(_writable + "temp_download"));
    EXPECT_TRUE(std::filesystem::exists(_writable + "chara/img/1.png"));
}

// A listed type is queued here, which would get an older file cleared. The create-time table is
// present, so the launch keeps the queue, the hash and the create time.
TEST_F(ResourceDBHelperLaunchTest, ACurrentFileIsLeftAsItIs) {
    ResourceDBHelper::createDatabase();
    ResourceDBHelper::updateUrlAndHash("http://h/version.json", "old-hash");
    ResourceDBHelper::updateTimeByType("chara", 7);
    ResourceDBHelper::addDownloadQue("sound", "http://h/sound.zip", "h", 1);
    ResourceDBHelper::addCreateTime("http://h/sound.zip", 5);
    ResourceDBHelper::initialize();
    EXPECT_EQ(outcome(), Outcome::Kept);
    EXPECT_EQ(ResourceDBHelper::getCreateTime("http://h/sound.zip"), 5);
    EXPECT_EQ(count("MasterModelDownloadQue"), 1);
}

// Before the tutorial, queued work counts just for the types in the download list; afterwards any
// queued type counts. So bg alone is harmless before the tutorial and leads to a clearing after
// it.
TEST_F(ResourceDBHelperLaunchTest, AnOlderFileIsClearedOnlyWhenItHasQueuedWorkForThePlayersDownloadType) {
    const struct {
        const char* what;
        bool tutorialFinished;
        std::vector<std::string> queued;
        Outcome outcome;
    } cases[] = {
        {"nothing queued, before the tutorial", false, {}, Outcome::Kept},
        {"nothing queued, after the tutorial", true, {}, Outcome::Kept},
        {"only unlisted types queued, before the tutorial", false, {"bg", "chara"}, Outcome::Kept},
        {"a listed type queued, before the tutorial", false, {"bg", "sound"}, Outcome::Cleared},
        {"any type queued, after the tutorial", true, {"bg"}, Outcome::Cleared},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one environment. The file from the previous case has to go, and the
        // image has to be written again because a clearing deletes it.
        ResourceDBHelper::deleteDatabase();
        writeFile(_writable + "chara/img/1.png", "png");
        finishTutorial(c.tutorialFinished);
        makeOldFile(c.queued);

        ResourceDBHelper::initialize();
        EXPECT_EQ(outcome(), c.outcome);
        // Keeping the data includes the queue: with bg and chara queued before the tutorial, both
        // rows must still be there.
        if (c.outcome == Outcome::Kept) {
            EXPECT_EQ(count("MasterModelDownloadQue"), static_cast<int>(c.queued.size()));
        } else {
            // Cleared means the same state as a fresh file, with one row in the info table and
            // none elsewhere. The model database must exist after the clearing as well.
            for (const TableSchema& t : kSchema)
                EXPECT_EQ(count(t.table), std::string(t.table) == "MaterModelInfo" ? 1 : 0) << t.table;
            EXPECT_TRUE(DBHelper::isExistDatabase(ModelDataBase::DATABASE_NAME));
        }
    }
}

// ---- Resource runs ----

TEST_F(ResourceDBHelperTest, TheFirstRowOfASelectionIsTheFirstOfWhatItSelects) {
    // Just chara is listed while bg is queued ahead of it, so the first row differs by type: bg
    // for the whole queue, chara for the listed types.
    writeFile(_package + ResourceDBHelper::DOWNLOAD_LIST_FILE, R"({"download_list":[{"type":"chara"}]})");
    EXPECT_TRUE(ResourceDBHelper::getFirstDownloadQue(ResourceDownloadClient::ALL).empty());
    ResourceDBHelper::addDownloadQue("bg", "http://h/r/bg_1.zip", "h", 300);
    ResourceDBHelper::addDownloadQue("chara", "http://h/r/chara_1.zip", "h", 200);
    const struct {
        int type;
        const char* url; // "" for no row
    } cases[] = {
        {0, "http://h/r/bg_1.zip"}, {1, "http://h/r/chara_1.zip"}, {2, ""}, {3, "http://h/r/bg_1.zip"}, {4, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        ValueMap first = ResourceDBHelper::getFirstDownloadQue(static_cast<DownloadType>(c.type));
        // Has to be handled before the lookups below, since an empty map has no url to read.
        if (*c.url == '\0') {
            EXPECT_TRUE(first.empty());
            continue;
        }
        ValueVector all = ResourceDBHelper::getDownloadQue(static_cast<DownloadType>(c.type));
        ASSERT_FALSE(all.empty());
        // Ties the one-row query to the full one: both must agree on order and on the keys of a
        // row, or a run would start with a different archive than the queue shows.
        EXPECT_EQ(Value(first), all.front());
        EXPECT_EQ(first.at("url").asString(), c.url);
    }
}
