#pragma once

// The popup shown when the calendar finds a story left in the middle: read the saved ticket
// again from where it was left ("繼續閱讀") or from its beginning ("從頭開始", which clears the
// saved position at once). A main story also shows the progress of its chapter. There is no
// close button: the player picks one of the two. Main thread only.

#include "CalendarTransitionPopup.h"

class SaveDataLoadPopup : public CalendarTransitionPopup {
public:
    // The day is the calendar's latest chapter.
    static SaveDataLoadPopup* createWithData(CalendarDateModel* model);

    bool initWithData(CalendarDateModel* model);

    void setupLoadMainStorySaveDataPopup(const engine::Vec2& centre);
    // Also what a saved story of any type but the main story gets.
    void setupLoadSubStorySaveDataPopup(const engine::Vec2& centre);

private:
    void _addMessage(const engine::Vec2& centre);
    void _addButtons(const engine::Vec2& centre);
};
