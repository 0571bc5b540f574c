/*
 * Checks which character codes the calendar lets a user select, as set by userCharaSelected
 * replies. Each test feeds reply items to save and asks isSelectableCalendarByCharaCode
 * afterwards. The model starts with code 1 alone; a matching reply replaces that set as a whole,
 * and one without a usable list empties it.
 */
#include <gtest/gtest.h>

#include <string>

#include "EngineTest.h"
#include "Models/CollectionApiModel.h"
#include "ResponseItems.h"

using bnetest::responseItem;
using engine::Value;
using engine::ValueMap;

namespace {

class CollectionApiModelTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        _model = CollectionApiModel::create();
        ASSERT_NE(_model, nullptr);
    }
    // Wraps the JSON text in a reply item as the server would send it, so each test states only
    // the action and the data.
    void save(const std::string& action, const std::string& data) {
        ValueMap item = responseItem(action, data);
        _model->save(&item);
    }
    bool selectable(const std::string& code) const { return _model->isSelectableCalendarByCharaCode(code); }

    CollectionApiModel* _model = nullptr;
};

} // namespace

TEST_F(CollectionApiModelTest, SaveKeysAreUserCharaSelected) {
    ValueMap keys = CollectionApiModel::getSaveKeys();
    EXPECT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys.at("userCharaSelected"), Value(true));
}

TEST_F(CollectionApiModelTest, OnlyCodeOneIsSelectableBeforeAnyReply) {
    EXPECT_TRUE(selectable("1"));
    // Codes are compared as text: 01 is not the same as 1, although the numbers are equal.
    for (const char* code : {"", "01", "2", "3"}) EXPECT_FALSE(selectable(code)) << code;
}

TEST_F(CollectionApiModelTest, ReplyReplacesTheSelectableCodes) {
    save("userCharaSelected", R"({"chara_cd_list": ["3", "5"]})");
    EXPECT_TRUE(selectable("3"));
    EXPECT_TRUE(selectable("5"));
    EXPECT_FALSE(selectable("1"));

    // Codes sent as numbers read as their text.
    save("userCharaSelected", R"({"chara_cd_list": [1, 12, "007"]})");
    for (const char* code : {"1", "12", "007"}) EXPECT_TRUE(selectable(code)) << code;
    EXPECT_FALSE(selectable("3"));
}

TEST_F(CollectionApiModelTest, ReplyWithoutAListLeavesNothingSelectable) {
    for (const char* data : {R"({})", R"({"chara_cd_list": null})", R"({"chara_cd_list": "3"})",
                             R"({"chara_cd_list": {"a": "3"}})", R"({"chara_cd_list": []})"}) {
        // Puts code 3 in first, so the check afterwards proves that the bad reply cleared the
        // list. Code 1 must stay out too: an emptied list does not fall back to the starting one.
        save("userCharaSelected", R"({"chara_cd_list": ["3"]})");
        save("userCharaSelected", data);
        EXPECT_FALSE(selectable("3")) << data;
        EXPECT_FALSE(selectable("1")) << data;
    }
}

TEST_F(CollectionApiModelTest, OtherActionsChangeNothing) {
    save("userCalendar", R"({"chara_cd_list": ["9"]})");
    // A null item is ignored and leaves the starting list in place, unlike an item whose data is
    // missing.
    _model->save(nullptr);
    EXPECT_TRUE(selectable("1"));
    EXPECT_FALSE(selectable("9"));
}

// The server sends an item without data to mean none.
TEST_F(CollectionApiModelTest, AnItemWithoutDataEmptiesTheList) {
    ValueMap noData{{"action", Value("userCharaSelected")}};
    ValueMap nullData = responseItem("userCharaSelected", "null");
    // A bare array is not the expected map, so its 9 is not taken as a code and the list ends up
    // empty.
    ValueMap listData = responseItem("userCharaSelected", R"(["9"])");
    for (ValueMap* item : {&noData, &nullData, &listData}) {
        save("userCharaSelected", R"({"chara_cd_list": ["3"]})");
        _model->save(item);
        EXPECT_FALSE(selectable("3"));
        EXPECT_FALSE(selectable("9"));
        EXPECT_FALSE(selectable("1"));
    }
}
