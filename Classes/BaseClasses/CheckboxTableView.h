#pragma once

// A TNXTableView whose rows carry check boxes: one checked flag per row, kept whatever cells
// are on screen (a row scrolled away and back shows its state again). A tap on a row's check
// box toggles the row and tells the delegate; a tap elsewhere on the row right of x 88 is the
// engine's row touch. Every reload clears the checks. The data source returns
// CheckboxTableViewCell objects. Main thread only.

#include <vector>

#include "BaseClasses/CheckboxTableViewDelegate.h"
#include "BaseClasses/TNXTableView.h"

class CheckboxTableViewCell;

class CheckboxTableView : public TNXTableView {
public:
    // A tap right of this x (points from the screen's left edge) that misses the check box is a
    // row touch; nearer the edge it does nothing.
    static constexpr float ROW_TOUCH_MIN_X = 88;

    static CheckboxTableView* create(engine::TableViewDataSource* dataSource, engine::Size viewSize);

    using TNXTableView::init;
    virtual bool init(engine::TableViewDataSource* dataSource, engine::Size viewSize);

    // Every row's flag and every visible check box.
    void setCheckedAllCells(bool checked);
    // Ascending.
    std::vector<int> getCheckedCellIndexes() const;
    void setCheckboxTableViewDelegate(CheckboxTableViewDelegate* delegate) { _checkboxDelegate = delegate; }

    void updateCellAtIndex(ssize_t idx) override;
    void reloadData() override;
    void scrollViewDidScroll(engine::ScrollView* view) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

private:
    bool _isChecked(ssize_t idx) const;
    void _resetCheckedFlags();

    std::vector<bool> _checkedFlags;
    CheckboxTableViewDelegate* _checkboxDelegate = nullptr;
};
