/*
 * Runs DBHelper against real SQLite files and checks what comes back: bound values, rows,
 * failures, transactions and the life of the shared connection. Each test on the fixture starts
 * with a created Test.db and mostly talks to it through sql and fails, which wrap executeSQL and
 * check its success flag. Since connections are kept by database name, several tests close, delete
 * or recreate the file and then run a statement, to see which connection answers. One test forks a
 * writer and kills it, to check that a commit is kept whole or not at all.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "DatabaseTest.h"
#include "UtilClasses/DBHelper.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

using bnetest::readFile;
using bnetest::writeFile;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

constexpr const char* kDb = "Test.db";

class DBHelperTest : public bnetest::DatabaseTest {
protected:
    void SetUp() override {
        // The base fixture is set up first, as the database goes into the writable folder. A
        // failed assertion in SetUp keeps the test body from running without its database.
        DatabaseTest::SetUp();
        ASSERT_TRUE(DBHelper::createDatabase(kDb));
    }

    // Runs a statement that must succeed and gives its rows.
    static ValueVector sql(const std::string& statement, const ValueVector& parameters = {}) {
        // Starts as the opposite of what is expected, so a call that leaves the flag alone is
        // noticed too; fails does the same with true.
        bool succeeded = false;
        ValueVector rows = DBHelper::executeSQL(kDb, statement, parameters, &succeeded);
        // EXPECT and not ASSERT, because the fatal form needs a function that returns void.
        EXPECT_TRUE(succeeded) << statement;
        return rows;
    }
    static bool fails(const std::string& statement, const ValueVector& parameters = {}) {
        bool succeeded = true;
        ValueVector rows = DBHelper::executeSQL(kDb, statement, parameters, &succeeded);
        // A failed statement must give no rows besides clearing the flag, so each use of fails
        // checks both.
        EXPECT_TRUE(rows.empty()) << statement;
        return !succeeded;
    }
    static int count(const std::string& table) {
        // The alias n gives the column a fixed key; without it the key would be SQLite's own name
        // for the expression.
        return sql("select count(*) as n from " + table).at(0).asValueMap().at("n").asInt();
    }
};

} // namespace

// The table's column has no declared type, so SQLite applies no conversion and typeof shows the
// type that was bound. Booleans are stored as 1 and 0, floats as doubles, and an empty string
// stays text instead of turning into NULL.
TEST_F(DBHelperTest, ParametersBindByKind) {
    sql("create table t(v)");
    struct Case {
        Value parameter;
        Value stored;
        const char* sqliteType;
    };
    const Case cases[] = {
        {Value(5), Value(5), "integer"},
        {Value(-7), Value(-7), "integer"},
        {Value("a text"), Value("a text"), "text"},
        {Value(1.5), Value(1.5), "real"},
        {Value(2.25f), Value(2.25), "real"},
        {Value(true), Value(1), "integer"},
        {Value(false), Value(0), "integer"},
        {Value(std::string()), Value(std::string()), "text"},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so the one row read back is the row just inserted.
        sql("delete from t");
        sql("insert into t(v) values(?)", {c.parameter});
        ValueVector rows = sql("select v, typeof(v) as kind from t");
        ASSERT_EQ(rows.size(), 1u) << c.parameter.getDescription();
        EXPECT_EQ(rows.at(0).asValueMap().at("v"), c.stored) << c.parameter.getDescription();
        EXPECT_EQ(rows.at(0).asValueMap().at("kind").asString(), c.sqliteType) << c.parameter.getDescription();
    }
}

TEST_F(DBHelperTest, UnbindableValueLeavesItsPlaceholderNullAndTheNextGoesOn) {
    sql("create table t(a, b, c)");
    // Kinds without a binding: null, a byte, and the three containers. Each sits between two good
    // values, so a skipped position would show as "third" landing in b.
    const Value unbindable[] = {
        Value(),
        Value(static_cast<unsigned char>(3)),
        Value(ValueVector{Value(1)}),
        Value(ValueMap{{"k", Value(1)}}),
        Value(engine::ValueMapIntKey{{1, Value(1)}}),
    };
    for (const Value& middle : unbindable) {
        sql("delete from t");
        sql("insert into t(a, b, c) values(?, ?, ?)", {Value(5), middle, Value("third")});
        ValueVector rows = sql("select a, b, c from t");
        ASSERT_EQ(rows.size(), 1u) << middle.getDescription();
        const ValueMap& row = rows.at(0).asValueMap();
        EXPECT_EQ(row.at("a"), Value(5));
        EXPECT_TRUE(row.at("b").isNull()) << middle.getDescription();
        EXPECT_EQ(row.at("c"), Value("third"));
    }
}

TEST_F(DBHelperTest, ParameterSQLiteRefusesFailsTheStatementAndRunsNothing) {
    sql("create table t(a)");
    // Two values for one placeholder: SQLite rejects the index 2, and the insert must not run with
    // the first value alone.
    EXPECT_TRUE(fails("insert into t(a) values(?)", {Value(1), Value(2)}));
    EXPECT_EQ(count("t"), 0);
}

TEST_F(DBHelperTest, ColumnsComeBackByStorageClassUnderTheirReportedNames) {
    sql("create table t(i integer, wide integer, r real, s text, b blob, n)");
    sql("insert into t values(42, 4294967301, 0.25, 'text', x'00ff', null)");
    ValueVector rows = sql("select i, wide, r, s, b, n, i as renamed from t");
    ASSERT_EQ(rows.size(), 1u);
    const ValueMap& row = rows.at(0).asValueMap();
    // Seven selected columns give seven keys, because NULL and blob columns are present with a
    // null value instead of being left out. The column i appears twice, once under its alias.
    EXPECT_EQ(row.size(), 7u);
    EXPECT_EQ(row.at("i"), Value(42));
    // 2^32 + 5 keeps its low 32 bits.
    EXPECT_EQ(row.at("wide"), Value(5));
    EXPECT_EQ(row.at("r"), Value(0.25));
    EXPECT_EQ(row.at("s"), Value("text"));
    EXPECT_TRUE(row.at("b").isNull());
    EXPECT_TRUE(row.at("n").isNull());
    EXPECT_EQ(row.at("renamed"), Value(42));
}

TEST_F(DBHelperTest, RowsComeInTheOrderSQLiteReturnsThem) {
    sql("create table t(v integer)");
    // Inserted out of order, so neither the insertion order nor an ascending one would pass for
    // the descending order asked for.
    for (int v : {3, 1, 2}) sql("insert into t values(?)", {Value(v)});
    ValueVector rows = sql("select v from t order by v desc");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows.at(0).asValueMap().at("v"), Value(3));
    EXPECT_EQ(rows.at(1).asValueMap().at("v"), Value(2));
    EXPECT_EQ(rows.at(2).asValueMap().at("v"), Value(1));
}

TEST_F(DBHelperTest, SelectDetectionLooksForSelectAtTheVeryStart) {
    // Letter case does not matter, but nothing may stand before the word: a blank, line break or
    // comment turns the answer to false. Only the first six letters count, so "selection" passes
    // and "sel" is too short.
    const std::pair<const char*, bool> cases[] = {
        {"select 1", true},
        {"SELECT 1", true},
        {"SeLeCt * from t", true},
        {"selection", true},
        {" select 1", false},
        {"\nselect 1", false},
        {"-- note\nselect 1", false},
        {"/* note */ select 1", false},
        {"with x as (select 1) select * from x", false},
        {"insert into t values(1)", false},
        {"sel", false},
        {"", false},
    };
    for (const auto& [statement, expected] : cases) {
        EXPECT_EQ(DBHelper::isSelectStatement(statement), expected) << '"' << statement << '"';
    }
}

TEST_F(DBHelperTest, OnlyADetectedQueryReturnsRows) {
    sql("create table t(v integer)");
    sql("insert into t values(1)");
    sql("insert into t values(2)");
    EXPECT_EQ(sql("SELECT V FROM T").size(), 2u);
    // Stepped once like any other statement: it runs, and no rows come back.
    EXPECT_TRUE(sql(" select v from t").empty());
    // A query without matches is a success with an empty list; the flag, not the list, tells it
    // from a failure.
    EXPECT_TRUE(sql("select v from t where v > 5").empty());
}

TEST_F(DBHelperTest, FailedStatementsGiveTheFailureResult) {
    sql("create table t(v integer primary key)");
    sql("insert into t values(1)");
    // Covers failures while preparing, such as a missing table or column or bad syntax, and one
    // while running, the duplicate key 1.
    const std::pair<const char*, ValueVector> cases[] = {
        {"select * from missing", {}},        {"select nothing from t", {}},         {"selec * from t", {}},
        {"insert into t values(1)", {}},      {"insert into missing values(1)", {}}, {"create table t(v)", {}},
        {"create index i on t(missing)", {}},
    };
    for (const auto& [statement, parameters] : cases) EXPECT_TRUE(fails(statement, parameters)) << statement;
    // The rejected duplicate left the table with its one row.
    EXPECT_EQ(count("t"), 1);
    // Blanks and comments only: nothing runs, and that is no failure.
    EXPECT_TRUE(sql("  -- nothing").empty());
}

// Statements run again and again give what a fresh one gives: rows of their own bindings, the
// same failures, and after a schema change the failure of preparing them.
TEST_F(DBHelperTest, StatementsRunAgainBehaveAsNewOnes) {
    sql("create table t(v integer primary key, s text)");
    // The same statement text three times with other values, so a prepared statement that is
    // reused must take new bindings on each run.
    for (int n = 0; n < 3; ++n) sql("insert into t values(?, ?)", {Value(n), Value("text" + std::to_string(n))});
    // This failure comes from running the statement, not from preparing it, and the insert after
    // it must work as if nothing had happened.
    EXPECT_TRUE(fails("insert into t values(?, ?)", {Value(1), Value("again")})) << "the same constraint";
    sql("insert into t values(?, ?)", {Value(3)}); // a binding left out is NULL, not the last one
    for (int n = 0; n < 4; ++n) {
        ValueVector rows = sql("select s from t where v = ?", {Value(n)});
        ASSERT_EQ(rows.size(), 1u);
        // Rows 0 to 2 have their own text. Row 3 was inserted without one and must read as null; a
        // binding kept from an earlier run would show up here.
        EXPECT_EQ(rows.at(0).asValueMap().at("s"), n < 3 ? Value("text" + std::to_string(n)) : Value()) << n;
    }
    // From here the select used above refers to a table that is gone, so a kept form of it may not
    // answer any more.
    sql("drop table t");
    engine::LogCapture log;
    EXPECT_TRUE(fails("select s from t where v = ?", {Value(1)}));
    EXPECT_TRUE(log.contains("no such table: t"));
    sql("create table t(v integer primary key, s text)");
    // Success with no rows: the statement works again on the new table and sees none of the old
    // table's rows.
    EXPECT_TRUE(sql("select s from t where v = ?", {Value(1)}).empty());
}

// Killed in the middle of a commit, a writer leaves the database whole with the rows of its last
// commit or of the one it was making, never a mix: a commit that was reported is never lost.
TEST_F(DBHelperTest, AWriterKilledDuringACommitLeavesTheOldRowsOrTheNew) {
    sql("create table t(generation integer, pad text)");
    // Forty rows of 3000 characters are about 120 KB, so a commit changes many pages and a kill
    // has room to land between them.
    const std::string pad(3000, 'p');
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        // The child opens a connection of its own: none may cross the fork.
        DBHelper::closeAllDatabases();
        // The child sends one byte for each finished commit, so the parent knows how many were
        // reported before the kill.
        int progress[2];
        ASSERT_EQ(::pipe(progress), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(progress[0]);
            // Starts at 1 in every round, so the generation number equals the number of commits
            // made by this child.
            for (int generation = 1;; ++generation) {
                bool committed = DBHelper::runInTransaction(kDb, [&] {
                    bool ok = false;
                    // Deleting and refilling in one transaction makes each commit replace the
                    // whole table. Rows of two generations side by side would mean that a commit
                    // was torn.
                    DBHelper::executeSQL(kDb, "delete from t", {}, &ok);
                    for (int row = 0; row < 40 && ok; ++row)
                        DBHelper::executeSQL(kDb, "insert into t values(?, ?)", {Value(generation), Value(pad)}, &ok);
                    // A failed statement ends the loop and returns false, so the transaction is
                    // rolled back and the child exits.
                    return ok;
                });
                const unsigned char done = 1;
                // _exit leaves at once, without running the test framework's code or static
                // destructors in the child.
                if (!committed || ::write(progress[1], &done, 1) != 1) ::_exit(2);
            }
        }
        ::close(progress[1]);
        // Killed after a number of commits that differs by round, so at another point of the next.
        int reported = 0;
        // The parent waits for 1 + 5 * round bytes: 1 in the first round, 36 in the last. After
        // the kill it reads what was still in the pipe, so late reports count as well. That last
        // loop ends because the parent has closed its own writing end and the child's is gone.
        unsigned char done;
        while (reported < 1 + round * 5 && ::read(progress[0], &done, 1) == 1) ++reported;
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        while (::read(progress[0], &done, 1) == 1) ++reported;
        ::close(progress[0]);

        // This first use since the connections were closed reopens the file, which lets SQLite
        // recover from the interrupted commit.
        ValueVector check = sql("select * from pragma_integrity_check");
        ASSERT_EQ(check.size(), 1u);
        EXPECT_EQ(check.at(0).asValueMap().at("integrity_check"), Value("ok"));
        // One group means all rows come from the same commit; the check of n below makes sure that
        // none of its forty is missing.
        ValueVector generations = sql("select generation, count(*) as n from t group by generation");
        ASSERT_EQ(generations.size(), 1u) << "rows of two commits";
        const ValueMap& kept = generations.at(0).asValueMap();
        EXPECT_EQ(kept.at("n"), Value(40));
        // A reported commit must be there, which is the lower bound. The child may have committed
        // once more without getting to report it, hence the upper bound of one more: with 6 bytes
        // read, generation 6 or 7 is right.
        EXPECT_GE(kept.at("generation").asInt(), reported);
        EXPECT_LE(kept.at("generation").asInt(), reported + 1);
    }
}

TEST_F(DBHelperTest, OnlyTheFirstOfTwoStatementsRuns) {
    sql("create table t(v integer)");
    // SQLite compiles one statement at a time, and the text after the first semicolon is not run.
    // The call still counts as a success.
    sql("insert into t values(1); insert into t values(2)");
    ValueVector rows = sql("select v from t");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.at(0).asValueMap().at("v"), Value(1));
    sql("select v from t; drop table t");
    // The table is still there with its row, so the drop behind the select did not run.
    EXPECT_EQ(count("t"), 1);
}

TEST_F(DBHelperTest, HostileTextsAreStoredAndReadBackVerbatim) {
    sql("create table t(id integer primary key, v text)");
    // Bound as parameters, these texts are data, so quotes, placeholders and format signs have no
    // effect on the statement. The text with a zero byte has an explicit length of 10, without
    // which it would end after "nul".
    const std::string texts[] = {
        "'); drop table t; --",
        "Robert'); DROP TABLE t;--",
        "\" or 1=1 --",
        "' or '1'='1",
        "%s%d%n%x",
        "?1 ?2 :name @x $y",
        std::string("nul\0inside", 10),
        "改行\n復帰\r\tタブ",
        "戀愛物語 ✨",
        "'",
        "",
        std::string(100000, 'x'),
    };
    int id = 0;
    for (const std::string& text : texts) {
        sql("insert into t(id, v) values(?, ?)", {Value(++id), Value(text)});
        // Looked up by value as well, so SQLite must compare the same bytes it stored. For the
        // empty text this also shows that it is not NULL, since a comparison with NULL matches no
        // row.
        ValueVector byValue = sql("select id, v from t where v = ?", {Value(text)});
        ASSERT_EQ(byValue.size(), 1u) << text.substr(0, 40);
        EXPECT_EQ(byValue.at(0).asValueMap().at("id"), Value(id));
        EXPECT_EQ(byValue.at(0).asValueMap().at("v"), Value(text)) << text.substr(0, 40);
    }
    // Equals the number of texts: none of them dropped the table or added a row.
    EXPECT_EQ(count("t"), id);
}

TEST_F(DBHelperTest, CreateDatabaseMakesTheFileInTheWritableFolder) {
    // Asking whether a database exists must not create it, or the checks after this one would
    // prove nothing.
    EXPECT_FALSE(DBHelper::isExistDatabase("Fresh.db"));
    EXPECT_TRUE(DBHelper::createDatabase("Fresh.db"));
    EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist(_writable + "Fresh.db"));
    EXPECT_TRUE(DBHelper::isExistDatabase("Fresh.db"));
    EXPECT_EQ(DBHelper::getDatabasePath("Fresh.db"), _writable + "Fresh.db");
}

TEST_F(DBHelperTest, OneConnectionPerNameWhateverTheDirectory) {
    sqlite3* first = DBHelper::openSharedDatabase(kDb, "");
    ASSERT_NE(first, nullptr);
    // The name alone picks the connection. The other directory is ignored while one is open under
    // that name.
    EXPECT_EQ(DBHelper::openSharedDatabase(kDb, _temp / "elsewhere/"), first);
    EXPECT_EQ(DBHelper::openSharedDatabase(kDb, _writable), first);
}

TEST_F(DBHelperTest, MissingFileIsNotReplacedByATemporaryDatabase) {
    // SQLite would by default create a file that is not there. Here a missing file must be an
    // error for statements, for opening and for transactions alike.
    bool succeeded = true;
    EXPECT_TRUE(DBHelper::executeSQL("Missing.db", "create table t(v)", {}, &succeeded).empty());
    EXPECT_FALSE(succeeded);
    EXPECT_EQ(DBHelper::openSharedDatabase("Missing.db", ""), nullptr);
    EXPECT_FALSE(DBHelper::isExistDatabase("Missing.db"));
    EXPECT_FALSE(DBHelper::beginTransaction("Missing.db"));

    // Nothing was kept under the name, so creating the file now gives a real connection.
    ASSERT_TRUE(DBHelper::createDatabase("Missing.db"));
    DBHelper::executeSQL("Missing.db", "create table t(v)", {}, &succeeded);
    EXPECT_TRUE(succeeded);
}

TEST_F(DBHelperTest, DeleteClosesTheConnectionAndRemovesTheFileWithItsJournal) {
    sql("create table t(v)");
    sql("insert into t values(1)");
    // A leftover journal must go with the file, or SQLite could apply it to a new database of the
    // same name.
    writeFile(_writable + std::string(kDb) + "-journal", "stale journal");
    EXPECT_TRUE(DBHelper::deleteDatabase(kDb));
    EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(_writable + kDb));
    EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(_writable + kDb + "-journal"));
    EXPECT_FALSE(DBHelper::isExistDatabase(kDb));
    // With the file deleted, a statement fails instead of creating it again.
    EXPECT_TRUE(fails("select * from t"));

    // The next use opens the new file, not the forgotten connection.
    ASSERT_TRUE(DBHelper::createDatabase(kDb));
    // The new file has no tables, so this failure shows that the old content is not visible
    // through a kept connection.
    EXPECT_TRUE(fails("select * from t"));
    sql("create table t(v)");
    EXPECT_EQ(count("t"), 0);
}

// A folder or link where SQLite keeps its journal would fail every write: it goes when the
// file is opened. A journal file stays, for SQLite to play back.
TEST_F(DBHelperTest, AFolderOrLinkInTheJournalsPlaceIsRemovedOnOpen) {
    sql("create table t(v)");
    // Removal happens on opening, so the connection has to be closed before the obstacles are put
    // in place.
    DBHelper::closeAllDatabases();
    const std::string file = _writable + kDb;
    // Writing a file below it makes the journal's name a folder, and one that is not empty, so a
    // plain rmdir would not do.
    writeFile(file + "-journal/x", "squatter");
    writeFile(_temp / "outside/keep.txt", "keep");
    // The link points to a folder with a file in it. Only the link may be removed, which the last
    // check of this test confirms.
    std::filesystem::create_directory_symlink(_temp / "outside", file + "-wal");
    sql("insert into t values(1)");
    EXPECT_EQ(count("t"), 1);
    EXPECT_FALSE(std::filesystem::exists(file + "-journal/x"));
    EXPECT_FALSE(std::filesystem::is_symlink(file + "-wal"));
    EXPECT_EQ(readFile(_temp / "outside/keep.txt"), "keep");
}

TEST_F(DBHelperTest, DeleteOfAFileAlreadyGoneIsFalseAndForgetsTheConnection) {
    sql("create table t(v)");
    // Removes the file behind DBHelper's back while its connection is open. On POSIX systems such
    // a file lives on for the open handle, so statements would seem to work if the connection were
    // kept.
    ASSERT_TRUE(engine::FileUtils::getInstance()->removeFile(_writable + kDb));
    // False because there was no file to remove, yet the connection must be dropped all the same.
    EXPECT_FALSE(DBHelper::deleteDatabase(kDb));
    EXPECT_FALSE(DBHelper::deleteDatabase("NeverMade.db"));
    // The unlinked file's connection is not used again.
    EXPECT_TRUE(fails("select * from t"));
    ASSERT_TRUE(DBHelper::createDatabase(kDb));
    // The new file is empty; finding t here would mean that the old handle was still in use.
    EXPECT_TRUE(fails("select * from t"));
}

TEST_F(DBHelperTest, CloseDatabaseForgetsTheConnectionAndTheNextUseReopens) {
    sql("create table t(v)");
    sql("insert into t values(7)");
    // Fetches the connection that the statements above already use, so closing it closes theirs.
    sqlite3* connection = DBHelper::openSharedDatabase(kDb, "");
    DBHelper::closeDatabase(connection);
    // Closing again, or closing a handle that is not ours, does nothing.
    DBHelper::closeDatabase(connection);
    DBHelper::closeDatabase(nullptr);
    // Read through a newly opened connection, so the row had reached the file.
    EXPECT_EQ(count("t"), 1);
}

TEST_F(DBHelperTest, FileOfRandomBytesGivesTheFailureResultAndALogLine) {
    std::string bytes;
    // A fixed start value makes the bytes the same on each run, and unsigned arithmetic wraps by
    // definition. The top eight bits of each state become one byte.
    unsigned state = 12345;
    for (int i = 0; i < 8192; ++i) {
        state = state * 1103515245u + 12345u;
        bytes.push_back(static_cast<char>(state >> 24));
    }
    writeFile(_writable + "Broken.db", bytes);

    // Created before the first call, so that it sees the line logged when the file is first read.
    engine::LogCapture capture;
    bool succeeded = true;
    EXPECT_TRUE(DBHelper::executeSQL("Broken.db", "select * from t", {}, &succeeded).empty());
    EXPECT_FALSE(succeeded);
    EXPECT_TRUE(capture.contains("file is not a database")) << "no SQLite log line";
    EXPECT_TRUE(DBHelper::executeSQL("Broken.db", "create table t(v)", {}, &succeeded).empty());
    EXPECT_FALSE(succeeded);
    // Creating a database over a file that is not one must fail, not start afresh.
    EXPECT_FALSE(DBHelper::createDatabase("Broken.db"));
    EXPECT_FALSE(DBHelper::beginTransaction("Broken.db"));
    EXPECT_EQ(DBHelper::openSharedDatabase("Broken.db", ""), nullptr);
    // Refused, not repaired or overwritten.
    EXPECT_EQ(readFile(_writable + "Broken.db"), bytes);
}

TEST_F(DBHelperTest, TransactionCommitsOrRollsBackAsAWhole) {
    sql("create table t(v integer)");
    // The function's return value decides: true commits both rows, false below undoes the insert
    // although the statement itself succeeded. The result tells whether a commit took place.
    EXPECT_TRUE(DBHelper::runInTransaction(kDb, [] {
        sql("insert into t values(1)");
        sql("insert into t values(2)");
        return true;
    }));
    EXPECT_EQ(count("t"), 2);

    EXPECT_FALSE(DBHelper::runInTransaction(kDb, [] {
        sql("insert into t values(3)");
        return false;
    }));
    EXPECT_EQ(count("t"), 2);

    // The same rollback by separate calls: begin, work, then end or roll back.
    ASSERT_TRUE(DBHelper::beginTransaction(kDb));
    sql("insert into t values(4)");
    EXPECT_TRUE(DBHelper::rollbackTransaction(kDb));
    EXPECT_EQ(count("t"), 2);
}

TEST_F(DBHelperTest, UnpairedTransactionCallsFailAndLeaveTheDatabaseUsable) {
    sql("create table t(v integer)");
    // Without a begin, both ways of ending are failures and must leave no state behind.
    EXPECT_FALSE(DBHelper::endTransaction(kDb));
    EXPECT_FALSE(DBHelper::rollbackTransaction(kDb));
    ASSERT_TRUE(DBHelper::beginTransaction(kDb));
    // Transactions do not nest. The refused second begin leaves the first one open, and the insert
    // below is committed by its end.
    EXPECT_FALSE(DBHelper::beginTransaction(kDb));
    sql("insert into t values(1)");
    EXPECT_TRUE(DBHelper::endTransaction(kDb));
    EXPECT_FALSE(DBHelper::endTransaction(kDb));
    EXPECT_EQ(count("t"), 1);
}

TEST_F(DBHelperTest, TransactionSQLiteRollsBackItselfCommitsNothingAfterwards) {
    sql("create table t(v integer)");
    // raise(rollback) makes SQLite undo the whole transaction, not just the insert that fired the
    // trigger, so row 1 is lost as well. DBHelper did not ask for that and has to notice it.
    sql("create trigger undo before insert on t when new.v = 2 begin select raise(rollback, 'undone'); end");
    ASSERT_TRUE(DBHelper::beginTransaction(kDb));
    sql("insert into t values(1)");
    EXPECT_TRUE(fails("insert into t values(2)"));
    // Outside the lost transaction these would be committed one by one.
    EXPECT_TRUE(fails("insert into t values(3)"));
    // The end reports that nothing was committed, and it also clears the lost transaction, so the
    // insert of 4 below works by itself again.
    EXPECT_FALSE(DBHelper::endTransaction(kDb));
    EXPECT_EQ(count("t"), 0);
    sql("insert into t values(4)");
    EXPECT_EQ(count("t"), 1);
}

TEST_F(DBHelperTest, DeleteInsideATransactionEndsIt) {
    sql("create table t(v integer)");
    ASSERT_TRUE(DBHelper::beginTransaction(kDb));
    sql("insert into t values(1)");
    // Deleting closes the connection, and the open transaction ends with it.
    EXPECT_TRUE(DBHelper::deleteDatabase(kDb));
    EXPECT_FALSE(DBHelper::endTransaction(kDb));
    ASSERT_TRUE(DBHelper::createDatabase(kDb));
    // A transaction on the new file must start cleanly; a mark left from the deleted one would
    // make its begin fail.
    EXPECT_TRUE(DBHelper::runInTransaction(kDb, [] { return true; }));
}
