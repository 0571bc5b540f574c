#include "DBHelper.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <condition_variable>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "CommonUtility.h"
#include "Print.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

// Statements of the texts a connection runs again and again, prepared once. Only plain reads and
// writes are kept: any other statement (create, drop, alter, pragma...) may change the schema,
// so it runs unkept and empties the cache. A kept statement is reset and its bindings cleared
// after every use, so it holds no lock and no value between calls.
class StatementCache {
public:
    static constexpr size_t kCapacity = 32;

    static bool keeps(const std::string& text) {
        size_t start = text.find_first_not_of(" \t\r\n");
        if (start == std::string::npos) return false;
        for (const char* verb : {"select", "insert", "update", "delete", "replace"}) {
            size_t n = std::strlen(verb);
            if (text.size() - start > n && !std::isalnum(static_cast<unsigned char>(text[start + n])) &&
                strncasecmp(text.c_str() + start, verb, n) == 0)
                return true;
        }
        return false;
    }

    sqlite3_stmt* find(const std::string& text) {
        auto found = _statements.find(text);
        if (found == _statements.end()) return nullptr;
        found->second.lastUse = ++_uses;
        return found->second.statement;
    }

    void add(const std::string& text, sqlite3_stmt* statement) {
        if (_statements.size() >= kCapacity) {
            auto oldest = std::min_element(_statements.begin(), _statements.end(), [](const auto& a, const auto& b) {
                return a.second.lastUse < b.second.lastUse;
            });
            sqlite3_finalize(oldest->second.statement);
            _statements.erase(oldest);
        }
        _statements.emplace(text, Entry{statement, ++_uses});
    }

    void clear() {
        for (auto& entry : _statements) sqlite3_finalize(entry.second.statement);
        _statements.clear();
    }

    size_t size() const { return _statements.size(); }

private:
    struct Entry {
        sqlite3_stmt* statement;
        uint64_t lastUse;
    };
    std::unordered_map<std::string, Entry> _statements;
    uint64_t _uses = 0;
};

// One cached connection and the lock that lets one thread at a time use it. The lock is
// re-entrant for its owner, and a transaction keeps one level of it until it ends.
struct Connection {
    std::string name;
    sqlite3* db = nullptr;
    StatementCache statements; // used under the lock; finalized before the connection closes
    // Set together with removal from the cache, under both locks.
    bool retired = false;
    // The owner holds one extra level of the lock for its open transaction.
    bool transactionHeld = false;

    std::mutex mutex;
    std::condition_variable freed;
    std::thread::id owner;
    int depth = 0;

    ~Connection() {
        statements.clear();
        if (db) sqlite3_close_v2(db);
    }

    void acquire() {
        std::unique_lock<std::mutex> lock(mutex);
        const std::thread::id me = std::this_thread::get_id();
        if (depth > 0 && owner == me) {
            ++depth;
            return;
        }
        freed.wait(lock, [this] { return depth == 0; });
        owner = me;
        depth = 1;
    }

    void release() {
        std::unique_lock<std::mutex> lock(mutex);
        if (--depth > 0) return;
        owner = std::thread::id();
        lock.unlock();
        freed.notify_one();
    }

    // Called by the owner, which still holds a level of its own.
    void dropTransactionLevel() {
        if (!transactionHeld) return;
        transactionHeld = false;
        std::lock_guard<std::mutex> lock(mutex);
        --depth;
    }
};

using ConnectionPtr = std::shared_ptr<Connection>;

// A level of a connection's lock, given up when the hold ends.
class Hold {
public:
    Hold() = default;
    explicit Hold(ConnectionPtr connection) : _connection(std::move(connection)) {
        if (_connection) _connection->acquire();
    }
    Hold(Hold&& other) noexcept = default;
    Hold& operator=(Hold&&) = delete;
    ~Hold() {
        if (_connection) _connection->release();
    }

    Connection* operator->() const { return _connection.get(); }
    sqlite3* db() const { return _connection ? _connection->db : nullptr; }
    // Hands this level to the transaction just begun; endTransaction gives it up.
    void keepForTransaction() {
        _connection->transactionHeld = true;
        _connection.reset();
    }

private:
    ConnectionPtr _connection;
};

std::mutex g_cacheMutex;

// Never destroyed: a worker thread may still use a connection while the process exits.
std::map<std::string, ConnectionPtr>& cache() {
    static auto* connections = new std::map<std::string, ConnectionPtr>();
    return *connections;
}

// SQLite's own error log goes to the Android log, as the platform's SQLite does, so that the
// causes of failed statements are seen even though Print writes nothing.
void sqliteLog(void*, int code, const char* message) {
    int priority = engine::ANDROID_LOG_ERROR;
    if ((code & 0xff) == SQLITE_NOTICE) priority = engine::ANDROID_LOG_INFO;
    if ((code & 0xff) == SQLITE_WARNING) priority = engine::ANDROID_LOG_WARN;
    engine::androidLog(priority, "SQLiteLog", "(%d) %s", code, message ? message : "");
}

void configureSqliteOnce() {
    static std::once_flag once;
    // Refused (and harmless) when SQLite was already initialised by someone else.
    std::call_once(once, [] { sqlite3_config(SQLITE_CONFIG_LOG, sqliteLog, nullptr); });
}

// The cached connection of name, or a new one opened on the lookup of directory + name.
ConnectionPtr sharedConnection(const std::string& name, const std::string& directory) {
    configureSqliteOnce();
    std::lock_guard<std::mutex> lock(g_cacheMutex);
    auto found = cache().find(name);
    if (found != cache().end()) return found->second;

    std::string path = engine::FileUtils::getInstance()->fullPathForFilename(directory + name);
    // Opening an empty path would give a private temporary database: writes would vanish.
    if (path.empty()) {
        Print::error("%s / Not found DataBase(.db) file : %s", __PRETTY_FUNCTION__, name.c_str());
        return nullptr;
    }
    // Only a directory given (createDatabase) makes a new file; otherwise the file must still
    // be there, since the lookup may answer from its cache.
    int flags = SQLITE_OPEN_READWRITE | (directory.empty() ? 0 : SQLITE_OPEN_CREATE);
    // A folder or link where SQLite keeps a journal (an earlier version let the server name a
    // folder so) fails every write with "disk I/O error": it goes first. A file stays.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        const std::string companion = path + suffix;
        struct stat st;
        if (::lstat(companion.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
            Print::error("%s / ジャーナルの場所をふさぐものを削除します: %s", __PRETTY_FUNCTION__, companion.c_str());
            engine::removeTree(companion);
        }
    }
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    // Reads the header, so that a file that is no database is refused here, not cached.
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA schema_version;", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        Print::error("%s / DBを正常に開けませんでした", __PRETTY_FUNCTION__);
        Print::error("%s / %s: %s", __PRETTY_FUNCTION__, path.c_str(), db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close_v2(db);
        return nullptr;
    }
    // A crash keeps a database in WAL mode consistent, and costs at most its last commits, which
    // the runs that made them redo; a commit then syncs nothing. A file that cannot take the mode
    // keeps its rollback journal.
    if (sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr) != SQLITE_OK)
        Print::log("%s / WAL mode unavailable for %s: %s", __PRETTY_FUNCTION__, path.c_str(), sqlite3_errmsg(db));
    Print::log("%s / open db %s succeeded.", __PRETTY_FUNCTION__, path.c_str());
    auto connection = std::make_shared<Connection>();
    connection->name = name;
    connection->db = db;
    cache()[name] = connection;
    return connection;
}

// Holds the open connection of name; one retired while this thread waited for it is given
// up for whatever the cache holds then.
Hold holdOpen(const std::string& name) {
    for (;;) {
        ConnectionPtr connection = sharedConnection(name, "");
        Hold hold(connection);
        if (!connection || !connection->retired) return hold;
    }
}

ConnectionPtr cachedConnection(const std::string& name) {
    std::lock_guard<std::mutex> lock(g_cacheMutex);
    auto found = cache().find(name);
    return found == cache().end() ? nullptr : found->second;
}

// The caller holds the connection and the cache mutex.
void retireLocked(Connection& connection) {
    connection.dropTransactionLevel();
    connection.statements.clear();
    sqlite3_close_v2(connection.db);
    connection.db = nullptr;
    connection.retired = true;
    auto found = cache().find(connection.name);
    if (found != cache().end() && found->second.get() == &connection) cache().erase(found);
}

bool execute(sqlite3* db, const char* statement) {
    char* message = nullptr;
    int rc = sqlite3_exec(db, statement, nullptr, nullptr, &message);
    if (rc != SQLITE_OK)
        Print::error("%s / %s: %s", __PRETTY_FUNCTION__, statement, message ? message : sqlite3_errstr(rc));
    sqlite3_free(message);
    return rc == SQLITE_OK;
}

// A statement for one call: a kept one is reset and unbound when the call ends, another one
// finalized.
class Statement {
public:
    Statement(sqlite3_stmt* statement, bool kept) : _statement(statement), _kept(kept) {}
    ~Statement() {
        if (!_statement) return;
        if (_kept) {
            sqlite3_reset(_statement);
            sqlite3_clear_bindings(_statement);
        } else {
            sqlite3_finalize(_statement);
        }
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    sqlite3_stmt* get() const { return _statement; }
    explicit operator bool() const { return _statement != nullptr; }

private:
    sqlite3_stmt* _statement;
    bool _kept;
};

} // namespace

bool DBHelper::createDatabase(const std::string& name) {
    sqlite3* db = openSharedDatabase(name, CommonUtility::getWritablePath());
    return db && engine::FileUtils::getInstance()->isFileExist(name);
}

bool DBHelper::isExistDatabase(const std::string& name) {
    std::string path = getDatabasePath(name);
    return !path.empty() && engine::FileUtils::getInstance()->isFileExist(path);
}

sqlite3* DBHelper::openSharedDatabase(const std::string& name, const std::string& directory) {
    ConnectionPtr connection = sharedConnection(name, directory);
    Hold hold(connection);
    return hold.db();
}

bool DBHelper::deleteDatabase(const std::string& name) {
    for (;;) {
        ConnectionPtr connection = cachedConnection(name);
        Hold hold(connection);
        std::lock_guard<std::mutex> lock(g_cacheMutex);
        // Opened or retired by another thread meanwhile: look again.
        auto found = cache().find(name);
        if (found == cache().end() ? connection != nullptr : found->second != connection) continue;

        // Closed first: the file must not be removed under an open connection.
        if (connection) retireLocked(*connection);
        std::string path = getDatabasePath(name);
        if (path.empty()) return false;
        auto* files = engine::FileUtils::getInstance();
        bool removed = files->removeFile(path);
        // A journal left beside a new file of the same name would be played back into it.
        for (const char* suffix : {"-journal", "-wal", "-shm"}) files->removeFile(path + suffix);
        return removed;
    }
}

void DBHelper::closeDatabase(sqlite3* connection) {
    if (!connection) return;
    ConnectionPtr owner;
    {
        std::lock_guard<std::mutex> lock(g_cacheMutex);
        for (const auto& entry : cache()) {
            if (entry.second->db == connection) owner = entry.second;
        }
    }
    // A handle that is not in the cache is not ours (or was closed already): left alone.
    if (!owner) return;
    Hold hold(owner);
    std::lock_guard<std::mutex> lock(g_cacheMutex);
    if (!owner->retired) retireLocked(*owner);
}

void DBHelper::closeAllDatabases() {
    std::vector<ConnectionPtr> all;
    {
        std::lock_guard<std::mutex> lock(g_cacheMutex);
        for (const auto& entry : cache()) all.push_back(entry.second);
    }
    for (const ConnectionPtr& connection : all) {
        Hold hold(connection);
        std::lock_guard<std::mutex> lock(g_cacheMutex);
        if (!connection->retired) retireLocked(*connection);
    }
}

bool DBHelper::beginTransaction(const std::string& name) {
    Hold hold = holdOpen(name);
    if (!hold.db()) {
        Print::error("%s / DBが開かれていません: %s", __PRETTY_FUNCTION__, name.c_str());
        return false;
    }
    if (!execute(hold.db(), "BEGIN TRANSACTION;")) return false;
    hold.keepForTransaction();
    return true;
}

bool DBHelper::endTransaction(const std::string& name) {
    Hold hold = holdOpen(name);
    sqlite3* db = hold.db();
    if (!db) {
        Print::error("%s / DBが開かれていません: %s", __PRETTY_FUNCTION__, name.c_str());
        return false;
    }
    bool committed = execute(db, "END TRANSACTION;");
    // A commit that failed may leave the transaction open: nothing of it is to be kept.
    if (!committed && !sqlite3_get_autocommit(db)) execute(db, "ROLLBACK TRANSACTION;");
    hold->dropTransactionLevel();
    return committed;
}

bool DBHelper::rollbackTransaction(const std::string& name) {
    Hold hold = holdOpen(name);
    sqlite3* db = hold.db();
    if (!db) {
        Print::error("%s / DBが開かれていません: %s", __PRETTY_FUNCTION__, name.c_str());
        return false;
    }
    bool rolledBack = execute(db, "ROLLBACK TRANSACTION;");
    hold->dropTransactionLevel();
    return rolledBack;
}

bool DBHelper::runInTransaction(const std::string& name, const std::function<bool()>& body) {
    if (!beginTransaction(name)) return false;
    if (!body()) {
        rollbackTransaction(name);
        return false;
    }
    return endTransaction(name);
}

ValueVector DBHelper::executeSQL(const std::string& name, const std::string& statement) {
    Print::log("%s / %s", __PRETTY_FUNCTION__, statement.c_str());
    return executeSQL(name, statement, ValueVector());
}

ValueVector DBHelper::executeSQL(const std::string& name, const std::string& statement, const ValueVector& parameters,
                                 bool* succeeded) {
    Print::log("%s / %s", __PRETTY_FUNCTION__, statement.c_str());
    if (succeeded) *succeeded = false;
    ValueVector result;

    Hold hold = holdOpen(name);
    sqlite3* db = hold.db();
    if (!db) {
        Print::error("%s / DBが開かれていません: %s", __PRETTY_FUNCTION__, name.c_str());
        return result;
    }
    // SQLite rolled the transaction back on its own (a trigger's RAISE(ROLLBACK), a full
    // disk): what follows would be committed statement by statement, outside it.
    if (hold->transactionHeld && sqlite3_get_autocommit(db)) {
        Print::error("%s / トランザクションが取り消されています: %s", __PRETTY_FUNCTION__, statement.c_str());
        return result;
    }
    if (statement.size() > static_cast<size_t>(INT_MAX)) {
        Print::error("%s / SQLが長すぎます", __PRETTY_FUNCTION__);
        return result;
    }

    StatementCache& cache = hold->statements;
    sqlite3_stmt* prepared = cache.find(statement);
    const bool keep = prepared || StatementCache::keeps(statement);
    // Another kind of statement may change the schema the kept ones were prepared for.
    if (!keep) cache.clear();
    int rc = SQLITE_OK;
    if (!prepared) {
        rc = sqlite3_prepare_v3(db, statement.c_str(), static_cast<int>(statement.size()),
                                keep ? SQLITE_PREPARE_PERSISTENT : 0, &prepared, nullptr);
        if (rc == SQLITE_OK && prepared && keep) cache.add(statement, prepared);
    }
    Statement owned(prepared, keep);
    if (rc != SQLITE_OK) {
        Print::error("%s / SQLの準備に失敗しました: %s", __PRETTY_FUNCTION__, sqlite3_errmsg(db));
        return result;
    }
    // Only blanks or comments: nothing to run.
    if (!owned) {
        if (succeeded) *succeeded = true;
        return result;
    }
    if (!parameters.empty() && !replacePlaceholder(owned.get(), parameters)) return result;

    if (isSelectStatement(statement)) {
        while ((rc = sqlite3_step(owned.get())) == SQLITE_ROW) {
            ValueMap row;
            int count = sqlite3_column_count(owned.get());
            row.reserve(static_cast<size_t>(count));
            for (int column = 0; column < count; ++column) {
                const char* columnName = sqlite3_column_name(owned.get(), column);
                row.emplace(columnName ? columnName : "",
                            getValueFromType(owned.get(), column, sqlite3_column_type(owned.get(), column)));
            }
            result.push_back(Value(std::move(row)));
        }
        if (rc != SQLITE_DONE) {
            Print::error("%s / SQLの実行に失敗しました: %s", __PRETTY_FUNCTION__, sqlite3_errmsg(db));
            result.clear();
            return result;
        }
    } else {
        rc = sqlite3_step(owned.get());
        if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
            Print::error("%s / SQLの実行に失敗しました: %s", __PRETTY_FUNCTION__, sqlite3_errmsg(db));
            return result;
        }
    }
    if (succeeded) *succeeded = true;
    return result;
}

bool DBHelper::isSelectStatement(const std::string& statement) {
    static constexpr char kSelect[] = "select";
    constexpr size_t length = sizeof kSelect - 1;
    if (statement.size() < length) return false;
    for (size_t i = 0; i < length; ++i) {
        if (std::tolower(static_cast<unsigned char>(statement[i])) != kSelect[i]) return false;
    }
    return true;
}

std::string DBHelper::getDatabasePath(const std::string& name) {
    return engine::FileUtils::getInstance()->fullPathForFilename(name);
}

Value DBHelper::getValueFromType(sqlite3_stmt* statement, int column, int type) {
    switch (type) {
    case SQLITE_INTEGER:
        // The low 32 bits, as the models read them.
        return Value(sqlite3_column_int(statement, column));
    case SQLITE_FLOAT: return Value(sqlite3_column_double(statement, column));
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        int bytes = sqlite3_column_bytes(statement, column);
        return Value(text ? std::string(text, static_cast<size_t>(bytes)) : std::string());
    }
    default: return Value();
    }
}

bool DBHelper::replacePlaceholder(sqlite3_stmt* statement, const ValueVector& parameters) {
    int index = 0;
    for (const Value& parameter : parameters) {
        ++index;
        int rc = SQLITE_OK;
        switch (parameter.getType()) {
        case Value::Type::INTEGER: rc = sqlite3_bind_int(statement, index, parameter.asInt()); break;
        case Value::Type::BOOLEAN: rc = sqlite3_bind_int(statement, index, parameter.asBool() ? 1 : 0); break;
        case Value::Type::FLOAT:
        case Value::Type::DOUBLE: rc = sqlite3_bind_double(statement, index, parameter.asDouble()); break;
        case Value::Type::STRING: {
            std::string_view text = parameter.asStringView();
            rc = sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        }
        default:
            Print::error("%s / プレースホルダーを置き替えられない値が設定されています", __PRETTY_FUNCTION__);
            continue;
        }
        if (rc != SQLITE_OK) {
            Print::error("%s / %d: %s", __PRETTY_FUNCTION__, index, sqlite3_errmsg(sqlite3_db_handle(statement)));
            return false;
        }
    }
    return true;
}
