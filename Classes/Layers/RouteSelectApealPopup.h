#pragma once

// The popup that shows the two endings before one is chosen: for each route whether it can be
// chosen already or how much affection it still needs, and a picture button per route (greyed
// while its route cannot be chosen). The frame's own close button closes it with no result.
// Its sprite sheet stays in the sprite-frame cache. Main thread only.

#include "BaseClasses/Popup.h"

class TNXButton;

class RouteSelectApealPopup : public Popup {
public:
    enum CallbackType : int {
        NONE = 0,
        ROUTE_A = 1,
        ROUTE_B = 2,
    };

    static constexpr const char* LAYOUT = "layout/calendar/popup_apeal.json";
    static constexpr int LAYOUT_WIDTH = 632;
    static constexpr int LAYOUT_HEIGHT = 900;
    static constexpr const char* SPRITE_SHEET = "calendar/apeal/calendar_apeal_atlas.plist";

    // The selectability and the affection each route needs, as the calendar's model tells them.
    static RouteSelectApealPopup* create(bool selectableA, bool selectableB, int needA, int needB);

    using Popup::init;
    bool init(bool selectableA, bool selectableB, int needA, int needB);

    int getCallbackType() const { return _callbackType; }
    TNXButton* getRouteButtonA() const { return _routeButtonA; }
    TNXButton* getRouteButtonB() const { return _routeButtonB; }

private:
    int _callbackType = NONE;
    TNXButton* _routeButtonA = nullptr; // child of the content layer
    TNXButton* _routeButtonB = nullptr; // child of the content layer
};
