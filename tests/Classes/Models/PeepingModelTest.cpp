/*
 * Checks how PeepingModel takes its chapter, ticket and review ids from peeping replies. The three
 * keys are read in that order and reading stops at the first one missing, so a reply can update
 * the ids in part. An id that is not reached keeps its earlier value, or -1 if none was ever set.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTest.h"
#include "Models/PeepingModel.h"
#include "ResponseItems.h"

using bnetest::responseItem;
using engine::Value;
using engine::ValueMap;

namespace {

class PeepingModelTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        _model = PeepingModel::create();
        ASSERT_NE(_model, nullptr);
    }
    void save(const std::string& action, const std::string& data) {
        ValueMap item = responseItem(action, data);
        _model->save(&item);
    }
    // Lists the ids in the order the model reads them, so a partial update shows as new values
    // followed by old ones.
    std::vector<int> ids() const {
        return {_model->getChapterMstID(), _model->getTicketMstID(), _model->getReviewID()};
    }

    PeepingModel* _model = nullptr;
};

} // namespace

TEST_F(PeepingModelTest, SaveKeysArePeeping) {
    ValueMap keys = PeepingModel::getSaveKeys();
    EXPECT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys.at("peeping"), Value(true));
}

TEST_F(PeepingModelTest, IdsAreUnsetBeforeAnyReply) { EXPECT_EQ(ids(), (std::vector<int>{-1, -1, -1})); }

TEST_F(PeepingModelTest, IdsAreSetKeyByKeyUpToTheFirstMissingOne) {
    struct Case {
        const char* data;
        std::vector<int> ids;
    };
    // The rows build on each other, since all go to the same model. The second sets chapter 1301
    // and stops at the missing ticket, so review 4 is ignored and 9 stays. The third lacks the
    // chapter and changes nothing. In the last, null counts as present and reads as 0, so reading
    // goes on to the other two.
    const Case cases[] = {
        {R"({"chapter_mst_id": 1203, "ticket_mst_id": 120301, "reviewing_id": 9})", {1203, 120301, 9}},
        {R"({"chapter_mst_id": 1301, "reviewing_id": 4})", {1301, 120301, 9}},
        {R"({"ticket_mst_id": 5, "reviewing_id": 6})", {1301, 120301, 9}},
        {R"({"chapter_mst_id": "1401", "ticket_mst_id": 140101})", {1401, 140101, 9}},
        {R"({"chapter_mst_id": null, "ticket_mst_id": 2, "reviewing_id": 3})", {0, 2, 3}},
    };
    for (const Case& c : cases) {
        save("peeping", c.data);
        EXPECT_EQ(ids(), c.ids) << c.data;
    }
}

// An item without data reads as an empty map: its first key is missing, so nothing changes.
TEST_F(PeepingModelTest, OtherActionsAndItemsWithoutDataChangeNothing) {
    save("peeping", R"({"chapter_mst_id": 1, "ticket_mst_id": 2, "reviewing_id": 3})");
    save("nextTicket", R"({"chapter_mst_id": 7, "ticket_mst_id": 8, "reviewing_id": 9})");
    // An array is not a map, so it has no first key to find and the ids stay as they are.
    save("peeping", "[1, 2, 3]");
    save("peeping", "null");
    ValueMap noData{{"action", Value("peeping")}};
    _model->save(&noData);
    // A null item is ignored.
    _model->save(nullptr);
    EXPECT_EQ(ids(), (std::vector<int>{1, 2, 3}));
}
