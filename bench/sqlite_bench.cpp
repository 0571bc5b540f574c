// The local databases: inserts through DBHelper against the bare SQLite library, with and
// without a wrapping transaction, and the save of a story-progress reply.

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <cstdlib>
#include <string>

#include "Models/ProgressModelManager.h"
#include "UtilClasses/DBHelper.h"
#include "UtilClasses/ModelDataBase.h"
#include "engine/AutoreleasePool.h"
#include "engine/FileUtils.h"
#include "engine/Value.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

// Rows per timed pass. The same constant goes into SetItemsProcessed, so the reported rate is rows
// per second; the benchmark names carry the 5000 as text and have to follow a change here.
constexpr int kRows = 5000;
constexpr const char* kDb = "Bench.db";

// A writable folder of its own for the whole run.
const std::string& writableFolder() {
    // The lambda runs once, on the first call; later calls return the same string, so all
    // benchmarks of a run share one folder.
    static const std::string folder = [] {
        // mkdtemp writes the chosen name over the X's, so the pattern must be a writable array and
        // not a pointer to a literal. On failure it returns null and the folder becomes /tmp/.
        // Either way the path ends in a slash, since callers append a bare file name.
        char pattern[] = "/tmp/bne-sqlite-bench-XXXXXX";
        std::string made = ::mkdtemp(pattern) ? std::string(pattern) + "/" : std::string("/tmp/");
        auto* files = engine::FileUtils::getInstance();
        files->setWritablePath(made);
        files->setSearchPaths({made});
        return made;
    }();
    return folder;
}

// A fresh file with one empty table.
bool freshTable() {
    // Called for its side effect: the writable path has to be set before DBHelper first touches a
    // file.
    writableFolder();
    DBHelper::deleteDatabase(kDb);
    // Stays false when createDatabase fails, because the create statement is then never run; one
    // result covers both failures.
    bool created = false;
    if (DBHelper::createDatabase(kDb))
        DBHelper::executeSQL(kDb, "create table t(id integer, name text, score real)", {}, &created);
    return created;
}

// Each pass inserts into an empty table made while the clock is stopped, so no pass pays for the
// rows of an earlier one.
void insertThroughDBHelper(benchmark::State& state, bool transaction) {
    for (auto _ : state) {
        state.PauseTiming();
        if (!freshTable()) {
            state.SkipWithError("database");
            return;
        }
        state.ResumeTiming();
        // The loop condition tests ok, so the first insert that fails ends the pass and the lambda
        // returns false. It captures nothing and can be run directly or handed to
        // runInTransaction.
        auto insertAll = [] {
            bool ok = true;
            for (int i = 0; i < kRows && ok; ++i)
                DBHelper::executeSQL(kDb, "insert into t(id, name, score) values(?, ?, ?)",
                                     {Value(i), Value("name" + std::to_string(i)), Value(i * 0.5)}, &ok);
            return ok;
        };
        // Both variants run the same lambda; the difference between their times is the transaction
        // alone.
        bool ok = transaction ? DBHelper::runInTransaction(kDb, insertAll) : insertAll();
        if (!ok) state.SkipWithError("insert");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// The library alone: one prepared statement, bound and reset for every row.
void insertBare(benchmark::State& state, bool transaction) {
    const std::string path = writableFolder() + "Bare.db";
    for (auto _ : state) {
        state.PauseTiming();
        // The first pass finds no file, which does no harm. Removing the main file is enough:
        // closing the only connection at the end of a pass folds the WAL back in and deletes its
        // side files.
        std::remove(path.c_str());
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        // As durable as the game's databases: WAL, synchronous NORMAL.
        sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "create table t(id integer, name text, score real)", nullptr, nullptr, nullptr);
        state.ResumeTiming();
        if (transaction) sqlite3_exec(db, "BEGIN TRANSACTION;", nullptr, nullptr, nullptr);
        // Prepared with the clock running, so the cost of compiling the SQL counts, but once for
        // 5,000 rows.
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "insert into t(id, name, score) values(?, ?, ?)", -1, &statement, nullptr);
        for (int i = 0; i < kRows; ++i) {
            std::string name = "name" + std::to_string(i);
            sqlite3_bind_int(statement, 1, i);
            // SQLITE_TRANSIENT makes SQLite copy the text. The binding survives sqlite3_reset,
            // while name is destroyed at the end of each turn of the loop, so a borrowed pointer
            // would dangle until the next bind.
            sqlite3_bind_text(statement, 2, name.c_str(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
            sqlite3_bind_double(statement, 3, i * 0.5);
            if (sqlite3_step(statement) != SQLITE_DONE) state.SkipWithError("insert");
            // A statement that has been stepped refuses new bindings until it is reset. The old
            // values stay bound, and the next turn overwrites all three.
            sqlite3_reset(statement);
        }
        // Must come before sqlite3_close, which refuses to close a connection that still has an
        // open statement.
        sqlite3_finalize(statement);
        // END TRANSACTION commits, so writing out the whole batch falls inside the measured time.
        if (transaction) sqlite3_exec(db, "END TRANSACTION;", nullptr, nullptr, nullptr);
        state.PauseTiming();
        sqlite3_close(db);
        // The clock runs again before the pass ends, because the next one starts with PauseTiming
        // and the two calls have to alternate.
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_Insert5000_DBHelper_Transaction(benchmark::State& state) { insertThroughDBHelper(state, true); }
void BM_Insert5000_Bare_Transaction(benchmark::State& state) { insertBare(state, true); }
void BM_Insert5000_DBHelper_NoTransaction(benchmark::State& state) { insertThroughDBHelper(state, false); }
void BM_Insert5000_Bare_NoTransaction(benchmark::State& state) { insertBare(state, false); }
BENCHMARK(BM_Insert5000_DBHelper_Transaction)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Insert5000_Bare_Transaction)->Unit(benchmark::kMillisecond);
// Every row is its own commit, synced to disk: one pass is enough to see the cost.
BENCHMARK(BM_Insert5000_DBHelper_NoTransaction)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Insert5000_Bare_NoTransaction)->Unit(benchmark::kMillisecond)->Iterations(1);

// A "storyStatus" reply of 1,000 characters, each with three routes now and at most and three
// items, as JSON reads it (numbers are doubles).
ValueMap storyStatusReply() {
    ValueVector list;
    // Ids run downwards from 1000 to 1. Id 1000, for example, gets chapter 1000 % 7 = 6 in each
    // current route, 1000 % 11 = 10 in each history route, select_flg 0 and a false
    // comp_bonus_flg.
    for (int id = 1000; id > 0; --id) {
        auto routes = [](double base) {
            ValueVector r;
            for (const char* name : {"0", "a", "b"})
                r.push_back(Value(ValueMap{{"route", Value(name)}, {"chapter_no", Value(base)}}));
            return Value(std::move(r));
        };
        // Steps of ten keep the item ids of different characters apart: character 7 has 70, 71 and
        // 72, character 8 starts at 80.
        ValueVector items{Value(id * 10.0), Value(id * 10.0 + 1), Value(id * 10.0 + 2)};
        list.push_back(Value(ValueMap{{"chara_mst_id", Value(double(id))},
                                      {"select_flg", Value(double(id % 2))},
                                      {"current", routes(id % 7)},
                                      {"history", routes(id % 11)},
                                      {"comp_bonus_flg", Value(id % 3 == 0)},
                                      {"item_list", Value(ValueMap{{"item_mst_id", Value(std::move(items))}})}}));
    }
    return ValueMap{{"action", Value("storyStatus")},
                    {"data", Value(ValueMap{{"chara_list", Value(std::move(list))}})}};
}

void BM_ProgressSave1000(benchmark::State& state) {
    writableFolder();
    // The order matters: the folder is set first, then the database is reset in it, and only then
    // is the manager created.
    ModelDataBase::resetDatabase();
    ProgressModelManager* manager = ProgressModelManager::create();
    manager->retain();
    ValueMap reply = storyStatusReply();
    for (auto _ : state) {
        // Every pass saves the same reply, so only the first one follows directly on the reset.
        if (!manager->saveStoryStatus(&reply)) state.SkipWithError("save");
    }
    // 1000 is the number of characters storyStatusReply builds; the two must change together.
    state.SetItemsProcessed(state.iterations() * 1000);
    manager->release();
}
BENCHMARK(BM_ProgressSave1000)->Unit(benchmark::kMillisecond);

void BM_ProgressLoad1000(benchmark::State& state) {
    writableFolder();
    ModelDataBase::resetDatabase();
    ProgressModelManager* manager = ProgressModelManager::create();
    // The loop below empties the autorelease pool on every pass; this reference keeps the manager
    // alive through that until the release at the end.
    manager->retain();
    ValueMap reply = storyStatusReply();
    // Saved once, before the clock starts, so that load has 1,000 characters to read.
    manager->saveStoryStatus(&reply);
    for (auto _ : state) {
        if (!manager->load()) state.SkipWithError("load");
        // What the end of a frame does: the models the list no longer holds go.
        engine::AutoreleasePool::getInstance()->clear();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
    manager->release();
}
BENCHMARK(BM_ProgressLoad1000)->Unit(benchmark::kMillisecond);

} // namespace
