/*
 * Checks that a FieldLessonModel takes its character and voice codes from the row of the JSON
 * table whose key is the given animation id. Each test writes the table first, since create reads
 * it at once and keeps nothing for the next model.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "EngineTest.h"
#include "Models/FieldLessonModel.h"
#include "TempDir.h"
#include "engine/FileUtils.h"

namespace {

class FieldLessonModelTest : public bnetest::EngineTest {
protected:
    // The table belongs in the writable directory, under the name the model itself looks for.
    void writeTable(const std::string& json) { bnetest::writeFile(_writable + FieldLessonModel::MASTER_FILE, json); }
};

} // namespace

TEST_F(FieldLessonModelTest, TheRowOfAnAnimationId) {
    writeTable(R"({
        "701": {"chara_cd": "c01", "start_voice_cd": "c01_fl_start", "action_voice_cd": "c01_fl_action",
                "win_voice_cd": "c01_fl_win"},
        "702": {"chara_cd": "c02", "start_voice_cd": "c02_fl_start"},
        "703": "not a row"})");
    // Anything that cannot be read gives empty text instead of a null model: 702 lacks two keys,
    // 703 is not an object, and 799 and the empty id have no row.
    const struct {
        const char* id;
        const char* chara;
        const char* start;
        const char* action;
        const char* win;
    } cases[] = {
        {"701", "c01", "c01_fl_start", "c01_fl_action", "c01_fl_win"},
        {"702", "c02", "c02_fl_start", "", ""},
        {"703", "", "", "", ""},
        {"799", "", "", "", ""},
        {"", "", "", "", ""},
    };
    for (const auto& c : cases) {
        FieldLessonModel* lesson = FieldLessonModel::create(c.id);
        ASSERT_NE(lesson, nullptr) << c.id;
        EXPECT_EQ(lesson->getCharaCd(), c.chara) << c.id;
        EXPECT_EQ(lesson->getStartVoiceCd(), c.start) << c.id;
        EXPECT_EQ(lesson->getActionVoiceCd(), c.action) << c.id;
        EXPECT_EQ(lesson->getWinVoiceCd(), c.win) << c.id;
    }
}

TEST_F(FieldLessonModelTest, EachModelReadsTheTableAgain) {
    writeTable(R"({"701": {"start_voice_cd": "first"}})");
    EXPECT_EQ(FieldLessonModel::create("701")->getStartVoiceCd(), "first");
    writeTable(R"({"701": {"start_voice_cd": "second"}})");
    EXPECT_EQ(FieldLessonModel::create("701")->getStartVoiceCd(), "second");
    std::remove((_writable + FieldLessonModel::MASTER_FILE).c_str());
    // std::remove deletes the file without going through FileUtils, so what FileUtils has cached
    // about it is dropped before the next model looks for it.
    engine::FileUtils::getInstance()->purgeCachedEntries();
    EXPECT_EQ(FieldLessonModel::create("701")->getStartVoiceCd(), "");
}
