#pragma once

// The process-wide touch gate every touchable consults before it claims a touch. Flags only;
// main thread.

class EventControl {
public:
    // While false no touchable claims a new touch; a touch already claimed runs to its end.
    // Popups, screen switches and story requests close it while they animate or wait.
    inline static bool touchEnabled = true;
    // Some touchable holds a touch, so a second finger is ignored everywhere.
    inline static bool isTouching = false;
    // Cleared by the tutorial overlay while it is shown; no touchable reads it.
    inline static bool backButtonEnabled = true;
};
