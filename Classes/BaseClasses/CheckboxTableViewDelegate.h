#pragma once

// Told when a tap on a row's check box has toggled the row.

class CheckboxTableView;
class CheckboxTableViewCell;

class CheckboxTableViewDelegate {
public:
    virtual ~CheckboxTableViewDelegate() = default;
    virtual void tableCellCheckChanged(CheckboxTableView* table, CheckboxTableViewCell* cell) {
        (void)table, (void)cell;
    }
};
