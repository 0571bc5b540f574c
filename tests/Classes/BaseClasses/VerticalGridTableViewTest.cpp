/*
 * Builds a grid table of three columns in a running scene, fed by scripted rows, and checks where
 * cells stand, which cells are shown and what a tap reports. The fixture owns the row source,
 * which serves the grid as data source and delegate and logs the touch callbacks. Tests fill the
 * grid through one helper, then read positions, offsets and content sizes, or tap and compare the
 * log. Row count and fill order have to be set before the reload that lays the cells out.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BaseClasses/VerticalGridTableView.h"
#include "EngineTest.h"
#include "TableFixtures.h"
#include "engine/Director.h"
#include "engine/InputInjector.h"
#include "engine/Scene.h"

using engine::Vec2;
using engine::test::runFrames;

namespace {

using Rows = bnetest::ScriptedRows<engine::TableViewCell>;
using Order = engine::TableView::VerticalFillOrder;

class VerticalGridTableViewTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        rows.cellSize = engine::Size(100, 120);
    }
    // Three columns of 100 x 120 in a view 300 wide at the scene's origin, filled and shown.
    VerticalGridTableView* makeGrid(ssize_t count, float height, Order order = Order::BOTTOM_UP) {
        // Set before create, because creation already sizes the content from the count: a later
        // test reads an offset of -120 before it reloads.
        rows.count = count;
        VerticalGridTableView* grid = VerticalGridTableView::create(&rows, engine::Size(300, height), 3);
        // Comes before reloadData, so that the cells are laid out in the requested order.
        grid->setVerticalFillOrder(order);
        grid->setDelegate(&rows);
        grid->reloadData();
        scene->addChild(grid);
        return grid;
    }
    // The indexes of the cells shown, ascending.
    static std::vector<ssize_t> shown(VerticalGridTableView* grid) {
        // Children of the container are cast unchecked, so this holds as long as the container has
        // nothing but cells in it.
        std::vector<ssize_t> out;
        for (engine::Node* child : grid->getContainer()->getChildren())
            out.push_back(static_cast<engine::TableViewCell*>(child)->getIdx());
        std::sort(out.begin(), out.end());
        return out;
    }
    // The log of one tap at a point of the scene.
    std::string tapAt(Vec2 point) {
        // Drops what earlier taps logged, so the returned text belongs to this tap alone.
        rows.log.clear();
        engine::InputInjector::tap(point);
        return rows.log;
    }

    engine::Scene* scene = nullptr;
    Rows rows;
};

} // namespace

TEST_F(VerticalGridTableViewTest, CellsStandInRowsOfThreeFromTheBottomLeftCorner) {
    VerticalGridTableView* grid = makeGrid(7, 400);
    // Index i stands at x = i % 3 * 100 and y = i / 3 * 120, so index 5 is at (200, 120) and index
    // 6 opens a third row at y 240.
    const Vec2 expected[] = {{0, 0}, {100, 0}, {200, 0}, {0, 120}, {100, 120}, {200, 120}, {0, 240}};
    ASSERT_EQ(shown(grid).size(), 7u);
    for (ssize_t i = 0; i < 7; ++i) EXPECT_EQ(grid->cellAtIndex(i)->getPosition(), expected[i]) << i;
    EXPECT_EQ(grid->getContentSize(), engine::Size(300, 360));

    grid = makeGrid(6, 400);
    EXPECT_EQ(grid->getContentSize(), engine::Size(300, 240)); // two full rows

    grid = makeGrid(0, 400);
    // Without cells the width is 0 too, not the 300 of the view.
    EXPECT_EQ(grid->getContentSize(), engine::Size(0, 0));
    EXPECT_TRUE(shown(grid).empty());
}

TEST_F(VerticalGridTableViewTest, AfterCreationTheTopOfTheContentShows) {
    rows.count = 7;
    VerticalGridTableView* grid = VerticalGridTableView::create(&rows, engine::Size(300, 240), 3);
    // View height less content height: 240 - 360 = -120.
    EXPECT_FLOAT_EQ(grid->getContentOffset().y, -120);
    EXPECT_EQ(grid->getDirection(), engine::ScrollView::Direction::VERTICAL);
    grid->reloadData();
    EXPECT_EQ(shown(grid), (std::vector<ssize_t>{3, 4, 5, 6})); // the upper two rows
}

TEST_F(VerticalGridTableViewTest, TheColumnCountChangesWithTheNextReloadAndZeroIsRefused) {
    VerticalGridTableView* grid = makeGrid(7, 400);
    EXPECT_EQ(VerticalGridTableView::create(&rows, engine::Size(300, 400), 0), nullptr);
    grid->setColumnCount(0);
    EXPECT_EQ(grid->getColumnCount(), 3u);
    grid->setColumnCount(2);
    EXPECT_EQ(grid->getContentSize().height, 360); // not laid out yet
    grid->reloadData();
    // Seven cells in two columns need four rows, 4 * 120 = 480; index 3 moves to column 1 of row
    // 1.
    EXPECT_EQ(grid->getContentSize().height, 480);
    EXPECT_EQ(grid->cellAtIndex(3)->getPosition(), Vec2(100, 120));
}

TEST_F(VerticalGridTableViewTest, TheCellAtAPointOfTheGrid) {
    // 7 cells, top-down in a view 400 high: the content (360) stands at the top, y 40 to 400;
    // row 0 is y 280..400, row 1 160..280, the last, partial row 40..160.
    makeGrid(7, 400, Order::TOP_DOWN);
    struct Case {
        const char* name;
        Vec2 point;
        const char* log;
    } cases[] = {
        {"first row", {50, 350}, "on 0 off 0 touched 0 "},
        {"first row, third column", {250, 300}, "on 2 off 2 touched 2 "},
        {"edge between two cells of a row", {100, 350}, "on 0 off 0 touched 0 "},
        {"edge between two rows: the lower row", {150, 280}, "on 4 off 4 touched 4 "},
        {"last partial row", {50, 100}, "on 6 off 6 touched 6 "},
        {"past the last cell of the last row", {150, 100}, ""},
        {"below the content", {50, 20}, ""},
    };
    // The two edges resolve differently: x 100 still belongs to the left cell, while y 280 belongs
    // to the row below, giving 1 * 3 + 1 = 4. Where no cell stands the log stays empty.
    for (const Case& c : cases) EXPECT_EQ(tapAt(c.point), c.log) << c.name;
}

TEST_F(VerticalGridTableViewTest, ScrollingShowsTheRowsInSightAndKeepsThemAtBothEnds) {
    // 30 cells: 10 rows, content 1200 high in a view 250 high, offsets -950 (top) to 0.
    VerticalGridTableView* grid = makeGrid(30, 250, Order::TOP_DOWN);
    struct Case {
        const char* name;
        float offset;
        ssize_t first, last;
    } cases[] = {
        {"at the top", -950, 0, 8},           {"in the middle", -500, 9, 17},          {"at the bottom", 0, 21, 29},
        {"pulled past the top", -1050, 0, 5}, {"pulled past the bottom", 100, 24, 29},
    };
    // At offset -500 the view covers content y 500 to 750. Top-down row r spans 1200 - (r + 1) *
    // 120 to 1200 - r * 120, so rows 3 to 5 touch it, which are cells 9 to 17.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid->setContentOffset(Vec2(0, c.offset));
        std::vector<ssize_t> expected;
        for (ssize_t i = c.first; i <= c.last; ++i) expected.push_back(i);
        EXPECT_EQ(shown(grid), expected);
    }
    EXPECT_EQ(grid->cellAtIndex(27)->getPosition(), Vec2(0, 0)); // the last row at the bottom
}

TEST_F(VerticalGridTableViewTest, ScrollingToACellClampsToTheRange) {
    VerticalGridTableView* grid = makeGrid(30, 250, Order::TOP_DOWN);
    struct Case {
        int index;
        float offset;
    } cases[] = {{0, -950}, {14, -600}, {29, 0}, {30, 0}, {-1, 0}};
    for (const Case& c : cases) {
        // Cell 14 is in row 4, whose lower edge is at y 600, hence -600. Cell 0 would need -1080
        // and is held at -950. The 14 frames outlast the 0.2 s scroll.
        grid->setContentOffsetByCellIndexInDuration(c.index, 0.2f);
        runFrames(14);
        EXPECT_FLOAT_EQ(grid->getContentOffset().y, c.offset) << c.index;
        EXPECT_FLOAT_EQ(grid->getContentOffset().x, 0) << c.index; // a column's x is within the range
    }
}
