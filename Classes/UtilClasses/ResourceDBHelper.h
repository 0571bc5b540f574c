#pragma once

// The bookkeeping of downloaded resources in "NativeEngineMasterManage.db": the address and
// hash of the last manifest, the newest unpacked archive time per resource type and per story
// chapter, the download queue and the creation times of the queued archives. Static functions
// only, each one or two statements on DBHelper's shared connection (so callable from the HTTP
// worker as well as the main thread); every text travels as a bound parameter.

#include <string>
#include <unordered_map>

#include "ResourceDownloadClient.h"
#include "engine/Value.h"

class ResourceDBHelper {
public:
    ResourceDBHelper() = delete;

    static constexpr const char* DATABASE_NAME = "NativeEngineMasterManage.db";
    // The table names are part of the stored file, "Mater" included.
    static constexpr const char* TABLE_INFO = "MaterModelInfo";
    static constexpr const char* TABLE_LAST_UPDATE = "MaterModelLastUpdate";
    static constexpr const char* TABLE_STORY_LAST_UPDATE = "MaterModelStoryLastUpdate";
    static constexpr const char* TABLE_DOWNLOAD_QUE = "MasterModelDownloadQue";
    static constexpr const char* TABLE_CREATE_TIME = "MasterModelCreateTime";
    static constexpr const char* DOWNLOAD_LIST_FILE = "json/download/download_1.json";

    // ---- Database and tables ----
    // At launch, on the main thread: creates the file when missing; a file made before the
    // create-time table existed is wiped with all local data when it still has queued work for
    // the player's download type, and is otherwise given that table. The indexes are made where
    // missing and what a run left in the staging folder is removed.
    static void initialize();
    static bool isExistDatabase();
    static void createDatabase();
    static void deleteDatabase();
    static void resetDatabase();
    static void createTable();
    static void createMasterInfoTable();
    static void createMasterLastUpdateTable();
    static void createMasterStoryLastUpdateTable();
    static void createMasterDownloadQue();
    static void createMasterCreateTime();
    // The indexes of the lookups a run makes before every archive (by url, type and chapter),
    // so that a queue of any length is worked through in linear time. Made with the tables;
    // an older file gains them at launch.
    static void createIndexes();
    static bool isCreateTimeTable();

    // ---- Manifest record ----
    // "" when missing.
    static std::string getLastUpdateHash();
    static std::string getResourceUrl();
    static void updateUrlAndHash(const std::string& url, const std::string& hash);

    // ---- Per resource type ----
    // 0 when the type was never unpacked.
    static int getTimeByType(const std::string& type);
    static void updateTimeByType(const std::string& type, int time);
    // The same with the time as text ("" when there is none).
    static std::string getTimestampFromName(const std::string& type);
    static void updateLastUpdateTimestamp(const std::string& type, const std::string& time);

    // ---- Per story chapter ----
    static int getTimeByChapterId(int chapterId);
    // Every chapter's time as getTimeByChapterId gives it, in one query: a run of many chapters
    // asks once.
    static std::unordered_map<int, int> getChapterTimes();
    static void updateTimeByChapterId(int chapterId, int time);
    static void removeChapterUpdateTime(int chapterId);
    static std::string getTimestampFromChapterId(int chapterId);
    static void updateStoryLastUpdateTimestamp(int chapterId, const std::string& time);

    // ---- Download queue ----
    // Maps of "url", "type" and "size", in queue order, selected by the download type.
    static engine::ValueVector getDownloadQue(ResourceDownloadClient::DownloadType downloadType);
    static int getCountDownloadQue(ResourceDownloadClient::DownloadType downloadType);
    // An aggregate ("count(*)", "total(size)") over the selection, without reading its rows:
    // launches and runs ask before they start, whatever the length of the queue.
    static double getDownloadQueTotal(ResourceDownloadClient::DownloadType downloadType, const char* expression);
    static void addDownloadQue(const std::string& type, const std::string& url, const std::string& hash, int size);
    static void removeDownloadQue(const std::string& url);
    static void removeAllDownloadQue();
    // The type of the first queued row of the URL, "" when none.
    static std::string getTypeFromDownloadUrl(const std::string& url);

    // Whether the name is a resource type that is queued or was unpacked: a folder of that name
    // belongs to it.
    static bool isResourceType(const std::string& name);

    // ---- Archive creation times ----
    static void addCreateTime(const std::string& url, int createdAt);
    // Of the first row of the URL, 0 when none.
    static int getCreateTime(const std::string& url);
    static void removeCreateTime(const std::string& url);
    static void removeAllCreateTime();

    // ---- Resource runs ----
    // The first row getDownloadQue would give ("url", "type", "size"), empty when none, without
    // reading the whole queue: a run asks before every archive.
    static engine::ValueMap getFirstDownloadQue(ResourceDownloadClient::DownloadType downloadType);

private:
    static engine::ValueVector _query(const std::string& statement, const engine::ValueVector& parameters = {});
    static void _run(const std::string& statement, const engine::ValueVector& parameters = {});
    // The named column of the query's first row, NONE when there is no row.
    static engine::Value _first(const std::string& statement, const engine::ValueVector& parameters,
                                const char* column);
};
