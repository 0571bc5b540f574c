// The table view: one frame of a 1,000-row list scrolling 7 points a frame (the recycling of
// the rows that leave and enter sight, then the frame itself), and a reload of the 1,000 rows.
// The bare baselines do the same work on the same cells without the table: the rows in sight
// found by division and placed, and the 1,000 row sizes added up.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/TableView.h"

namespace {

using namespace engine;

constexpr float kFrame = 1.0f / 60;
constexpr ssize_t kRows = 1000;
constexpr float kRowHeight = 50;
const Size kView(750, 1100);
constexpr float kStep = 7;

class Rows : public TableViewDataSource {
public:
    ssize_t numberOfCellsInTableView(TableView*) override { return kRows; }
    Size tableCellSizeForIndex(TableView*, ssize_t) override { return Size(kView.width, kRowHeight); }
    TableViewCell* tableCellAtIndex(TableView* table, ssize_t) override {
        TableViewCell* cell = table->dequeueCell();
        return cell ? cell : TableViewCell::create();
    }
};

struct Screen {
    Screen() {
        Director::destroyInstance();
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        table = TableView::create(&rows, kView);
        table->setVerticalFillOrder(TableView::VerticalFillOrder::TOP_DOWN);
        table->reloadData();
        scene->addChild(table);
        Director::getInstance()->mainLoop(kFrame);
    }
    ~Screen() { Director::destroyInstance(); }
    Rows rows;
    Scene* scene = nullptr;
    TableView* table = nullptr;
};

// The next offset of a drag down the list and back to its start at the end.
float nextOffset(float y, float lowest) { return y + kStep > 0 ? lowest : y + kStep; }

void BM_TableScrollFrame(benchmark::State& state) {
    Screen screen;
    const float lowest = screen.table->minContainerOffset().y;
    float y = lowest;
    for (auto _ : state) {
        y = nextOffset(y, lowest);
        screen.table->setContentOffset(Vec2(0, y));
        Director::getInstance()->mainLoop(kFrame);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TableScrollFrame)->Unit(benchmark::kMicrosecond);

void BM_TableReload(benchmark::State& state) {
    Screen screen;
    for (auto _ : state) screen.table->reloadData();
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_TableReload)->Unit(benchmark::kMicrosecond);

// Baselines: the same cells, placed by hand.

struct BareCells {
    BareCells() {
        Director::destroyInstance();
        Director::getInstance();
        for (int i = 0; i < 24; ++i) {
            TableViewCell* cell = TableViewCell::create();
            cell->retain();
            cells.push_back(cell);
        }
    }
    ~BareCells() {
        for (TableViewCell* cell : cells) cell->release();
        Director::destroyInstance();
    }
    // The rows in sight at the offset (top-down), each placed on a cell.
    void place(float offset) {
        const float content = kRowHeight * kRows;
        const float top = content - (-offset + kView.height);
        const auto first = static_cast<ssize_t>(top / kRowHeight);
        for (size_t i = 0; i < cells.size() && first + ssize_t(i) < kRows; ++i) {
            const ssize_t row = first + ssize_t(i);
            cells[i]->setIdx(row);
            cells[i]->setPosition(0, content - kRowHeight * float(row + 1));
        }
    }
    std::vector<TableViewCell*> cells;
};

void BM_BareScrollLoop(benchmark::State& state) {
    BareCells bare;
    const float lowest = kView.height - kRowHeight * kRows;
    float y = lowest;
    for (auto _ : state) {
        y = nextOffset(y, lowest);
        bare.place(y);
        benchmark::DoNotOptimize(bare.cells.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BareScrollLoop)->Unit(benchmark::kMicrosecond);

void BM_BareReloadLoop(benchmark::State& state) {
    BareCells bare;
    Rows rows;
    std::vector<float> positions(size_t(kRows) + 1);
    const float lowest = kView.height - kRowHeight * kRows;
    for (auto _ : state) {
        float at = 0;
        for (ssize_t i = 0; i < kRows; ++i) {
            positions[size_t(i)] = at;
            at += rows.tableCellSizeForIndex(nullptr, i).height;
        }
        positions[size_t(kRows)] = at;
        bare.place(lowest);
        benchmark::DoNotOptimize(positions.data());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_BareReloadLoop)->Unit(benchmark::kMicrosecond);

} // namespace
