#include "GlobalMenu.h"

#include "GlobalMenuAndroidManager.h"
#include "Layers/SceneMain.h"

namespace {

constexpr BaseLayerMain::LayerType kCalendarLayerType = 332;

} // namespace

GlobalMenu* GlobalMenu::getInstance() {
    static auto* instance = new GlobalMenu();
    return instance;
}

void GlobalMenu::show() { GlobalMenuAndroidManager::show(); }

void GlobalMenu::hide() {
    if (SceneMain::getCurrentLayerTypeOfRunningScene() == kCalendarLayerType) return;
    GlobalMenuAndroidManager::hide();
}

void GlobalMenu::changeEnableOfAllButtons(bool enable) { GlobalMenuAndroidManager::changeEnableOfAllButtons(enable); }

void GlobalMenu::changeEnableOfSpecifiedButtons(int buttons) {
    GlobalMenuAndroidManager::changeEnableOfSpecifiedButtons(buttons);
}

void GlobalMenu::showIconOfDurningEvent() { GlobalMenuAndroidManager::showIconOfDurningEvent(); }

void GlobalMenu::hideIconOfDurningEvent() { GlobalMenuAndroidManager::hideIconOfDurningEvent(); }
