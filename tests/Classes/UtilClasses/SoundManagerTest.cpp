#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "ModelTest.h"
#include "Models/ModelManager.h"
#include "Models/UserModel.h"
#include "UtilClasses/SoundManager.h"

namespace {

const char* const kMaster = R"([
    {"sound_id": 1001, "sound_type": "BGM", "loop_count": -1, "file_name": "bgm_title.ogg", "volume": 0.8,
     "hash": "a1", "start": 0, "end": 0},
    {"sound_id": 2001, "sound_type": "SE", "loop_count": 1, "file_name": "se_tap.ogg", "volume": 1,
     "hash": "b2", "start": 100, "end": 200},
    {"sound_id": 2002, "sound_type": "SE", "loop_count": 0, "file_name": "se_open.ogg", "volume": 0.5,
     "hash": "c3", "start": 150, "end": 0},
    {"sound_id": 1001, "sound_type": "BGM", "loop_count": -1, "file_name": "bgm_title_v2.ogg", "volume": 0.6,
     "hash": "a2", "start": 0, "end": 0}])";

class SoundManagerTest : public bnetest::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        // The manager lives for the whole process: start every test from this test's master.
        writeMaster(kMaster);
        manager()->reloadMaster();
    }
    void writeMaster(const std::string& json) { bnetest::writeFile(_package + "sound/json/sound.json", json); }
    static SoundManager* manager() { return SoundManager::getInstance(); }
    static void serverTime(int time) { ModelManager::getInstance()->getUserModel()->setServerTime(time); }
};

} // namespace

TEST_F(SoundManagerTest, OneManagerThatRunsOutsideTheScene) {
    EXPECT_EQ(SoundManager::getInstance(), manager());
    EXPECT_TRUE(manager()->isRunning());
}

TEST_F(SoundManagerTest, RowsAreHandedOutInsideTheirWindow) {
    const struct {
        int soundId;
        int serverTime;
        bool found;
    } cases[] = {
        {1001, 0, true},    {1001, 1417595631, true}, {2001, 99, false}, {2001, 100, true},        {2001, 200, true},
        {2001, 201, false}, {2002, 149, false},       {2002, 150, true}, {2002, 2000000000, true}, {3001, 150, false},
    };
    for (const auto& c : cases) {
        serverTime(c.serverTime);
        EXPECT_EQ(manager()->getSoundBySoundId(c.soundId) != nullptr, c.found) << c.soundId << " at " << c.serverTime;
    }
}

TEST_F(SoundManagerTest, LaterRowOfAnIdWins) {
    SoundModel* row = manager()->getSoundBySoundId(1001);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getFileName(), "bgm_title_v2.ogg");
    EXPECT_EQ(row->getHash(), "a2");
}

TEST_F(SoundManagerTest, EmptyMasterIsLoadedOnTheNextLookup) {
    writeMaster("[]");
    manager()->reloadMaster();
    writeMaster(kMaster);
    serverTime(150);
    EXPECT_NE(manager()->getSoundBySoundId(2002), nullptr);
}

TEST_F(SoundManagerTest, ReloadFromAnotherThreadWaitsForTheMainThread) {
    serverTime(150);
    SoundModel* before = manager()->getSoundBySoundId(2001);
    ASSERT_NE(before, nullptr);
    writeMaster(R"([{"sound_id": 2001, "sound_type": "SE", "file_name": "se_tap_v2.ogg", "start": 0, "end": 0}])");
    std::thread worker([] { manager()->reloadMaster(); });
    worker.join();
    // Until the main thread's next frame the rows it handed out stay as they were.
    EXPECT_EQ(manager()->getSoundBySoundId(2001), before);
    EXPECT_EQ(before->getFileName(), "se_tap.ogg");
    engine::test::runFrames(1);
    SoundModel* after = manager()->getSoundBySoundId(2001);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->getFileName(), "se_tap_v2.ogg");
    EXPECT_EQ(manager()->getSoundBySoundId(2002), nullptr);
}

TEST_F(SoundManagerTest, BrokenMastersLoadNothing) {
    for (const char* text : {"", "not json", R"({"sound_id": 1001})", "[1, null]"}) {
        writeMaster(text);
        manager()->reloadMaster();
        EXPECT_EQ(manager()->getSoundBySoundId(1001), nullptr) << text;
    }
}
