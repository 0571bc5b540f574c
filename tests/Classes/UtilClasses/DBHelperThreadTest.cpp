#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "DatabaseTest.h"
#include "UtilClasses/DBHelper.h"
#include "engine/Log.h"

using engine::Value;
using engine::ValueVector;

namespace {

constexpr const char* kDb = "Threads.db";

class DBHelperThreadTest : public bnetest::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        ASSERT_TRUE(DBHelper::createDatabase(kDb));
        bool created = false;
        DBHelper::executeSQL(kDb, "create table t(pair integer, half integer)", {}, &created);
        ASSERT_TRUE(created);
    }

    static int count() {
        bool read = false;
        ValueVector rows = DBHelper::executeSQL(kDb, "select count(*) as n from t", {}, &read);
        EXPECT_TRUE(read);
        return rows.at(0).asValueMap().at("n").asInt();
    }
};

} // namespace

// The worker writes pairs of rows, each pair in one transaction; the main thread reads all the
// while and must never see half a pair.
TEST_F(DBHelperThreadTest, WorkerWritesWhileTheMainThreadReads) {
    constexpr int kPairs = 200;
    std::atomic<bool> done{false};
    std::atomic<bool> workerOk{true};
    std::thread worker([&] {
        for (int pair = 0; pair < kPairs; ++pair) {
            bool ok = DBHelper::runInTransaction(kDb, [pair] {
                bool first = false;
                bool second = false;
                DBHelper::executeSQL(kDb, "insert into t values(?, 0)", {Value(pair)}, &first);
                // Gives the reader every chance to come in between.
                std::this_thread::yield();
                DBHelper::executeSQL(kDb, "insert into t values(?, 1)", {Value(pair)}, &second);
                return first && second;
            });
            if (!ok) workerOk = false;
        }
        done = true;
    });

    int reads = 0;
    int halfSeen = 0;
    while (!done) {
        if (count() % 2 != 0) ++halfSeen;
        ++reads;
    }
    worker.join();
    EXPECT_EQ(halfSeen, 0) << "a transaction of the worker was seen half-way";
    EXPECT_TRUE(workerOk);
    EXPECT_EQ(count(), 2 * kPairs);
    EXPECT_GT(reads, 0);
}

// A statement of another thread waits for the main thread's transaction instead of joining it,
// so the main thread's rollback cannot take it away.
TEST_F(DBHelperThreadTest, OtherThreadsWaitForAnOpenTransaction) {
    ASSERT_TRUE(DBHelper::beginTransaction(kDb));
    bool inserted = false;
    DBHelper::executeSQL(kDb, "insert into t values(1, 0)", {}, &inserted);
    ASSERT_TRUE(inserted);

    std::atomic<bool> started{false};
    std::atomic<bool> finished{false};
    std::atomic<bool> workerOk{false};
    std::thread worker([&] {
        started = true;
        bool ok = false;
        DBHelper::executeSQL(kDb, "insert into t values(2, 0)", {}, &ok);
        workerOk = ok;
        finished = true;
    });
    while (!started) std::this_thread::yield();
    // Bounded by count, not by time: while the transaction is open the worker cannot finish.
    for (int i = 0; i < 10000 && !finished; ++i) std::this_thread::yield();
    EXPECT_FALSE(finished);

    EXPECT_TRUE(DBHelper::rollbackTransaction(kDb));
    worker.join();
    EXPECT_TRUE(workerOk);
    bool read = false;
    ValueVector rows = DBHelper::executeSQL(kDb, "select pair from t", {}, &read);
    ASSERT_TRUE(read);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.at(0).asValueMap().at("pair"), Value(2));
}

// Opening, deleting and re-creating from two threads at once never uses a closed connection.
TEST_F(DBHelperThreadTest, DeleteAndRecreateRaceWithStatements) {
    engine::LogCapture quiet; // the worker's misses while the file is gone
    std::atomic<bool> stop{false};
    std::thread worker([&] {
        while (!stop) {
            bool ok = false;
            DBHelper::executeSQL(kDb, "select count(*) from t", {}, &ok);
        }
    });
    for (int round = 0; round < 50; ++round) {
        DBHelper::deleteDatabase(kDb);
        ASSERT_TRUE(DBHelper::createDatabase(kDb));
        bool created = false;
        DBHelper::executeSQL(kDb, "create table t(pair integer, half integer)", {}, &created);
        EXPECT_TRUE(created);
    }
    stop = true;
    worker.join();
    EXPECT_EQ(count(), 0);
}

// Threads share the connection's prepared statements: each call binds its own values and reads
// its own rows, while more texts than the cache keeps come and go and a schema change empties it.
TEST_F(DBHelperThreadTest, ThreadsShareTheConnectionsPreparedStatements) {
    constexpr int kThreads = 4;
    constexpr int kRows = 150;
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    threads.reserve(kThreads);
    for (int id = 0; id < kThreads; ++id) {
        threads.emplace_back([id, &wrong] {
            for (int n = 0; n < kRows; ++n) {
                bool ok = false;
                DBHelper::executeSQL(kDb, "insert into t values(?, ?)", {Value(id), Value(n)}, &ok);
                ValueVector rows = DBHelper::executeSQL(kDb, "select count(*) as n from t where pair = ?", {Value(id)});
                if (!ok || rows.at(0).asValueMap().at("n").asInt() != n + 1) ++wrong;
                // More texts than the cache holds, each with its own answer.
                int k = (n * 7 + id) % 40;
                rows = DBHelper::executeSQL(kDb, "select ? + " + std::to_string(k) + " as v", {Value(n)});
                if (rows.at(0).asValueMap().at("v").asInt() != n + k) ++wrong;
                if (id == 0 && n % 25 == 0) {
                    DBHelper::executeSQL(kDb, "create table if not exists other" + std::to_string(n) + "(a integer)",
                                         {}, &ok);
                    if (!ok) ++wrong;
                }
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(count(), kThreads * kRows);
    // A statement left in the cache holds no lock: the file can be deleted and made again.
    EXPECT_TRUE(DBHelper::deleteDatabase(kDb));
    ASSERT_TRUE(DBHelper::createDatabase(kDb));
}
