/*
 * Checks how tutorial progress from a server answer gets into a one-row database table and back
 * into the model. Tests pass response items to the model, then compare the row, read directly by
 * SQL, with what the getters report, because the two may differ on purpose. The finished flag does
 * not come from the answer but from the tutorial id in the user model, so that has to be set
 * before the progress is saved.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ModelTest.h"
#include "Models/ModelManager.h"
#include "Models/TutorialProgressModel.h"
#include "Models/UserModel.h"
#include "ResponseItems.h"
#include "UtilClasses/DBHelper.h"
#include "UtilClasses/ModelDataBase.h"

using bnetest::responseItem;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

constexpr const char* kDb = ModelDataBase::DATABASE_NAME;

class TutorialProgressModelTest : public bnetest::ModelTest {
protected:
    // The model belongs to ModelManager and is fetched anew for each test, after the base set-up;
    // the fixture only borrows the pointer.
    void SetUp() override {
        ModelTest::SetUp();
        _model = ModelManager::getInstance()->getTutorialProgressModel();
        ASSERT_NE(_model, nullptr);
    }
    void save(const std::string& action, const std::string& data) {
        ValueMap item = responseItem(action, data);
        _model->save(&item);
    }
    // Id 9999 makes the next progress save store flag 1, id 1100 makes it store 0. The id goes in
    // through a "top" item saved to the user model.
    static void finishTutorial(bool finished) {
        ValueMap top = responseItem("top", finished ? R"({"tutorial_id": 9999})" : R"({"tutorial_id": 1100})");
        ModelManager::getInstance()->getUserModel()->save(&top);
    }
    // Every stored row as (tutorial_flg, tutorial_progress).
    static std::vector<std::pair<int, int>> rows() {
        // Reads the table without going through the model, so a stored -7 is seen as -7 and not as
        // the 4 the model reports.
        std::vector<std::pair<int, int>> out;
        for (const Value& row : DBHelper::executeSQL(kDb, "select * from getTutorialProgress"))
            out.emplace_back(row.asValueMap().at("tutorial_flg").asInt(),
                             row.asValueMap().at("tutorial_progress").asInt());
        return out;
    }
    std::pair<bool, int> state() const { return {_model->getTutorialFlg(), _model->getTutorialProgress()}; }

    TutorialProgressModel* _model = nullptr;
};

} // namespace

TEST_F(TutorialProgressModelTest, SaveKeysAreGetTutorialProgress) {
    // The size check makes sure there is no second action besides the one compared below.
    ValueMap keys = TutorialProgressModel::getSaveKeys();
    EXPECT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys.at("getTutorialProgress"), Value(true));
}

TEST_F(TutorialProgressModelTest, StartsUnfinishedAtProgressFour) {
    EXPECT_EQ(state(), std::make_pair(false, 4));
    // No row: loading changes nothing.
    _model->load();
    EXPECT_EQ(state(), std::make_pair(false, 4));
}

TEST_F(TutorialProgressModelTest, AnswerIsStoredAsGivenAndReadBackAtLeastFour) {
    // The row keeps the number as it came and the lower limit applies only on reading: -7 is
    // stored as -7 and reported as 4. An answer without the key stores 0, and the string "12"
    // stores 12.
    const struct {
        bool finished;
        const char* data;
        std::pair<int, int> row;
        std::pair<bool, int> state;
    } cases[] = {
        {false, R"({"tutorial_progress": 2})", {0, 2}, {false, 4}},
        {false, R"({"tutorial_progress": 3})", {0, 3}, {false, 4}},
        {true, R"({"tutorial_progress": 4})", {1, 4}, {true, 4}},
        {true, R"({"tutorial_progress": "12"})", {1, 12}, {true, 12}},
        {false, R"({"tutorial_progress": -7})", {0, -7}, {false, 4}},
        {false, R"({})", {0, 0}, {false, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        finishTutorial(c.finished);
        save("getTutorialProgress", c.data);
        // Comparing with a list of one row shows that each save replaces the row of the case
        // before.
        EXPECT_EQ(rows(), (std::vector<std::pair<int, int>>{c.row}));
        EXPECT_EQ(state(), c.state);
    }
}

TEST_F(TutorialProgressModelTest, EveryItemReloadsButOnlyItsActionWrites) {
    save("getTutorialProgress", R"({"tutorial_progress": 6})");
    // Changing the table behind the model's back makes the two differ, so the next lines can tell
    // a reload from a write: 9 in the model means it was read again, 20 in the row would mean
    // "status" had written.
    DBHelper::executeSQL(kDb, "update getTutorialProgress set tutorial_flg = 1, tutorial_progress = 9");
    save("status", R"({"tutorial_progress": 20})");
    EXPECT_EQ(rows(), (std::vector<std::pair<int, int>>{{1, 9}}));
    EXPECT_EQ(state(), std::make_pair(true, 9));
}

TEST_F(TutorialProgressModelTest, RefusedAnswersKeepTheStoredRow) {
    save("getTutorialProgress", R"({"tutorial_progress": 6})");
    // The data has to be an object. An empty object is accepted, as the cases above show, but
    // null, a list and a plain number are refused.
    for (const char* data : {"null", "[6]", "6"}) {
        save("getTutorialProgress", data);
        EXPECT_EQ(rows(), (std::vector<std::pair<int, int>>{{0, 6}})) << data;
    }
    ValueMap noData{{"action", Value("getTutorialProgress")}};
    EXPECT_FALSE(_model->saveGetTutorialProgress(&noData));
    EXPECT_FALSE(_model->saveGetTutorialProgress(nullptr));
    // Has no result to check; it only has to return without a crash.
    _model->save(nullptr);

    // A write that fails half-way leaves the old row, not an empty table.
    DBHelper::executeSQL(kDb, "create trigger refuse before insert on getTutorialProgress "
                              "begin select raise(abort, 'refused'); end");
    ValueMap item = responseItem("getTutorialProgress", R"({"tutorial_progress": 8})");
    // The trigger aborts the insert, so the save reports failure. Progress 6 in row and model
    // shows that removing the old row was undone together with it.
    EXPECT_FALSE(_model->saveGetTutorialProgress(&item));
    EXPECT_EQ(rows(), (std::vector<std::pair<int, int>>{{0, 6}}));
    EXPECT_EQ(state(), std::make_pair(false, 6));
}

// With the table gone neither the write nor the reload can work. The value 6 tells the outcomes
// apart: 7 would mean the answer was taken over without being stored, 4 that the model had been
// reset.
TEST_F(TutorialProgressModelTest, UnreadableTableLeavesTheModelAsItWas) {
    save("getTutorialProgress", R"({"tutorial_progress": 6})");
    DBHelper::executeSQL(kDb, "drop table getTutorialProgress");
    save("getTutorialProgress", R"({"tutorial_progress": 7})");
    EXPECT_EQ(state(), std::make_pair(false, 6));
}
