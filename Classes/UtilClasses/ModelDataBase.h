#pragma once

// The schema of the local API database "NativeEngineApi.db": creates, deletes and resets the
// file and names its tables. Static functions only.

#include <string>

class ModelDataBase {
public:
    ModelDataBase() = delete;

    static constexpr const char* DATABASE_NAME = "NativeEngineApi.db";

    // Numbers of the stored tables; 2 is not used.
    enum TableType : int {
        REQUEST_INFO = 0,
        ITEM_MODEL_LIST = 1,
        PRESENT_MODEL_LIST = 3,
        PRESENT_MODEL_HISTORY = 4,
        STORY_STATUS = 5,
        STORY_STATUS_ITEM_LIST = 6,
        NEWCOMER_INFOMATION = 7,
        NEWCOMER_LIST_TABLE = 8,
        GET_TUTORIAL_PROGRESS = 9,
    };

    // Each is true when every statement it ran succeeded; callers may ignore it.
    static bool createDatabase();
    static bool deleteDatabase();
    static bool resetDatabase();
    static bool createTable();

    static bool createRequestInfoTable();
    static bool createItemModelTable();
    static bool createPresentModelTable();
    static bool createPresentHistoryModelTable();
    static bool createStoryStatusTable();
    static bool createStoryStatusItemListTable();
    static bool createNewcomerInfomationTable();
    static bool createNewcomerListTable();
    static bool createGetTutorialProgress();

    // "" for a number without a table.
    static std::string getTableName(TableType type);
};
