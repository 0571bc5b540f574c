// The game's table views scrolling: 600 frames of a drag down a 1,000-row list, 7 points a
// frame, with the recycling of the cells that leave and enter sight and the frame itself. The
// grid (three columns, 3,000 cells) and the game's table with its edge gradients run against
// the platform table view alone over the same 1,000 rows.

#include <benchmark/benchmark.h>

#include "BaseClasses/TNXTableView.h"
#include "BaseClasses/VerticalGridTableView.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/TableView.h"

namespace {

using namespace engine;

constexpr float kFrame = 1.0f / 60;
constexpr ssize_t kRows = 1000;
constexpr unsigned int kColumns = 3;
constexpr int kFrames = 600;
constexpr float kStep = 7;
const Size kView(750, 1100);
const Size kCell(250, 120);

class Cells : public TableViewDataSource {
public:
    explicit Cells(ssize_t count) : _count(count) {}
    ssize_t numberOfCellsInTableView(TableView*) override { return _count; }
    Size cellSizeForTable(TableView*) override { return kCell; }
    Size tableCellSizeForIndex(TableView*, ssize_t) override { return Size(kView.width, kCell.height); }
    TableViewCell* tableCellAtIndex(TableView* table, ssize_t) override {
        TableViewCell* cell = table->dequeueCell();
        return cell ? cell : TableViewCell::create();
    }

private:
    ssize_t _count;
};

// A fresh engine with the table on screen, filled from the top.
template <class Make> void scroll600Frames(benchmark::State& state, ssize_t cells, Make make) {
    for (auto _ : state) {
        state.PauseTiming();
        Director::destroyInstance();
        Cells source(cells);
        Scene* scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        TableView* table = nullptr;
        {
            LogCapture quiet; // the gradient picture is not in the bench's files
            table = make(&source);
        }
        table->setVerticalFillOrder(TableView::VerticalFillOrder::TOP_DOWN);
        table->reloadData();
        scene->addChild(table);
        Director::getInstance()->mainLoop(kFrame);
        float y = table->minContainerOffset().y;
        state.ResumeTiming();
        for (int frame = 0; frame < kFrames; ++frame) {
            y += kStep;
            table->setContentOffset(Vec2(0, y));
            Director::getInstance()->mainLoop(kFrame);
        }
    }
    Director::destroyInstance();
    state.SetItemsProcessed(state.iterations() * kFrames);
}

void BM_PlatformTableScroll(benchmark::State& state) {
    scroll600Frames(state, kRows, [](Cells* source) { return TableView::create(source, kView); });
}
BENCHMARK(BM_PlatformTableScroll)->Unit(benchmark::kMillisecond);

void BM_TNXTableScroll(benchmark::State& state) {
    scroll600Frames(state, kRows, [](Cells* source) { return TNXTableView::create(source, kView, -1); });
}
BENCHMARK(BM_TNXTableScroll)->Unit(benchmark::kMillisecond);

void BM_GridScroll(benchmark::State& state) {
    scroll600Frames(state, kRows * kColumns,
                    [](Cells* source) { return VerticalGridTableView::create(source, kView, kColumns); });
}
BENCHMARK(BM_GridScroll)->Unit(benchmark::kMillisecond);

} // namespace
