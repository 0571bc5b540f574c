#pragma once

// The native facade of the global menu, the bar of buttons that the Java side draws over the
// game: screens show and hide it, switch its buttons and show its during-event icon; a tapped
// button (reported by GlobalMenuController on a Java thread, worked on the main thread) loads
// its page into the shown web view or switches the screen. Main thread.

#include <string>

#include "BaseClasses/BaseLayerMain.h"
#include "engine/Ref.h"

class GlobalMenu : public engine::Ref {
public:
    // The button that was tapped; any other value stands for my page.
    enum TransitionSceneType : int {
        TRANSITION_SCENE_EVENT = 1001,
        TRANSITION_SCENE_SHOP = 1002,
        TRANSITION_SCENE_COLLECTION = 1004, // always the native collection top
        TRANSITION_SCENE_GACHA_LIST = 1005,
    };

    static constexpr const char* TOUCH_SOUND = "common/sound/SE/yf_SE2001_buttonplus.mp3";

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

    // With the web view shown, a page button loads its page there; otherwise (and always for
    // the collection) the running scene switches to the button's screen as the new root.
    void transitionToPressedButtonScene(int type);
    // The button's page into the shared web view, the screen unchanged.
    void transitionSceneByURL(int type);
    // The button's screen as the new root; the bar's buttons are disabled first when that is
    // another screen. Nothing without a running SceneMain.
    void transitionSceneByLayer(int type);
    // Reloads the shared web view's page when it is shown.
    void reloadWebView();
    void playTouchSound();

    // The web base followed by the button's route.
    static std::string getTransitionSceneURL(int type);
    static BaseLayerMain::LayerType getTransitionSceneLayerType(int type);

private:
    GlobalMenu() = default;
};
