#include <gtest/gtest.h>

#include <string>

#include "EngineTest.h"
#include "UtilClasses/ZVVoiceManager.h"

namespace {

class ZVVoiceManagerTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The manager lives for the whole process: start every test from this test's master.
        writeMaster("[]");
        manager()->reloadMaster();
    }
    void writeMaster(const std::string& json) { bnetest::writeFile(_package + "voice/json/voice_mst.json", json); }
    ZVVoiceManager* manager() { return ZVVoiceManager::getInstance(); }
};

const char* const kMaster = R"([
    {"voice_id": 1, "voice_cd": "v_003_001", "name": "title", "chara_cd": "003", "description": "標題",
     "message_text": "歡迎回來"},
    {"voice_id": 2, "voice_cd": "v_003_002", "name": "calendar", "chara_cd": "003", "description": "日曆",
     "message_text": "今天也要加油"},
    {"voice_id": 3, "voice_cd": "v_003_001", "name": "title again", "chara_cd": "004", "description": "",
     "message_text": "後來的"}])";

} // namespace

TEST_F(ZVVoiceManagerTest, LooksRowsUpByVoiceCode) {
    writeMaster(kMaster);
    manager()->reloadMaster();
    VoiceModel* row = manager()->getVoiceModelByVoiceCd("v_003_002");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getVoiceId(), 2);
    EXPECT_EQ(row->getVoiceCd(), "v_003_002");
    EXPECT_EQ(row->getName(), "calendar");
    EXPECT_EQ(row->getCharaCd(), "003");
    EXPECT_EQ(row->getDescription(), "日曆");
    EXPECT_EQ(row->getMessageText(), "今天也要加油");
    EXPECT_EQ(manager()->getVoiceModelByVoiceCd("v_999"), nullptr);
    EXPECT_EQ(manager()->getVoiceModelByVoiceCd(""), nullptr);
}

TEST_F(ZVVoiceManagerTest, LaterRowOfACodeWins) {
    writeMaster(kMaster);
    manager()->reloadMaster();
    VoiceModel* row = manager()->getVoiceModelByVoiceCd("v_003_001");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getVoiceId(), 3);
    EXPECT_EQ(row->getMessageText(), "後來的");
}

TEST_F(ZVVoiceManagerTest, EmptyMasterIsLoadedOnTheFirstLookup) {
    // Loaded from the (empty) master in SetUp; the file arrives afterwards.
    writeMaster(kMaster);
    EXPECT_NE(manager()->getVoiceModelByVoiceCd("v_003_002"), nullptr);
}

TEST_F(ZVVoiceManagerTest, ReloadThrowsTheOldRowsAway) {
    writeMaster(kMaster);
    manager()->reloadMaster();
    ASSERT_NE(manager()->getVoiceModelByVoiceCd("v_003_002"), nullptr);
    writeMaster(R"([{"voice_id": 9, "voice_cd": "v_new"}])");
    manager()->reloadMaster();
    EXPECT_EQ(manager()->getVoiceModelByVoiceCd("v_003_002"), nullptr);
    EXPECT_NE(manager()->getVoiceModelByVoiceCd("v_new"), nullptr);
}

TEST_F(ZVVoiceManagerTest, BrokenMastersLoadNothing) {
    for (const char* text : {"", "{\"voice_cd\": \"v\"}", "[1, \"v\", null]", "[{\"voice_cd\": \"v\"", "not json"}) {
        writeMaster(text);
        manager()->reloadMaster();
        EXPECT_EQ(manager()->getVoiceModelByVoiceCd("v"), nullptr) << text;
    }
    bnetest::writeFile(_package + "voice/json/voice_mst.json", "[{\"voice_cd\": \"v\"}, 7]");
    manager()->reloadMaster();
    EXPECT_NE(manager()->getVoiceModelByVoiceCd("v"), nullptr);
}

TEST(VoiceModelTest, InitialisesOnce) {
    VoiceModel row;
    EXPECT_TRUE(row.initWithValueMap(engine::ValueMap{{"voice_cd", engine::Value("first")}}));
    EXPECT_FALSE(row.initWithValueMap(engine::ValueMap{{"voice_cd", engine::Value("second")}}));
    EXPECT_EQ(row.getVoiceCd(), "first");
}
