#pragma once
// A scroll view whose content is a row of cells, one per row of a data source, made only for
// the rows in sight and recycled when they leave it.
//
// Geometry: the data source gives the row count and each row's size; rows follow each other
// along the scroll direction from the container's origin (cell positions). Vertically the
// rows run bottom-up by default (row 0 at the container's bottom); top-down puts row 0 at its
// top. The content is as long as the rows together and as wide as the view; a new direction
// (and every reload) shows the start: offset (0, 0) across, the top of the content down.
//
// Cells in sight: on every scroll the rows from the one at the view's start edge to the one at
// its end edge are shown; a cell whose row leaves them is told to the delegate, reset, taken
// off the container and kept in the free list, where dequeueCell hands it back to the data
// source. The used cells are kept sorted by row before each pass (insertions mark them
// unsorted). Insertion and removal are made after the data source changed: the cells shown
// keep their rows (shifted past the change), every cell is placed again and the rows in sight
// are filled.
//
// Touches: the row under the finger at touch began is highlighted; a drag unhighlights it; a
// release inside the view reports it touched (after unhighlighting it); a cancel unhighlights
// it. Main thread only.

#include <set>
#include <sys/types.h>
#include <vector>

#include "engine/RefVector.h"
#include "engine/ScrollView.h"
#include "engine/TableViewCell.h"

namespace engine {

class TableView;

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    // The size of one row; by default every row has the table's cell size.
    virtual Size tableCellSizeForIndex(TableView* table, ssize_t idx) {
        (void)idx;
        return cellSizeForTable(table);
    }
    virtual Size cellSizeForTable(TableView* table) {
        (void)table;
        return Size::ZERO;
    }
    // The cell for a row, dequeued for reuse or made anew.
    virtual TableViewCell* tableCellAtIndex(TableView* table, ssize_t idx) = 0;
    virtual ssize_t numberOfCellsInTableView(TableView* table) = 0;
};

class TableViewDelegate : public ScrollViewDelegate {
public:
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) { (void)table, (void)cell; }
    virtual void tableCellHighlight(TableView* table, TableViewCell* cell) { (void)table, (void)cell; }
    virtual void tableCellUnhighlight(TableView* table, TableViewCell* cell) { (void)table, (void)cell; }
    virtual void tableCellWillRecycle(TableView* table, TableViewCell* cell) { (void)table, (void)cell; }
};

class TableView : public ScrollView, public ScrollViewDelegate {
public:
    enum class VerticalFillOrder { TOP_DOWN, BOTTOM_UP };

    // Without a data source: nothing shows until one is set and the data reloaded.
    static TableView* create();
    static TableView* create(TableViewDataSource* dataSource, const Size& viewSize, Node* container = nullptr);

    bool init() override;
    bool initWithViewSize(const Size& viewSize, Node* container = nullptr) override;

    void setDataSource(TableViewDataSource* source) { _dataSource = source; }
    TableViewDataSource* getDataSource() const { return _dataSource; }
    // The table's own delegate (the scroll view's is the table itself).
    void setDelegate(TableViewDelegate* delegate) { _tableViewDelegate = delegate; }
    TableViewDelegate* getDelegate() const { return _tableViewDelegate; }

    // A change reloads the data when cells are shown.
    void setVerticalFillOrder(VerticalFillOrder order);
    VerticalFillOrder getVerticalFillOrder() const { return _vordering; }

    // Asks the data source for the row's cell again (the shown one goes to the free list).
    virtual void updateCellAtIndex(ssize_t idx);
    // After the data source gained the row.
    void insertCellAtIndex(ssize_t idx);
    // After the data source lost the row.
    void removeCellAtIndex(ssize_t idx);
    // Every cell shown goes to the free list; the rows are measured again and the start shown.
    virtual void reloadData();
    // A cell of the free list, or null.
    TableViewCell* dequeueCell();
    // The cell shown for the row, or null.
    TableViewCell* cellAtIndex(ssize_t idx);

    void scrollViewDidScroll(ScrollView* view) override;
    void scrollViewDidZoom(ScrollView* view) override { (void)view; }

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

protected:
    // The row at an offset in the container, after the fill order's conversion; INVALID_INDEX
    // past the last row.
    virtual ssize_t _indexFromOffset(Vec2 offset);
    // The same on the raw positions (bottom-up): 0 before the first row, INVALID_INDEX after
    // the last.
    virtual ssize_t _rawIndexFromOffset(Vec2 offset);
    // A row's lower-left corner in the container, after the fill order's conversion.
    virtual Vec2 _offsetFromIndex(ssize_t index);
    virtual Vec2 _rawOffsetFromIndex(ssize_t index);
    virtual void _updateCellPositions();
    virtual void _updateContentSize();
    virtual void _moveCellOutOfSight(TableViewCell* cell);
    virtual void _setIndexForCell(ssize_t index, TableViewCell* cell);
    virtual void _addCellIfNecessary(TableViewCell* cell);
    // Recycles the cells out of sight and fills the rows in sight.
    void _updateVisibleCells();
    ssize_t _numberOfCells();
    // After the rows moved under the cells shown: their rows noted again and the cells placed.
    void _relayoutUsedCells();

    TableViewCell* _touchedCell = nullptr; // one of the used cells while a finger is on it
    VerticalFillOrder _vordering = VerticalFillOrder::BOTTOM_UP;
    std::set<ssize_t> _indices;          // rows of the used cells
    std::vector<float> _vCellsPositions; // row starts, then the end of the last row
    RefVector<TableViewCell*> _cellsUsed;
    RefVector<TableViewCell*> _cellsFreed;
    TableViewDataSource* _dataSource = nullptr;
    TableViewDelegate* _tableViewDelegate = nullptr;
    Direction _oldDirection = Direction::NONE;
    bool _isUsedCellsDirty = false;
};

} // namespace engine
