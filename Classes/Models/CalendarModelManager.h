#pragma once

// The days of one character's calendar: its calendar file "calendar/json/calendar_%s.json"
// merged with the server's calendar state (CalendarApiModel), held by day index. One instance
// at a time, from the first getInstance() until destroyInstance(). Main thread.

#include <string>

#include "CalendarDateModel.h"
#include "engine/Ref.h"
#include "engine/RefVector.h"

class CalendarModelManager : public engine::Ref {
public:
    static CalendarModelManager* getInstance();
    // Drops the days with the instance; the next getInstance() makes an empty one.
    static void destroyInstance();

    bool init() { return true; }

    // Replaces every day. collection: the calendar is opened from the collection (replay)
    // screens. A missing or unreadable file gives no days.
    void loadDataFromResource(const std::string& charaCd, bool collection);

    int getDataCount() const { return static_cast<int>(_dates.size()); }
    // Null for an index that holds no day.
    CalendarDateModel* getDateModelByIndex(int index) const;
    // The highest index of a day unlocked and not read; -1 when there is none.
    int getLatestChapterIndex() const;

    static bool isLatestData(const CalendarDateModel* model);

private:
    CalendarModelManager() = default;

    // The days are inserted at consecutive indices (a skipped element takes none), so the
    // index is the position.
    engine::RefVector<CalendarDateModel*> _dates;
};
