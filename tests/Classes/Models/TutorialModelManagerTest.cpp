// The tutorial master looked up by first-access type: the key table at its edges and holes, the
// entry read into a model, and a master that was missing read again by the next lookup.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTest.h"
#include "Models/TutorialModel.h"
#include "Models/TutorialModelManager.h"
#include "TempDir.h"
#include "engine/FileUtils.h"

using Type = UserConfig::TutorialFirstAccessType;

namespace {

class TutorialModelManagerTest : public bnetest::EngineTest {
protected:
    // The cached entries are purged after the write, so that a lookup made while the file was
    // missing or different does not hide the new one.
    void writeMaster(const std::string& json) {
        bnetest::writeFile(_package + TutorialModelManager::MASTER_FILE, json);
        engine::FileUtils::getInstance()->purgeCachedEntries();
    }
    // Every key of the table with its own character and line.
    void writeWholeMaster() {
        // The type number serves as character id and as part of the line, so a model read through
        // the wrong key shows the wrong number.
        std::string json = "{";
        for (int type = 1; type <= 41; ++type) {
            // The keys come from the function under test. A wrong key would still find its entry
            // here, which is why the test also compares the keys with literal names.
            const std::string key = TutorialModelManager::getIntroductionKey(static_cast<Type>(type));
            // Types without a key are skipped; they would otherwise add an entry with an empty
            // name.
            if (key.empty()) continue;
            json += "\"" + key + "\": {\"chara_id\": " + std::to_string(type) +
                    ", \"introduction_list\": [{\"introduction\": \"line " + std::to_string(type) + "\"}]},";
        }
        // Every entry ends in a comma, and the last one is turned into the closing brace. This
        // relies on at least one key having been found, or the opening brace would be overwritten.
        json.back() = '}';
        writeMaster(json);
    }
};

} // namespace

TEST_F(TutorialModelManagerTest, TypesFindTheirKeysAndTheHolesGiveTheEmptyModel) {
    writeWholeMaster();
    TutorialModelManager* manager = TutorialModelManager::create();
    ASSERT_NE(manager, nullptr);
    // The rows sit at the limits and on both sides of the holes: 8 and 10 have keys and 9 has
    // none, 41 is the last type and 42 lies past it. 0 and -1 cover the lower end.
    const struct {
        int type;
        const char* key; // "" for a type without one
    } cases[] = {
        {0, ""},
        {1, "tutorial_room_top_introduction"},
        {8, "tutorial_status_self_top_introduction"},
        {9, ""},
        {10, "tutorial_shop_top_introduction"},
        {20, "tutorial_chatacter_details"},
        {21, "tutorial_newcomer"},
        {22, ""},
        {24, ""},
        {25, "tutorial_avatar_check"},
        {35, "tutorial_gacha_top"},
        {36, ""},
        {37, ""},
        {38, "tutorial_gacha_get_present"},
        {39, "tutorial_gacha_open_gacha"},
        {40, ""},
        {41, "tutorial_scenario_event_character_select"},
        {42, ""},
        {-1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const Type type = static_cast<Type>(c.type);
        EXPECT_EQ(TutorialModelManager::getIntroductionKey(type), c.key);
        TutorialModel* model = manager->getModelByType(type);
        // A type without a key still gives a model, never null in these cases, so its fields can
        // be read below.
        ASSERT_NE(model, nullptr);
        // True when the key has a first character, that is, for a type with a key.
        if (*c.key) {
            EXPECT_EQ(model->getCharaID(), c.type);
            EXPECT_EQ(model->getIntroduction(), std::vector<std::string>{"line " + std::to_string(c.type)});
        } else {
            EXPECT_EQ(model->getCharaID(), 0);
            EXPECT_TRUE(model->getIntroduction().empty());
        }
    }
}

// A list item without "introduction" gives an empty line and is not dropped, so the lines after it
// keep their places: three items give three lines. A list or a whole entry of the wrong kind gives
// character 0 and no lines.
TEST_F(TutorialModelManagerTest, AnEntryGivesItsLinesInOrderAndMissingKeysTheirDefaults) {
    writeMaster(R"({
      "tutorial_newcomer": {"chara_id": 3, "introduction_list": [
        {"introduction": "初次見面。"}, {"other": "x"}, {"introduction": "請多指教。"}]},
      "tutorial_shop_top_introduction": {"introduction_list": "not a list"},
      "tutorial_mail_top": "not an entry"})");
    TutorialModelManager* manager = TutorialModelManager::create();
    TutorialModel* newcomer = manager->getModelByType(UserConfig::NEWCOMER_FIRST_ACCESS);
    EXPECT_EQ(newcomer->getCharaID(), 3);
    EXPECT_EQ(newcomer->getIntroduction(), (std::vector<std::string>{"初次見面。", "", "請多指教。"}));
    // The shop entry is an object with a bad list and no character; the mail entry is not an
    // object at all. Both must end in the same defaults.
    for (Type type : {UserConfig::SHOP_FIRST_ACCESS, UserConfig::MAIL_TOP_FIRST_ACCESS}) {
        TutorialModel* model = manager->getModelByType(type);
        EXPECT_EQ(model->getCharaID(), 0);
        EXPECT_TRUE(model->getIntroduction().empty());
    }
    // Each lookup makes a model of its own.
    EXPECT_NE(manager->getModelByType(UserConfig::NEWCOMER_FIRST_ACCESS), newcomer);
}

TEST_F(TutorialModelManagerTest, AMissingMasterIsReadAgainByTheNextLookup) {
    TutorialModelManager* manager = TutorialModelManager::create();
    ASSERT_NE(manager, nullptr);
    // A lookup without a master gives the empty model and must not count as a finished read, or
    // the file written next would never be seen.
    EXPECT_EQ(manager->getModelByType(UserConfig::NEWCOMER_FIRST_ACCESS)->getCharaID(), 0);

    writeMaster(R"({"tutorial_newcomer": {"chara_id": 2, "introduction_list": [{"introduction": "嗨。"}]}})");
    TutorialModel* model = manager->getModelByType(UserConfig::NEWCOMER_FIRST_ACCESS);
    EXPECT_EQ(model->getCharaID(), 2);
    EXPECT_EQ(model->getIntroduction(), std::vector<std::string>{"嗨。"});

    // Once read, the master stays as it was read.
    writeMaster(R"({"tutorial_newcomer": {"chara_id": 7}})");
    // Still 2 although the file now says 7: the lookup uses the master in memory.
    EXPECT_EQ(manager->getModelByType(UserConfig::NEWCOMER_FIRST_ACCESS)->getCharaID(), 2);
    // An explicit load reads the file again even though a master is already held, so 7 appears in
    // the next lookup.
    manager->loadMst();
    EXPECT_EQ(manager->getModelByType(UserConfig::NEWCOMER_FIRST_ACCESS)->getCharaID(), 7);
}
