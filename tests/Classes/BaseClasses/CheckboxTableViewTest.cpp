/*
 * Taps, scrolls and reloads a table of 20 rows with check boxes, and checks that the checked
 * indexes, the pictures on the cells and the delegate's reports agree. One scripted object
 * supplies the rows and logs highlights and row touches, while a second one logs check changes.
 * Cells are reused when the table scrolls, so the checked state has to live with the table and be
 * put back on a cell whenever its row returns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BaseClasses/BaseSprite.h"
#include "BaseClasses/CheckboxTableView.h"
#include "BaseClasses/CheckboxTableViewCell.h"
#include "EngineTest.h"
#include "TableFixtures.h"
#include "UiFixtures.h"
#include "engine/Director.h"
#include "engine/InputInjector.h"
#include "engine/Scene.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

using engine::Vec2;

namespace {

using Rows = bnetest::ScriptedRows<CheckboxTableViewCell>;

// Logs a change as the row and the state the cell has when the call arrives, so "3+ 3- " means row
// 3 was checked and then unchecked. This also proves the cell is updated before the delegate is
// told.
class Checks : public CheckboxTableViewDelegate {
public:
    void tableCellCheckChanged(CheckboxTableView*, CheckboxTableViewCell* cell) override {
        log += std::to_string(cell->getIdx()) + (cell->getChecked() ? "+ " : "- ");
    }
    std::string log;
};

class CheckboxTableViewTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = bnetest::startUiScene(_package);
        bnetest::writePicture(_package, TNXTableView::GRADIENT_IMAGE, 100, 20);
        bnetest::writePicture(_package, CheckboxTableViewCell::CHECK_ON_IMAGE, 40, 40);
        bnetest::writePicture(_package, CheckboxTableViewCell::CHECK_OFF_IMAGE, 40, 40);
        // 20 rows of 750 x 100, top-down in a view 550 high at the origin: rows 0 to 5 show,
        // row r from y 450 - 100r to 550 - 100r; its check box from x 100 to 140 and from
        // y 480 - 100r to 520 - 100r.
        rows.count = 20;
        // Has to be set before the table loads its cells. The box is centred at (120, 50) inside a
        // row 100 high, and the expected touch positions below depend on it.
        rows.prepare = [](CheckboxTableViewCell* cell) { cell->setCheckboxPosition(Vec2(120, 50)); };
        table = CheckboxTableView::create(&rows, engine::Size(750, 550));
        table->setVerticalFillOrder(engine::TableView::VerticalFillOrder::TOP_DOWN);
        table->setDelegate(&rows);
        table->setCheckboxTableViewDelegate(&checks);
        // Loads the rows once the fill order and both delegates are set, so the first cells are
        // already laid out from the top.
        table->reloadData();
        scene->addChild(table);
    }
    // The centre of a row's box while the table is at its top: row 3 starts at y 150, so its box
    // is at (120, 200). After scrolling these positions belong to other rows.
    static Vec2 checkboxOf(int row) { return Vec2(120, 500 - 100.0f * row); }
    void tap(Vec2 point) { engine::InputInjector::tap(point); }
    // Whether the row's cell shows the "on" picture (false when the row has no cell).
    bool showsOn(int row) const {
        auto* cell = dynamic_cast<CheckboxTableViewCell*>(table->cellAtIndex(row));
        if (!cell) return false;
        engine::TextureCache* cache = engine::Director::getInstance()->getTextureCache();
        // Compares the flag with the picture in both directions, so a cell whose flag and picture
        // disagree fails the test whichever of them is wrong.
        EXPECT_EQ(cell->getChecked(),
                  cell->getCheckbox()->getTexture() == cache->getTextureForKey(CheckboxTableViewCell::CHECK_ON_IMAGE));
        return cell->getChecked();
    }
    // Asks for all 20 rows, but a row without a cell counts as 0, so the result is limited to the
    // rows on screen.
    int visibleOn() const {
        int on = 0;
        for (int row = 0; row < 20; ++row) on += showsOn(row) ? 1 : 0;
        return on;
    }

    engine::Scene* scene = nullptr;
    CheckboxTableView* table = nullptr;
    Rows rows;
    Checks checks;
};

} // namespace

TEST_F(CheckboxTableViewTest, ATapOnACheckBoxTogglesItsRowAndTellsTheDelegate) {
    tap(checkboxOf(3));
    EXPECT_EQ(table->getCheckedCellIndexes(), (std::vector<int>{3}));
    EXPECT_TRUE(showsOn(3));
    EXPECT_EQ(checks.log, "3+ ");
    // Not a row touch, but the row's highlight ends.
    EXPECT_EQ(rows.log, "on 3 off 3 ");

    tap(checkboxOf(3));
    EXPECT_TRUE(table->getCheckedCellIndexes().empty());
    EXPECT_FALSE(showsOn(3));
    EXPECT_EQ(checks.log, "3+ 3- ");
}

TEST_F(CheckboxTableViewTest, CheckedIndexesComeInAscendingOrder) {
    tap(checkboxOf(4));
    tap(checkboxOf(1));
    EXPECT_EQ(table->getCheckedCellIndexes(), (std::vector<int>{1, 4}));
}

TEST_F(CheckboxTableViewTest, ATapBesideTheCheckBoxIsARowTouchOnlyRightOfX88) {
    // At y 300 the tap falls in row 2, which spans 250 to 350, and none of these x values is
    // within the box at 100 to 140. The limit itself is excluded: 88 just highlights the row,
    // while 88.5 also counts as a row touch.
    struct Case {
        float x;
        const char* log;
    } cases[] = {
        {60, "on 2 off 2 "},
        {88, "on 2 off 2 "},
        {88.5f, "on 2 off 2 touched 2 "},
        {200, "on 2 off 2 touched 2 "},
    };
    for (const Case& c : cases) {
        rows.log.clear();
        tap(Vec2(c.x, 300));
        EXPECT_EQ(rows.log, c.log) << c.x;
    }
    EXPECT_TRUE(table->getCheckedCellIndexes().empty());
    EXPECT_EQ(checks.log, "");
}

TEST_F(CheckboxTableViewTest, CheckingAllSetsEveryRowAndEveryCheckBoxShown) {
    table->setCheckedAllCells(true);
    EXPECT_EQ(table->getCheckedCellIndexes().size(), 20u);
    // The view is 550 high, so rows 0 to 4 show fully and row 5 by half, which makes 6 cells,
    // although all 20 rows are checked.
    EXPECT_EQ(visibleOn(), 6);
    table->setCheckedAllCells(false);
    EXPECT_TRUE(table->getCheckedCellIndexes().empty());
    EXPECT_EQ(visibleOn(), 0);
    EXPECT_EQ(checks.log, ""); // only taps are reported
}

TEST_F(CheckboxTableViewTest, AReloadClearsEveryCheck) {
    tap(checkboxOf(3));
    table->setCheckedAllCells(true);
    table->reloadData();
    EXPECT_TRUE(table->getCheckedCellIndexes().empty());
    EXPECT_EQ(visibleOn(), 0);
}

TEST_F(CheckboxTableViewTest, ARowScrolledAwayAndBackShowsItsStateAgain) {
    tap(checkboxOf(1));
    // The content is 2000 high. At offset -420 the view covers 420 to 970 of it, and row r covers
    // 1900 - 100r to 2000 - 100r, which gives rows 10 to 15. None of them may inherit the check
    // from a reused cell.
    table->setContentOffset(Vec2(0, -420)); // rows 10 to 15: row 1's cell is reused
    EXPECT_EQ(table->cellAtIndex(1), nullptr);
    EXPECT_EQ(visibleOn(), 0);
    // Back to the top: 550 - 2000 = -1450.
    table->setContentOffset(Vec2(0, -1450));
    EXPECT_TRUE(showsOn(1));
    EXPECT_EQ(visibleOn(), 1);
    EXPECT_EQ(table->getCheckedCellIndexes(), (std::vector<int>{1}));
}

TEST_F(CheckboxTableViewTest, ATouchEndingOnAHiddenTableStillEndsItsDrag) {
    engine::InputInjector::touchBegan(0, checkboxOf(3));
    EXPECT_TRUE(table->isDragging());
    // Hiding the table in the middle of a touch must not leave it dragging. The touch ends over
    // the box of row 3, yet no check may result.
    table->setVisible(false);
    engine::InputInjector::touchEnded(0, checkboxOf(3));
    EXPECT_FALSE(table->isDragging());
    EXPECT_TRUE(table->getCheckedCellIndexes().empty());
}

TEST_F(CheckboxTableViewTest, ACellStartsWithTheOnPictureAboveItsContent) {
    CheckboxTableViewCell* cell = CheckboxTableViewCell::create();
    ASSERT_NE(cell, nullptr);
    // A new cell reports unchecked while it shows the "on" picture, so the two agree only after
    // its state has been set. showsOn() would fail on such a cell, which is why this test reads
    // the cell directly.
    EXPECT_FALSE(cell->getChecked());
    EXPECT_EQ(cell->getCheckbox()->getLocalZOrder(), 50);
    EXPECT_EQ(cell->getCheckbox()->getTexture(), engine::Director::getInstance()->getTextureCache()->getTextureForKey(
                                                     CheckboxTableViewCell::CHECK_ON_IMAGE));
    cell->setCheckboxPosition(Vec2(7, 8));
    EXPECT_EQ(cell->getCheckboxPosition(), Vec2(7, 8));
}

TEST_F(CheckboxTableViewTest, CheckPicturesInTheSpriteSheetAreTakenFromIt) {
    // One sheet holding both pictures, named by their file names.
    bnetest::writePicture(_package, "sheet.png", 80, 40);
    engine::Texture2D* sheet = engine::Director::getInstance()->getTextureCache()->addImage("sheet.png");
    ASSERT_NE(sheet, nullptr);
    auto* on = engine::SpriteFrame::createWithTexture(sheet, engine::Rect(0, 0, 40, 40));
    auto* off = engine::SpriteFrame::createWithTexture(sheet, engine::Rect(40, 0, 40, 40));
    // The frames must be in the cache before the cell is created. SetUp has also written both
    // pictures as separate files, so finding the box in the sheet shows that the frames are
    // preferred.
    engine::SpriteFrameCache::getInstance()->addSpriteFrame(on, "common_button_check_on.png");
    engine::SpriteFrameCache::getInstance()->addSpriteFrame(off, "common_button_check_off.png");

    CheckboxTableViewCell* cell = CheckboxTableViewCell::create();
    EXPECT_TRUE(cell->getCheckbox()->isInSpriteSheet());
    EXPECT_TRUE(cell->getCheckbox()->isFrameDisplayed(on));
    // Switching off and on again checks that later changes also use the frames and do not fall
    // back to the separate files.
    cell->setChecked(false);
    EXPECT_TRUE(cell->getCheckbox()->isFrameDisplayed(off));
    cell->setChecked(true);
    EXPECT_TRUE(cell->getCheckbox()->isFrameDisplayed(on));
}
