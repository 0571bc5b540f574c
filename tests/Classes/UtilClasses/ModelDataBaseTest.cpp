#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "DatabaseTest.h"
#include "UtilClasses/DBHelper.h"
#include "UtilClasses/ModelDataBase.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

constexpr const char* kDb = ModelDataBase::DATABASE_NAME;

using Columns = std::vector<std::pair<std::string, std::string>>; // name, declared type

struct TableSchema {
    const char* table;
    Columns columns;
};

// The stored file's schema, column by column in declaration order.
const TableSchema kSchema[] = {
    {"RequestInfo", {{"action", "text"}, {"timestamp", "integer"}}},
    {"ItemModelList", {{"item_id", "integer"}, {"item_count", "integer"}}},
    {"PresentModelList",
     {{"user_present_id", "integer"},
      {"present_id", "integer"},
      {"receive_limit", "integer"},
      {"receive_date", "integer"}}},
    {"PresentModelHistory",
     {{"id", "integer"}, {"present_id", "integer"}, {"get_item_date", "integer"}, {"receive_date", "integer"}}},
    {"StoryStatus",
     {{"chara_id", "integer"},
      {"select_flg", "integer"},
      {"current_route_share", "integer"},
      {"current_route_a", "integer"},
      {"current_route_b", "integer"},
      {"history_route_share", "integer"},
      {"history_route_a", "integer"},
      {"history_route_b", "integer"},
      {"comp_bonus_flg", "integer"}}},
    {"StoryStatusItemList", {{"id", "integer"}, {"chara_id", "integer"}, {"item_id", "integer"}}},
    {"NewcomerInfomation", {{"start_time", "integer"}, {"complete_present_status", "integer"}}},
    {"NewcomerListTable", {{"newcomer_id", "integer"}, {"is_achieve", "integer"}, {"present_status", "integer"}}},
    {"getTutorialProgress", {{"tutorial_flg", "integer"}, {"tutorial_progress", "integer"}}},
};

struct IndexSchema {
    const char* index;
    const char* table;
    const char* column;
};

const IndexSchema kIndexes[] = {
    {"request_info_action_index", "RequestInfo", "action"},
    {"present_id_index", "PresentModelList", "present_id"},
    {"present_id_history_index", "PresentModelHistory", "present_id"},
    {"story_status_item_list_chara_id_index", "StoryStatusItemList", "chara_id"},
};

class ModelDataBaseTest : public bnetest::DatabaseTest {
protected:
    static ValueVector sql(const std::string& statement, const ValueVector& parameters = {}) {
        bool succeeded = false;
        ValueVector rows = DBHelper::executeSQL(kDb, statement, parameters, &succeeded);
        EXPECT_TRUE(succeeded) << statement;
        return rows;
    }
    static int count(const std::string& table) {
        return sql("select count(*) as n from " + table).at(0).asValueMap().at("n").asInt();
    }
    static std::vector<std::string> names(const std::string& type) {
        std::vector<std::string> out;
        for (const Value& row : sql("select name from sqlite_master where type = ? and name not like 'sqlite_%' "
                                    "order by name",
                                    {Value(type)}))
            out.push_back(row.asValueMap().at("name").asString());
        return out;
    }

    // Every table with its columns, every index on its table and column, nothing else.
    static void expectSchema() {
        std::vector<std::string> tables;
        for (const TableSchema& t : kSchema) {
            tables.push_back(t.table);
            Columns columns;
            for (const Value& row :
                 sql("select name, lower(type) as type from pragma_table_info(?) order by cid", {Value(t.table)}))
                columns.emplace_back(row.asValueMap().at("name").asString(), row.asValueMap().at("type").asString());
            EXPECT_EQ(columns, t.columns) << t.table;
        }
        std::sort(tables.begin(), tables.end());
        EXPECT_EQ(names("table"), tables);

        std::vector<std::string> indexes;
        for (const IndexSchema& i : kIndexes) {
            indexes.push_back(i.index);
            ValueVector on =
                sql("select tbl_name from sqlite_master where type = 'index' and name = ?", {Value(i.index)});
            ASSERT_EQ(on.size(), 1u) << i.index;
            EXPECT_EQ(on.at(0).asValueMap().at("tbl_name").asString(), i.table);
            ValueVector columns = sql("select name from pragma_index_info(?)", {Value(i.index)});
            ASSERT_EQ(columns.size(), 1u) << i.index;
            EXPECT_EQ(columns.at(0).asValueMap().at("name").asString(), i.column);
        }
        std::sort(indexes.begin(), indexes.end());
        EXPECT_EQ(names("index"), indexes);
    }
};

} // namespace

TEST_F(ModelDataBaseTest, TableNamesByNumber) {
    const std::pair<int, const char*> cases[] = {
        {0, "RequestInfo"},
        {1, "ItemModelList"},
        {2, ""},
        {3, "PresentModelList"},
        {4, "PresentModelHistory"},
        {5, "StoryStatus"},
        {6, "StoryStatusItemList"},
        {7, "NewcomerInfomation"},
        {8, "NewcomerListTable"},
        {9, "getTutorialProgress"},
        {10, ""},
        {-1, ""},
    };
    for (const auto& [number, name] : cases)
        EXPECT_EQ(ModelDataBase::getTableName(static_cast<ModelDataBase::TableType>(number)), name) << number;
}

TEST_F(ModelDataBaseTest, CreateDatabaseMakesTheFileWithEveryTable) {
    EXPECT_FALSE(DBHelper::isExistDatabase(kDb));
    EXPECT_TRUE(ModelDataBase::createDatabase());
    EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist(_writable + kDb));
    expectSchema();
}

TEST_F(ModelDataBaseTest, ResetGivesEmptyTablesAndTheIndexes) {
    ASSERT_TRUE(ModelDataBase::createDatabase());
    sql("insert into RequestInfo(action, timestamp) values(?, ?)", {Value("top"), Value(1700000000)});
    sql("insert into StoryStatus(chara_id) values(1)");
    sql("insert into StoryStatusItemList(chara_id, item_id) values(1, 2)");
    sql("insert into getTutorialProgress values(1, 4)");
    // A table the schema does not know goes with the old file.
    sql("create table Stray(v)");

    EXPECT_TRUE(ModelDataBase::resetDatabase());
    expectSchema();
    for (const TableSchema& t : kSchema) EXPECT_EQ(count(t.table), 0) << t.table;
}

TEST_F(ModelDataBaseTest, CreateTableOnACompleteFileChangesNothing) {
    ASSERT_TRUE(ModelDataBase::createDatabase());
    sql("insert into StoryStatus(chara_id, select_flg) values(3, 1)");
    engine::LogCapture quiet; // SQLite reports each table that is already there
    EXPECT_FALSE(ModelDataBase::createTable());
    expectSchema();
    EXPECT_EQ(count("StoryStatus"), 1);
}

TEST_F(ModelDataBaseTest, CreateTableCompletesAFileMissingSomeTables) {
    ASSERT_TRUE(ModelDataBase::createDatabase());
    sql("drop table getTutorialProgress");
    sql("drop table StoryStatusItemList");
    engine::LogCapture quiet;
    EXPECT_FALSE(ModelDataBase::createTable());
    expectSchema();
}

TEST_F(ModelDataBaseTest, RequestInfoTakesAnyNumberOfRowsOfOneAction) {
    ASSERT_TRUE(ModelDataBase::createDatabase());
    for (int i = 0; i < 3; ++i)
        sql("insert into RequestInfo(action, timestamp) values(?, ?)", {Value("loginstamp"), Value(100 + i)});
    EXPECT_EQ(sql("select timestamp from RequestInfo where action = ?", {Value("loginstamp")}).size(), 3u);
}

TEST_F(ModelDataBaseTest, DeleteRemovesTheFileAndCreateComesBackWithoutIt) {
    ASSERT_TRUE(ModelDataBase::createDatabase());
    EXPECT_TRUE(ModelDataBase::deleteDatabase());
    EXPECT_FALSE(DBHelper::isExistDatabase(kDb));
    EXPECT_FALSE(ModelDataBase::deleteDatabase());
    // Without a file nothing is made behind the caller's back.
    engine::LogCapture quiet;
    EXPECT_FALSE(ModelDataBase::createTable());
    EXPECT_FALSE(DBHelper::isExistDatabase(kDb));
}
