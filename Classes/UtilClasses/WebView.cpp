#include "WebView.h"

#include "CommonUtility.h"
#include "WebViewAndroidManager.h"
#include "engine/Log.h"

namespace {

WebView* s_webView = nullptr;

} // namespace

void WebView::setWebView(WebView* webView) { s_webView = webView; }

WebView* WebView::getWebView() { return s_webView; }

bool WebView::isExist() { return s_webView != nullptr; }

void WebView::reloadWebView() {
    _isNowLoading = true;
    WebViewAndroidManager::reloadWebView(this);
}

void WebView::didFinishLoad() {
    _isNowLoading = false;
    while (!_pendingStorageItems.empty()) {
        StorageItem item = std::move(_pendingStorageItems.back());
        _pendingStorageItems.pop_back();
        setLocalStorageItem(item.key, item.value);
    }
    _pendingStorageItems.shrink_to_fit();
}

void WebView::setLocalStorageItem(const std::string& key, const std::string& value) {
    if (_isNowLoading) {
        _pendingStorageItems.push_back({key, value});
        return;
    }
    const std::string storageKey = engine::format("ls.kv_%s.%s", CommonUtility::getUUID().c_str(), key.c_str());
    WebViewAndroidManager::setStorageItem(this, storageKey, value);
}
