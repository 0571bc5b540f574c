#pragma once

// The popup of the first section of a route chapter, where the player commits to one of the two
// endings: what reading costs, read with story tickets or with magic stones, or go and buy
// magic stones, with the warning that the other ending is closed then. The chapter read is the
// one the server names after the route choice, so the popup names none. Main thread only.

#include <string>

#include "CalendarTransitionPopup.h"

class SelectRoutePopup : public CalendarTransitionPopup {
public:
    // The names of the two endings, route "a" and route "b".
    static constexpr const char* ROUTE_A_LABEL = "寵愛";
    static constexpr const char* ROUTE_B_LABEL = "愛戀";

    static SelectRoutePopup* createWithData(CalendarDateModel* model);
    // The ending's name of a route letter; empty for a letter other than "a" and "b".
    static std::string getRouteLabel(const std::string& route);

    bool initWithData(CalendarDateModel* model);

    void setupReadStoryByTicketPopup(const engine::Vec2& centre);
    void setupReadStoryByPointPopup(const engine::Vec2& centre);
    void setupEmptyPointPopup(const engine::Vec2& centre);

private:
    // "※一旦進入 …結局之後 / 將不會再進入 …結局" at (0, -15), empty for a route of neither ending.
    void _addWarning(const engine::Vec2& centre);
};
