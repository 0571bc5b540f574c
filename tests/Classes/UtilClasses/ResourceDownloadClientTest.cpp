// What a resource run reads of the queue before it starts, how transfer progress turns into the
// run's byte count, and chapter removal.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "DatabaseTest.h"
#include "DownloadRun.h"
#include "UtilClasses/QVHttpClient.h"
#include "UtilClasses/ResourceDBHelper.h"
#include "UtilClasses/ResourceDownloadClient.h"
#include "engine/FileUtils.h"

namespace fs = std::filesystem;
using bnetest::writeFile;
using Bytes = std::vector<std::pair<double, double>>;

namespace {

class ResourceDownloadClientTest : public bnetest::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        ResourceDBHelper::createDatabase();
    }
};

} // namespace

TEST_F(ResourceDownloadClientTest, TheSizeAndPresenceOfWorkFollowTheSelection) {
    writeFile(_package + "json/download/download_1.json", R"({"download_list": [{"type": "chara"}]})");
    ResourceDBHelper::addDownloadQue("chara", "http://h/a.zip", "h", 100);
    ResourceDBHelper::addDownloadQue("voice", "http://h/v.zip", "h", 20);
    ResourceDBHelper::addDownloadQue("chara", "http://h/b.zip", "h", 3);
    const struct {
        ResourceDownloadClient::DownloadType type;
        int size;
    } cases[] = {
        {ResourceDownloadClient::ALL, 123},           {ResourceDownloadClient::LISTED_TYPES, 103},
        {ResourceDownloadClient::NOTHING, 0},         {ResourceDownloadClient::ALL_AFTER_TUTORIAL, 123},
        {ResourceDownloadClient::DownloadType(4), 0}, {ResourceDownloadClient::DownloadType(-1), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ResourceDownloadClient::getDownloadSize(c.type), c.size) << c.type;
        EXPECT_EQ(ResourceDownloadClient::isExistsDownloadQue(c.type), c.size > 0) << c.type;
    }
}

TEST_F(ResourceDownloadClientTest, ASumOfSizesBeyondIntIsShownAsTheLargestInt) {
    ResourceDBHelper::addDownloadQue("bg", "http://h/a.zip", "h", 2000000000);
    ResourceDBHelper::addDownloadQue("bg", "http://h/b.zip", "h", 2000000000);
    EXPECT_EQ(ResourceDownloadClient::getDownloadSize(ResourceDownloadClient::ALL), 2147483647);
}

TEST_F(ResourceDownloadClientTest, EachTransferAddsItsTotalOnceHoweverOftenItReportsIt) {
    bnetest::RunRecorder recorder;
    ResourceDownloadClient* client = ResourceDownloadClient::create();
    client->setDelegate(&recorder);
    // A transfer of 100 bytes that reports its end three times, then one of 50.
    for (auto [done, total] : Bytes{{0, 0}, {40, 100}, {100, 100}, {100, 100}, {100, 100}})
        client->didDownloadProgressDetail(done, total);
    client->didDownloadProgress(1, 2);
    for (auto [done, total] : Bytes{{10, 50}, {50, 50}, {50, 50}}) client->didDownloadProgressDetail(done, total);
    EXPECT_EQ(recorder.bytes(), (Bytes{{0, 0}, {40, 0}, {100, 0}, {110, 0}, {150, 0}}))
        << "the run's size is 0 until a run sets it";
    EXPECT_EQ(recorder.counts(), (std::vector<std::pair<int, int>>{{1, 2}}));
}

TEST_F(ResourceDownloadClientTest, WithoutADelegateNothingReportsAndNothingRegisters) {
    QVHttpClient::getInstance()->setDelegate(nullptr);
    ResourceDownloadClient* client = ResourceDownloadClient::create();
    int finished = 0;
    client->download([&] { ++finished; }, QVHttpRequest::ThreadType::MAIN, ResourceDownloadClient::ALL);
    EXPECT_EQ(finished, 1);
    client->didDownloadProgressDetail(10, 10);
    EXPECT_EQ(QVHttpClient::getInstance()->getDelegate(), nullptr);
    engine::test::runFrames(1);
}

TEST_F(ResourceDownloadClientTest, RemovingAChapterDeletesItsFolderAndThenItsTime) {
    writeFile(_writable + "story/5/json/5.json", "{}");
    writeFile(_writable + "story/6/json/6.json", "{}");
    ResourceDBHelper::updateTimeByChapterId(5, 50);
    ResourceDBHelper::updateTimeByChapterId(6, 60);
    ResourceDBHelper::updateTimeByChapterId(7, 70); // no folder
    ASSERT_TRUE(engine::FileUtils::getInstance()->isDirectoryExist("story/5"));

    ResourceDownloadClient::removeChapterData(5);
    ResourceDownloadClient::removeChapterData(7);
    EXPECT_FALSE(fs::exists(_writable + "story/5"));
    EXPECT_FALSE(engine::FileUtils::getInstance()->isDirectoryExist("story/5")) << "no stale lookup";
    EXPECT_EQ(ResourceDBHelper::getTimeByChapterId(5), 0);
    EXPECT_EQ(ResourceDBHelper::getTimeByChapterId(7), 70) << "a folder that is not there keeps its time";
    EXPECT_TRUE(fs::exists(_writable + "story/6/json/6.json"));
    EXPECT_EQ(ResourceDBHelper::getTimeByChapterId(6), 60);
}

TEST_F(ResourceDownloadClientTest, RemovingAChapterFromAnotherThreadWaitsForTheMainThread) {
    writeFile(_writable + "story/5/json/5.json", "{}");
    ResourceDBHelper::updateTimeByChapterId(5, 50);
    std::thread java([] { ResourceDownloadClient::removeChapterData(5); });
    java.join();
    EXPECT_TRUE(fs::exists(_writable + "story/5/json/5.json")) << "nothing yet, off the main thread";
    EXPECT_EQ(ResourceDBHelper::getTimeByChapterId(5), 50);
    engine::test::runFrames(1);
    EXPECT_FALSE(fs::exists(_writable + "story/5"));
    EXPECT_EQ(ResourceDBHelper::getTimeByChapterId(5), 0);
}
