/*
 * Checks how a CalendarCell turns one day's record into icons, ribbon, gauge, badge, cover and
 * arrow, and how touches on its icons are reported. Most tests build a record with day(), make a
 * cell from it and compare a text dump of one part, so position, size, frame and visibility are
 * checked together. The last test puts cells in a scrolling table: Days makes the cells and hands
 * them a delegate, and Reports writes what the delegate hears into a log. The sprite sheet has to
 * be loaded before any cell is made.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CalendarFixtures.h"
#include "EngineTest.h"
#include "Layers/CalendarCell.h"
#include "Models/CalendarDateModel.h"
#include "SheetFixtures.h"
#include "UiFixtures.h"
#include "engine/InputInjector.h"
#include "engine/RefVector.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TableView.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;

namespace {

// A day as the calendar's merge leaves it: unlocked and read unless the values say otherwise.
CalendarDateModel* day(const ValueMap& values) {
    // The defaults describe a day with no mission, no side story (pov_type -1), all five sections,
    // unlocked and read. A test therefore names just the values it is about, and these replace the
    // defaults key by key.
    ValueMap row{{"story_num", Value(12)},       {"mission_type", Value("")}, {"mission_id", Value(-1)},
                 {"pov_type", Value(-1)},        {"route_type", Value("")},   {"ticket_num_main", Value(5)},
                 {"unlocked_main", Value(true)}, {"readed_main", Value(true)}};
    for (auto& [key, value] : values) row[key] = value;
    return CalendarDateModel::createWithValueMap(row);
}

// Writes each call into one string, so a single comparison checks which icon reported, for which
// day and row, in what order, and that nothing else was reported.
class Reports : public CalendarCellDelegate {
public:
    void onTouchEndPremiumStoryButton(CalendarDateModel* model, int index) override { note("premium", model, index); }
    void onTouchEndMailButton(CalendarDateModel* model, int index) override { note("mail", model, index); }
    void onTouchEndPovStoryButton(CalendarDateModel* model, int index) override { note("pov", model, index); }
    std::string log;

private:
    void note(const char* what, CalendarDateModel* model, int index) {
        // The first tap of the last test, for instance, gives "pov day 1 row 0; ". The day comes
        // from the record and the row from the cell, so a mix-up of the two shows.
        log += std::string(what) + " day " + std::to_string(model->getStoryNumber()) + " row " + std::to_string(index) +
               "; ";
    }
};

// Rows of days, each cell built anew as it comes into sight, as the calendar does.
class Days : public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    ssize_t numberOfCellsInTableView(engine::TableView*) override { return ssize_t(models.size()); }
    engine::Size cellSizeForTable(engine::TableView*) override { return CalendarCell::getCellSize(); }
    // No old cell is taken from the table for reuse. The delegate is handed over at the time the
    // cell is made, so changing it later has no effect on cells in sight until the table reloads.
    engine::TableViewCell* tableCellAtIndex(engine::TableView*, ssize_t idx) override {
        CalendarCell* cell = CalendarCell::createWithData(models.at(size_t(idx)));
        cell->setDelegate(delegate);
        return cell;
    }
    void tableCellTouched(engine::TableView*, engine::TableViewCell* cell) override {
        // Adds the row number and a space for every cell the table itself reports as touched,
        // apart from what the icons report.
        touched += std::to_string(cell->getIdx()) + " ";
    }

    engine::RefVector<CalendarDateModel*> models;
    CalendarCellDelegate* delegate = nullptr;
    std::string touched;
};

// Holds a UI scene and the calendar's sprite sheet. The tests that use cell() read the new cell
// straight away, without adding it to the scene or running a frame.
class CalendarCellTest : public bnetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = bnetest::startUiScene(_package);
        // The sheet is written to the package first, then its frames go into the cache, from which
        // the cells take them by name.
        bnetest::writeSpriteSheet(_package, bnetest::kCalendarCellSheet);
        CalendarCell::addSpriteFrameToCache();
    }

    CalendarCell* cell(const ValueMap& values) {
        CalendarCell* made = CalendarCell::createWithData(day(values));
        // An EXPECT is used because the ASSERT macros return without a value and so cannot stand
        // in a function that returns a cell.
        EXPECT_NE(made, nullptr);
        return made;
    }
    // The dump of the cell's part at that place among the base's children: 0 mission, 1
    // letter, 2 point of view, 3 gauge, 4 ribbon, then the cover or badge and the arrow.
    std::string part(CalendarCell* c, size_t index) {
        // The base plate is the cell's first child and carries all the parts, so an empty cell,
        // which has no children, must not be passed here.
        const engine::Node* base = c->getChildren().at(0);
        return bnetest::sheetDump(base->getChildren().at(index), {&bnetest::kCalendarCellSheet});
    }

    engine::Scene* scene = nullptr;
};

} // namespace

TEST_F(CalendarCellTest, TheMissionIconFollowsTypeClearStateAndActivity) {
    // For type 18 the state n gives the normal story sprite, p gives a premium story button, and
    // any other state, such as x, counts as not cleared and goes by activity. Type 19 with n adds
    // a clear badge, whatever the activity. The frames ending in _on belong to the inactive
    // mission, not the active one. Other types keep a hidden sprite, so that the parts after it
    // keep their index.
    const struct {
        Value type;
        const char* state;
        bool active;
        std::string dump;
    } cases[] = {
        {Value("18"), "n", false, "BaseSprite pos=(440,72.5) size=(80,80) frame=normal_story.png\n"},
        {Value("18"), "p", true, "TNXButton pos=(440,72.5) size=(80,80) frame=premium_story.png\n"},
        {Value("18"), "", true, "BaseSprite pos=(440,72.5) size=(80,80) frame=avatar_misson.png\n"},
        {Value("18"), "", false, "BaseSprite pos=(440,72.5) size=(80,80) frame=avatar_misson_on.png\n"},
        {Value("18"), "x", true, "BaseSprite pos=(440,72.5) size=(80,80) frame=avatar_misson.png\n"},
        {Value("19"), "n", true,
         "BaseSprite pos=(440,72.5) size=(80,80) frame=love_misson_on.png\n"
         "  BaseSprite pos=(80,15) size=(40,20) frame=clear.png\n"},
        {Value("19"), "", true, "BaseSprite pos=(440,72.5) size=(80,80) frame=love_misson.png\n"},
        {Value("19"), "", false, "BaseSprite pos=(440,72.5) size=(80,80) frame=love_misson_on.png\n"},
        {Value("41"), "p", true, "BaseSprite pos=(440,72.5) size=(80,80) hidden frame=avatar_misson_disable.png\n"},
        {Value(""), "", false, "BaseSprite pos=(440,72.5) size=(80,80) hidden frame=avatar_misson_disable.png\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type.asString() + "/" + c.state + (c.active ? " active" : ""));
        CalendarCell* made = cell({{"mission_type", c.type},
                                   {"mission_id", Value(7)},
                                   {"mission_clear_state", Value(c.state)},
                                   {"mission_active", Value(c.active)}});
        // Child nodes are part of the dump, so a badge that is missing or not wanted fails the
        // comparison too.
        EXPECT_EQ(part(made, 0), c.dump);
    }
}

TEST_F(CalendarCellTest, LetterAndSideStoryIconsWithTheirCornerBadges) {
    const struct {
        const char* name;
        ValueMap values;
        // Which part the row looks at: 1 is the letter, 2 the side story.
        size_t part;
        // These flags say whether the day has a letter or side story at all, not whether it can be
        // opened. An unread letter has a greyed icon, yet hasLetter is true.
        bool hasLetter, hasHisStory;
        // A TNXButton appears where the icon can be used: a letter once cleared, a side story once
        // touchable. A side story that is touchable but not bought is a button with a badge. With
        // pov_type 2 and no touch allowed, the icon is greyed and gets the opening badge if the
        // day is unlocked.
        std::string dump;
    } cases[] = {
        {"letter cleared",
         {{"mission_type", Value("41")}, {"mission_clear_state", Value("n")}},
         1,
         true,
         false,
         "TNXButton pos=(555,72.5) size=(70,60) frame=letter.png\n"},
        {"letter read, not cleared",
         {{"mission_type", Value("41")}},
         1,
         true,
         false,
         "BaseSprite pos=(555,72.5) size=(70,60) frame=letter.png\n"
         "  BaseSprite pos=(10,55) size=(30,20) frame=letter_not.png\n"},
        {"letter unread, not cleared",
         {{"mission_type", Value("41")}, {"readed_main", Value(false)}},
         1,
         true,
         false,
         "BaseSprite pos=(555,72.5) size=(70,60) frame=letter_disable.png\n"},
        {"no letter",
         {{"mission_type", Value("19")}},
         1,
         false,
         false,
         "BaseSprite pos=(555,72.5) size=(70,60) frame=letter_off.png\n"},
        {"no side story", {}, 2, false, false, "BaseSprite pos=(655,72.5) size=(76,64) frame=sp_story_off.png\n"},
        {"side story usable, not bought",
         {{"pov_type", Value(1)}, {"touchable_pov", Value(true)}},
         2,
         false,
         true,
         "TNXButton pos=(655,72.5) size=(76,64) frame=sp_story.png\n"
         "  BaseSprite pos=(10,59) size=(30,20) frame=sp_story_not.png\n"},
        {"side story usable and bought",
         {{"pov_type", Value(1)}, {"touchable_pov", Value(true)}, {"unlocked_pov", Value(true)}},
         2,
         false,
         true,
         "TNXButton pos=(655,72.5) size=(76,64) frame=sp_story.png\n"},
        {"after the clear, unlocked",
         {{"pov_type", Value(2)}},
         2,
         false,
         true,
         "BaseSprite pos=(655,72.5) size=(76,64) frame=sp_story_disable.png\n"
         "  BaseSprite pos=(20,57) size=(50,24) frame=after_round_2_opening_badge.png\n"},
        {"after the clear, locked",
         {{"pov_type", Value(2)}, {"unlocked_main", Value(false)}},
         2,
         false,
         true,
         "BaseSprite pos=(655,72.5) size=(76,64) frame=sp_story_disable.png\n"},
        {"not yet usable",
         {{"pov_type", Value(1)}},
         2,
         false,
         true,
         "BaseSprite pos=(655,72.5) size=(76,64) frame=sp_story_disable.png\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CalendarCell* made = cell(c.values);
        EXPECT_EQ(part(made, c.part), c.dump);
        // For a side story, pov_type 1 or 2 sets the flag, even while the icon is greyed; the
        // default -1 leaves it false.
        EXPECT_EQ(made->getHasLetter(), c.hasLetter);
        EXPECT_EQ(made->getHasHisStory(), c.hasHisStory);
    }
}

TEST_F(CalendarCellTest, TheRibbonShowsTheEpisodeOrTheRoute) {
    // The digits and the route names are gold; the white characters around a number carry no
    // colour in the dump.
    const char* const gold = " textColor=(255,200,0)";
    // An episode number is a label of its own, laid over a gap in the text at the same centre. One
    // digit gets three spaces and two digits get five, so the change comes between 9 and 10. The
    // widths follow: 22 + 3 × 11 + 22 = 77, and with five spaces 99. Up to 26 the number is shown;
    // from 27 on the route name takes its place, and a day 28 with an empty route gets the same
    // name as route b.
    const struct {
        int number;
        const char* route;
        std::string labels;
    } cases[] = {
        {9, "",
         "  BaseLabel pos=(55,31) size=(77,22) text=\"第   話\"\n  BaseLabel pos=(55,31) size=(11,22) text=\"9\"" +
             std::string(gold) + "\n"},
        {10, "",
         "  BaseLabel pos=(55,31) size=(99,22) text=\"第     話\"\n  BaseLabel pos=(55,31) size=(22,22) text=\"10\"" +
             std::string(gold) + "\n"},
        {26, "",
         "  BaseLabel pos=(55,31) size=(99,22) text=\"第     話\"\n  BaseLabel pos=(55,31) size=(22,22) text=\"26\"" +
             std::string(gold) + "\n"},
        {27, "a", "  BaseLabel pos=(55,31) size=(44,22) text=\"寵愛\"" + std::string(gold) + "\n"},
        {27, "b", "  BaseLabel pos=(55,31) size=(44,22) text=\"愛戀\"" + std::string(gold) + "\n"},
        {28, "", "  BaseLabel pos=(55,31) size=(44,22) text=\"愛戀\"" + std::string(gold) + "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        CalendarCell* made = cell({{"story_num", Value(c.number)}, {"route_type", Value(c.route)}});
        EXPECT_EQ(part(made, 4), "BaseSprite pos=(63,70) size=(110,62) frame=bg_ribon.png\n" + c.labels);
    }
}

TEST_F(CalendarCellTest, TheGaugeGrowsBySectionWithTheMarkerOnlyWhileUnread) {
    // The gauge's background is there for every day, and comes after the bar in the dump.
    const std::string base = "  BaseSprite pos=(0,0) size=(250,40) frame=gauge_progress_base.png\n";
    // The first section makes the bar 24 wide and each further one adds 50: three give 24 + 2 × 50
    // = 124, five give 224. With no section there is no bar at all, and so no marker. The marker
    // is 16 wide and its centre is 8 before the bar's end, at 124 - 8 = 116, so it ends flush with
    // the bar.
    const struct {
        int sections;
        bool read;
        std::string dump;
    } cases[] = {
        {0, false, base},
        {1, false,
         "  Scale9Sprite pos=(-113,0) size=(24,30) frame=gauge_progress_bar.png\n"
         "    BaseSprite pos=(16,15) size=(16,30) frame=gauge_progress_now.png\n" +
             base},
        {3, false,
         "  Scale9Sprite pos=(-113,0) size=(124,30) frame=gauge_progress_bar.png\n"
         "    BaseSprite pos=(116,15) size=(16,30) frame=gauge_progress_now.png\n" +
             base},
        {5, true, "  Scale9Sprite pos=(-113,0) size=(224,30) frame=gauge_progress_bar.png\n" + base},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sections);
        // Sections and the read flag are set apart from each other, because the width depends on
        // the first and the marker on the second.
        CalendarCell* made = cell({{"ticket_num_main", Value(c.sections)}, {"readed_main", Value(c.read)}});
        EXPECT_EQ(part(made, 3), "Node pos=(250,72.5) size=(0,0)\n" + c.dump);
    }
}

TEST_F(CalendarCellTest, ALockedDayIsCoveredWholeAndInactive) {
    // The day has a pov_type of 2, which would earn an opening badge if it were unlocked; the dump
    // below shows the greyed icon without one.
    CalendarCell* locked = cell({{"unlocked_main", Value(false)},
                                 {"readed_main", Value(false)},
                                 {"ticket_num_main", Value(0)},
                                 {"pov_type", Value(2)}});
    EXPECT_FALSE(locked->isActive());
    EXPECT_FALSE(locked->isCurrent());
    // The whole cell is compared here to fix the order of its parts. The cover is the base picture
    // again, black at half opacity, and comes after all icons and the ribbon so that it darkens
    // them; the arrow comes after the cover.
    EXPECT_EQ(bnetest::sheetDump(locked, {&bnetest::kCalendarCellSheet}),
              "CalendarCell pos=(0,0) size=(750,145)\n"
              "  BaseSprite pos=(25,0) size=(700,140) frame=base_block.png\n"
              "    BaseSprite pos=(440,72.5) size=(80,80) hidden frame=avatar_misson_disable.png\n"
              "    BaseSprite pos=(555,72.5) size=(70,60) frame=letter_off.png\n"
              "    BaseSprite pos=(655,72.5) size=(76,64) frame=sp_story_disable.png\n"
              "    Node pos=(250,72.5) size=(0,0)\n"
              "      BaseSprite pos=(0,0) size=(250,40) frame=gauge_progress_base.png\n"
              "    BaseSprite pos=(63,70) size=(110,62) frame=bg_ribon.png\n"
              "      BaseLabel pos=(55,31) size=(99,22) text=\"第     話\"\n"
              "      BaseLabel pos=(55,31) size=(22,22) text=\"12\" textColor=(255,200,0)\n"
              "    BaseSprite pos=(350,70) size=(700,140) opacity=128 color=(0,0,0) frame=base_block.png\n"
              "    BaseSprite pos=(0,70) size=(30,40) hidden frame=arrow.png\n");

    CalendarCell* unread = cell({{"readed_main", Value(false)}, {"ticket_num_main", Value(2)}});
    // Being active does not require the day to have been read.
    EXPECT_TRUE(unread->isActive());
    // The new badge takes index 5, where a locked day has its cover, which moves the arrow to
    // index 6.
    EXPECT_EQ(part(unread, 5), "BaseSprite pos=(60,105) size=(40,20) frame=new.png\n");
    // The arrow exists from the start and is merely shown or hidden, so the number of parts stays
    // the same when the current day changes.
    unread->setCurrent(true);
    EXPECT_TRUE(unread->isCurrent());
    EXPECT_EQ(part(unread, 6), "BaseSprite pos=(0,70) size=(30,40) frame=arrow.png\n");
    unread->setCurrent(false);
    EXPECT_EQ(part(unread, 6), "BaseSprite pos=(0,70) size=(30,40) hidden frame=arrow.png\n");

    // The read day has neither badge nor cover: the arrow follows the ribbon.
    EXPECT_EQ(part(cell({}), 5), "BaseSprite pos=(0,70) size=(30,40) hidden frame=arrow.png\n");

    CalendarCell* blank = CalendarCell::createEmpty();
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(blank->getChildrenCount(), 0u);
}

TEST_F(CalendarCellTest, IconButtonsReportTheirDayAndRowWhileTheTableStillScrolls) {
    Reports reports;
    Days days;
    days.delegate = &reports;
    // Ten days of 145 make 1450, more than the 600 high view, so the table can scroll. Every row
    // has a usable side story; row 1 also gets a premium story button and row 2 a letter button.
    // Days count from 1 and rows from 0, so row 1 is day 2.
    for (int i = 0; i < 10; ++i)
        days.models.pushBack(day({{"story_num", Value(i + 1)},
                                  {"mission_type", Value(i == 1   ? "18"
                                                         : i == 2 ? "41"
                                                                  : "")},
                                  {"mission_id", Value(100 + i)},
                                  {"mission_clear_state", Value(i == 1 ? "p" : "n")},
                                  {"pov_type", Value(1)},
                                  {"touchable_pov", Value(true)}}));
    // Rows of 145 from the top of a view 600 high: the icons of row r at y 600 - 145r - 72.5.
    auto* table = engine::TableView::create(&days, engine::Size(750, 600));
    // Puts row 0 at the top, which the heights computed by iconY depend on.
    table->setVerticalFillOrder(engine::TableView::VerticalFillOrder::TOP_DOWN);
    table->setDelegate(&days);
    table->reloadData();
    scene->addChild(table);
    engine::test::runFrames(1);
    // Gives 527.5 for row 0, 382.5 for row 1 and 237.5 for row 2, valid while the table is at its
    // top.
    auto iconY = [](int row) { return 600 - 145.0f * row - 72.5f; };

    // The base plate starts at x = 25 in the cell, so the icons at 655, 440 and 555 on it are
    // touched at 680, 465 and 580.
    engine::InputInjector::tap(Vec2(680, iconY(0)));
    engine::InputInjector::tap(Vec2(465, iconY(1)));
    engine::InputInjector::tap(Vec2(580, iconY(2)));
    EXPECT_EQ(reports.log, "pov day 1 row 0; premium day 2 row 1; mail day 3 row 2; ");
    // Not swallowed: the table saw each touch too.
    EXPECT_EQ(days.touched, "0 1 2 ");

    // A drag that starts on an icon scrolls the table; the rows then hold other cells.
    const float before = table->getContentOffset().y;
    engine::InputInjector::touchBegan(1, Vec2(680, iconY(1)));
    // The finger goes up in ten steps of 29, together 290 or two rows, as a real drag would,
    // rather than in one jump.
    for (int step = 1; step <= 10; ++step) engine::InputInjector::touchMoved(1, Vec2(680, iconY(1) + 29.0f * step));
    engine::InputInjector::touchEnded(1, Vec2(680, iconY(1) + 290));
    // A second's worth of frames lets the movement after the release die down before the offset is
    // read.
    engine::test::runFrames(60);
    // Asks for a clear scroll, not an exact distance, since the table may go on moving after the
    // finger is lifted.
    EXPECT_GT(table->getContentOffset().y, before + 100);
    // The log is unchanged: a touch that turned into a drag does not count as a press on the icon
    // it began on.
    EXPECT_EQ(reports.log, "pov day 1 row 0; premium day 2 row 1; mail day 3 row 2; ");

    // Once row 3 is at the top, the icon there reports day 4 and row 3.
    reports.log.clear();
    // The smallest offset shows row 0 at the top, and each 145 added moves the content up by one
    // row, so three of them bring row 3 there.
    table->setContentOffset(Vec2(0, table->minContainerOffset().y + 145 * 3));
    engine::test::runFrames(1);
    engine::InputInjector::tap(Vec2(680, iconY(0)));
    EXPECT_EQ(reports.log, "pov day 4 row 3; ");

    // Without a delegate a touch on an icon does nothing more than reach the table.
    days.delegate = nullptr;
    table->reloadData();
    engine::test::runFrames(1);
    reports.log.clear();
    days.touched.clear();
    engine::InputInjector::tap(Vec2(680, iconY(0)));
    EXPECT_EQ(reports.log, "");
    // The reload also brings the table back to its top, so the row under the finger is 0 again and
    // not 3.
    EXPECT_EQ(days.touched, "0 ");
}
