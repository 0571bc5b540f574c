#pragma once

// A screen that sets web timers hears their expiry here, on the main thread. It cancels its
// timers before it is destroyed: the timer table keeps a bare pointer.

#include <string>

class WebTimerDelegate {
public:
    virtual ~WebTimerDelegate() = default;
    virtual void timeoutWebTimer(const std::string& key) = 0;
};
