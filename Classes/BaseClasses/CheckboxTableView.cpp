#include "CheckboxTableView.h"

#include "BaseClasses/BaseSprite.h"
#include "BaseClasses/CheckboxTableViewCell.h"
#include "UtilClasses/Print.h"
#include "engine/Touch.h"

CheckboxTableView* CheckboxTableView::create(engine::TableViewDataSource* dataSource, engine::Size viewSize) {
    auto* table = new (std::nothrow) CheckboxTableView();
    if (table && table->init(dataSource, viewSize)) {
        table->autorelease();
        return table;
    }
    delete table;
    return nullptr;
}

bool CheckboxTableView::init(engine::TableViewDataSource* dataSource, engine::Size viewSize) {
    if (!TNXTableView::init(dataSource, viewSize, -1)) return false;
    _resetCheckedFlags();
    setCheckedAllCells(false);
    return true;
}

void CheckboxTableView::_resetCheckedFlags() { _checkedFlags.assign(size_t(_numberOfCells()), false); }

bool CheckboxTableView::_isChecked(ssize_t idx) const {
    return idx >= 0 && size_t(idx) < _checkedFlags.size() && _checkedFlags[size_t(idx)];
}

void CheckboxTableView::setCheckedAllCells(bool checked) {
    const ssize_t count = _numberOfCells();
    if (count == 0) return;
    // The rows the data source reports now, should it have changed since the last reload.
    _checkedFlags.assign(size_t(count), checked);
    for (engine::TableViewCell* cell : _cellsUsed)
        if (auto* row = dynamic_cast<CheckboxTableViewCell*>(cell)) row->setChecked(checked);
}

std::vector<int> CheckboxTableView::getCheckedCellIndexes() const {
    std::vector<int> indexes;
    for (size_t i = 0; i < _checkedFlags.size(); ++i)
        if (_checkedFlags[i]) indexes.push_back(static_cast<int>(i));
    return indexes;
}

void CheckboxTableView::updateCellAtIndex(ssize_t idx) {
    const ssize_t count = _numberOfCells();
    if (idx == engine::TableViewCell::INVALID_INDEX || count == 0 || idx < 0 || idx > count - 1) return;
    if (engine::TableViewCell* shown = cellAtIndex(idx)) _moveCellOutOfSight(shown);
    engine::TableViewCell* cell = _dataSource->tableCellAtIndex(this, idx);
    if (!cell) {
        Print::error("%s / セルがありません / %zd", __PRETTY_FUNCTION__, idx);
        return;
    }
    if (auto* row = dynamic_cast<CheckboxTableViewCell*>(cell)) row->setChecked(_isChecked(idx));
    _setIndexForCell(idx, cell);
    _addCellIfNecessary(cell);
}

void CheckboxTableView::reloadData() {
    // Cleared before the engine's reload fills the rows in sight from them.
    _resetCheckedFlags();
    TNXTableView::reloadData();
}

void CheckboxTableView::scrollViewDidScroll(engine::ScrollView* view) {
    if (_numberOfCells() == 0) return;
    // The engine's recycling fills rows through this class's updateCellAtIndex; the gradient
    // follows here whether or not TNXTableView holds it valid.
    engine::TableView::scrollViewDidScroll(view); // NOLINT(bugprone-parent-virtual-call)
    scrollViewDidScrollGradient();
}

void CheckboxTableView::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    // The delegates may take the table and the cell off the screen; both live until the frame ends.
    retain();
    autorelease();
    auto* cell = dynamic_cast<CheckboxTableViewCell*>(_touchedCell);
    if (isVisible() && touch == _touch && cell) {
        cell->retain();
        cell->autorelease();
        bool reported = false;
        engine::Rect box = getBoundingBox();
        if (_parent) box.origin = _parent->convertToWorldSpace(box.origin);
        if (box.containsPoint(touch->getLocation())) {
            BaseSprite* checkbox = cell->getCheckbox();
            const engine::Vec2 point = checkbox->convertTouchToNodeSpace(touch);
            const engine::Size& size = checkbox->getContentSize();
            if (point.x >= 0 && point.y >= 0 && point.x <= size.width && point.y <= size.height) {
                const bool checked = !cell->getChecked();
                const ssize_t idx = cell->getIdx();
                if (idx >= 0 && size_t(idx) < _checkedFlags.size()) _checkedFlags[size_t(idx)] = checked;
                cell->setChecked(checked);
                if (_checkboxDelegate) _checkboxDelegate->tableCellCheckChanged(this, cell);
            } else if (touch->getLocation().x > ROW_TOUCH_MIN_X && _tableViewDelegate) {
                _tableViewDelegate->tableCellUnhighlight(this, cell);
                _tableViewDelegate->tableCellTouched(this, cell);
                reported = true;
            }
        }
        // The row was highlighted when the touch began: it does not stay so.
        if (!reported && _tableViewDelegate) _tableViewDelegate->tableCellUnhighlight(this, cell);
    }
    if (touch == _touch) _touchedCell = nullptr;
    // Also for a hidden table, so that its drag ends; the table view's own would report the
    // cell a second time.
    engine::ScrollView::onTouchEnded(touch, event); // NOLINT(bugprone-parent-virtual-call)
}
