/*
 * Turns each bookkeeping operation into SQL on one SQLite file. Reads go through _query or _first,
 * writes through _run; when no row matches, _first gives an empty Value, which the getters convert
 * to 0 or an empty string. Table names are formatted into the statement because SQL cannot bind
 * them, while values are bound to the question marks. The tables must exist before the other
 * calls, which initialize sees to at launch. getDownloadQue, getDownloadQueTotal and
 * getFirstDownloadQue each switch on the download type and must keep selecting the same rows.
 */
#include "ResourceDBHelper.h"

#include <algorithm>
#include <climits>
#include <unordered_set>

#include "CommonUtility.h"
#include "DBHelper.h"
#include "JsonUtils.h"
#include "Models/ModelManager.h"
#include "Models/UserModel.h"
#include "Print.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

// The table "T" with the columns "a text" gives "create table T(a text)". There is no "if not
// exists", so SQLite rejects the statement when the table is already there.
std::string createStatement(const char* table, const char* columns) {
    return engine::format("create table %s(%s)", table, columns);
}

// The resource types listed in the download list file; none when it is missing or malformed,
// so that type 1 then waits for the full set.
std::unordered_set<std::string> listedTypes() {
    std::unordered_set<std::string> types;
    ValueMap file = JsonUtils::getMapFromFilePath(ResourceDBHelper::DOWNLOAD_LIST_FILE);
    for (const Value& entry : file.at("download_list").asValueVector()) {
        const Value& type = entry.asValueMap().at("type");
        // Entries whose type is not a string are skipped. The set folds repeated types, so
        // getDownloadQueTotal counts the rows of a type once even if the list names it twice.
        if (type.getType() == Value::Type::STRING) types.insert(type.asString());
    }
    return types;
}

} // namespace

// ---- Database and tables ----

void ResourceDBHelper::initialize() {
    // No run is in flight yet: an archive in the staging folder was left by one that died.
    engine::FileUtils::getInstance()->removeDirectory(CommonUtility::getWritablePath() +
                                                      ResourceDownloadClient::STAGING_FOLDER);
    // The file has to come first, since the table check below queries it. A new file gets the
    // create-time table from createTable and so normally skips the next branch.
    if (!isExistDatabase()) createDatabase();
    if (!isCreateTimeTable()) {
        UserModel* user = ModelManager::getInstance()->getUserModel();
        // Without a user model the player counts as still in the tutorial, and only the listed
        // types are looked at.
        auto type = user && user->getIsTutorialFinished() ? ResourceDownloadClient::ALL_AFTER_TUTORIAL
                                                          : ResourceDownloadClient::LISTED_TYPES;
        if (getCountDownloadQue(type) > 0)
            CommonUtility::clearCache();
        else
            createMasterCreateTime();
    }
    createIndexes();
}

bool ResourceDBHelper::isExistDatabase() { return DBHelper::isExistDatabase(DATABASE_NAME); }

void ResourceDBHelper::createDatabase() {
    if (DBHelper::isExistDatabase(DATABASE_NAME)) {
        Print::log("%s / DB %s is already exists.", __PRETTY_FUNCTION__, DATABASE_NAME);
        return;
    }
    if (DBHelper::createDatabase(DATABASE_NAME)) createTable();
}

void ResourceDBHelper::deleteDatabase() { DBHelper::deleteDatabase(DATABASE_NAME); }

void ResourceDBHelper::resetDatabase() {
    // The delete must come first: createDatabase returns early, without making tables, while the
    // file exists.
    deleteDatabase();
    createDatabase();
}

void ResourceDBHelper::createTable() {
    // One commit for the whole schema.
    DBHelper::runInTransaction(DATABASE_NAME, [] {
        createMasterInfoTable();
        createMasterLastUpdateTable();
        createMasterStoryLastUpdateTable();
        createMasterDownloadQue();
        createMasterCreateTime();
        createIndexes();
        // Returned whatever the statements did, since _run reports no outcome.
        return true;
    });
}

void ResourceDBHelper::createMasterInfoTable() {
    _run(createStatement(TABLE_INFO, "id integer primary key, resource_url text, resource_hash text"));
    // The manifest record is this one row. updateUrlAndHash only updates id 1, so without the row
    // it would change nothing and the hash would never be stored.
    _run(engine::format("insert into %s(id) values(1)", TABLE_INFO));
}

void ResourceDBHelper::createMasterLastUpdateTable() {
    // The primary key allows one row per type, which is why the writers delete the old row before
    // they insert.
    _run(createStatement(TABLE_LAST_UPDATE, "type text primary key, timestamp integer"));
}

void ResourceDBHelper::createMasterStoryLastUpdateTable() {
    // No key here: the table itself accepts several rows for one chapter. The writers delete first
    // to keep one, and the readers settle on the smallest timestamp.
    _run(createStatement(TABLE_STORY_LAST_UPDATE, "chapter_id integer, timestamp integer"));
}

void ResourceDBHelper::createMasterDownloadQue() {
    // The growing id records the order of insertion, and every ordered read of the queue relies on
    // it.
    _run(createStatement(TABLE_DOWNLOAD_QUE,
                         "id integer primary key autoincrement, type text, url text, hash text, size integer"));
}

void ResourceDBHelper::createMasterCreateTime() {
    _run(createStatement(TABLE_CREATE_TIME, "id integer primary key autoincrement, url text, created_at integer"));
}

void ResourceDBHelper::createIndexes() {
    const std::pair<const char*, const char*> indexes[] = {
        {TABLE_STORY_LAST_UPDATE, "chapter_id"},
        {TABLE_DOWNLOAD_QUE, "url"},
        {TABLE_DOWNLOAD_QUE, "type"},
        {TABLE_CREATE_TIME, "url"},
    };
    // The url column of MasterModelDownloadQue gives the index MasterModelDownloadQue_url. The
    // table name is included because index names are shared across the database and url is indexed
    // in two tables. "if not exists" lets both createTable and initialize run this.
    for (const auto& [table, column] : indexes)
        _run(engine::format("create index if not exists %s_%s on %s(%s)", table, column, table, column));
}

bool ResourceDBHelper::isCreateTimeTable() {
    // Asks SQLite's catalogue, because selecting from a missing table would be an error and not an
    // empty result.
    Value count = _first("select count(*) as count from sqlite_master where type = 'table' and name = ?",
                         {Value(TABLE_CREATE_TIME)}, "count");
    return count.asInt() > 0;
}

// ---- Manifest record ----

std::string ResourceDBHelper::getLastUpdateHash() {
    return _first(engine::format("select resource_hash from %s where id = 1", TABLE_INFO), {}, "resource_hash")
        .asString();
}

std::string ResourceDBHelper::getResourceUrl() {
    return _first(engine::format("select resource_url from %s where id = 1", TABLE_INFO), {}, "resource_url")
        .asString();
}

void ResourceDBHelper::updateUrlAndHash(const std::string& url, const std::string& hash) {
    _run(engine::format("update %s set resource_url = ?, resource_hash = ? where id = 1", TABLE_INFO),
         {Value(url), Value(hash)});
}

// ---- Per resource type ----

int ResourceDBHelper::getTimeByType(const std::string& type) {
    return _first(engine::format("select timestamp from %s where type = ? order by timestamp asc", TABLE_LAST_UPDATE),
                  {Value(type)}, "timestamp")
        .asInt();
}

void ResourceDBHelper::updateTimeByType(const std::string& type, int time) {
    // Without this delete, the insert for a type that already has a row would break the primary
    // key.
    _run(engine::format("delete from %s where type = ?", TABLE_LAST_UPDATE), {Value(type)});
    _run(engine::format("insert into %s(type, timestamp) values(?, ?)", TABLE_LAST_UPDATE), {Value(type), Value(time)});
}

std::string ResourceDBHelper::getTimestampFromName(const std::string& type) {
    return _first(engine::format("select timestamp from %s where type = ? order by timestamp asc", TABLE_LAST_UPDATE),
                  {Value(type)}, "timestamp")
        .asString();
}

void ResourceDBHelper::updateLastUpdateTimestamp(const std::string& type, const std::string& time) {
    _run(engine::format("delete from %s where type = ?", TABLE_LAST_UPDATE), {Value(type)});
    // The time is bound as text, but the integer column turns numeric text such as "1700" into the
    // number 1700, so this and updateTimeByType store the same form.
    _run(engine::format("insert into %s(type, timestamp) values(?, ?)", TABLE_LAST_UPDATE), {Value(type), Value(time)});
}

// ---- Per story chapter ----

int ResourceDBHelper::getTimeByChapterId(int chapterId) {
    return _first(engine::format("select timestamp from %s where chapter_id = ? order by timestamp asc",
                                 TABLE_STORY_LAST_UPDATE),
                  {Value(chapterId)}, "timestamp")
        .asInt();
}

std::unordered_map<int, int> ResourceDBHelper::getChapterTimes() {
    std::unordered_map<int, int> times;
    // min(timestamp) matches the ascending order used by getTimeByChapterId: the rows (7, 100) and
    // (7, 90) give 90 for chapter 7 in both. A chapter without a row has no key in the map, where
    // the single lookup gives 0.
    const std::string statement = engine::format(
        "select chapter_id, min(timestamp) as timestamp from %s group by chapter_id", TABLE_STORY_LAST_UPDATE);
    for (const Value& row : _query(statement)) {
        const ValueMap& columns = row.asValueMap();
        times[columns.at("chapter_id").asInt()] = columns.at("timestamp").asInt();
    }
    return times;
}

void ResourceDBHelper::updateTimeByChapterId(int chapterId, int time) {
    // Clears every row of the chapter, so that exactly the new time is left to read; an older,
    // smaller one would otherwise win.
    removeChapterUpdateTime(chapterId);
    _run(engine::format("insert into %s(chapter_id, timestamp) values(?, ?)", TABLE_STORY_LAST_UPDATE),
         {Value(chapterId), Value(time)});
}

void ResourceDBHelper::removeChapterUpdateTime(int chapterId) {
    _run(engine::format("delete from %s where chapter_id = ?", TABLE_STORY_LAST_UPDATE), {Value(chapterId)});
}

std::string ResourceDBHelper::getTimestampFromChapterId(int chapterId) {
    return _first(engine::format("select timestamp from %s where chapter_id = ? order by timestamp asc",
                                 TABLE_STORY_LAST_UPDATE),
                  {Value(chapterId)}, "timestamp")
        .asString();
}

void ResourceDBHelper::updateStoryLastUpdateTimestamp(int chapterId, const std::string& time) {
    removeChapterUpdateTime(chapterId);
    _run(engine::format("insert into %s(chapter_id, timestamp) values(?, ?)", TABLE_STORY_LAST_UPDATE),
         {Value(chapterId), Value(time)});
}

// ---- Download queue ----

ValueVector ResourceDBHelper::getDownloadQue(ResourceDownloadClient::DownloadType downloadType) {
    switch (downloadType) {
    case ResourceDownloadClient::ALL:
    case ResourceDownloadClient::ALL_AFTER_TUTORIAL:
        return _query(engine::format("select url, type, size from %s order by id asc", TABLE_DOWNLOAD_QUE));
    case ResourceDownloadClient::LISTED_TYPES: {
        std::unordered_set<std::string> types = listedTypes();
        ValueVector selected;
        // One pass in id order keeps rows of different types interleaved as they were queued;
        // asking type by type would group them. The type is read before the row is moved out.
        for (Value& row : _query(engine::format("select url, type, size from %s order by id asc", TABLE_DOWNLOAD_QUE)))
            if (types.count(row.asValueMap().at("type").asString())) selected.push_back(std::move(row));
        return selected;
    }
    case ResourceDownloadClient::NOTHING: return {};
    }
    // Reached only with a number that is none of the enumerators; the result is then the same as
    // for NOTHING.
    Print::error("%s / DownloadType が不正", __PRETTY_FUNCTION__);
    return {};
}

int ResourceDBHelper::getCountDownloadQue(ResourceDownloadClient::DownloadType downloadType) {
    // Clamped while still a double, because converting a double outside the range of int is
    // undefined. A total of 3000000000 becomes INT_MAX.
    return static_cast<int>(std::clamp<double>(getDownloadQueTotal(downloadType, "count(*)"), 0, INT_MAX));
}

// The expression is pasted into the statement, so it must be fixed text from the code and never
// outside input. For listed types the results are added up: 3 rows of one type and 2 of another
// give 5. That suits counts and sums, but not an average or a maximum. "total(size)" gives 0 over
// no rows, where "sum(size)" would give NULL.
double ResourceDBHelper::getDownloadQueTotal(ResourceDownloadClient::DownloadType downloadType,
                                             const char* expression) {
    switch (downloadType) {
    case ResourceDownloadClient::ALL:
    case ResourceDownloadClient::ALL_AFTER_TUTORIAL:
        return _first(engine::format("select %s as total from %s", expression, TABLE_DOWNLOAD_QUE), {}, "total")
            .asDouble();
    case ResourceDownloadClient::LISTED_TYPES: {
        // Type by type, through the type index.
        const std::string ofType =
            engine::format("select %s as total from %s where type = ?", expression, TABLE_DOWNLOAD_QUE);
        double total = 0;
        for (const std::string& type : listedTypes()) total += _first(ofType, {Value(type)}, "total").asDouble();
        return total;
    }
    case ResourceDownloadClient::NOTHING: return 0;
    }
    Print::error("%s / DownloadType が不正", __PRETTY_FUNCTION__);
    return 0;
}

void ResourceDBHelper::addDownloadQue(const std::string& type, const std::string& url, const std::string& hash,
                                      int size) {
    // Nothing prevents a URL from being queued twice. Each call appends a row at the end of the
    // queue, and removeDownloadQue deletes all rows of the URL together.
    _run(engine::format("insert into %s(type, url, hash, size) values(?, ?, ?, ?)", TABLE_DOWNLOAD_QUE),
         {Value(type), Value(url), Value(hash), Value(size)});
}

void ResourceDBHelper::removeDownloadQue(const std::string& url) {
    _run(engine::format("delete from %s where url = ?", TABLE_DOWNLOAD_QUE), {Value(url)});
}

void ResourceDBHelper::removeAllDownloadQue() { _run(engine::format("delete from %s", TABLE_DOWNLOAD_QUE)); }

std::string ResourceDBHelper::getTypeFromDownloadUrl(const std::string& url) {
    return _first(engine::format("select type from %s where url = ? order by id asc", TABLE_DOWNLOAD_QUE), {Value(url)},
                  "type")
        .asString();
}

bool ResourceDBHelper::isResourceType(const std::string& name) {
    // Each question mark takes its own parameter, hence the name bound twice. A type with 4 queued
    // rows and one unpacked time counts 5, and anything above 0 means yes.
    Value count = _first(engine::format("select (select count(*) from %s where type = ?) + (select count(*) from %s "
                                        "where type = ?) as count",
                                        TABLE_DOWNLOAD_QUE, TABLE_LAST_UPDATE),
                         {Value(name), Value(name)}, "count");
    return count.asInt() > 0;
}

// ---- Archive creation times ----

void ResourceDBHelper::addCreateTime(const std::string& url, int createdAt) {
    // A URL added again gets a second row, and getCreateTime goes on reading the older one until
    // removeCreateTime deletes both.
    _run(engine::format("insert into %s(url, created_at) values(?, ?)", TABLE_CREATE_TIME),
         {Value(url), Value(createdAt)});
}

int ResourceDBHelper::getCreateTime(const std::string& url) {
    return _first(engine::format("select created_at from %s where url = ? order by id asc", TABLE_CREATE_TIME),
                  {Value(url)}, "created_at")
        .asInt();
}

void ResourceDBHelper::removeCreateTime(const std::string& url) {
    _run(engine::format("delete from %s where url = ?", TABLE_CREATE_TIME), {Value(url)});
}

void ResourceDBHelper::removeAllCreateTime() { _run(engine::format("delete from %s", TABLE_CREATE_TIME)); }

// ---- Resource runs ----

ValueMap ResourceDBHelper::getFirstDownloadQue(ResourceDownloadClient::DownloadType downloadType) {
    const std::string first =
        engine::format("select url, type, size from %s order by id asc limit 1", TABLE_DOWNLOAD_QUE);
    switch (downloadType) {
    case ResourceDownloadClient::ALL:
    case ResourceDownloadClient::ALL_AFTER_TUTORIAL: {
        ValueVector rows = _query(first);
        return rows.empty() ? ValueMap() : rows.front().asValueMap();
    }
    case ResourceDownloadClient::LISTED_TYPES: {
        // Each listed type's first row through the type index; the earliest of them.
        const std::string ofType = engine::format(
            "select id, url, type, size from %s where type = ? order by id asc limit 1", TABLE_DOWNLOAD_QUE);
        ValueMap earliest;
        for (const std::string& type : listedTypes()) {
            ValueVector rows = _query(ofType, {Value(type)});
            // A listed type with nothing queued is passed over; if that holds for all of them, the
            // map stays empty and tells the caller that no work is left.
            if (rows.empty()) continue;
            const ValueMap& row = rows.front().asValueMap();
            // With first rows of id 12 for one type and id 5 for another, the row with id 5 is
            // kept, whichever type the unordered set yields first. Ids are unique, so no tie can
            // arise.
            if (earliest.empty() || row.at("id").asDouble() < earliest.at("id").asDouble()) earliest = row;
        }
        // The id served only the comparison. Dropping it leaves the same three keys as the other
        // download types return.
        earliest.erase("id");
        return earliest;
    }
    case ResourceDownloadClient::NOTHING: return {};
    }
    Print::error("%s / DownloadType が不正", __PRETTY_FUNCTION__);
    return {};
}

// ---- Statements ----

ValueVector ResourceDBHelper::_query(const std::string& statement, const ValueVector& parameters) {
    return DBHelper::executeSQL(DATABASE_NAME, statement, parameters);
}

void ResourceDBHelper::_run(const std::string& statement, const ValueVector& parameters) {
    DBHelper::executeSQL(DATABASE_NAME, statement, parameters);
}

// The statement's own "order by" decides which row is first. The column must be the name the
// result carries, which is why aggregates are selected "as count" or "as total".
Value ResourceDBHelper::_first(const std::string& statement, const ValueVector& parameters, const char* column) {
    ValueVector rows = _query(statement, parameters);
    return rows.empty() ? Value() : rows[0].asValueMap().at(column);
}
