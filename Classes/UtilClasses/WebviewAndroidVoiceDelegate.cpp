#include "WebviewAndroidVoiceDelegate.h"

#include <atomic>
#include <cstdint>
#include <mutex>

#include "WebViewAndroidManager.h"
#include "ZVVoiceManager.h"
#include "ZVVoicePlayer.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/MainThread.h"
#include "jni/JniHelper.h"

using engine::JniHelper;

namespace {

std::atomic<WebviewAndroidVoiceDelegate*> s_instance{nullptr};
std::mutex s_creation;

constexpr float kBgmTurnUpVolume = 0.5f;

// A missing static is reported by the helper and skipped.
void tellPage(const char* method, int64_t handle) {
    JniHelper::callStaticMethod(WebViewAndroidManager::CONTROLLER_CLASS_NAME, method, "(J)V", handle);
}

int64_t handleOf(ZVVoicePlayer* player) { return player ? player->getHandle() : 0; }

// By the handle, not the address: the page or a discard may have released the player meanwhile.
void releaseOnMainThread(int64_t handle, bool turnUp) {
    engine::postToMainThread([handle, turnUp] {
        ZVVoiceManager* voices = ZVVoiceManager::getInstance();
        if (ZVVoicePlayer* player = ZVVoicePlayer::getPlayerByHandle(handle)) voices->releaseHandle(player);
        if (turnUp) voices->turnUpPlayingBgmVolume(kBgmTurnUpVolume);
    });
}

} // namespace

void WebviewAndroidVoiceDelegate::initVoiceDelegate() {
    std::lock_guard<std::mutex> lock(s_creation);
    if (s_instance.load(std::memory_order_acquire)) return;
    auto* delegate = new WebviewAndroidVoiceDelegate();
    s_instance.store(delegate, std::memory_order_release);
    // The event dispatcher is the main thread's.
    engine::postToMainThread([delegate] {
        if (s_instance.load(std::memory_order_acquire) == delegate) delegate->_listen();
    });
}

WebviewAndroidVoiceDelegate* WebviewAndroidVoiceDelegate::getInstance() {
    return s_instance.load(std::memory_order_acquire);
}

void WebviewAndroidVoiceDelegate::destroyInstance() {
    std::lock_guard<std::mutex> lock(s_creation);
    delete s_instance.exchange(nullptr);
}

WebviewAndroidVoiceDelegate::~WebviewAndroidVoiceDelegate() {
    if (!_listener) return;
    if (engine::Director* director = engine::Director::getInstance())
        director->getEventDispatcher()->removeEventListener(_listener);
}

void WebviewAndroidVoiceDelegate::_listen() {
    _listener = engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        ZVVoiceManager::EVENT_ALL_VOICES_DISCARDED, [](engine::EventCustom*) {
            JniHelper::callStaticMethod(WebViewAndroidManager::CONTROLLER_CLASS_NAME, "onAllVoicesDiscarded", "()V");
        });
}

// A voice refused at once (voice switched off) is announced as ready too: its play then ends
// at once with a finish.
void WebviewAndroidVoiceDelegate::voicePlayerGetReadyToPlay(ZVVoicePlayer* player, bool) {
    tellPage("voicePlayerGetReadyToPlay", handleOf(player));
}

void WebviewAndroidVoiceDelegate::voicePlayerWillStartPlaying(ZVVoicePlayer* player) {
    tellPage("voicePlayerWillStartPlaying", handleOf(player));
}

// The page must not use the handle after this.
void WebviewAndroidVoiceDelegate::voicePlayerDidFinishPlaying(ZVVoicePlayer* player) {
    const int64_t handle = handleOf(player);
    tellPage("voicePlayerDidFinishPlaying", handle);
    releaseOnMainThread(handle, true);
}

void WebviewAndroidVoiceDelegate::voicePlayerDidFailToPrepare(ZVVoicePlayer* player) {
    const int64_t handle = handleOf(player);
    tellPage("voicePlayerDidFailToPrepare", handle);
    releaseOnMainThread(handle, false);
}
