#pragma once

// Named one-shot timers that the Java side counts: the table from a timer's key to the delegate
// its expiry goes to. The Java side reports an expiry through the web view, which hands it to
// the main thread; the table is used there only. Static functions only.

#include <string>

#include "WebTimerDelegate.h"

class WebTimer {
public:
    WebTimer() = delete;

    // Asks the Java side to start the timer, then files the delegate (not owned) under the key,
    // replacing one already there.
    static void setTimer(const std::string& key, int milliseconds, WebTimerDelegate* delegate);
    // Asks the Java side to cancel it and forgets the key.
    static void cancelTimer(const std::string& key);
    // The expiry: the delegate is called, then the key is forgotten unless the delegate set the
    // timer again meanwhile. An unknown key is ignored.
    static void timeout(const std::string& key);
};
