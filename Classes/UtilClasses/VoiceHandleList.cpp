#include "VoiceHandleList.h"

#include "ZVVoiceManager.h"
#include "ZVVoicePlayer.h"
#include "engine/MainThread.h"

namespace {

int64_t handleOf(ZVVoicePlayer* player) { return player ? player->getHandle() : 0; }

} // namespace

ZVVoicePlayer* VoiceHandleList::prepare(const std::string& voiceCode, ZVVoiceDelegate* delegate,
                                        const std::string& url) {
    std::erase_if(_handles, [](int64_t handle) { return !ZVVoicePlayer::getPlayerByHandle(handle); });
    ZVVoicePlayer* player = ZVVoiceManager::getInstance()->prepare(voiceCode, url, delegate);
    // A voice that could not prepare may be gone already.
    if (const int64_t handle = handleOf(player); handle != 0 && ZVVoicePlayer::getPlayerByHandle(handle))
        _handles.push_back(handle);
    return player;
}

ZVVoicePlayer* VoiceHandleList::latest() const {
    return _handles.empty() ? nullptr : ZVVoicePlayer::getPlayerByHandle(_handles.back());
}

void VoiceHandleList::detachAll() {
    ZVVoiceManager* voices = ZVVoiceManager::getInstance();
    for (int64_t handle : _handles) voices->unsetDelegate(ZVVoicePlayer::getPlayerByHandle(handle));
}

void VoiceHandleList::releaseAll(float bgmTurnUpVolume) {
    ZVVoiceManager* voices = ZVVoiceManager::getInstance();
    bool released = false;
    for (int64_t handle : _handles) {
        ZVVoicePlayer* player = ZVVoicePlayer::getPlayerByHandle(handle);
        if (!player) continue;
        voices->unsetDelegate(player);
        voices->stop(player);
        voices->releaseHandle(player);
        released = true;
    }
    _handles.clear();
    if (released) voices->turnUpPlayingBgmVolume(bgmTurnUpVolume);
}

// The reports touch nothing but the handle: the delegate may be gone by the time the work runs.
void VoiceHandleList::playWhenReady(ZVVoicePlayer* player, const ZVVoiceDelegate* delegate, bool stopOthers) {
    engine::postToMainThread([handle = handleOf(player), delegate, stopOthers] {
        ZVVoicePlayer* live = ZVVoicePlayer::getPlayerByHandle(handle);
        if (live && live->getDelegate() == delegate) ZVVoiceManager::getInstance()->play(live, stopOthers);
    });
}

void VoiceHandleList::releaseWhenFinished(ZVVoicePlayer* player, float bgmTurnUpVolume) {
    engine::postToMainThread([handle = handleOf(player), bgmTurnUpVolume] {
        ZVVoiceManager* voices = ZVVoiceManager::getInstance();
        voices->releaseHandle(ZVVoicePlayer::getPlayerByHandle(handle));
        voices->turnUpPlayingBgmVolume(bgmTurnUpVolume);
    });
}
