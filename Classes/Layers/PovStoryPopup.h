#pragma once

// The popup of a day's point-of-view story (a special story): read it again once bought, or buy
// it with keys, with magic stones when the keys are short (always the full price of every key),
// or go and buy magic stones. Main thread only.

#include "CalendarTransitionPopup.h"

class PovStoryPopup : public CalendarTransitionPopup {
public:
    static PovStoryPopup* createWithData(CalendarDateModel* model);

    bool initWithData(CalendarDateModel* model);

    void setupReadStoryPopup(const engine::Vec2& centre);
    void setupUnlockStoryByKeyPopup(const engine::Vec2& centre);
    void setupUnlockStoryByPointPopup(const engine::Vec2& centre);
    void setupEmptyKeyPopup(const engine::Vec2& centre);

private:
    // The magic stones that stand in for all the keys the story needs.
    int _pointPrice() const;
    void _addButton(const engine::Vec2& position, const char* image, const char* caption, int callbackType);
};
