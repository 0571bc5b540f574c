#pragma once

// The native facade of the global menu, the bar of buttons that the Java side draws over the
// game: screens show and hide it, switch its buttons and show its during-event icon. Main thread.

#include "engine/Ref.h"

class GlobalMenu : public engine::Ref {
public:
    // Lives until the process ends.
    static GlobalMenu* getInstance();

    void show();
    // Does nothing while the calendar (LayerType 332) is the current screen: its bar stays.
    void hide();
    void changeEnableOfAllButtons(bool enable);
    // Which buttons the int selects is the Java side's affair.
    void changeEnableOfSpecifiedButtons(int buttons);
    void showIconOfDurningEvent();
    void hideIconOfDurningEvent();

private:
    GlobalMenu() = default;
};
