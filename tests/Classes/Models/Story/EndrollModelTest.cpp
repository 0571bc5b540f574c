/*
 * Writes an end roll file into the package folder, loads it through EndrollModel::create and
 * compares the whole result as one line of text. Each case pairs a file with the line that
 * describe should give, so one comparison covers pictures, music, units and staff. Broken or
 * absent files are cases too: they must still give a model, holding only defaults.
 */
#include <gtest/gtest.h>

#include <string>

#include "EngineTest.h"
#include "Models/Story/EndrollModel.h"
#include "engine/FileUtils.h"

namespace {

// The record as one line: pictures, music, then each unit as grid type, title, freeze flag
// and its entries "post/name".
std::string describe(EndrollModel* model) {
    // The quotes around the title and the slash between post and name keep empty parts visible: an
    // entry without post prints as "/乙", one without name as "音楽/".
    std::string out = "bg=" + model->getBGFileName() + " chara=" + model->getCharacterFileName() +
                      " bgm=" + std::to_string(model->getBGMID());
    for (EndrollStaffUnitModel* unit : model->getStaffUnitModels()) {
        out += " | " + std::to_string(unit->getGridType()) + " '" + unit->getTitle() + "'" +
               (unit->getIsFreeze() ? " freeze" : "");
        for (EndrollStaffModel* staff : unit->getStaffModels()) out += " " + staff->getPost() + "/" + staff->getName();
    }
    return out;
}

class EndrollModelTest : public bnetest::EngineTest {};

} // namespace

TEST_F(EndrollModelTest, TheFileBecomesTheRecord) {
    // The background name needs both its hash and its extension, so either alone leaves it empty.
    // A missing bgm_id reads as -1, while a grid type outside 1 to 3 becomes 0 and its unit stays
    // in the list.
    const struct {
        const char* name;
        const char* file; // null: no file at all
        const char* record;
    } cases[] = {
        {"everything",
         R"({"background_img_hash": "bg_end", "background_img_extension": "png", "chara_img": "c01_end.png",
             "bgm_id": 12, "staff_units": [
               {"grid_type": 1, "title": "監督", "staffs": [{"post": "原作", "name": "甲"}], "freeze_flg": true},
               {"grid_type": 3, "staffs": [{"name": "乙"}, {"post": "作画", "name": "丙"}, {"name": "丁"}]},
               {"grid_type": 2, "title": "協力"}]})",
         "bg=bg_end.png chara=c01_end.png bgm=12 | 1 '監督' freeze 原作/甲 | 3 '' /乙 作画/丙 /丁 | 2 '協力'"},
        {"a base name without extension", R"({"background_img_hash": "bg_end", "chara_img": "c.png"})",
         "bg= chara=c.png bgm=-1"},
        {"an extension without base name", R"({"background_img_extension": "png"})", "bg= chara= bgm=-1"},
        {"an invalid grid type is 0", R"({"staff_units": [{"grid_type": 4}, {"grid_type": 0}, {"title": "無"}]})",
         "bg= chara= bgm=-1 | 0 '' | 0 '' | 0 '無'"},
        {"a missing or empty name is kept empty",
         R"({"staff_units": [{"grid_type": 2, "staffs": [{"post": "音楽"}, {"post": "美術", "name": ""}]}]})",
         "bg= chara= bgm=-1 | 2 '' 音楽/ 美術/"},
        {"numbers as text or with a fraction", R"({"bgm_id": "7", "staff_units": [{"grid_type": 2.0,
             "freeze_flg": 1}]})",
         "bg= chara= bgm=7 | 2 '' freeze"},
        // The file comes with downloaded data: names that could leave the picture folders go.
        {"pictures outside the folders",
         R"({"background_img_hash": "../../files/secret", "background_img_extension": "png",
             "chara_img": "/etc/c.png"})",
         "bg= chara= bgm=-1"},
        {"not JSON", "{\"bgm_id\": 3,", "bg= chara= bgm=-1"},
        {"an array", "[1, 2]", "bg= chara= bgm=-1"},
        {"no file", nullptr, "bg= chara= bgm=-1"},
    };
    for (const auto& c : cases) {
        const std::string path = _package + "md/story/1/json/endroll.json";
        // All cases share one path, so the previous file has to go first; otherwise the "no file"
        // case would load what the case before it wrote.
        engine::FileUtils::getInstance()->removeFile(path);
        if (c.file) bnetest::writeFile(path, c.file);
        // Dropped after the file has changed and before the load, so that no lookup remembered
        // from an earlier case decides this one.
        engine::FileUtils::getInstance()->purgeCachedEntries();
        EndrollModel* model = EndrollModel::create("md/story/1/json/endroll.json");
        // Even "no file" and "not JSON" must give a model. ASSERT ends the test here because
        // describe dereferences the pointer.
        ASSERT_NE(model, nullptr) << c.name;
        EXPECT_EQ(describe(model), c.record) << c.name;
    }
}
