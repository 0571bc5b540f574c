/*
 * Builds the schema of the local database one table at a time. Each table method hands its SQL
 * formats to create, which fills in the name from getTableName and sends the statements through
 * run to DBHelper. createTable calls the table methods inside one transaction and gathers their
 * results into a single flag. createDatabase makes the database first and then the tables, and
 * resetDatabase puts a deletion in front of that.
 */
#include "ModelDataBase.h"

#include "DBHelper.h"
#include "engine/Log.h"

namespace {

// The flag starts false, so a statement counts as done only when DBHelper sets it to true.
bool run(const std::string& statement) {
    bool succeeded = false;
    DBHelper::executeSQL(ModelDataBase::DATABASE_NAME, statement, engine::ValueVector(), &succeeded);
    return succeeded;
}

// The table's creation statement, then its index statement when it has one; both are
// formats taking the table name.
bool create(ModelDataBase::TableType type, const char* tableFormat, const char* indexFormat = nullptr) {
    // SQL cannot bind a table name as a value, so the name is formatted into the text.
    const std::string table = ModelDataBase::getTableName(type);
    bool created = run(engine::format(tableFormat, table.c_str()));
    // run stands left of && so that the index is tried even when the table statement failed. With
    // the table present but its index absent, the index is made and the result is still false.
    if (indexFormat) created = run(engine::format(indexFormat, table.c_str())) && created;
    return created;
}

} // namespace

bool ModelDataBase::createDatabase() { return DBHelper::createDatabase(DATABASE_NAME) && createTable(); }

bool ModelDataBase::deleteDatabase() { return DBHelper::deleteDatabase(DATABASE_NAME); }

bool ModelDataBase::resetDatabase() {
    // The result is not looked at: creation goes ahead whatever the deletion answers. Tables that
    // survived would make their create statements fail, and so the reset answer false.
    deleteDatabase();
    return createDatabase();
}

bool ModelDataBase::createTable() {
    bool allCreated = true;
    // One commit for the whole schema. A statement that fails (a table already there) leaves
    // its table as it is, and the others are still made.
    bool committed = DBHelper::runInTransaction(DATABASE_NAME, [&allCreated] {
        // The call stands before && allCreated on each line; the other way round, the first
        // failure would skip all later tables.
        allCreated = createRequestInfoTable() && allCreated;
        allCreated = createItemModelTable() && allCreated;
        allCreated = createPresentModelTable() && allCreated;
        allCreated = createPresentHistoryModelTable() && allCreated;
        allCreated = createStoryStatusTable() && allCreated;
        allCreated = createStoryStatusItemListTable() && allCreated;
        allCreated = createNewcomerInfomationTable() && allCreated;
        allCreated = createNewcomerListTable() && allCreated;
        allCreated = createGetTutorialProgress() && allCreated;
        // True whatever the statements did; their failures leave the lambda through the captured
        // flag.
        return true;
    });
    return committed && allCreated;
}

bool ModelDataBase::createRequestInfoTable() {
    return create(REQUEST_INFO, "create table %s(action text, timestamp integer)",
                  "create index request_info_action_index on %s(action)");
}

bool ModelDataBase::createItemModelTable() {
    // The primary key allows one row per item_id, so a plain insert of a known item fails and its
    // count has to be updated instead.
    return create(ITEM_MODEL_LIST, "create table %s(item_id integer primary key, item_count integer)");
}

bool ModelDataBase::createPresentModelTable() {
    return create(PRESENT_MODEL_LIST,
                  "create table %s(user_present_id integer primary key, present_id integer, "
                  "receive_limit integer, receive_date integer)",
                  "create index present_id_index on %s(present_id)");
}

bool ModelDataBase::createPresentHistoryModelTable() {
    // Rows have their own running id, so one present_id may occur many times. Index names are
    // shared by the whole database, so this index needs another name than the one on
    // PresentModelList.
    return create(PRESENT_MODEL_HISTORY,
                  "create table %s(id integer primary key autoincrement, present_id integer, "
                  "get_item_date integer, receive_date integer)",
                  "create index present_id_history_index on %s(present_id)");
}

bool ModelDataBase::createStoryStatusTable() {
    return create(STORY_STATUS, "create table %s(chara_id integer primary key, select_flg integer, "
                                "current_route_share integer, current_route_a integer, current_route_b integer, "
                                "history_route_share integer, history_route_a integer, history_route_b integer, "
                                "comp_bonus_flg integer)");
}

bool ModelDataBase::createStoryStatusItemListTable() {
    return create(STORY_STATUS_ITEM_LIST,
                  "create table %s(id integer primary key autoincrement, chara_id integer, item_id integer)",
                  "create index story_status_item_list_chara_id_index on %s(chara_id)");
}

bool ModelDataBase::createNewcomerInfomationTable() {
    return create(NEWCOMER_INFOMATION, "create table %s(start_time integer, complete_present_status integer)");
}

bool ModelDataBase::createNewcomerListTable() {
    return create(NEWCOMER_LIST_TABLE,
                  "create table %s(newcomer_id integer, is_achieve integer, present_status integer)");
}

bool ModelDataBase::createGetTutorialProgress() {
    return create(GET_TUTORIAL_PROGRESS, "create table %s(tutorial_flg integer, tutorial_progress integer)");
}

std::string ModelDataBase::getTableName(TableType type) {
    // There is no default case: a number without a table, such as 2, leaves the switch and gets
    // the empty string. The names are part of the stored schema, so a changed one no longer finds
    // the table in an existing database.
    switch (type) {
    case REQUEST_INFO: return "RequestInfo";
    case ITEM_MODEL_LIST: return "ItemModelList";
    case PRESENT_MODEL_LIST: return "PresentModelList";
    case PRESENT_MODEL_HISTORY: return "PresentModelHistory";
    case STORY_STATUS: return "StoryStatus";
    case STORY_STATUS_ITEM_LIST: return "StoryStatusItemList";
    case NEWCOMER_INFOMATION: return "NewcomerInfomation";
    case NEWCOMER_LIST_TABLE: return "NewcomerListTable";
    case GET_TUTORIAL_PROGRESS: return "getTutorialProgress";
    }
    return "";
}
