#pragma once
// The input of the headless screen: touches at design points and key presses, delivered at once
// through the director's event dispatcher, as the phone's input would be between two frames.
// Tests use it, and the host's scripts. A touch keeps its id from began to ended or cancelled;
// a call that does not fit the touch's state (a second began, a move of a touch that is not
// down) is logged and ignored, and returns false. Main thread only.

#include <cstddef>

#include "engine/Event.h"
#include "engine/Geometry.h"

namespace engine {

class InputInjector {
public:
    static bool touchBegan(int id, const Vec2& location);
    static bool touchMoved(int id, const Vec2& location);
    static bool touchEnded(int id, const Vec2& location);
    static bool touchCancelled(int id, const Vec2& location);
    // Began and ended at one point.
    static bool tap(const Vec2& location, int id = 0);

    static void keyPressed(KeyCode key);
    static void keyReleased(KeyCode key);
    // The Android back key: pressed, then released.
    static void backKey();

    static size_t getTouchesInFlight();

private:
    static bool finish(int id, const Vec2& location, EventTouch::EventCode code);
};

} // namespace engine
