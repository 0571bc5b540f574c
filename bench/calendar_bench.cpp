// The calendar's days and rows: a 1,000-day calendar file merged with the server's calendar
// state, against the bare read of the same file (JsonUtils, and RapidJSON alone); and 600
// frames of a fast drag down a table of those days, one row entering sight per frame and its
// calendar cell built, against the same table of empty cells.

#include <benchmark/benchmark.h>

#include <rapidjson/document.h>

#include <string>

#include "CalendarFixtures.h"
#include "Layers/CalendarCell.h"
#include "Models/CalendarModelManager.h"
#include "Models/ModelManager.h"
#include "TempDir.h"
#include "UiFixtures.h"
#include "UtilClasses/DBHelper.h"
#include "UtilClasses/JsonUtils.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/TableView.h"

namespace {

using namespace engine;

constexpr int kDays = 1000;
constexpr int kFrames = 600;
// Handed to mainLoop as a fixed step, so that each run is given the same frame times however long
// the frames really take.
constexpr float kFrame = 1.0f / 60;
const Size kView(750, 1100);
// Relative, so FileUtils has to be pointed at the package first; the name must go with the "c01"
// that the fixture writes and the benchmarks load.
const char* const kFile = "calendar/json/calendar_c01.json";

// Days with missions and side stories here and there, a route being chosen at chapter 600.
struct Fixture {
    // Declared before package, whose initializer uses it; members are built in this order.
    bnetest::TempDir temp;
    std::string package = temp / "package/";

    Fixture() {
        auto* files = FileUtils::getInstance();
        files->setDefaultResourceRootPath(package);
        files->setWritablePath(temp / "files/");
        files->setSearchPaths({temp / "files/"});
        Director::getInstance();
        ValueVector rows;
        for (int i = 0; i < kDays; ++i) {
            ValueMap row = bnetest::calendarRow(i);
            // Every fourth row from 1 on gets a mission, 250 in all, with the types alternating:
            // rows 1 and 9 have "18", rows 5 and 13 have "41". The mission's id is the row's
            // index.
            if (i % 4 == 1) row["mission_type"] = Value(i % 8 == 1 ? "18" : "41"), row["mission_id"] = Value(i);
            // Every third row gets a side story: row 3 has pov_type 2, 3 tickets and sub-chapter
            // 5003.
            if (i % 3 == 0)
                row["pov_type"] = Value(1 + i % 2), row["ticket_num_pov"] = Value(i % 6),
                row["chapter_id_sub"] = Value(5000 + i);
            rows.emplace_back(std::move(row));
        }
        bnetest::writeCalendar(package, "c01", rows);
        bnetest::writeCalendarCharacters(package);
        bnetest::writeUiPackage(package);
        bnetest::writeSpriteSheet(package, bnetest::kCalendarCellSheet);
        // The ids have to meet the rows above. Row 17 carries mission 17 with type "18", as in the
        // cleared list, and the bought chapters 5003, 5009 and 5300 belong to rows 3, 9 and 300,
        // all multiples of 3.
        bnetest::saveUserCalendar(R"({"chara_cd": "c01", "love_p1": 60, "need_love_p1": 50, "chapter_id": 600,
            "ticket_no": 2, "mission_id": 41, "clear_mission_list": [{"mission_id": 17, "group_cd": 18,
            "clear_type": "p"}], "buy_chapter_id_list": [5003, 5009, 5300]})");
    }
    // The body runs before temp is destroyed, so the databases are closed while the directory
    // object still exists. FileUtils goes last, after its possible users.
    ~Fixture() {
        CalendarModelManager::destroyInstance();
        ModelManager::destroyInstance();
        DBHelper::closeAllDatabases();
        Director::destroyInstance();
        FileUtils::destroyInstance();
    }
};

void BM_CalendarMerge(benchmark::State& state) {
    // Built outside the loop, so writing the files is not timed.
    Fixture fixture;
    for (auto _ : state) {
        CalendarModelManager::getInstance()->loadDataFromResource("c01", false);
        benchmark::DoNotOptimize(CalendarModelManager::getInstance()->getDataCount());
    }
    // Counts days, so the report's rate is days per second and can be compared with the two reads
    // below.
    state.SetItemsProcessed(state.iterations() * kDays);
}
BENCHMARK(BM_CalendarMerge)->Unit(benchmark::kMillisecond);

void BM_CalendarFileRead(benchmark::State& state) {
    Fixture fixture;
    for (auto _ : state) benchmark::DoNotOptimize(JsonUtils::getVectorFromFilePath(kFile).size());
    state.SetItemsProcessed(state.iterations() * kDays);
}
BENCHMARK(BM_CalendarFileRead)->Unit(benchmark::kMillisecond);

void BM_CalendarRapidJsonParse(benchmark::State& state) {
    Fixture fixture;
    // Read once, ahead of the loop: this benchmark times the parsing alone, without file access.
    const std::string text = FileUtils::getInstance()->getStringFromFile(kFile);
    for (auto _ : state) {
        // A new document each time, so that allocating and freeing its memory is part of the
        // measurement. Parse leaves text unchanged, and Size requires the root to be an array.
        rapidjson::Document document;
        document.Parse(text.c_str(), text.size());
        benchmark::DoNotOptimize(document.Size());
    }
    state.SetItemsProcessed(state.iterations() * kDays);
}
BENCHMARK(BM_CalendarRapidJsonParse)->Unit(benchmark::kMillisecond);

// Feeds the table in both scroll benchmarks. Row count and cell size are the same with and without
// days, so the two runs differ in the cells built and not in the table's layout.
class Rows : public TableViewDataSource {
public:
    explicit Rows(bool withDays) : _withDays(withDays) {}
    ssize_t numberOfCellsInTableView(TableView*) override { return kDays; }
    Size cellSizeForTable(TableView*) override { return CalendarCell::getCellSize(); }
    // New cells every time, as the calendar builds them.
    TableViewCell* tableCellAtIndex(TableView*, ssize_t idx) override {
        if (!_withDays) return CalendarCell::createEmpty();
        return CalendarCell::createWithData(CalendarModelManager::getInstance()->getDateModelByIndex(int(idx)));
    }

private:
    bool _withDays;
};

void scroll(benchmark::State& state, bool withDays) {
    Fixture fixture;
    // Must come before reloadData, which asks for cells that read their days from the manager. The
    // empty run loads them as well, to keep the setup equal.
    CalendarModelManager::getInstance()->loadDataFromResource("c01", false);
    CalendarCell::addSpriteFrameToCache();
    Rows rows(withDays);
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    TableView* table = TableView::create(&rows, kView);
    table->setVerticalFillOrder(TableView::VerticalFillOrder::TOP_DOWN);
    table->reloadData();
    scene->addChild(table);
    // One frame ahead of the timing, so the first showing of the scene is not counted.
    Director::getInstance()->mainLoop(kFrame);
    // The first row is in sight at the smallest offset; adding one cell height moves the table
    // down by one row.
    const float top = table->minContainerOffset().y;
    const float step = CalendarCell::getCellSize().height;
    for (auto _ : state) {
        for (int frame = 0; frame < kFrames; ++frame) {
            // With 600 frames the remainder changes nothing and the last offset is 599 rows down.
            // It would wrap at 990, short of the table's end, if kFrames were raised beyond that.
            table->setContentOffset(Vec2(0, top + step * float(frame % (kDays - 10))));
            Director::getInstance()->mainLoop(kFrame);
        }
        // The jump back to the top and the frame that rebuilds the rows there are kept out of the
        // time.
        state.PauseTiming();
        table->setContentOffset(Vec2(0, top));
        Director::getInstance()->mainLoop(kFrame);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}

void BM_CalendarCellsScroll(benchmark::State& state) { scroll(state, true); }
BENCHMARK(BM_CalendarCellsScroll)->Unit(benchmark::kMillisecond);

// The baseline: what BM_CalendarCellsScroll takes beyond this is the cost of filling the cells.
void BM_EmptyCellsScroll(benchmark::State& state) { scroll(state, false); }
BENCHMARK(BM_EmptyCellsScroll)->Unit(benchmark::kMillisecond);

} // namespace
