/*
 * Passes one voice's calls to its bridge and its reports to the delegate. Initialisation obtains
 * the ids first and the bridge last; without a bridge, prepare, play and stop do nothing and the
 * status is -1. The delegate is a plain pointer that is not owned, so unsetDelegate has to run
 * before the delegate is destroyed.
 */
#include "ZVVoicePlayer.h"

#include "ZVVoiceDelegate.h"
#include "ZvMp3VoiceBridge.h"
#include "ZvVoiceHandleRegistry.h"

ZVVoicePlayer::~ZVVoicePlayer() {
    unregisterHandles();
    // Lets the Java player go.
    if (_bridge) _bridge->release();
}

void ZVVoicePlayer::unregisterHandles() {
    // The members keep their values: getHandle still returns the old number and a second
    // initialisation is still refused. The destructor comes through here again, so the same id can
    // be removed twice.
    ZvVoiceHandleRegistry::remove(_handle);
    ZvVoiceHandleRegistry::remove(_delegateHandle);
}

bool ZVVoicePlayer::initWithVoiceCodeAndUrl(const std::string& voiceCode, const std::string& url, int volume,
                                            PlayerType, ZVVoiceDelegate* delegate, int64_t reservedHandle) {
    if (_handle != 0) return false; // initialised once
    if (reservedHandle == 0) {
        _handle = ZvVoiceHandleRegistry::addPlayer(this);
    } else {
        if (!ZvVoiceHandleRegistry::bindPlayer(this, reservedHandle)) return false;
        _handle = reservedHandle;
    }
    // Set before the bridge is made, so the manager can still report "not ready" when that fails.
    _delegate = delegate;
    if (delegate) _delegateHandle = ZvVoiceHandleRegistry::addDelegate(delegate, _handle);
    _bridge = engine::createRetained<ZvMp3VoiceBridge>();
    return _bridge && _bridge->initWithVoiceCodeAndUrl(voiceCode, url, volume, this, delegate);
}

void ZVVoicePlayer::prepare() {
    if (_bridge) _bridge->prepare();
}

void ZVVoicePlayer::play() {
    if (_bridge) _bridge->play();
}

void ZVVoicePlayer::stop() {
    if (_bridge) _bridge->stop();
}

ZVVoicePlayerStatus ZVVoicePlayer::getStatus() { return _bridge ? _bridge->getStatus() : ZV_VOICE_PLAYER_STATUS_NONE; }

void ZVVoicePlayer::unsetDelegate() {
    if (_bridge) _bridge->unsetDelegate();
    _forgetDelegate();
}

void ZVVoicePlayer::_forgetDelegate() {
    ZvVoiceHandleRegistry::remove(_delegateHandle);
    _delegateHandle = 0;
    _delegate = nullptr;
}

void ZVVoicePlayer::delegateGetReadyToPlay(bool ready) {
    // The delegate may release the handle during the call, so nothing here touches the player
    // afterwards.
    if (_delegate) _delegate->voicePlayerGetReadyToPlay(this, ready);
}

void ZVVoicePlayer::delegateDidFinishPlaying() {
    if (_delegate) _delegate->voicePlayerDidFinishPlaying(this);
}

void ZVVoicePlayer::fetchMultipleFiles(const std::vector<std::string>& voiceCodes,
                                       const std::function<void(bool)>& callback) {
    ZvMp3VoiceBridge::fetchMultipleFiles(voiceCodes, callback);
}

void ZVVoicePlayer::clearCache() { ZvMp3VoiceBridge::clearCache(); }

ZVVoicePlayer* ZVVoicePlayer::getPlayerByHandle(int64_t handle) { return ZvVoiceHandleRegistry::findPlayer(handle); }
