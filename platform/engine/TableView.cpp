/*
 * Shows the rows of a data source through cells that exist just for the rows in view and are
 * reused afterwards. Measuring comes first: _updateCellPositions sums the row sizes,
 * _updateContentSize sizes the container from the sums, and the conversions between offset and row
 * read both. A scroll then reaches _updateVisibleCells, which turns the view's edges into a range
 * of rows, recycles cells outside it and asks for the rows that lack one. _cellsUsed, _indices and
 * the index in each cell describe the same rows and have to change together. Touches use the same
 * conversions to find the cell to report.
 */
#include "engine/TableView.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Touch.h"

namespace engine {

TableView* TableView::create() { return create(nullptr, Size(200, 200), nullptr); }

TableView* TableView::create(TableViewDataSource* dataSource, const Size& viewSize, Node* container) {
    return createAutoreleasedBy<TableView>([&](TableView* table) {
        if (!table->initWithViewSize(viewSize, container)) return false;
        // The data source goes in before measuring; without it _numberOfCells gives 0 and the
        // content would have no length.
        table->setDataSource(dataSource);
        table->_updateCellPositions();
        table->_updateContentSize();
        return true;
    });
}

bool TableView::init() { return initWithViewSize(Size(200, 200), nullptr); }

bool TableView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!ScrollView::initWithViewSize(viewSize, container)) return false;
    _indices.clear();
    _vordering = VerticalFillOrder::BOTTOM_UP;
    setDirection(Direction::VERTICAL);
    // Scrolling is reported to the table itself, which passes it on and fills the rows. The class
    // name is needed because the table's own setDelegate hides this one.
    ScrollView::setDelegate(this);
    return true;
}

// A missing data source and a negative count both read as 0, so a positive result also proves that
// _dataSource is set; callers rely on that before using it.
ssize_t TableView::_numberOfCells() {
    return _dataSource ? std::max<ssize_t>(0, _dataSource->numberOfCellsInTableView(this)) : 0;
}

void TableView::setVerticalFillOrder(VerticalFillOrder order) {
    if (_vordering == order) return;
    _vordering = order;
    if (!_cellsUsed.empty()) reloadData();
}

// ---- geometry ----

void TableView::_updateCellPositions() {
    const ssize_t count = _numberOfCells();
    // One entry more than there are rows: heights 40, 60 and 50 give 0, 40, 100, 150, so row i
    // lies between entries i and i + 1.
    _vCellsPositions.assign(size_t(count) + 1, 0.0f);
    float position = 0;
    for (ssize_t i = 0; i < count; ++i) {
        _vCellsPositions[size_t(i)] = position;
        const Size size = _dataSource->tableCellSizeForIndex(this, i);
        position += getDirection() == Direction::HORIZONTAL ? size.width : size.height;
    }
    _vCellsPositions[size_t(count)] = position;
}

void TableView::_updateContentSize() {
    const ssize_t count = _numberOfCells();
    Size size;
    if (count > 0 && _vCellsPositions.size() > size_t(count)) {
        const float end = _vCellsPositions[size_t(count)];
        size = getDirection() == Direction::HORIZONTAL ? Size(end, _viewSize.height) : Size(_viewSize.width, end);
    }
    setContentSize(size);
    // The offset is reset only when the direction differs from the one last laid out, so inserting
    // or removing a row does not jump to the start here. reloadData sets _oldDirection to NONE to
    // force the reset.
    if (_oldDirection != _direction) {
        if (_direction == Direction::HORIZONTAL)
            setContentOffset(Vec2::ZERO);
        else
            setContentOffset(Vec2(0, minContainerOffset().y));
        _oldDirection = _direction;
    }
}

ssize_t TableView::_rawIndexFromOffset(Vec2 offset) {
    ssize_t low = 0, high = _numberOfCells() - 1;
    // high + 2 is the row count plus one, the length the positions must have; with stale, shorter
    // positions the search would read past their end.
    if (_vCellsPositions.size() < size_t(high + 2)) return TableViewCell::INVALID_INDEX;
    const float search = getDirection() == Direction::HORIZONTAL ? offset.x : offset.y;
    // Binary search over the row spans. With positions 0, 40, 100, 150, an offset of 120 misses
    // row 1 (40 to 100) and then hits row 2. Both ends are inclusive, so an offset on a border
    // belongs to whichever neighbour is probed first: 100 gives row 1.
    while (high >= low) {
        const ssize_t index = low + (high - low) / 2;
        const float start = _vCellsPositions[size_t(index)], end = _vCellsPositions[size_t(index) + 1];
        if (search >= start && search <= end) return index;
        if (search < start)
            high = index - 1;
        else
            low = index + 1;
    }
    return low <= 0 ? 0 : TableViewCell::INVALID_INDEX;
}

ssize_t TableView::_indexFromOffset(Vec2 offset) {
    const ssize_t maxIdx = _numberOfCells() - 1;
    // Positions are measured from row 0, which top-down lies at the top: in a container 150 high,
    // y = 130 becomes 20 and falls in the first row.
    if (_vordering == VerticalFillOrder::TOP_DOWN) offset.y = _container->getContentSize().height - offset.y;
    ssize_t index = _rawIndexFromOffset(offset);
    if (index != TableViewCell::INVALID_INDEX) {
        index = std::max<ssize_t>(0, index);
        if (index > maxIdx) index = TableViewCell::INVALID_INDEX;
    }
    return index;
}

Vec2 TableView::_rawOffsetFromIndex(ssize_t index) {
    const float position =
        index >= 0 && size_t(index) < _vCellsPositions.size() ? _vCellsPositions[size_t(index)] : 0.0f;
    return getDirection() == Direction::HORIZONTAL ? Vec2(position, 0) : Vec2(0, position);
}

Vec2 TableView::_offsetFromIndex(ssize_t index) {
    Vec2 offset = _rawOffsetFromIndex(index);
    if (_vordering == VerticalFillOrder::TOP_DOWN && _dataSource) {
        const Size size = _dataSource->tableCellSizeForIndex(this, index);
        // The row's own height is taken off as well to reach its lower edge: a row starting at 40
        // and 60 high in a container of 150 gets y = 50.
        offset.y = _container->getContentSize().height - offset.y - size.height;
    }
    return offset;
}

// ---- cells ----

TableViewCell* TableView::cellAtIndex(ssize_t idx) {
    if (!_indices.count(idx)) return nullptr;
    for (TableViewCell* cell : _cellsUsed)
        if (cell->getIdx() == idx) return cell;
    return nullptr;
}

TableViewCell* TableView::dequeueCell() {
    if (_cellsFreed.empty()) return nullptr;
    TableViewCell* cell = _cellsFreed.front();
    // Erasing from the free list gives up that list's reference, so the cell is retained first and
    // autoreleased after; the caller has to add or retain it before the pool drains.
    cell->retain();
    _cellsFreed.erase(0);
    cell->autorelease();
    return cell;
}

void TableView::_setIndexForCell(ssize_t index, TableViewCell* cell) {
    // With the anchor at zero, the position set next is the cell's lower-left corner, which is
    // what _offsetFromIndex returns.
    cell->setAnchorPoint(Vec2::ZERO);
    cell->setPosition(_offsetFromIndex(index));
    cell->setIdx(index);
}

void TableView::_addCellIfNecessary(TableViewCell* cell) {
    if (cell->getParent() != _container) _container->addChild(cell);
    if (!_cellsUsed.contains(cell)) _cellsUsed.pushBack(cell);
    // Reads the index from the cell, so _setIndexForCell has to run before this method.
    _indices.insert(cell->getIdx());
    _isUsedCellsDirty = true;
}

void TableView::_moveCellOutOfSight(TableViewCell* cell) {
    if (_tableViewDelegate) _tableViewDelegate->tableCellWillRecycle(this, cell);
    if (cell == _touchedCell) _touchedCell = nullptr;
    // The cell joins the free list before it leaves the used list, so one of them holds it
    // throughout. Its index is read for _indices before the reset.
    _cellsFreed.pushBack(cell);
    _indices.erase(cell->getIdx());
    _cellsUsed.eraseObject(cell);
    _isUsedCellsDirty = true;
    cell->reset();
    if (cell->getParent() == _container) _container->removeChild(cell, true);
}

void TableView::updateCellAtIndex(ssize_t idx) {
    if (idx < 0 || idx >= _numberOfCells()) return;
    // The old cell is recycled first, so the data source can already get it back from dequeueCell.
    if (TableViewCell* shown = cellAtIndex(idx)) _moveCellOutOfSight(shown);
    TableViewCell* cell = _dataSource->tableCellAtIndex(this, idx);
    // A row without a cell stays out of _indices, so the next visible pass asks for it again.
    if (!cell) {
        log("TableView: the data source gave no cell for row %zd", idx);
        return;
    }
    _setIndexForCell(idx, cell);
    _addCellIfNecessary(cell);
}

void TableView::_relayoutUsedCells() {
    _indices.clear();
    for (TableViewCell* cell : _cellsUsed) _indices.insert(cell->getIdx());
    _isUsedCellsDirty = true;
    // Order matters: the content size comes from the new positions, and top-down placement needs
    // the new content height.
    _updateCellPositions();
    _updateContentSize();
    for (TableViewCell* cell : _cellsUsed) _setIndexForCell(cell->getIdx(), cell);
}

void TableView::insertCellAtIndex(ssize_t idx) {
    if (idx < 0 || idx >= _numberOfCells()) return;
    // With rows 2, 3 and 4 shown, an insertion at 3 renumbers them 2, 4 and 5; row 3 is then
    // missing from _indices, and the visible pass requests it.
    for (TableViewCell* cell : _cellsUsed)
        if (cell->getIdx() >= idx) cell->setIdx(cell->getIdx() + 1);
    _relayoutUsedCells();
    _updateVisibleCells();
}

void TableView::removeCellAtIndex(ssize_t idx) {
    // The data source has one row less: idx may be its old last row.
    if (idx < 0 || idx > _numberOfCells()) return;
    if (TableViewCell* cell = cellAtIndex(idx)) _moveCellOutOfSight(cell);
    for (TableViewCell* cell : _cellsUsed)
        if (cell->getIdx() > idx) cell->setIdx(cell->getIdx() - 1);
    _relayoutUsedCells();
    _updateVisibleCells();
}

void TableView::reloadData() {
    _oldDirection = Direction::NONE;
    // The loop walks a copy, so a delegate that changes the used cells from its callback does not
    // disturb it.
    const RefVector<TableViewCell*> used = _cellsUsed;
    for (TableViewCell* cell : used) {
        if (_tableViewDelegate) _tableViewDelegate->tableCellWillRecycle(this, cell);
        _cellsFreed.pushBack(cell);
        cell->reset();
        if (cell->getParent() == _container) _container->removeChild(cell, true);
    }
    _touchedCell = nullptr;
    _indices.clear();
    _cellsUsed.clear();
    _updateCellPositions();
    _updateContentSize();
    if (_numberOfCells() > 0) scrollViewDidScroll(this);
}

// ---- scrolling ----

void TableView::scrollViewDidScroll(ScrollView*) {
    if (_numberOfCells() == 0) return;
    if (_tableViewDelegate) _tableViewDelegate->scrollViewDidScroll(this);
    _updateVisibleCells();
}

void TableView::_updateVisibleCells() {
    const ssize_t count = _numberOfCells();
    if (count == 0) return;
    if (_isUsedCellsDirty) {
        _isUsedCellsDirty = false;
        std::sort(_cellsUsed.begin(), _cellsUsed.end(),
                  [](const TableViewCell* a, const TableViewCell* b) { return a->getIdx() < b->getIdx(); });
    }
    // Dividing by the container's scale turns view lengths into container units: a view 200 high
    // at scale 2 covers 100 units of content.
    const float viewW = _viewSize.width / _container->getScaleX(), viewH = _viewSize.height / _container->getScaleY();
    const Vec2 contentOffset = getContentOffset();
    Vec2 offset(-contentOffset.x / _container->getScaleX(), -contentOffset.y / _container->getScaleY());
    const ssize_t maxIdx = count - 1;

    // Top-down, the first row in sight is at the view's upper edge. With ten rows of 50, a view of
    // 200 and a content offset of -300, y goes from 300 to 500 and gives row 0; the lower edge at
    // 300 then gives row 4.
    if (_vordering == VerticalFillOrder::TOP_DOWN) offset.y += viewH;
    ssize_t startIdx = _indexFromOffset(offset);
    // No row means the edge lies past the last one, as when the content is dragged beyond its end;
    // the last row stands in.
    if (startIdx == TableViewCell::INVALID_INDEX) startIdx = maxIdx;
    if (_vordering == VerticalFillOrder::TOP_DOWN)
        offset.y -= viewH;
    else
        offset.y += viewH;
    offset.x += viewW;
    ssize_t endIdx = _indexFromOffset(offset);
    if (endIdx == TableViewCell::INVALID_INDEX) endIdx = maxIdx;

    while (!_cellsUsed.empty() && _cellsUsed.front()->getIdx() < startIdx) _moveCellOutOfSight(_cellsUsed.front());
    while (!_cellsUsed.empty()) {
        const ssize_t idx = _cellsUsed.back()->getIdx();
        if (idx > maxIdx || idx <= endIdx) break;
        _moveCellOutOfSight(_cellsUsed.back());
    }
    // New cells are appended at the back whatever their row; _addCellIfNecessary marks the list
    // unsorted, and the next pass sorts it before trimming from both ends.
    for (ssize_t i = startIdx; i <= endIdx; ++i)
        if (!_indices.count(i)) updateCellAtIndex(i);
}

// ---- touches ----

bool TableView::onTouchBegan(Touch* touch, Event* event) {
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    if (!ScrollView::onTouchBegan(touch, event)) return false;
    if (_touchedCell && _tableViewDelegate) _tableViewDelegate->tableCellUnhighlight(this, _touchedCell);
    _touchedCell = nullptr;
    // Only a point on the content can be on a row: the empty part of a short list is none.
    const Vec2 point = _container->convertTouchToNodeSpace(touch);
    const Size& content = _container->getContentSize();
    // The conversion answers row 0 for a point before the first row, so without this test a touch
    // there would select that row.
    if (Rect(Vec2::ZERO, content).containsPoint(point)) {
        const ssize_t index = _indexFromOffset(point);
        if (index != TableViewCell::INVALID_INDEX) _touchedCell = cellAtIndex(index);
    }
    if (_touchedCell && _tableViewDelegate) _tableViewDelegate->tableCellHighlight(this, _touchedCell);
    return true;
}

void TableView::onTouchMoved(Touch* touch, Event* event) {
    ScrollView::onTouchMoved(touch, event);
    // Checked after the scroll view has handled the move. Once cleared, the cell is not picked up
    // again by this touch, so a drag does not end in tableCellTouched.
    if (_touchedCell && isTouchMoved()) {
        if (_tableViewDelegate) _tableViewDelegate->tableCellUnhighlight(this, _touchedCell);
        _touchedCell = nullptr;
    }
}

void TableView::onTouchEnded(Touch* touch, Event* event) {
    // The delegate may take the table off the screen; it lives until the frame ends.
    retain();
    autorelease();
    if (touch == _touch && _touchedCell) {
        TableViewCell* cell = _touchedCell;
        // Cleared before the delegate is called, so a callback that reloads or removes rows finds
        // no touch pending; the local pointer serves both calls.
        _touchedCell = nullptr;
        if (isVisible() && getViewRect().containsPoint(touch->getLocation()) && _tableViewDelegate) {
            _tableViewDelegate->tableCellUnhighlight(this, cell);
            _tableViewDelegate->tableCellTouched(this, cell);
        }
    }
    ScrollView::onTouchEnded(touch, event);
}

void TableView::onTouchCancelled(Touch* touch, Event* event) {
    ScrollView::onTouchCancelled(touch, event);
    // A cancelled touch takes the highlight back without reporting the row as touched.
    if (_touchedCell) {
        if (_tableViewDelegate) _tableViewDelegate->tableCellUnhighlight(this, _touchedCell);
        _touchedCell = nullptr;
    }
}

} // namespace engine
