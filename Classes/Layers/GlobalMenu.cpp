/*
 * Turns taps on the Java-drawn menu bar into a page of the shared web view or a new root screen,
 * and forwards requests to show, hide or enable the bar to GlobalMenuAndroidManager. A tap arrives
 * in one of the native functions at the end, is posted to the main thread, plays the touch sound
 * and then goes through transitionToPressedButtonScene. Both ways of switching take their
 * destination from the single table in targetOf.
 */
#include "GlobalMenu.h"

#include <jni.h>

#include "GlobalMenuAndroidManager.h"
#include "Layers/SceneMain.h"
#include "UtilClasses/SoundManager.h"
#include "UtilClasses/UrlConfig.h"
#include "UtilClasses/WebView.h"
#include "engine/MainThread.h"

namespace {

constexpr BaseLayerMain::LayerType kCalendarLayerType = 332;
// The effect plays once.
constexpr int kTouchSoundLoop = -2;

// Where a button leads: the native screen to switch to, and the fragment added to the web base
// URL.
struct ButtonTarget {
    BaseLayerMain::LayerType layerType;
    const char* route;
};

// A type outside the enum falls to my page: 1002 gives {356, "#shop"}, while 7 gives {349,
// "#mypage"}. The collection has an empty route because transitionToPressedButtonScene sends it to
// its layer even while the web view is shown.
ButtonTarget targetOf(int type) {
    switch (type) {
    case GlobalMenu::TRANSITION_SCENE_EVENT: return {355, "#event"};
    case GlobalMenu::TRANSITION_SCENE_SHOP: return {356, "#shop"};
    case GlobalMenu::TRANSITION_SCENE_COLLECTION: return {336, ""};
    case GlobalMenu::TRANSITION_SCENE_GACHA_LIST: return {357, "#gachaList"};
    default: return {349, "#mypage"};
    }
}

// Null both when no web view exists and when one exists but is hidden, so callers need a single
// test.
WebView* shownWebView() {
    WebView* webView = WebView::getWebView();
    return webView && webView->isShow() ? webView : nullptr;
}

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

void GlobalMenu::transitionToPressedButtonScene(int type) {
    if (shownWebView() && type != TRANSITION_SCENE_COLLECTION)
        transitionSceneByURL(type);
    else
        transitionSceneByLayer(type);
}

// Works on a hidden web view too, since it asks only whether one exists. The visibility test
// belongs to transitionToPressedButtonScene.
void GlobalMenu::transitionSceneByURL(int type) {
    WebView* webView = WebView::getWebView();
    if (!webView) return;
    webView->setURL(getTransitionSceneURL(type));
    webView->show(true, false);
}

void GlobalMenu::transitionSceneByLayer(int type) {
    SceneMain* scene = SceneMain::getRunningSceneMain();
    if (!scene) return;
    const BaseLayerMain::LayerType layerType = getTransitionSceneLayerType(type);
    // When the target is already the current screen the buttons stay enabled, but the replacement
    // below is still requested.
    if (layerType != scene->getCurrentLayerType()) changeEnableOfAllButtons(false);
    scene->replaceLayerAsRootLayer(layerType, true, SceneMain::TRANSITION_FADE_OUT);
}

void GlobalMenu::reloadWebView() {
    if (WebView* webView = shownWebView()) webView->reloadWebView();
}

void GlobalMenu::playTouchSound() { SoundManager::getInstance()->playEffectWithFilePath(TOUCH_SOUND, kTouchSoundLoop); }

std::string GlobalMenu::getTransitionSceneURL(int type) {
    return UrlConfig::getInstance()->getJsUrl() + targetOf(type).route;
}

BaseLayerMain::LayerType GlobalMenu::getTransitionSceneLayerType(int type) { return targetOf(type).layerType; }

// GlobalMenuController's natives, on a Java thread: the menu's work belongs to the main thread.
extern "C" JNIEXPORT void JNICALL Java_org_brivel_nativeengine_GlobalMenuController_transitionScene(JNIEnv*, jclass,
                                                                                                    jint type) {
    // Copied to a plain int so that the posted work holds its own value and uses nothing of the
    // JNI call, which has returned by then.
    const int sceneType = type;
    engine::postToMainThread([sceneType] {
        GlobalMenu* menu = GlobalMenu::getInstance();
        menu->playTouchSound();
        menu->transitionToPressedButtonScene(sceneType);
    });
}

extern "C" JNIEXPORT void JNICALL Java_org_brivel_nativeengine_GlobalMenuController_reloadWebView(JNIEnv*, jclass) {
    // The sound plays for the tap even when no web view is shown and the reload then does nothing.
    engine::postToMainThread([] {
        GlobalMenu* menu = GlobalMenu::getInstance();
        menu->playTouchSound();
        menu->reloadWebView();
    });
}
