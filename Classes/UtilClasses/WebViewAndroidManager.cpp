#include "WebViewAndroidManager.h"

#include <cstdint>

#include "AppActivityAndroid.h"
#include "WebView.h"

void WebViewAndroidManager::reloadWebView(WebView* webView) {
    AppActivityAndroid::callMethod("reloadWebView", "(J)V", static_cast<int64_t>(webView->getTag()));
}

void WebViewAndroidManager::setStorageItem(WebView* webView, const std::string& storageKey, const std::string& value) {
    AppActivityAndroid::callMethod("setLocalStorageItem", "(JLjava/lang/String;Ljava/lang/String;)V",
                                   static_cast<int64_t>(webView->getTag()), storageKey, value);
}
