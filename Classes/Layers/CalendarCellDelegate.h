#pragma once

// What a calendar row reports: a touch on one of its icon buttons, with the row's day and its
// row index. The calendar screen opens the matching popup.

class CalendarDateModel;

class CalendarCellDelegate {
public:
    virtual ~CalendarCellDelegate() = default;
    virtual void onTouchEndPremiumStoryButton(CalendarDateModel* model, int index) = 0;
    virtual void onTouchEndMailButton(CalendarDateModel* model, int index) = 0;
    virtual void onTouchEndPovStoryButton(CalendarDateModel* model, int index) = 0;
};
