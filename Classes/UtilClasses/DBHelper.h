#pragma once

// The one door to the local SQLite databases. A database is named by its file name; the first
// use of a name opens one connection that is kept for the life of the process.
//
// Threads: every operation may be called from any thread. Each connection is used by one
// thread at a time; a transaction belongs to the thread that began it, and statements of
// other threads on that database wait until it ends.

#include <functional>
#include <string>

#include "engine/Value.h"

struct sqlite3;
struct sqlite3_stmt;

class DBHelper {
public:
    DBHelper() = delete;

    // True when the file exists afterwards with a working connection on it.
    static bool createDatabase(const std::string& name);
    static bool isExistDatabase(const std::string& name);
    // The cached connection, or one opened on the lookup of directory + name; null when the
    // file is not found or is no database. The handle stays DBHelper's: use it only through
    // DBHelper, which serialises the threads.
    static sqlite3* openSharedDatabase(const std::string& name, const std::string& directory);
    // Closes the connection first, then removes the file (with any journal it left).
    static bool deleteDatabase(const std::string& name);
    // Closes a connection handed out by openSharedDatabase and forgets it, so that the next
    // use of its name opens anew.
    static void closeDatabase(sqlite3* connection);
    static void closeAllDatabases();

    // False, with SQLite's message in the log, when the transaction did not begin or did not
    // commit; a commit that fails rolls back, so nothing is left half-written.
    static bool beginTransaction(const std::string& name);
    static bool endTransaction(const std::string& name);
    static bool rollbackTransaction(const std::string& name);
    // Runs the body inside one transaction: committed when the body returns true, rolled back
    // otherwise. True only when the body succeeded and the commit went through.
    static bool runInTransaction(const std::string& name, const std::function<bool()>& body);

    // The rows of a query as maps from column name to value; empty for other statements and
    // on failure. Only the first statement of the text runs. succeeded, when given, tells a
    // failure (SQLite's message is logged) from an empty success.
    static engine::ValueVector executeSQL(const std::string& name, const std::string& statement);
    static engine::ValueVector executeSQL(const std::string& name, const std::string& statement,
                                          const engine::ValueVector& parameters, bool* succeeded = nullptr);

    static bool isSelectStatement(const std::string& statement);
    static std::string getDatabasePath(const std::string& name);

    // Steps of executeSQL, on a statement whose connection the caller holds.
    static engine::Value getValueFromType(sqlite3_stmt* statement, int column, int type);
    // False when SQLite refuses a value; a value of a kind that cannot be bound is logged and
    // leaves its placeholder NULL.
    static bool replacePlaceholder(sqlite3_stmt* statement, const engine::ValueVector& parameters);
};
