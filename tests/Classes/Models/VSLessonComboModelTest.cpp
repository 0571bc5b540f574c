/*
 * Writes a combo table to the writable folder, builds a VSLessonComboModel from the codes of a
 * main character, a partner and a rival, and checks the combo type and the two voice codes. The
 * friend entry is looked up first, then the rival entry, and last the main character's own voice
 * is used. A missing or unusable table still gives an object, with type 0 and no codes.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "EngineTest.h"
#include "Models/VSLessonComboModel.h"
#include "TempDir.h"
#include "engine/FileUtils.h"

namespace {

const char* const kTable = R"({
    "c01": {"voice_cd1": "c01_solo",
            "friend": {"c02": {"voice_cd1": "f12_1", "voice_cd2": "f12_2"}, "": {"voice_cd1": "f1e_1", "voice_cd2": "f1e_2"}},
            "rival": {"c03": {"voice_cd1": "r13_1", "voice_cd2": "r13_2"}, "c02": {"voice_cd1": "r12_1", "voice_cd2": "r12_2"}}},
    "c02": {"voice_cd1": "c02_solo", "friend": {"c05": {"voice_cd1": "f25_1", "voice_cd2": "f25_2"}},
            "rival": {"c01": {"voice_cd1": "r21_1"}}},
    "c03": {"voice_cd1": "c03_solo"},
    "c04": {"voice_cd1": "c04_solo", "friend": {}, "rival": {"": {"voice_cd1": "r4e_1", "voice_cd2": "r4e_2"}}},
    "c05": {"friend": {"c01": "not a combo"}}})";

class VSLessonComboModelTest : public bnetest::EngineTest {
protected:
    // Has to run before `create`, which takes the table from this path.
    void writeTable(const std::string& json) { bnetest::writeFile(_writable + VSLessonComboModel::MASTER_FILE, json); }
};

} // namespace

TEST_F(VSLessonComboModelTest, FriendThenRivalThenNone) {
    writeTable(kTable);
    // Type 1 is a friend combo, 2 a rival combo and 0 none. For c01 with partner c04 and rival
    // c03, c04 is not among the friends but c03 is among the rivals, which gives 2 with r13_1 and
    // r13_2. With rival c09 neither matches, and the single c01_solo remains.
    const struct {
        const char* main;
        const char* partner;
        const char* rival;
        int combo;
        const char* voice1;
        const char* voice2;
    } cases[] = {
        {"c01", "c02", "c03", 1, "f12_1", "f12_2"}, // both apply: the friend combo
        {"c01", "c04", "c03", 2, "r13_1", "r13_2"},
        {"c01", "c04", "c09", 0, "c01_solo", ""},
        {"c01", "", "c03", 1, "f1e_1", "f1e_2"},  // an empty partner matches the empty key
        {"c02", "", "c01", 2, "r21_1", ""},       // ... and only that one
        {"c02", "c04", "c09", 0, "c02_solo", ""}, // a friend object without the partner
        {"c03", "c01", "c01", 0, "c03_solo", ""}, // no friend or rival object
        {"c04", "c01", "", 2, "r4e_1", "r4e_2"},
        {"c05", "c01", "c02", 1, "", ""}, // a combo that is no object has no codes
        {"c99", "c01", "c02", 0, "", ""}, // a main character the table lacks
    };
    for (const auto& c : cases) {
        VSLessonComboModel* combo = VSLessonComboModel::create(c.main, c.partner, c.rival);
        ASSERT_NE(combo, nullptr);
        const std::string row = std::string(c.main) + " " + c.partner + " " + c.rival;
        EXPECT_EQ(combo->getComboType(), c.combo) << row;
        EXPECT_EQ(combo->getCutinVoiceCd1(), c.voice1) << row;
        EXPECT_EQ(combo->getCutinVoiceCd2(), c.voice2) << row;
    }
}

TEST_F(VSLessonComboModelTest, WithoutTheTableNoCombo) {
    // An empty file, a root that is no object, and an entry that is no object.
    for (const char* json : {"", "[]", R"({"c01": "not an entry"})"}) {
        writeTable(json);
        VSLessonComboModel* combo = VSLessonComboModel::create("c01", "c02", "c03");
        EXPECT_EQ(combo->getComboType(), 0) << json;
        EXPECT_EQ(combo->getCutinVoiceCd1(), "") << json;
        EXPECT_EQ(combo->getCutinVoiceCd2(), "") << json;
    }
    std::remove((_writable + VSLessonComboModel::MASTER_FILE).c_str());
    // The file lookup may still remember the path of the deleted file, so its cache is emptied
    // first.
    engine::FileUtils::getInstance()->purgeCachedEntries();
    EXPECT_EQ(VSLessonComboModel::create("c01", "c02", "c03")->getComboType(), 0);
}
