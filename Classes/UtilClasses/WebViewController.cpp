// The native methods of the Java web view controller: the web view's load events and the web
// pages' calls. Each runs on the calling Java thread, or posts its work (with copies of its
// arguments) to the main thread and returns at once; the comment of each says which. Work that
// touches the web view, the sound or the global menu reaches the main thread either way.

#include <jni.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "CommonUtility.h"
#include "Layers/GlobalMenu.h"
#include "LocalNotificationManager.h"
#include "Models/Story/StoryCurrentScene.h"
#include "Print.h"
#include "ResourceDownloadClient.h"
#include "UserConfig.h"
#include "UtilityAndroid.h"
#include "VideoPlayer.h"
#include "WebView.h"
#include "WebviewAndroidVoiceDelegate.h"
#include "YfSecurity.h"
#include "ZVVoiceManager.h"
#include "ZVVoicePlayer.h"
#include "ZvVoiceHandleRegistry.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/Scene.h"
#include "jni/JniHelper.h"

#ifndef BNE_WEB_TIBLO_HOST
#define BNE_WEB_TIBLO_HOST ""
#endif

using engine::JniHelper;

namespace {

constexpr size_t kIvLength = 16;
constexpr const char* kOpeningMovie = "video/opening.mp4";

std::string text(JNIEnv* env, jstring value) { return JniHelper::toStdString(env, value); }

jstring javaString(JNIEnv* env, const std::string& value) { return JniHelper::newString(env, value).release(); }

jstring flag(JNIEnv* env, bool value) { return javaString(env, value ? "1" : "0"); }

// The web view the controller talks about; null (logged) before launch registers one.
WebView* webView(const char* function) {
    WebView* view = WebView::getWebView();
    if (!view) Print::error("%s / WebViewがありません", function);
    return view;
}

// The IV rule of the AES helpers: a shorter IV means the all-zero one.
bool isUsableIv(const std::string& iv) { return strnlen(iv.c_str(), kIvLength) == kIvLength; }

} // namespace

#define WEBVIEW_CONTROLLER(name) Java_org_brivel_nativeengine_WebViewController_##name

extern "C" {

// ---- Load events (Java thread; the web view hands its work to the main thread) ----

// Main thread.
JNIEXPORT void JNICALL WEBVIEW_CONTROLLER(shouldStartLoadURL)(JNIEnv* env, jclass, jstring url) {
    engine::postToMainThread([url = text(env, url)] {
        if (WebView* view = webView(__PRETTY_FUNCTION__)) view->shouldStartLoadURL(url.c_str());
    });
}

JNIEXPORT void JNICALL WEBVIEW_CONTROLLER(didFailLoadWithError)(JNIEnv* env, jclass, jlong errorCode,
                                                                jstring description, jstring failingUrl) {
    // Read and not used: their meaning is the Java side's.
    (void)text(env, description);
    (void)text(env, failingUrl);
    if (WebView* view = webView(__PRETTY_FUNCTION__)) view->didFailLoadWithError(static_cast<int32_t>(errorCode));
}

JNIEXPORT void JNICALL WEBVIEW_CONTROLLER(didFinishLoad)(JNIEnv*, jclass) {
    if (WebView* view = webView(__PRETTY_FUNCTION__)) view->didFinishLoad();
}

JNIEXPORT void JNICALL WEBVIEW_CONTROLLER(openInBrowser)(JNIEnv* env, jclass, jstring url) {
    CommonUtility::openURLWithBrowser(text(env, url));
}

// ---- Settings (Java thread; the sound work of the switches goes to the main thread) ----

JNIEXPORT jstring JNICALL WEBVIEW_CONTROLLER(getBgmEnabled)(JNIEnv* env, jclass) {
    return flag(env, UserConfig::getInstance()->getBgmEnabled());
}

JNIEXPORT void JNICALL WEBVIEW_CONTROLLER(setBgmEnabled)(JNIEnv* env, jclass, jstring enabled) {
    const bool on = UtilityAndroid::convertJStringFlgToBool(env, enabled);
    if (WebView* view = webView(__PRETTY_FUNCTION__)) view->setBgmEnabled(on);
}

JNIEXPORT jstring JNICALL WEBVIEW_CONTROLLER(getSeEnabled)(JNIEnv* env, jclass) {
    return flag(env, UserConfig::getInstance()->getSeEnabled());
}

JNIEXPORT void JNICALL WEBVIEW_CONTROLLER(setSeEnabled)(JNIEnv* env, jclass, jstring enabled) {
    const bool on = UtilityAndroid::convertJStringFlgToBool(env, enabled);
    if (WebView* view = webView(__PRETTY_FUNCTION__)) view->setSeEnabled(on);
}

JNIEXPORT jstring JNICALL WEBVIEW_CONTROLLER(getVoiceSetting)(JNIEnv* env, jclass) {
    return flag(env, UserConfig::getInstance()->getVoiceSound());
}

JNIEXPORT void JNICALL WEBVIEW_CONTROLLER(setVoiceSetting)(JNIEnv* env, jclass, jstring enabled) {
    const bool on = UtilityAndroid::convertJStringFlgToBool(env, enabled);
    if (WebView* view = webView(__PRETTY_FUNCTION__)) view->setVoiceEnabled(on);
}

JNIEXPORT jstring JNICALL WEBVIEW_CONTROLLER(getVibrationSetting)(JNIEnv* env, jclass) {
    return flag(env, UserConfig::getInstance()->getVibrationFlag());
}

JNIEXPORT void JNICALL WEBVIEW_CONTROLLER(setVibrationSetting)(JNIEnv* env, jclass, jstring enabled) {
    UserConfig::getInstance()->setVibration(UtilityAndroid::convertJStringFlgToBool(env, enabled));
}

// The page's notification kinds are settings keys; UserConfig refuses the system's own.
JNIEXPORT jstring JNICALL WEBVIEW_CONTROLLER(getLocalNotificationSetting)(JNIEnv* env, jclass, jstring key) {
    return flag(env, UserConfig::getInstance()->getLocalNotificationEnabled(text(env, key)));
}

JNIEXPORT void JNICALL WEBVIEW_CONTROLLER(setLocalNotificationSetting)(JNIEnv* env, jclass, jstring enabled,
                                                                       jstring key) {
    const bool on = UtilityAndroid::convertJStringFlgToBool(env, enabled);
    const std::string kind = text(env, key);
    UserConfig::getInstance()->setLocalNotificationEnabled(on, kind);
    if (!on) LocalNotificationManager::getInstance()->cancelLocalNotification(kind);
}

// ---- Music and effects (Java thread; the web view posts the sound work to the main thread) ----

JNIEXPORT void JNICALL WEBVIEW_CONTROLLER(changeVoiceVolume)(JNIEnv*, jclass, jint volume) {
    if (WebView* view = webView(__PRETTY_FUNCTION__)) view->changeVoiceVolume(volume);
}

JNIEXPORT void JNICALL WEBVIEW_CONTROLLER(changeBgmVolume)(JNIEnv*, jclass, jint volume) {
    if (WebView* view = webView(__PRETTY_FUNCTION__)) view->changeBgmVolume(volume);
}

JNIEXPORT void JNICALL WEBVIEW_CONTROLLER(changeSeVolume)(JNIEnv*, jclass, jint volume) {
    if (WebView* view = webView(__PRETTY_FUNCTION__)) view->changeSeVolume(volume);
}

JNIEXPORT void JNICALL WEBVIEW_CONTROLLER(playBgm)(JNIEnv*, jclass, jint soundId) {
    if (WebView* view = webView(__PRETTY_FUNCTION__)) view->playBgm(soundId);
}

JNIEXPORT void JNICALL WEBVIEW_CONTROLLER(playEffect)(JNIEnv*, jclass, jint soundId) {
    if (WebView* view = webView(__PRETTY_FUNCTION__)) view->playSe(soundId);
}

JNIEXPORT void JNICALL WEBVIEW_CONTROLLER(stopAllBgm)(JNIEnv*, jclass) {
    if (WebView* view = webView(__PRETTY_FUNCTION__)) view->stopBgm();
}

JNIEXPORT void JNICALL WEBVIEW_CONTROLLER(fadeOutAllBgm)(JNIEnv*, jclass) {
    if (WebView* view = webView(__PRETTY_FUNCTION__)) view->fadeOutBgm();
}

JNIEXPORT void JNICALL WEBVIEW_CONTROLLER(stopAllEffect)(JNIEnv*, jclass) {
    if (WebView* view = webView(__PRETTY_FUNCTION__)) view->stopSe();
}

// ---- Voices ----
// A page names its voices by handles, ids that die with the voice: one it still holds after the
// voice was released or discarded finds nothing. The voice manager is the main thread's, so the
// work on a handle is posted there, after the prepare that made it.

JNIEXPORT void JNICALL WEBVIEW_CONTROLLER(initVoiceDelegate)(JNIEnv*, jclass) {
    WebviewAndroidVoiceDelegate::initVoiceDelegate();
}

// Returns the handle at once; the voice is made on the main thread.
JNIEXPORT jlong JNICALL WEBVIEW_CONTROLLER(prepareVoiceByVoiceCodeAndURL)(JNIEnv* env, jclass, jstring voiceCode,
                                                                          jstring url) {
    const int64_t handle = ZvVoiceHandleRegistry::reservePlayer();
    const bool withDelegate = WebviewAndroidVoiceDelegate::getInstance() != nullptr;
    engine::postToMainThread([code = text(env, voiceCode), address = text(env, url), withDelegate, handle] {
        ZVVoiceDelegate* delegate = withDelegate ? WebviewAndroidVoiceDelegate::getInstance() : nullptr;
        ZVVoiceManager::getInstance()->prepare(code, address, delegate, handle);
    });
    return handle;
}

JNIEXPORT void JNICALL WEBVIEW_CONTROLLER(playVoice)(JNIEnv*, jclass, jlong handle) {
    if (handle == 0) return;
    engine::postToMainThread([handle = int64_t{handle}] {
        if (ZVVoicePlayer* player = ZVVoicePlayer::getPlayerByHandle(handle))
            ZVVoiceManager::getInstance()->play(player, true);
    });
}

JNIEXPORT void JNICALL WEBVIEW_CONTROLLER(stopVoice)(JNIEnv*, jclass, jlong handle) {
    if (handle == 0) return;
    engine::postToMainThread([handle = int64_t{handle}] {
        if (ZVVoicePlayer* player = ZVVoicePlayer::getPlayerByHandle(handle))
            ZVVoiceManager::getInstance()->stop(player);
    });
}

JNIEXPORT void JNICALL WEBVIEW_CONTROLLER(releaseVoice)(JNIEnv*, jclass, jlong handle) {
    if (handle == 0) return;
    engine::postToMainThread([handle = int64_t{handle}] {
        if (ZVVoicePlayer* player = ZVVoicePlayer::getPlayerByHandle(handle))
            ZVVoiceManager::getInstance()->releaseHandle(player);
    });
}

// Main thread, through the web view.
JNIEXPORT void JNICALL WEBVIEW_CONTROLLER(stopAllVoice)(JNIEnv*, jclass) {
    if (WebView* view = webView(__PRETTY_FUNCTION__)) view->stopAllVoice();
}

JNIEXPORT void JNICALL WEBVIEW_CONTROLLER(clearVoiceCache)(JNIEnv*, jclass) { ZVVoiceManager::clearCache(); }

// The volume given to voices prepared from now on; kept for any thread.
JNIEXPORT jint JNICALL WEBVIEW_CONTROLLER(getVoiceVolume)(JNIEnv*, jclass) {
    return ZVVoiceManager::getInstance()->getVolume();
}

JNIEXPORT void JNICALL WEBVIEW_CONTROLLER(setVoiceVolume)(JNIEnv*, jclass, jint volume) {
    ZVVoiceManager::getInstance()->setVolume(volume);
}

// ---- The movie (main thread) ----

JNIEXPORT void JNICALL WEBVIEW_CONTROLLER(playOpeningMovie)(JNIEnv*, jclass) {
    engine::postToMainThread([] {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        if (!scene) return;
        // No screen hears the end: the player only goes away with the scene.
        VideoPlayer* player = VideoPlayer::create(kOpeningMovie, nullptr);
        if (!player) return;
        scene->addChild(player);
        player->play();
        player->showSkipButton();
    });
}

// ---- Keys and ids (Java thread) ----

// length - 1 letters and digits, as pages expect.
JNIEXPORT jstring JNICALL WEBVIEW_CONTROLLER(createKey)(JNIEnv* env, jclass, jint length) {
    return javaString(env, length > 1 ? CommonUtility::getRandomString(length - 1) : std::string());
}

JNIEXPORT jstring JNICALL WEBVIEW_CONTROLLER(encodeId)(JNIEnv* env, jclass, jstring id, jstring iv) {
    const std::string plain = text(env, id);
    const std::string ivText = text(env, iv);
    // The page's peer decodes with the same zero IV, so it stays; said, since it weakens the id.
    if (!isUsableIv(ivText)) {
        CommonUtility::log(
            engine::format("%s / IVが16文字未満のため、ゼロのIVで暗号化します", __PRETTY_FUNCTION__).c_str());
    }
    char* out = nullptr;
    if (CommonUtility::encryptToBase64ByAES(YfSecurity::getParamEncryptKey(), ivText, static_cast<int>(plain.size()),
                                            plain.data(), out) < 0) {
        Print::error("%s / 暗号化に失敗しました", __PRETTY_FUNCTION__);
        return javaString(env, "");
    }
    std::string encoded(out);
    std::free(out);
    return javaString(env, encoded);
}

// The text up to its first zero byte, padding bytes included: pages strip them themselves.
JNIEXPORT jstring JNICALL WEBVIEW_CONTROLLER(decodeId)(JNIEnv* env, jclass, jstring encoded, jstring iv) {
    const std::string cipher = text(env, encoded);
    char* out = nullptr;
    if (CommonUtility::decryptFromBase64ByAES(YfSecurity::getParamEncryptKey(), text(env, iv),
                                              static_cast<int>(cipher.size()), cipher.c_str(), out) < 0) {
        Print::error("%s / 復号に失敗しました", __PRETTY_FUNCTION__);
        return javaString(env, "");
    }
    std::string plain(out);
    std::free(out);
    // newString takes UTF-8 only: anything else is replaced, never handed over raw.
    return javaString(env, plain);
}

JNIEXPORT jstring JNICALL WEBVIEW_CONTROLLER(getWebTibloUrl)(JNIEnv* env, jclass) {
    return javaString(env, BNE_WEB_TIBLO_HOST);
}

// ---- The story's saved data (Java thread) ----

JNIEXPORT jstring JNICALL WEBVIEW_CONTROLLER(isExistStorySaveDataToWeb)(JNIEnv* env, jclass) {
    return flag(env, StoryCurrentScene::getInstance()->getSavedTicketId() != -1);
}

JNIEXPORT void JNICALL WEBVIEW_CONTROLLER(deleteSavedStoryData)(JNIEnv*, jclass) {
    StoryCurrentScene::getInstance()->reset();
}

// The folder goes on the main thread, where chapters are unpacked.
JNIEXPORT void JNICALL WEBVIEW_CONTROLLER(removeChapterData)(JNIEnv*, jclass, jint chapterId) {
    ResourceDownloadClient::removeChapterData(chapterId);
}

// ---- The global menu (main thread) ----

JNIEXPORT void JNICALL WEBVIEW_CONTROLLER(hideInstructionOfGlobalMenu)(JNIEnv*, jclass) {
    engine::postToMainThread([] { GlobalMenu::getInstance()->hide(); });
}

JNIEXPORT void JNICALL WEBVIEW_CONTROLLER(showInstructionOfGlobalMenu)(JNIEnv*, jclass) {
    engine::postToMainThread([] { GlobalMenu::getInstance()->show(); });
}

JNIEXPORT void JNICALL WEBVIEW_CONTROLLER(changeInstructionOfAllButtonsEnable)(JNIEnv*, jclass, jboolean enabled) {
    engine::postToMainThread(
        [enabled = enabled == JNI_TRUE] { GlobalMenu::getInstance()->changeEnableOfAllButtons(enabled); });
}

JNIEXPORT void JNICALL WEBVIEW_CONTROLLER(changeInstructionOfSpecifiedButtonsEnable)(JNIEnv*, jclass, jint value) {
    engine::postToMainThread([value] { GlobalMenu::getInstance()->changeEnableOfSpecifiedButtons(value); });
}

JNIEXPORT void JNICALL WEBVIEW_CONTROLLER(hideInstructionOfDurningEventIcon)(JNIEnv*, jclass) {
    engine::postToMainThread([] { GlobalMenu::getInstance()->hideIconOfDurningEvent(); });
}

JNIEXPORT void JNICALL WEBVIEW_CONTROLLER(showInstructionOfDurningEventIcon)(JNIEnv*, jclass) {
    engine::postToMainThread([] { GlobalMenu::getInstance()->showIconOfDurningEvent(); });
}

// ---- The player and the web timers (Java thread; the web view posts the work) ----

JNIEXPORT void JNICALL WEBVIEW_CONTROLLER(didChangeNickNameToWeb)(JNIEnv*, jclass) {
    if (WebView* view = webView(__PRETTY_FUNCTION__)) view->didChangeNickName();
}

JNIEXPORT void JNICALL WEBVIEW_CONTROLLER(timeoutWebTimer)(JNIEnv* env, jclass, jstring key) {
    const std::string name = text(env, key);
    if (WebView* view = webView(__PRETTY_FUNCTION__)) view->timeoutWebTimer(name);
}

} // extern "C"
