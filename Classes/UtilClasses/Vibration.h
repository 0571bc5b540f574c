#pragma once
// Shakes the phone for the story screen. Main thread.

class Vibration {
public:
    virtual ~Vibration() = default;

    // One 450 ms vibration; the Java side decides whether it replaces one still running.
    static void vibrate();
};
