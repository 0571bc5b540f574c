/*
 * Runs a table view frame by frame and checks its edge gradients, its enter and exit animations,
 * scrolling to a row and the animated move of a row. The fixture links each table to a scripted
 * data source and to a delegate that records the callbacks, then waits until the first gradient
 * fades are over. Animations take two calls: setting a type puts the table into its starting
 * state, and the start call plays it. Offsets follow the engine's upward y axis, so a long list is
 * at its top at the lowest offset and at its bottom at 0.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BaseClasses/TNXTableView.h"
#include "EngineTest.h"
#include "TableFixtures.h"
#include "UiFixtures.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/InputInjector.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

using engine::Vec2;
using engine::test::kFrame;
using engine::test::runFrames;

namespace {

using Rows = bnetest::ScriptedRows<engine::TableViewCell>;
using Order = engine::TableView::VerticalFillOrder;

// Records what the table reports. Tests read the counters after running frames, and assigning a
// fresh `Screen()` resets them while the address given to the table stays the same.
class Screen : public TNXTableViewDelegate {
public:
    void tableViewDidFinishEnterAnimation(TNXTableView*) override {
        ++entered;
        // Engine time and not wall time, so it can be compared with `now()` to the frame.
        enteredAt = engine::Director::getInstance()->getTotalTime();
    }
    void tableViewDidFinishExitAnimation(TNXTableView*) override { ++exited; }
    void tableViewRemoveCellsByAnimation(TNXTableView*, const std::vector<int>& indexes) override {
        // Stores one entry per call, which lets a test tell one removal of two rows from two
        // removals of one.
        removals.push_back(indexes);
    }

    int entered = 0, exited = 0;
    double enteredAt = 0;
    std::vector<std::vector<int>> removals;
};

// The data source and the delegate are members handed to the table by address, so they live as
// long as the test that uses the table.
class TNXTableViewTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = bnetest::startUiScene(_package);
        // 100 x 20, stretched to the view's width.
        bnetest::writePicture(_package, TNXTableView::GRADIENT_IMAGE, 100, 20);
        rows.cellSize = engine::Size(300, 100);
    }
    // A view of 300 x height at (100, 100) over `count` rows of 300 x 100, filled and on screen.
    TNXTableView* makeTable(ssize_t count, float height = 300, Order order = Order::TOP_DOWN) {
        // The data source is shared by the tables of a test, so the count is set before
        // `reloadData` asks for rows. The fill order is also set before the reload, because it
        // decides where each row is placed.
        rows.count = count;
        TNXTableView* table = TNXTableView::create(&rows, engine::Size(300, height), -1);
        table->setVerticalFillOrder(order);
        table->setTNXTableViewDelegate(&screen);
        table->setPosition(100, 100);
        table->reloadData();
        scene->addChild(table);
        runFrames(7); // the gradient fades the first layout started end
        return table;
    }
    // Gives the opacity as an int for comparison with plain numbers from 0 to 255.
    static int opacity(engine::Sprite* sprite) { return sprite->getOpacity(); }
    static double now() { return engine::Director::getInstance()->getTotalTime(); }

    engine::Scene* scene = nullptr;
    Rows rows;
    Screen screen;
};

} // namespace

// Ten rows are 1000 high in a view of 300, so 700 is hidden: all of it below at offset -700, all
// of it above at 0. Two rows are only 200 high; offset 100 lifts them to the top of the view and
// leaves nothing hidden.
TEST_F(TNXTableViewTest, GradientsShowWhileContentIsHiddenBeyondTheirEdge) {
    struct Case {
        const char* name;
        ssize_t count;
        float offset; // 10 rows: 1000 high in a view of 300, offsets -700 (top) to 0 (bottom)
        int top, bottom;
    } cases[] = {
        {"at the top", 10, -700, 0, 255},
        {"in the middle", 10, -300, 255, 255},
        {"at the bottom", 10, 0, 255, 0},
        {"content that fits", 2, 100, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TNXTableView* table = makeTable(c.count);
        table->setContentOffset(Vec2(0, c.offset));
        runFrames(7);
        EXPECT_EQ(opacity(table->getTopGradient()), c.top);
        EXPECT_EQ(opacity(table->getBottomGradient()), c.bottom);
        // Both sit on the edges of the window onto the content, stretched to its width.
        EXPECT_FLOAT_EQ(table->getTopGradient()->getPositionY(), 300 - c.offset - 10);
        // At offset -300 the view shows the content from 300 to 600, which puts the centres of the
        // gradients at 310 and 590. The 10 is half the height of the picture.
        EXPECT_FLOAT_EQ(table->getBottomGradient()->getPositionY(), -c.offset + 10);
        EXPECT_FLOAT_EQ(table->getTopGradient()->getBoundingBox().size.width, 300);
        EXPECT_FLOAT_EQ(table->getTopGradient()->getRotation(), 180);
        table->removeFromParent();
    }
}

TEST_F(TNXTableViewTest, ADragDownTheListFadesTheTopGradientInOver008Seconds) {
    TNXTableView* table = makeTable(10);
    EXPECT_EQ(opacity(table->getBottomGradient()), 255); // a long list starts with more below
    EXPECT_EQ(opacity(table->getTopGradient()), 0);

    engine::InputInjector::touchBegan(0, {250, 150});
    engine::InputInjector::touchMoved(0, {250, 160}); // past the dead zone: the drag starts
    engine::InputInjector::touchMoved(0, {250, 260});
    // The view started at -700. The 10 that started the drag are not scrolled, so only the second
    // move of 100 counts.
    EXPECT_FLOAT_EQ(table->getContentOffset().y, -600);
    runFrames(3); // the fade's first step counts no time: 2 frames into 0.08 s
    EXPECT_GT(opacity(table->getTopGradient()), 0);
    EXPECT_LT(opacity(table->getTopGradient()), 255);
    // Five frames of time have now passed, 0.083 s, just over the length of the fade.
    runFrames(3);
    EXPECT_EQ(opacity(table->getTopGradient()), 255);
    engine::InputInjector::touchEnded(0, {250, 260});
}

TEST_F(TNXTableViewTest, AFadeWaitsWhileAnotherActionRunsOnTheGradientUntilTheNextScroll) {
    TNXTableView* table = makeTable(10);
    // A delay of 0.5 s is 30 frames. It only keeps the gradient busy while the offset changes.
    table->getTopGradient()->runAction(engine::DelayTime::create(0.5f));
    table->setContentOffset(Vec2(0, -300));
    runFrames(40);
    EXPECT_EQ(opacity(table->getTopGradient()), 0); // the fade was never started
    EXPECT_EQ(table->getTopGradient()->getNumberOfRunningActions(), 0u);
    // Scrolling by 1 is enough: the gradients are judged again on each change of the offset, and
    // the delay is gone by now.
    table->setContentOffset(Vec2(0, -299));
    runFrames(7);
    EXPECT_EQ(opacity(table->getTopGradient()), 255);
}

TEST_F(TNXTableViewTest, InvalidGradientsAreHiddenAndLeftAloneByScrolling) {
    TNXTableView* table = makeTable(10);
    table->setIsGradientValid(false);
    EXPECT_FALSE(table->getTopGradient()->isVisible());
    EXPECT_FALSE(table->getBottomGradient()->isVisible());
    // Offset 0 is the bottom of the list, where valid gradients would end at 255 and 0. The values
    // below are still those of the top, which shows that no fade ran.
    table->setContentOffset(Vec2(0, 0));
    runFrames(7);
    EXPECT_EQ(opacity(table->getTopGradient()), 0);
    EXPECT_EQ(opacity(table->getBottomGradient()), 255);
    table->setIsGradientValid(true);
    EXPECT_TRUE(table->getTopGradient()->isVisible());
}

// A view of 450 shows four and a half rows, so five cells take part, each starting 0.075 s after
// the one above it. The fifth waits 4 x 0.075 = 0.3 s, which leaves it 0.15 s to arrive by 0.45 s.
TEST_F(TNXTableViewTest, CellsSlideInFromTheTopRowOneAfterAnotherAndTheTableEndsAfter045Seconds) {
    for (Order order : {Order::TOP_DOWN, Order::BOTTOM_UP}) {
        SCOPED_TRACE(order == Order::TOP_DOWN ? "top-down" : "bottom-up");
        // Clears `entered` from the previous order; otherwise the wait for the end below would
        // return at once.
        screen = Screen();
        TNXTableView* table = makeTable(20, 450, order);
        // The rows in sight, from the top of the view down.
        std::vector<engine::TableViewCell*> cells;
        // Bottom-up puts row 19 at the top, so the cells from the top down are 19, 18, 17, 16 and
        // 15.
        for (ssize_t i = 0; i < 5; ++i) cells.push_back(table->cellAtIndex(order == Order::TOP_DOWN ? i : 19 - i));
        // Stops the test before a missing cell is dereferenced.
        for (engine::TableViewCell* cell : cells) ASSERT_NE(cell, nullptr);

        table->setEnterAnimationType(TNXTableView::ENTER_CELL_SLIDE_IN);
        EXPECT_FALSE(table->isTouchEnabled());
        for (engine::TableViewCell* cell : cells) EXPECT_FLOAT_EQ(cell->getPositionX(), 300); // 150 + 300 / 2

        const double start = now();
        table->startEnterAnimation();
        runFrames(5); // 4 frames of time: 0.067 s
        EXPECT_LT(cells[0]->getPositionX(), 300);
        EXPECT_FLOAT_EQ(cells[1]->getPositionX(), 300); // waits 0.075 s
        runFrames(13);                                  // 0.283 s
        EXPECT_LT(cells[3]->getPositionX(), 300);       // waited 0.225 s
        EXPECT_FLOAT_EQ(cells[4]->getPositionX(), 300); // waits 0.3 s
        EXPECT_TRUE(engine::test::runUntil([&] { return screen.entered > 0; }, 1));
        // One frame is added because the first step of an action counts no time.
        EXPECT_NEAR(screen.enteredAt - start, 0.45 + kFrame, 1e-4);
        for (engine::TableViewCell* cell : cells) EXPECT_FLOAT_EQ(cell->getPositionX(), 0);
        EXPECT_TRUE(table->isTouchEnabled());
        table->removeFromParent();
    }
}

TEST_F(TNXTableViewTest, ExpandingDownKeepsTheTopEdgeAndRestoresThePositionAfterwards) {
    TNXTableView* table = makeTable(10, 400);
    table->setPosition(100, 200);
    // The numbers below depend on this: while the anchor is ignored, the position (100, 200) is
    // the lower left corner.
    ASSERT_TRUE(table->isIgnoreAnchorPointForPosition());
    table->setEnterAnimationType(TNXTableView::ENTER_EXPAND_DOWN);
    EXPECT_FALSE(table->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(table->getAnchorPoint(), Vec2(0.5f, 1.0f));
    // The middle of the top edge: 100 + 300 / 2 = 250 and 200 + 400 = 600. With the anchor there,
    // scaling y moves only the lower edge.
    EXPECT_EQ(table->getPosition(), Vec2(250, 600));
    EXPECT_FLOAT_EQ(table->getScaleY(), 0);

    table->startEnterAnimation();
    runFrames(7);
    EXPECT_GT(table->getScaleY(), 0);
    EXPECT_LT(table->getScaleY(), 1);
    // Halfway through, the top edge has not moved although the height is still growing.
    EXPECT_FLOAT_EQ(table->getBoundingBox().getMaxY(), 600);
    EXPECT_EQ(screen.entered, 0);
    runFrames(7);
    EXPECT_EQ(screen.entered, 1);
    // The flag, the anchor and the position must all return together, since the same position
    // means another place under another anchor.
    EXPECT_TRUE(table->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(table->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
    EXPECT_EQ(table->getPosition(), Vec2(100, 200));
    EXPECT_FLOAT_EQ(table->getScaleY(), 1);
    EXPECT_TRUE(table->isTouchEnabled());
}

TEST_F(TNXTableViewTest, AnEntryPlaysOnlyAfterItsPreparationAndOncePerPreparation) {
    TNXTableView* table = makeTable(10);
    // Nothing has been prepared, so the call must neither start an action nor turn touches off.
    table->startEnterAnimation();
    EXPECT_EQ(table->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(table->isTouchEnabled());

    table->setEnterAnimationType(TNXTableView::ENTER_FADE_IN);
    EXPECT_EQ(table->getOpacity(), 0);
    // The cells sit in the container, so it has to pass the table's opacity on for them to fade as
    // well.
    EXPECT_TRUE(table->getContainer()->isCascadeOpacityEnabled());
    table->startEnterAnimation();
    // The second call falls into the running entry. The single report below shows that it started
    // no second one.
    table->startEnterAnimation();
    runFrames(20);
    EXPECT_EQ(table->getOpacity(), 255);
    EXPECT_EQ(screen.entered, 1);
    // The preparation was used up by the first entry, so the count stays at 1.
    table->startEnterAnimation();
    runFrames(20);
    EXPECT_EQ(screen.entered, 1);
}

TEST_F(TNXTableViewTest, TheExitFadesTheTableOutAndLeavesItHiddenWithTouchesOff) {
    TNXTableView* table = makeTable(10);
    table->startExitAnimation(); // not armed
    runFrames(20);
    EXPECT_TRUE(table->isVisible());

    table->setExitAnimationType(TNXTableView::EXIT_FADE_OUT);
    // Touches go off as soon as the exit is prepared, before it plays, and unlike after an entry
    // they stay off.
    EXPECT_FALSE(table->isTouchEnabled());
    table->startExitAnimation();
    runFrames(7);
    EXPECT_GT(table->getOpacity(), 0);
    EXPECT_EQ(screen.exited, 0);
    runFrames(7);
    EXPECT_EQ(table->getOpacity(), 0);
    EXPECT_FALSE(table->isVisible());
    EXPECT_FALSE(table->isTouchEnabled());
    EXPECT_EQ(screen.exited, 1);
}

// The offset is minus the height of the row's lower edge. Top-down, row 5 ends 600 below the top
// of 1000, at 400, which gives -400; bottom-up it starts at 500, which gives -500. Row 0 top-down
// would need -900 and is held at -700.
TEST_F(TNXTableViewTest, ScrollingToACellMakesItTheLowestVisibleRowWithinTheRange) {
    struct Case {
        const char* name;
        Order order;
        int index;
        float offset; // 10 rows of 100 in a view of 300: offsets -700 to 0
    } cases[] = {
        {"top-down first row, clamped to the top", Order::TOP_DOWN, 0, -700},
        {"top-down middle row", Order::TOP_DOWN, 5, -400},
        {"top-down last row", Order::TOP_DOWN, 9, 0},
        {"bottom-up first row", Order::BOTTOM_UP, 0, 0},
        {"bottom-up middle row", Order::BOTTOM_UP, 5, -500},
        {"bottom-up last row, clamped to the top", Order::BOTTOM_UP, 9, -700},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TNXTableView* table = makeTable(10, 300, c.order);
        // Starts at an offset that is no case's target, so the check halfway can't pass or fail by
        // chance.
        table->setContentOffset(Vec2(0, -350));
        table->setContentOffsetByCellIndexInDuration(c.index, 0.2f);
        runFrames(7);
        EXPECT_NE(table->getContentOffset().y, c.offset); // on its way
        // 14 frames give 13 of time, about 0.217 s, just past the 0.2 s of the scroll.
        runFrames(7);
        EXPECT_FLOAT_EQ(table->getContentOffset().y, c.offset);
        EXPECT_FLOAT_EQ(table->getContentOffset().x, 0);
        table->removeFromParent();
    }
}

TEST_F(TNXTableViewTest, ScrollingToARowThatDoesNotExistChangesNothing) {
    for (ssize_t count : {0, 10}) {
        SCOPED_TRACE(count);
        TNXTableView* table = makeTable(count);
        const Vec2 before = table->getContentOffset();
        // Both indexes lie just outside 0 to 9. In the empty table there is no valid index at all.
        for (int index : {-1, 10}) table->setContentOffsetByCellIndexInDuration(index, 0.2f);
        // Checked before any frame runs, so a scroll that was started by mistake is still there to
        // be counted.
        EXPECT_EQ(table->getContainer()->getNumberOfRunningActions(), 0u);
        runFrames(20);
        EXPECT_EQ(table->getContentOffset(), before);
        table->removeFromParent();
    }
}

TEST_F(TNXTableViewTest, RemovalsGoToTheDelegateAndACellMovesToItsNewPlace) {
    TNXTableView* table = makeTable(10);
    // An empty list must not reach the delegate.
    table->removeCellsByAnimation({});
    EXPECT_TRUE(screen.removals.empty());
    table->removeCellsByAnimation({2, 4});
    // A single index arrives through the same callback as a list of one.
    table->removeCellAtIndexByAnimation(3);
    ASSERT_EQ(screen.removals.size(), 2u);
    EXPECT_EQ(screen.removals[0], (std::vector<int>{2, 4}));
    EXPECT_EQ(screen.removals[1], (std::vector<int>{3}));

    engine::TableViewCell* cell = table->cellAtIndex(1);
    ASSERT_NE(cell, nullptr);
    // Both places are read before the move, because afterwards the moved cell also carries index
    // 0.
    const Vec2 from = cell->getPosition(), to = table->cellAtIndex(0)->getPosition();
    table->startRemoveCellAnimation(1, 0);
    // The index changes at once, while the cell itself starts to move only after the delay.
    EXPECT_EQ(cell->getIdx(), 0);
    runFrames(6); // the move waits 0.1 s
    EXPECT_EQ(cell->getPosition(), from);
    runFrames(14);
    EXPECT_EQ(cell->getPosition(), to);

    // A row out of sight gets a cell from the data source, which slides in from its old place.
    const int asked = rows.asked;
    // A view of 300 at the top shows rows 0 to 2, so neither row 6 nor row 5 has a cell yet and
    // exactly one is asked for.
    table->startRemoveCellAnimation(6, 5);
    EXPECT_EQ(rows.asked, asked + 1);
    engine::TableViewCell* fetched = table->cellAtIndex(5);
    ASSERT_NE(fetched, nullptr);
    // The lower edge of row 6 is at 1000 - 700 = 300 and that of row 5 at 400, so the cell moves
    // up by one row.
    EXPECT_EQ(fetched->getPosition(), Vec2(0, 300));
    runFrames(20);
    EXPECT_EQ(fetched->getPosition(), Vec2(0, 400));
}

TEST_F(TNXTableViewTest, CreatingKeepsTheTagUnlessItIsMinusOne) {
    rows.count = 3;
    EXPECT_EQ(TNXTableView::create(&rows, engine::Size(300, 300), 42)->getTag(), 42);
    TNXTableView* untagged = TNXTableView::create(&rows, engine::Size(300, 300), -1);
    // Compared with the tag of a new node, so the test does not rely on what the engine's default
    // is.
    EXPECT_EQ(untagged->getTag(), engine::Node::create()->getTag());
    EXPECT_TRUE(untagged->isCascadeOpacityEnabled());
    // As children of the container the gradients are placed in content coordinates, so they have
    // to be moved with each scroll to stay at the edges of the view.
    EXPECT_EQ(untagged->getTopGradient()->getParent(), untagged->getContainer());
}
