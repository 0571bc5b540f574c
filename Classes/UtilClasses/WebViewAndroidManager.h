#pragma once

// The Java half of WebView: each function calls the activity's method of the same purpose,
// and calls nothing when the Java side lacks it. Static functions only.

#include <string>

class WebView;

class WebViewAndroidManager {
public:
    WebViewAndroidManager() = delete;

    static void reloadWebView(WebView* webView);
    // storageKey is the page's whole local-storage key.
    static void setStorageItem(WebView* webView, const std::string& storageKey, const std::string& value);
};
