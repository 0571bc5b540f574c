#include "VerticalGridTableView.h"

#include <algorithm>
#include <cmath>

#include "UtilClasses/Print.h"

VerticalGridTableView* VerticalGridTableView::create(engine::TableViewDataSource* dataSource, engine::Size viewSize,
                                                     unsigned int columns) {
    return create(dataSource, viewSize, nullptr, columns);
}

VerticalGridTableView* VerticalGridTableView::create(engine::TableViewDataSource* dataSource, engine::Size viewSize,
                                                     engine::Node* container, unsigned int columns) {
    if (columns == 0) {
        Print::error("%s / 列数が 0 です", __PRETTY_FUNCTION__);
        return nullptr;
    }
    auto* grid = new (std::nothrow) VerticalGridTableView();
    if (!grid) return nullptr;
    grid->initWithViewSize(viewSize, container);
    grid->autorelease();
    grid->setDirection(Direction::VERTICAL);
    grid->setDataSource(dataSource);
    grid->setColumnCount(columns);
    grid->_updateCellPositions();
    grid->_updateContentSize();
    return grid;
}

void VerticalGridTableView::setColumnCount(unsigned int columns) {
    if (columns == 0) {
        Print::error("%s / 列数が 0 です", __PRETTY_FUNCTION__);
        return;
    }
    _columnCount = columns;
}

void VerticalGridTableView::_updateCellPositions() {
    const ssize_t count = _numberOfCells();
    _cellPositions.assign(size_t(std::max<ssize_t>(count, 0)) + 1, engine::Vec2::ZERO);
    if (count <= 0) return;
    const engine::Size cell = _dataSource->cellSizeForTable(this);
    const size_t n = size_t(count), columns = _columnCount;
    for (size_t i = 0; i < n; ++i) {
        const size_t row = i / columns;
        _cellPositions[i] = engine::Vec2(cell.width * float(i % columns), cell.height * float(row));
    }
    const size_t rows = n / columns + (n % columns != 0 ? 1 : 0);
    _cellPositions[n] = engine::Vec2(cell.width * float(columns), cell.height * float(rows));
}

void VerticalGridTableView::_updateContentSize() {
    const ssize_t count = _numberOfCells();
    engine::Size size;
    if (count > 0 && _cellPositions.size() > size_t(count))
        size = engine::Size(_viewSize.width, _cellPositions[size_t(count)].y);
    setContentSize(size);
    if (_oldDirection != _direction) {
        // The top of the content, whatever the direction.
        setContentOffset(engine::Vec2(0, minContainerOffset().y));
        _oldDirection = _direction;
    }
}

engine::Vec2 VerticalGridTableView::_rawOffsetFromIndex(ssize_t index) {
    return index >= 0 && size_t(index) < _cellPositions.size() ? _cellPositions[size_t(index)] : engine::Vec2::ZERO;
}

ssize_t VerticalGridTableView::_rawIndexFromOffset(engine::Vec2 offset) {
    const ssize_t count = _numberOfCells();
    if (count <= 0 || _cellPositions.size() <= size_t(count)) return engine::TableViewCell::INVALID_INDEX;
    const engine::Size cell = _dataSource->cellSizeForTable(this);
    // A point before the first row (the content pulled past its start) counts as on its edge,
    // so the first rows stay shown, as the engine's rows do.
    offset.y = std::max(offset.y, 0.0f);
    // The first cell of the row the point's height falls in.
    const double row = cell.height > 0 ? std::trunc(double(offset.y) / double(cell.height)) : 0.0;
    if (row * double(_columnCount) >= double(count)) return engine::TableViewCell::INVALID_INDEX;
    const size_t start = size_t(row) * _columnCount;
    for (size_t i = start; i < size_t(count); ++i) {
        const engine::Vec2& corner = _cellPositions[i];
        if (offset.x >= corner.x && offset.x <= corner.x + cell.width && offset.y >= corner.y &&
            offset.y <= corner.y + cell.height)
            return ssize_t(i);
    }
    return engine::TableViewCell::INVALID_INDEX;
}

void VerticalGridTableView::setContentOffsetByCellIndexInDuration(int index, float seconds) {
    if (index < 0 || index >= _numberOfCells()) {
        Print::log("%s / セルがありません / %d", __PRETTY_FUNCTION__, index);
        return;
    }
    const engine::Vec2 offset = -_offsetFromIndex(index);
    const engine::Vec2 low = minContainerOffset(), high = maxContainerOffset();
    setContentOffsetInDuration(
        engine::Vec2(std::max(low.x, std::min(high.x, offset.x)), std::max(low.y, std::min(high.y, offset.y))),
        seconds);
}
