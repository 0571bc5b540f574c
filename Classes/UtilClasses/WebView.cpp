#include "WebView.h"

#include <algorithm>
#include <atomic>
#include <string_view>

#include "CommonUtility.h"
#include "Layers/LayerLoading.h"
#include "LocalNotificationManager.h"
#include "QVHttpRequest.h"
#include "Request.h"
#include "SoundManager.h"
#include "TNXHttpClientApi.h"
#include "UserConfig.h"
#include "UtilityAndroid.h"
#include "WebTimer.h"
#include "WebViewAndroidManager.h"
#include "ZVVoiceManager.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/MainThread.h"

namespace {

// Set on the main thread at launch, read by the Java side's threads.
std::atomic<WebView*> s_webView{nullptr};

constexpr float kDesignWidth = 750;
constexpr double kDesignAspect = 0.5622189; // 750 / 1334, just above it

constexpr long kErrorBadUrl = -12;
constexpr long kErrorTimeout = -8;

} // namespace

void WebView::setWebView(WebView* webView) { s_webView.store(webView, std::memory_order_release); }

WebView* WebView::getWebView() { return s_webView.load(std::memory_order_acquire); }

bool WebView::isExist() { return getWebView() != nullptr; }

WebView::~WebView() { _delegate = nullptr; }

bool WebView::init(const std::string& url, const engine::Rect& rect) {
    setURL(url);
    setRect(rect);
    return true;
}

void WebView::setRect(const engine::Rect& rect) {
    _rect = rect;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    if (static_cast<double>(visible.width) / visible.height > kDesignAspect)
        _rect.origin.x += (visible.width - kDesignWidth) * 0.5f;
}

// ---- Showing ----

void WebView::load() {
    _isNowLoading = true;
    _tag = 1;
    WebViewAndroidManager::show(_url, _rect, this, false, false, false);
}

void WebView::show(bool first, bool second) {
    _isShow = true;
    _tag = 1;
    WebViewAndroidManager::show(_url, _rect, this, first, second, true);
}

void WebView::showAgain() { show(false, false); }

void WebView::hide(bool flag) {
    _isShow = false;
    WebViewAndroidManager::hide(this, flag);
    if (_delegate) _delegate->didHideWebView();
}

void WebView::reloadWebView() {
    _isNowLoading = true;
    WebViewAndroidManager::reloadWebView(this);
}

// ---- Page storage ----

void WebView::setLocalStorageItem(const std::string& key, const std::string& value) {
    // A value of the key still queued is older than this one: written later, it would win.
    std::erase_if(_pendingStorageItems, [&](const StorageItem& item) { return item.key == key; });
    if (_isNowLoading) {
        _pendingStorageItems.push_back({key, value});
        return;
    }
    const std::string storageKey = engine::format("ls.kv_%s.%s", CommonUtility::getUUID().c_str(), key.c_str());
    WebViewAndroidManager::setStorageItem(this, storageKey, value);
}

void WebView::clearWebStorageData() { WebViewAndroidManager::clearWebStorageData(this); }

// ---- Notifications from the Java side ----

bool WebView::shouldStartLoadURL(const char* url) {
    std::string_view text = url ? url : "";
    // Every URL the page loads comes here: one that merely carries the scheme in its query (an
    // ad, a redirect) is an ordinary page and calls nothing.
    if (!text.starts_with(APPLICATION_SCHEME)) return true;
    return !handleURL(std::string(text));
}

void WebView::didFinishLoad() {
    if (!engine::isMainThread()) {
        engine::postToMainThread([this] { didFinishLoad(); });
        return;
    }
    _isNowLoading = false;
    while (!_pendingStorageItems.empty()) {
        StorageItem item = std::move(_pendingStorageItems.back());
        _pendingStorageItems.pop_back();
        setLocalStorageItem(item.key, item.value);
    }
    _pendingStorageItems.shrink_to_fit();
    if (_delegate) _delegate->webViewDidFinishLoad();
}

void WebView::didFailLoadWithError(long errorCode) {
    if (!engine::isMainThread()) {
        engine::postToMainThread([this, errorCode] { didFailLoadWithError(errorCode); });
        return;
    }
    _isNowLoading = false;
    if (_delegate) _delegate->webViewDidFailLoadWithError(getErrorType(errorCode));
}

WebViewErrorType WebView::getErrorType(long errorCode) {
    if (errorCode == kErrorBadUrl) return WEBVIEW_ERROR_BAD_URL;
    if (errorCode == kErrorTimeout) return WEBVIEW_ERROR_TIMEOUT;
    return WEBVIEW_ERROR_OTHER;
}

void WebView::didChangeNickName() {
    engine::postToMainThread([] {
        TNXHttpClientApi* api = TNXHttpClientApi::create();
        if (!api) return;
        api->enableErrorCallback(true);
        engine::ValueVector requests{Request::getRequestParam("status", engine::ValueMap())};
        api->post(requests, nullptr, false, LayerLoading::LOADING_TYPE_SIMPLE, QVHttpRequest::ThreadType::MAIN);
    });
}

void WebView::timeoutWebTimer(const std::string& key) {
    if (!engine::isMainThread()) {
        engine::postToMainThread([key] { WebTimer::timeout(key); });
        return;
    }
    WebTimer::timeout(key);
}

bool WebView::handleURL(const std::string& url) {
    if (url.find(APPLICATION_SCHEME) == std::string::npos) return false;
    Params params = getParams(url);
    if (!params.empty() && _delegate) _delegate->didFinishLoadURLWithAppFunction(this, params);
    return true;
}

// ---- Settings and sound relays ----

void WebView::setBgmEnabled(bool enabled) {
    UserConfig::getInstance()->setBgmEnabled(enabled);
    engine::postToMainThread([enabled] { SoundManager::getInstance()->setMasterBgmVolume(enabled ? 1.0f : 0.0f); });
}

void WebView::setSeEnabled(bool enabled) {
    UserConfig::getInstance()->setSeEnabled(enabled);
    engine::postToMainThread([enabled] { SoundManager::getInstance()->setMasterEffectVolume(enabled ? 1.0f : 0.0f); });
}

void WebView::setVoiceEnabled(bool enabled) {
    UserConfig::getInstance()->setVoiceSound(enabled);
    // Switched on as well as off: whatever plays stops.
    engine::postToMainThread([] { ZVVoiceManager::getInstance()->stopAll(); });
}

void WebView::setLocalNotificationEnabled(bool enabled, const std::string& kind) {
    if (!enabled) LocalNotificationManager::getInstance()->cancelLocalNotification(kind);
    UserConfig::getInstance()->setLocalNotificationEnabled(enabled, kind);
}

bool WebView::getLocalNotificationEnabled(const std::string& kind) {
    return UserConfig::getInstance()->getLocalNotificationEnabled(kind);
}

void WebView::changeVoiceVolume(int volume) {
    engine::postToMainThread([volume] { ZVVoiceManager::getInstance()->setVolume(volume); });
}

void WebView::changeBgmVolume(int) {}

void WebView::changeSeVolume(int volume) {
    engine::postToMainThread([volume] { SoundManager::getInstance()->setMasterEffectVolume(volume / 100.0f); });
}

void WebView::playBgm(int soundId) {
    engine::postToMainThread([soundId] { SoundManager::getInstance()->playBgm(soundId, 0.0f); });
}

void WebView::stopBgm() {
    engine::postToMainThread([] { SoundManager::getInstance()->stopBgm(); });
}

void WebView::fadeOutBgm() {
    engine::postToMainThread([] { SoundManager::getInstance()->fadeOutBgm(); });
}

void WebView::playSe(int soundId) {
    // -2: the loop count of the sound master's row.
    engine::postToMainThread([soundId] { SoundManager::getInstance()->playEffect(soundId, -2); });
}

void WebView::stopSe() {
    engine::postToMainThread([] { SoundManager::getInstance()->stopAllEffects(); });
}

void WebView::stopAllVoice() {
    engine::postToMainThread([] { ZVVoiceManager::getInstance()->stopAll(); });
}

// ---- Static conveniences ----

void WebView::openURLWithBrowser(const std::string& url) { UtilityAndroid::openURLWithBrowser(url); }

void WebView::sendMail(const std::string& text) { UtilityAndroid::sendMail(text); }

void WebView::copyTextToClipboard(const std::string& text) { WebViewAndroidManager::copyTextToClipboard(text); }

void WebView::setTutorialId(int id) { WebViewAndroidManager::setTutorialId(id); }

WebView::Params WebView::getParams(const std::string& url) {
    Params params;
    std::vector<std::string> pieces = CommonUtility::split(url, "?", -1);
    if (pieces.size() < 2) return params;
    for (const std::string& piece : CommonUtility::split(pieces[1], "&", -1)) {
        params.push_back(CommonUtility::split(piece, "=", -1));
    }
    return params;
}
