#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "engine/Director.h"
#include "engine/InputInjector.h"
#include "engine/Scene.h"
#include "engine/TableView.h"

using namespace engine;
using engine::test::runFrames;

namespace {

// Rows of 300 x 40 (or as `heights` says) that reuse the cells the table frees.
class Rows : public TableViewDataSource, public TableViewDelegate {
public:
    ssize_t numberOfCellsInTableView(TableView*) override { return count; }
    Size tableCellSizeForIndex(TableView*, ssize_t idx) override {
        return Size(300, heights.empty() ? 40 : heights[size_t(idx)]);
    }
    TableViewCell* tableCellAtIndex(TableView* table, ssize_t) override {
        ++asked;
        TableViewCell* cell = table->dequeueCell();
        if (!cell) {
            cell = TableViewCell::create();
            ++made;
        }
        EXPECT_EQ(cell->getIdx(), TableViewCell::INVALID_INDEX); // reset when it was freed
        return cell;
    }
    void tableCellTouched(TableView*, TableViewCell* c) override {
        log += "touched " + std::to_string(c->getIdx()) + " ";
    }
    void tableCellHighlight(TableView*, TableViewCell* c) override { log += "on " + std::to_string(c->getIdx()) + " "; }
    void tableCellUnhighlight(TableView*, TableViewCell* c) override {
        log += "off " + std::to_string(c->getIdx()) + " ";
    }
    void tableCellWillRecycle(TableView*, TableViewCell*) override { ++recycled; }
    void scrollViewDidScroll(ScrollView*) override { ++scrolled; }

    ssize_t count = 100;
    std::vector<float> heights;
    int asked = 0, made = 0, recycled = 0, scrolled = 0;
    std::string log;
};

class TableViewTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
    }
    // 300 x 210 at (100, 100): 100 rows of 40 make content 4000 high, offsets -3790..0.
    TableView* makeTable(TableView::VerticalFillOrder order) {
        TableView* table = TableView::create(&rows, Size(300, 210));
        table->setVerticalFillOrder(order);
        table->setDelegate(&rows);
        table->setPosition(100, 100);
        table->reloadData();
        scene->addChild(table);
        return table;
    }
    // The rows shown, in the order of the used cells, each checked against its cell.
    static std::vector<ssize_t> shown(TableView* table) {
        std::vector<ssize_t> rows;
        for (Node* child : table->getContainer()->getChildren()) {
            auto* cell = static_cast<TableViewCell*>(child);
            EXPECT_EQ(table->cellAtIndex(cell->getIdx()), cell);
            rows.push_back(cell->getIdx());
        }
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    static std::vector<ssize_t> range(ssize_t first, ssize_t last) {
        std::vector<ssize_t> out;
        for (ssize_t i = first; i <= last; ++i) out.push_back(i);
        return out;
    }

    Scene* scene = nullptr;
    Rows rows;
};

} // namespace

TEST_F(TableViewTest, TheRowsInSightAreShownAtTheirPlacesInBothFillOrders) {
    using F = TableView::VerticalFillOrder;
    struct Case {
        const char* name;
        F order;
        float offset;
        ssize_t first, last;
        float firstY; // the container y of the first row shown
    } cases[] = {
        // A reload shows the top of the content: bottom-up that is the last rows.
        {"bottom-up at the start", F::BOTTOM_UP, -3790, 94, 99, 3760},
        {"bottom-up in the middle", F::BOTTOM_UP, -2010, 50, 55, 2000},
        {"bottom-up at the bottom", F::BOTTOM_UP, 0, 0, 5, 0},
        {"top-down at the start", F::TOP_DOWN, -3790, 0, 5, 3960},
        {"top-down in the middle", F::TOP_DOWN, -2010, 44, 49, 2200},
        {"top-down at the bottom", F::TOP_DOWN, 0, 94, 99, 200},
        // Bounced past the start, the first rows stay.
        {"top-down beyond the top", F::TOP_DOWN, -3850, 0, 3, 3960},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TableView* table = makeTable(c.order);
        EXPECT_FLOAT_EQ(table->getContentSize().height, 4000);
        EXPECT_FLOAT_EQ(table->getContentOffset().y, -3790);
        table->setContentOffset(Vec2(0, c.offset));
        EXPECT_EQ(shown(table), range(c.first, c.last));
        TableViewCell* first = table->cellAtIndex(c.first);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->getPosition(), Vec2(0, c.firstY));
        EXPECT_EQ(first->getAnchorPoint(), Vec2::ZERO);
        table->removeFromParent();
    }
}

TEST_F(TableViewTest, CellsLeavingSightAreReusedNotMadeAgain) {
    TableView* table = makeTable(TableView::VerticalFillOrder::TOP_DOWN);
    EXPECT_EQ(rows.made, 6);
    rows.asked = rows.recycled = rows.scrolled = 0;
    // Down the whole list 3 points a frame, as a drag would: each row comes into sight once.
    size_t mostShown = 0;
    for (float y = -3790; y <= 0; y += 3) {
        table->setContentOffset(Vec2(0, y));
        mostShown = std::max(mostShown, table->getContainer()->getChildrenCount());
    }
    table->setContentOffset(Vec2(0, 0));
    EXPECT_EQ(shown(table), range(94, 99));
    EXPECT_EQ(rows.scrolled, 1265);
    EXPECT_EQ(rows.asked, 94);
    EXPECT_EQ(rows.recycled, 94);
    // A cell is made only while every cell made is in sight.
    EXPECT_EQ(size_t(rows.made), mostShown);
}

namespace {

// Two cells a row, row r holding cells 2r and 2r + 1 side by side, rows from the bottom: only
// the geometry is the table's own, the engine keeps supplying and recycling the cells.
class PairedTableView : public TableView {
public:
    static PairedTableView* create(TableViewDataSource* source, Size viewSize) {
        return createAutoreleasedBy<PairedTableView>([&](PairedTableView* t) {
            if (!t->initWithViewSize(viewSize)) return false;
            t->setDataSource(source);
            t->_updateCellPositions();
            t->_updateContentSize();
            return true;
        });
    }

protected:
    ssize_t rowsOf(ssize_t n) const { return (n + 1) / 2; }
    void _updateCellPositions() override {}
    void _updateContentSize() override {
        setContentSize(Size(_viewSize.width, 40.0f * float(rowsOf(_numberOfCells()))));
        if (_oldDirection != _direction) {
            setContentOffset(Vec2(0, minContainerOffset().y));
            _oldDirection = _direction;
        }
    }
    Vec2 _rawOffsetFromIndex(ssize_t index) override {
        const ssize_t row = index / 2;
        return Vec2(150.0f * float(index % 2), 40.0f * float(row));
    }
    ssize_t _rawIndexFromOffset(Vec2 offset) override {
        const ssize_t n = _numberOfCells();
        const ssize_t row = std::max<ssize_t>(0, static_cast<ssize_t>(std::floor(offset.y / 40)));
        const ssize_t index = 2 * row + (offset.x >= 150 ? 1 : 0);
        return index < n ? index : TableViewCell::INVALID_INDEX;
    }
};

} // namespace

TEST_F(TableViewTest, OverriddenGeometryDecidesWhatIsShown) {
    PairedTableView* table = PairedTableView::create(&rows, Size(300, 210));
    scene->addChild(table);
    // 50 rows of 40: offsets -1790..0; the top shows rows 44..49, the cells 88..99.
    EXPECT_FLOAT_EQ(table->getContentSize().height, 2000);
    EXPECT_EQ(shown(table), range(88, 99));
    EXPECT_EQ(table->cellAtIndex(89)->getPosition(), Vec2(150, 1760));
    table->setContentOffset(Vec2(0, -1000));
    EXPECT_EQ(shown(table), range(50, 61));
    EXPECT_EQ(table->cellAtIndex(50)->getPosition(), Vec2(0, 1000));
}

TEST_F(TableViewTest, ATapReportsTheRowUnderTheFingerAndADragDoesNot) {
    TableView* table = makeTable(TableView::VerticalFillOrder::TOP_DOWN);
    // Row 1 is 40..80 below the top edge of the view, which is at y = 310 on screen.
    InputInjector::tap(Vec2(200, 250));
    EXPECT_EQ(rows.log, "on 1 off 1 touched 1 ");

    rows.log.clear();
    InputInjector::touchBegan(1, Vec2(200, 250));
    InputInjector::touchMoved(1, Vec2(200, 260)); // past the threshold: a drag
    InputInjector::touchEnded(1, Vec2(200, 260));
    EXPECT_EQ(rows.log, "on 1 off 1 ");

    rows.log.clear();
    InputInjector::touchBegan(1, Vec2(200, 250));
    InputInjector::touchCancelled(1, Vec2(200, 250));
    EXPECT_EQ(rows.log, "on 1 off 1 ");

    // A short list: below its rows the view is empty, and a tap there touches nothing.
    rows.count = 2;
    table->reloadData();
    EXPECT_EQ(shown(table), range(0, 1));
    rows.log.clear();
    InputInjector::tap(Vec2(200, 150));
    EXPECT_EQ(rows.log, "");
    InputInjector::tap(Vec2(200, 300));
    EXPECT_EQ(rows.log, "on 0 off 0 touched 0 ");
}

TEST_F(TableViewTest, InsertedAndRemovedRowsKeepTheShownCellsOnTheirRows) {
    TableView* table = makeTable(TableView::VerticalFillOrder::BOTTOM_UP);
    EXPECT_EQ(shown(table), range(94, 99));
    TableViewCell* was95 = table->cellAtIndex(95);
    TableViewCell* was99 = table->cellAtIndex(99);

    rows.count = 101;
    table->insertCellAtIndex(95);
    EXPECT_EQ(shown(table), range(94, 99));
    EXPECT_EQ(table->cellAtIndex(96), was95);
    EXPECT_EQ(was95->getPosition(), Vec2(0, 96 * 40));
    // Row 99 became row 100, out of sight: its cell serves the new row.
    EXPECT_EQ(table->cellAtIndex(95), was99);
    EXPECT_FLOAT_EQ(table->getContentSize().height, 4040);

    rows.count = 100;
    table->removeCellAtIndex(95);
    EXPECT_EQ(shown(table), range(94, 99));
    EXPECT_EQ(table->cellAtIndex(95), was95);
    EXPECT_EQ(was95->getPosition(), Vec2(0, 95 * 40));

    // The last row can be removed too (the data source has one row less already).
    rows.count = 99;
    table->removeCellAtIndex(99);
    EXPECT_EQ(shown(table), range(94, 98));
    table->removeCellAtIndex(120);
    table->insertCellAtIndex(-1);
    EXPECT_EQ(shown(table), range(94, 98));
}

TEST_F(TableViewTest, UpdatingAndReloadingAskTheDataSourceAgain) {
    TableView* table = makeTable(TableView::VerticalFillOrder::TOP_DOWN);
    TableViewCell* old = table->cellAtIndex(3);
    const int asked = rows.asked, recycled = rows.recycled;
    table->updateCellAtIndex(3);
    EXPECT_EQ(rows.asked, asked + 1);
    EXPECT_EQ(rows.recycled, recycled + 1);
    EXPECT_EQ(table->cellAtIndex(3), old); // it went to the free list and came back
    table->updateCellAtIndex(40);          // out of sight: made all the same, as asked
    EXPECT_NE(table->cellAtIndex(40), nullptr);

    // A reload frees every cell and shows the start again.
    table->setContentOffset(Vec2(0, -1000));
    rows.count = 3;
    table->reloadData();
    EXPECT_EQ(shown(table), range(0, 2));
    EXPECT_FLOAT_EQ(table->getContentOffset().y, 210 - 120);
    rows.count = 0;
    table->reloadData();
    EXPECT_TRUE(table->getContainer()->getChildren().empty());
    EXPECT_EQ(table->getContentSize(), Size(0, 0));

    // A new fill order reloads.
    rows.count = 100;
    table->reloadData();
    EXPECT_EQ(shown(table), range(0, 5));
    table->setVerticalFillOrder(TableView::VerticalFillOrder::BOTTOM_UP);
    EXPECT_EQ(shown(table), range(94, 99));
    EXPECT_EQ(rows.made, 7);
}
