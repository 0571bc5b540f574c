#pragma once
// A scripted data source and delegate for the toolkit's table views: a row count and one cell
// size, cells of type Cell reused from the table's free list, and a log of what the table told
// its delegates ("on 3 ", "off 3 ", "touched 3 ").

#include <string>

#include "engine/TableView.h"

namespace bnetest {

template <class Cell> class ScriptedRows : public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    ssize_t numberOfCellsInTableView(engine::TableView*) override { return count; }
    engine::Size cellSizeForTable(engine::TableView*) override { return cellSize; }
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, ssize_t) override {
        ++asked;
        auto* cell = static_cast<Cell*>(table->dequeueCell());
        if (!cell) cell = Cell::create();
        if (prepare) prepare(cell);
        return cell;
    }
    void tableCellTouched(engine::TableView*, engine::TableViewCell* c) override { note("touched", c); }
    void tableCellHighlight(engine::TableView*, engine::TableViewCell* c) override { note("on", c); }
    void tableCellUnhighlight(engine::TableView*, engine::TableViewCell* c) override { note("off", c); }

    ssize_t count = 0;
    engine::Size cellSize{750, 100};
    int asked = 0;
    std::string log;
    // Runs on every cell handed out.
    void (*prepare)(Cell*) = nullptr;

private:
    void note(const char* what, engine::TableViewCell* c) {
        log += std::string(what) + " " + std::to_string(c->getIdx()) + " ";
    }
};

} // namespace bnetest
