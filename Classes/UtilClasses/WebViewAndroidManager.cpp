/*
 * Turns web view and timer requests into calls to Java, where the letters of a JNI signature must
 * match the arguments in order and type. Calls about one web view carry its tag, so the pointer
 * given must not be null. Nothing is kept here and no function returns a result; load events and
 * timer expiries come back through the controller's native methods.
 */
#include "WebViewAndroidManager.h"

#include <algorithm>
#include <cstdint>

#include "AppActivityAndroid.h"
#include "UtilityAndroid.h"
#include "WebView.h"
#include "engine/Director.h"
#include "jni/JniHelper.h"

using engine::JniHelper;

void WebViewAndroidManager::show(const std::string& url, const engine::Rect& rect, WebView* webView, bool first,
                                 bool second, bool visible) {
    auto* director = engine::Director::getInstance();
    // The larger scale serves both axes, so the rectangle keeps its proportions: with scales 1.5
    // and 2, a width of 100 becomes 200.
    const float scale = std::max(director->getScaleX(), director->getScaleY());
    const engine::Size& frame = director->getFrameSize();
    // Size goes before origin, and the frame goes unscaled. Swapping two of the six ints would
    // still fit the signature. The casts cut toward zero: 150.75 becomes 150.
    AppActivityAndroid::callMethod(
        "openWebview", "(Ljava/lang/String;IIIIIIJZZZ)V", url, static_cast<int32_t>(rect.size.width * scale),
        static_cast<int32_t>(rect.size.height * scale), static_cast<int32_t>(rect.origin.x * scale),
        static_cast<int32_t>(rect.origin.y * scale), static_cast<int32_t>(frame.width),
        static_cast<int32_t>(frame.height), static_cast<int64_t>(webView->getTag()), first, second, visible);
}

void WebViewAndroidManager::hide(WebView* webView, bool flag) {
    // The tag is a long, 32 bits wide on 32-bit Android, while J takes 64.
    AppActivityAndroid::callMethod("removeWebView", "(JZ)V", static_cast<int64_t>(webView->getTag()), flag);
}

void WebViewAndroidManager::reloadWebView(WebView* webView) {
    AppActivityAndroid::callMethod("reloadWebView", "(J)V", static_cast<int64_t>(webView->getTag()));
}

void WebViewAndroidManager::setStorageItem(WebView* webView, const std::string& storageKey, const std::string& value) {
    AppActivityAndroid::callMethod("setLocalStorageItem", "(JLjava/lang/String;Ljava/lang/String;)V",
                                   static_cast<int64_t>(webView->getTag()), storageKey, value);
}

void WebViewAndroidManager::clearWebStorageData(WebView* webView) {
    AppActivityAndroid::callMethod("clearWebStorageData", "(J)V", static_cast<int64_t>(webView->getTag()));
}

void WebViewAndroidManager::setTutorialId(int id) {
    JniHelper::callStaticMethod(CONTROLLER_CLASS_NAME, "setTutorialId", "(I)V", static_cast<int32_t>(id));
}

void WebViewAndroidManager::openURLWithBrowser(const std::string& url) { UtilityAndroid::openURLWithBrowser(url); }

void WebViewAndroidManager::copyTextToClipboard(const std::string& text) { UtilityAndroid::copyToClipboard(text); }

void WebViewAndroidManager::setWebTimer(const std::string& key, int milliseconds) {
    // The key alone names the timer; its expiry arrives at timeoutWebTimer with a key.
    JniHelper::callStaticMethod(CONTROLLER_CLASS_NAME, "setWebTimer", "(Ljava/lang/String;I)V", key,
                                static_cast<int32_t>(milliseconds));
}

void WebViewAndroidManager::cancelWebTimer(const std::string& key) {
    JniHelper::callStaticMethod(CONTROLLER_CLASS_NAME, "cancelWebTimer", "(Ljava/lang/String;)V", key);
}
