#pragma once

// One day of the calendar as a row of its table: the episode ribbon (or the route's name on
// the two route endings), the ticket gauge, the mission, love-letter and point-of-view icons in
// the look of the day's state, a badge on an unlocked day not yet read, a dark cover over a
// locked day and the arrow of the selected day. It reads its day once, when it is built; the
// table builds new cells as rows come into sight. Its images are frames of the calendar cell
// sheet, which the calendar screen adds before its table is built. Main thread only.

#include <functional>
#include <string>

#include "CalendarCellDelegate.h"
#include "engine/Geometry.h"
#include "engine/Sprite.h"
#include "engine/TableViewCell.h"

class CalendarDateModel;

class CalendarCell : public engine::TableViewCell {
public:
    static constexpr const char* SPRITE_SHEET = "calendar/cell/calendar_cell_atlas.plist";

    static engine::Size getCellSize() { return engine::Size(750, 145); }
    static void addSpriteFrameToCache();
    static void removeSpriteFrameFromCache();

    // The model is not retained: the calendar's days outlive its cells.
    static CalendarCell* createWithData(CalendarDateModel* model);
    // The calendar's blank row.
    static CalendarCell* createEmpty();

    bool initWithData(CalendarDateModel* model);

    virtual bool getHasLetter() { return _hasLetter; }
    virtual bool getHasHisStory() { return _hasHisStory; }

    void setDelegate(CalendarCellDelegate* delegate) { _delegate = delegate; }
    bool isActive() const { return _active; }
    bool isCurrent() const { return _current; }
    // Shows the arrow of the selected day, or hides it.
    void setCurrent(bool current);

    // The episode's labels on a ribbon, centred at (55, 31): the route's name on the two route
    // endings, else the frame "第 … 話" with the number in its gap. The message view's ribbon
    // shows the same at its own size.
    static void addRibbonLabels(engine::Node* ribbon, const CalendarDateModel* model, int fontSize);

private:
    using TouchEnd = void (CalendarCellDelegate::*)(CalendarDateModel*, int);

    engine::Node* generateMissionIcon();
    engine::Node* generateMailIcon();
    engine::Node* generatePovIcon();
    engine::Node* generateTicketProgress();
    // An icon button that lets the table under it scroll, reporting to the delegate.
    engine::Node* _iconButton(const std::string& frame, TouchEnd report);
    static engine::Sprite* _sprite(const std::string& frame);
    // The badge overhangs the icon's top-left corner by 5 points each way.
    static void _addCornerBadge(engine::Node* icon, const std::string& frame);

    CalendarCellDelegate* _delegate = nullptr;
    CalendarDateModel* _dateModel = nullptr;
    engine::Sprite* _lockCover = nullptr; // child of the base
    engine::Sprite* _arrow = nullptr;     // child of the base
    bool _active = true;
    bool _current = false;
    bool _hasLetter = false;
    bool _hasHisStory = false;
};
