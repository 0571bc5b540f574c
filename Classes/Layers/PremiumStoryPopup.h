#pragma once

// The popup of a day's premium story (a special story without a price): read it. Main thread
// only.

#include "CalendarTransitionPopup.h"

class PremiumStoryPopup : public CalendarTransitionPopup {
public:
    static PremiumStoryPopup* createWithData(CalendarDateModel* model);

    bool initWithData(CalendarDateModel* model);
    void setupReadStoryPopup(const engine::Vec2& centre);
};
