#pragma once

// The Java half of GlobalMenu: each function calls the activity's method of the same purpose,
// and calls nothing when the Java side lacks it. Static functions only.

class GlobalMenuAndroidManager {
public:
    GlobalMenuAndroidManager() = delete;

    // Passes the GL view's frame in pixels.
    static void show();
    static void hide();
    static void changeEnableOfAllButtons(bool enable);
    static void changeEnableOfSpecifiedButtons(int buttons);
    static void showIconOfDurningEvent();
    static void hideIconOfDurningEvent();
};
