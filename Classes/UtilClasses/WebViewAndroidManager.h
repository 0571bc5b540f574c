#pragma once

// The Java half of WebView and the web timers: the web view's functions call the activity's
// method of the same purpose, the tutorial and timer functions the static methods of the web
// view controller; each calls nothing when the Java side lacks the method. Static functions only.

#include <string>

#include "engine/Geometry.h"

class WebView;

class WebViewAndroidManager {
public:
    WebViewAndroidManager() = delete;

    // The Java web view controller, by its JNI name.
    static constexpr const char* CONTROLLER_CLASS_NAME = "org/brivel/nativeengine/WebViewController";

    // The rectangle (design points) goes over in pixels, with the GL view's frame.
    static void show(const std::string& url, const engine::Rect& rect, WebView* webView, bool first, bool second,
                     bool visible);
    static void hide(WebView* webView, bool flag);
    static void reloadWebView(WebView* webView);
    // storageKey is the page's whole local-storage key.
    static void setStorageItem(WebView* webView, const std::string& storageKey, const std::string& value);
    static void clearWebStorageData(WebView* webView);
    static void setTutorialId(int id);
    static void openURLWithBrowser(const std::string& url);
    static void copyTextToClipboard(const std::string& text);

    static void setWebTimer(const std::string& key, int milliseconds);
    static void cancelWebTimer(const std::string& key);
};
