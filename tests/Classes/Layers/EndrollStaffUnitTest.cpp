/*
 * Checks how a staff unit of the end roll turns a JSON record into positioned labels. Each test
 * writes a record as text, has makeUnit build model and unit from it, and reads back sizes,
 * positions and fonts. The tables hold figures worked out by hand from the font rule below, so a
 * change to a font size, gap or row pitch in the layout has to be carried into them. The last test
 * covers the freeze flag instead of the layout.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTest.h"
#include "Layers/EndrollStaffUnit.h"
#include "ResponseItems.h"
#include "UiFixtures.h"

using bnetest::jsonMap;

namespace {

// In the game font a wide character is as wide as the font size and every line as high.
class EndrollStaffUnitTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        bnetest::writeUiPackage(_package);
    }

    // Takes the route from parsed record to model to unit. The unit is not put into a scene, so
    // positions are read straight from the unit's own space.
    static EndrollStaffUnit* makeUnit(const std::string& json) {
        return EndrollStaffUnit::create(EndrollStaffUnitModel::create(jsonMap(json)));
    }
};

// Five entries whose roles and names differ in length.
const char* const kFiveStaffs = R"([{"post": "監督", "name": "山田"}, {"post": "脚本", "name": "佐々木一"},
    {"post": "音響監督", "name": "林"}, {"post": "美術", "name": "高橋花子"}, {"post": "", "name": "森"}])";

} // namespace

TEST_F(EndrollStaffUnitTest, EntriesFillTheGridRowByRowDownwards) {
    struct Cell {
        float x, y;
    };
    // Rows are as high as the name font, and the height is rows times that size. Five entries in
    // grid 2 need three rows, so 3 * 20 = 60, and the first row's anchor lies at 60, the top edge.
    // Three columns stand at quarters of 750: 187.5, 375 and 562.5.
    const struct {
        int gridType;
        int nameSize, postSize;
        float gap, margin;
        std::vector<Cell> cells; // the anchor of each entry in the unit
        float height;
    } cases[] = {
        {1, 30, 18, 15, 60, {{375, 150}, {375, 120}, {375, 90}, {375, 60}, {375, 30}}, 150},
        // Columns at a third and two thirds of the width.
        {2, 20, 12, 10, 50, {{250, 60}, {500, 60}, {250, 40}, {500, 40}, {250, 20}}, 60},
        {3, 10, 6, 7, 30, {{187.5f, 20}, {375, 20}, {562.5f, 20}, {187.5f, 10}, {375, 10}}, 20},
        // An unknown grid type is laid out as one column.
        {7, 30, 18, 15, 60, {{375, 150}, {375, 120}, {375, 90}, {375, 60}, {375, 30}}, 150},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gridType);
        // The record has no title key, which is why the title label must be null and the height
        // holds nothing but rows.
        EndrollStaffUnit* unit =
            makeUnit(R"({"grid_type": )" + std::to_string(c.gridType) + R"(, "staffs": )" + kFiveStaffs + "}");
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->getTitleLabel(), nullptr);
        EXPECT_EQ(unit->getContentSize(), engine::Size(750, c.height));
        const auto& labels = unit->getStaffLabels();
        ASSERT_EQ(labels.size(), c.cells.size());
        for (size_t n = 0; n < labels.size(); ++n) {
            SCOPED_TRACE(n);
            EndrollStaffLabel* label = labels.at(n);
            EXPECT_EQ(label->getParent(), unit);
            EXPECT_FLOAT_EQ(label->getPositionX(), c.cells[n].x);
            EXPECT_FLOAT_EQ(label->getPositionY(), c.cells[n].y);
            BaseLabel* post = label->getPostLabel();
            BaseLabel* name = label->getNameLabel();
            EXPECT_EQ(post->getTTFConfig().fontSize, c.postSize);
            EXPECT_EQ(name->getTTFConfig().fontSize, c.nameSize);
            // The role sits raised, the name on the bottom; the gap's middle is on the column.
            EXPECT_FLOAT_EQ(post->getBoundingBox().getMinY(), c.nameSize * 0.45f);
            EXPECT_FLOAT_EQ(name->getBoundingBox().getMinY(), 0);
            // The margin makes a label taller than its row, 30 + 60 = 90 against a pitch of 30 in
            // grid 1, so neighbouring labels overlap by design of these figures.
            EXPECT_FLOAT_EQ(label->getContentSize().height, c.nameSize + c.margin);
            // The anchor's x differs with the lengths of role and name, so the left edge is worked
            // back from it. In grid 1 the role then ends at 367.5 and the name starts at 382.5,
            // 7.5 either side of 375.
            const float left = label->getPositionX() - label->getAnchorPoint().x * label->getContentSize().width;
            EXPECT_FLOAT_EQ(left + post->getBoundingBox().getMaxX() + c.gap / 2, c.cells[n].x);
            EXPECT_FLOAT_EQ(left + name->getBoundingBox().getMinX() - c.gap / 2, c.cells[n].x);
            EXPECT_FLOAT_EQ(label->getAnchorPoint().y, 0.5f);
        }
    }
}

TEST_F(EndrollStaffUnitTest, TheTitleSitsOnTopAndEntriesBegin150BelowIt) {
    // Height is title lines * 30, plus 150 and the rows if there are entries. The last case has
    // two title lines and two rows of 20: 60 + 150 + 40 = 250, with the first entry at 40. A title
    // alone adds no 150, and its firstEntryY is not read.
    const struct {
        const char* json;
        float height;
        float firstEntryY;
    } cases[] = {
        {R"({"grid_type": 1, "title": "製作"})", 30, 0},
        {R"({"grid_type": 1, "title": "製作", "staffs": [{"post": "監督", "name": "山田"}]})", 210, 30},
        {R"({"grid_type": 2, "title": "製作<br>協力", "staffs": [{"name": "甲"}, {"name": "乙"}, {"name": "丙"}]})",
         250, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        EndrollStaffUnit* unit = makeUnit(c.json);
        BaseLabel* title = unit->getTitleLabel();
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(unit->getContentSize(), engine::Size(750, c.height));
        EXPECT_EQ(title->getAnchorPoint(), engine::Vec2::ANCHOR_MIDDLE_TOP);
        EXPECT_EQ(title->getPosition(), engine::Vec2(375, c.height));
        EXPECT_EQ(title->getTTFConfig().fontSize, 30);
        if (!unit->getStaffLabels().empty()) {
            EXPECT_FLOAT_EQ(unit->getStaffLabels().at(0)->getPositionY(), c.firstEntryY);
        }
    }
}

TEST_F(EndrollStaffUnitTest, TheFreezeFlagComesFromTheRecordOnly) {
    EndrollStaffUnit* still = makeUnit(R"({"grid_type": 1, "title": "A", "freeze_flg": true})");
    EndrollStaffUnit* moving = makeUnit(R"({"grid_type": 1, "title": "A"})");
    // Each setter is given the opposite of the record, so a setter that took effect would fail the
    // checks below. A record without the key counts as false.
    still->setIsFreezeItem(false);
    moving->setIsFreezeItem(true);
    EXPECT_TRUE(still->getIsFreezeItem());
    EXPECT_FALSE(moving->getIsFreezeItem());
}
