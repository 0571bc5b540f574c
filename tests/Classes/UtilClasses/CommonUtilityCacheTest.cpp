// Cache clearing: the writable folder emptied, both databases made again, nothing outside the
// folder or in the settings store touched.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "DatabaseTest.h"
#include "UtilClasses/CommonUtility.h"
#include "UtilClasses/DBHelper.h"
#include "UtilClasses/ModelDataBase.h"
#include "UtilClasses/ResourceDBHelper.h"
#include "ZipWriter.h"
#include "engine/Settings.h"

namespace fs = std::filesystem;
using bnetest::readFile;
using bnetest::writeFile;
using engine::Value;

namespace {

// Expects the query to succeed, so a count of 0 means that the table exists and is empty, not that
// it is missing.
int rows(const std::string& db, const std::string& table) {
    bool ok = false;
    engine::ValueVector result = DBHelper::executeSQL(db, "select count(*) as n from " + table, {}, &ok);
    EXPECT_TRUE(ok) << db << " " << table;
    return result.at(0).asValueMap().at("n").asInt();
}

class CommonUtilityCacheTest : public bnetest::DatabaseTest {
protected:
    // The tables must exist before rows go in, so both databases are created first. Afterwards
    // they hold what fresh ones do not: a RequestInfo row, a hash, a queue entry and a time of 9,
    // so later checks for 0 or an empty hash cannot pass by default. The files lie at different
    // depths, which makes clearing descend into folders.
    void SetUp() override {
        DatabaseTest::SetUp();
        ModelDataBase::createDatabase();
        ResourceDBHelper::createDatabase();
        DBHelper::executeSQL(ModelDataBase::DATABASE_NAME, "insert into RequestInfo values(?, ?)",
                             {Value("top"), Value(5)});
        ResourceDBHelper::updateUrlAndHash("http://h/version.json", "hash");
        ResourceDBHelper::addDownloadQue("sound", "http://h/sound.zip", "h", 1);
        ResourceDBHelper::updateTimeByType("sound", 9);
        writeFile(_writable + "sound/json/sound.json", "[]");
        writeFile(_writable + "story/12/json/12.json", "{}");
        writeFile(_writable + "version.json", "cipher");
        writeFile(_writable + "pending.zip", "PK");
    }
};

} // namespace

TEST_F(CommonUtilityCacheTest, ClearingLeavesTheFolderWithTheTwoFreshDatabasesAndTheSettings) {
    auto* settings = engine::Settings::getInstance();
    settings->setStringForKey("BNE_TEST_KEPT", "kept");
    // Puts the key on disk before the file's bytes are taken, so the comparison after clearing
    // covers the stored value.
    ASSERT_TRUE(settings->flush());
    const std::string settingsBytes = readFile(_settingsFile);

    // Links to a folder and a file outside: removed as links, never followed.
    std::string outside = _temp / "outside/";
    writeFile(outside + "keep.txt", "keep");
    // One link sits directly in the folder and the other inside sound, so both the top level and
    // the descent meet one. Following the first would delete keep.txt, which the snapshot below
    // would reveal.
    fs::create_symlink(outside, _writable + "link-to-folder");
    fs::create_symlink(outside + "keep.txt", _writable + "sound/link-to-file");

    CommonUtility::clearCache();

    EXPECT_EQ(bnetest::treeSnapshot(outside), std::vector<std::string>{"keep.txt = keep"});
    EXPECT_TRUE(fs::is_directory(_writable));
    std::vector<std::string> left;
    // Listed before the queries below, as opening a database that writes ahead can create more
    // files beside it. Directory order is unspecified, hence the sort; the exact comparison then
    // rules out leftovers as well as a missing database.
    for (const auto& entry : fs::directory_iterator(_writable)) left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"NativeEngineApi.db", "NativeEngineMasterManage.db"}));

    EXPECT_EQ(rows(ModelDataBase::DATABASE_NAME, "RequestInfo"), 0);
    EXPECT_EQ(rows(ModelDataBase::DATABASE_NAME, "getTutorialProgress"), 0);
    EXPECT_EQ(ResourceDBHelper::getLastUpdateHash(), "");
    // A fresh resource database is not blank: this table starts with one row, although the hash
    // above reads as empty, while the queue starts with none.
    EXPECT_EQ(rows(ResourceDBHelper::DATABASE_NAME, "MaterModelInfo"), 1);
    EXPECT_EQ(rows(ResourceDBHelper::DATABASE_NAME, "MasterModelDownloadQue"), 0);
    EXPECT_EQ(ResourceDBHelper::getTimeByType("sound"), 0);
    EXPECT_TRUE(ResourceDBHelper::isCreateTimeTable());

    EXPECT_EQ(settings->getStringForKey("BNE_TEST_KEPT"), "kept");
    EXPECT_EQ(readFile(_settingsFile), settingsBytes);
    // Drops the object in memory, so the value has to come from the file this time; the earlier
    // check could have been met from memory alone.
    engine::Settings::destroyInstance();
    EXPECT_EQ(engine::Settings::getInstance()->getStringForKey("BNE_TEST_KEPT"), "kept");
}

// The databases write ahead into their -wal files; clearing takes those with them, so that no
// old commit is played back into the fresh files.
TEST_F(CommonUtilityCacheTest, ClearingTakesTheDatabasesWalAndShmFilesAlong) {
    // Confirms the starting point: if these files were not there beforehand, their absence after
    // clearing would prove nothing.
    for (const char* db : {ModelDataBase::DATABASE_NAME, ResourceDBHelper::DATABASE_NAME}) {
        for (const char* suffix : {"-wal", "-shm"})
            ASSERT_TRUE(fs::exists(_writable + db + suffix)) << db << suffix << " before clearing";
    }
    ASSERT_EQ(rows(ModelDataBase::DATABASE_NAME, "RequestInfo"), 1);

    CommonUtility::clearCache();

    // Looks before the queries below open the databases again and may bring the files back.
    for (const char* db : {ModelDataBase::DATABASE_NAME, ResourceDBHelper::DATABASE_NAME}) {
        for (const char* suffix : {"-wal", "-shm", "-journal"})
            EXPECT_FALSE(fs::exists(_writable + db + suffix)) << db << suffix << " after clearing";
    }
    // An old commit played back into the new file would return the one row counted before
    // clearing.
    EXPECT_EQ(rows(ModelDataBase::DATABASE_NAME, "RequestInfo"), 0);
    EXPECT_EQ(rows(ResourceDBHelper::DATABASE_NAME, "MasterModelDownloadQue"), 0);
    EXPECT_EQ(ResourceDBHelper::getLastUpdateHash(), "");
}

TEST_F(CommonUtilityCacheTest, ClearingTheApiCacheLeavesResourcesAndTheResourceDatabase) {
    // Only the request database is made again: its row goes, while the hash, the one queued
    // download and the files keep what SetUp gave them.
    CommonUtility::clearApiCache();
    EXPECT_EQ(rows(ModelDataBase::DATABASE_NAME, "RequestInfo"), 0);
    EXPECT_EQ(ResourceDBHelper::getLastUpdateHash(), "hash");
    EXPECT_EQ(ResourceDBHelper::getCountDownloadQue(ResourceDownloadClient::ALL), 1);
    EXPECT_EQ(readFile(_writable + "sound/json/sound.json"), "[]");
    EXPECT_TRUE(fs::exists(_writable + "story/12/json/12.json"));
}

TEST_F(CommonUtilityCacheTest, DatabasesAreMadeAgainEvenWhenTheFolderCannotBeEmptied) {
    // The writable path gone: nothing to empty, the resets still run (and make nothing
    // without a folder to make it in).
    fs::remove_all(_writable);
    CommonUtility::clearCache();
    EXPECT_FALSE(ResourceDBHelper::isExistDatabase());
    fs::create_directories(_writable);
    CommonUtility::clearCache();
    EXPECT_TRUE(ResourceDBHelper::isExistDatabase());
    EXPECT_TRUE(DBHelper::isExistDatabase(ModelDataBase::DATABASE_NAME));
}
