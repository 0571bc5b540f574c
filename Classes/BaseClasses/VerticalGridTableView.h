#pragma once

// A table view whose cells stand in a grid of N columns that scrolls vertically: the engine
// still supplies, recycles and places the cells through the data source; this class gives the
// geometry. Every cell has the table's one cell size (cellSizeForTable). Cell i sits at column
// i mod N of row i div N, row 0 at the bottom of the content in the engine's bottom-up order
// (at the top with a top-down fill order). After creation the view shows the top of the
// content. Main thread only.

#include <vector>

#include "engine/TableView.h"

class VerticalGridTableView : public engine::TableView {
public:
    // Null for 0 columns.
    static VerticalGridTableView* create(engine::TableViewDataSource* dataSource, engine::Size viewSize,
                                         unsigned int columns);
    // A null container: the engine makes one. The data source must answer from now on.
    static VerticalGridTableView* create(engine::TableViewDataSource* dataSource, engine::Size viewSize,
                                         engine::Node* container, unsigned int columns);

    // Laid out by the next reload. 0 is refused (logged) and keeps the count.
    void setColumnCount(unsigned int columns);
    unsigned int getColumnCount() const { return _columnCount; }

    // The cell's position (negated) within the range of offsets, reached over the seconds. An
    // index of no cell changes nothing.
    void setContentOffsetByCellIndexInDuration(int index, float seconds);

protected:
    ssize_t _rawIndexFromOffset(engine::Vec2 offset) override;
    engine::Vec2 _rawOffsetFromIndex(ssize_t index) override;
    void _updateCellPositions() override;
    void _updateContentSize() override;

    unsigned int _columnCount = 1;
    // Lower-left corners, one per cell, then the grid's extent.
    std::vector<engine::Vec2> _cellPositions;
};
