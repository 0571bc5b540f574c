#pragma once

// What a TNXTableView tells the screen that armed its animations.

#include <vector>

class TNXTableView;

class TNXTableViewDelegate {
public:
    virtual ~TNXTableViewDelegate() = default;
    // Touches are enabled again.
    virtual void tableViewDidFinishEnterAnimation(TNXTableView* table) { (void)table; }
    // The table is hidden, touches off.
    virtual void tableViewDidFinishExitAnimation(TNXTableView* table) { (void)table; }
    // The delegate removes the rows from its data and moves the remaining cells
    // (TNXTableView::startRemoveCellAnimation).
    virtual void tableViewRemoveCellsByAnimation(TNXTableView* table, const std::vector<int>& indexes) {
        (void)table, (void)indexes;
    }
};
