/*
 * Drives voice handles from creation to release and looks up master rows. prepare lists a player
 * and either starts it or reports at once that it is not ready; play and its variant share _play;
 * releaseHandle and discardAll end the listing and the handle's ids. The list also decides whether
 * the music may rise again, so a delegate has to release its handle before it asks for that.
 */
#include "ZVVoiceManager.h"

#include <new>

#include "JsonUtils.h"
#include "Print.h"
#include "SoundManager.h"
#include "UserConfig.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"

ZVVoiceManager* ZVVoiceManager::getInstance() {
    static ZVVoiceManager* instance = [] {
        static ZVVoiceManager manager;
        manager.setVolume(100);
        return &manager;
    }();
    return instance;
}

engine::RefVector<ZVVoicePlayer*>& ZVVoiceManager::_voiceList() {
    static auto* list = new engine::RefVector<ZVVoicePlayer*>();
    return *list;
}

ZVVoicePlayer* ZVVoiceManager::prepare(const std::string& voiceCode, const std::string& url, ZVVoiceDelegate* delegate,
                                       int64_t reservedHandle) {
    auto* player = new (std::nothrow) ZVVoicePlayer();
    if (!player) return nullptr;
    const bool made =
        player->initWithVoiceCodeAndUrl(voiceCode, url, getVolume(), ZVVoicePlayer::MP3, delegate, reservedHandle);
    // The list takes its own reference, so the release below gives up only the one from new.
    _voiceList().pushBack(player);
    player->release();
    if (!UserConfig::getInstance()->getVoiceSound() || !made) {
        // The delegate may release the handle in there: the caller still gets a live one.
        player->retain();
        player->autorelease();
        player->delegateGetReadyToPlay(false);
    } else {
        player->prepare();
    }
    return player;
}

void ZVVoiceManager::play(ZVVoicePlayer* player, bool stopOthers) { _play(player, stopOthers, true); }

void ZVVoiceManager::playWithOutBgmTurnDown(ZVVoicePlayer* player, bool stopOthers) {
    _play(player, stopOthers, false);
}

void ZVVoiceManager::_play(ZVVoicePlayer* player, bool stopOthers, bool turnDown) {
    if (!player) return;
    // The status test applies only when turnDown is set. With status -1, play ends here with a
    // "finished" report, while playWithOutBgmTurnDown goes on to player->play(), which does
    // nothing without a bridge.
    if (!UserConfig::getInstance()->getVoiceSound() ||
        (turnDown && player->getStatus() == ZV_VOICE_PLAYER_STATUS_NONE)) {
        // Keeps the player alive through the report, in which the delegate may release the handle.
        player->retain();
        player->autorelease();
        player->delegateDidFinishPlaying();
        return;
    }
    if (turnDown) turnDownPlayingBgmVolume(BGM_TURN_DOWN_VOLUME);
    // The walk includes this player: if it is already playing, it is stopped here and started
    // again below.
    if (stopOthers) stopAll();
    player->play();
}

void ZVVoiceManager::stop(ZVVoicePlayer* player) {
    if (player) player->stop();
}

ZVVoicePlayerStatus ZVVoiceManager::getStatus(ZVVoicePlayer* player) {
    return player ? player->getStatus() : ZV_VOICE_PLAYER_STATUS_NONE;
}

void ZVVoiceManager::unsetDelegate(ZVVoicePlayer* player) {
    if (player) player->unsetDelegate();
}

void ZVVoiceManager::releaseHandle(ZVVoicePlayer* player) {
    // Membership is checked before the player is used. The ids go before the erase, which may
    // destroy it.
    if (!player || !_voiceList().contains(player)) return;
    player->unregisterHandles();
    _voiceList().eraseObject(player, true);
}

void ZVVoiceManager::stopAll() {
    engine::RefVector<ZVVoicePlayer*>& list = _voiceList();
    // Tests i, then lowers it: three entries give 2, 1, 0, and an empty list runs no step.
    for (size_t i = list.size(); i-- > 0;) {
        ZVVoicePlayer* player = list.at(i);
        if (player->getStatus() == ZV_VOICE_PLAYER_STATUS_PLAYING) player->stop();
    }
}

void ZVVoiceManager::discardAll() {
    // A copy: what the Java side does on stop must not change the walk.
    engine::RefVector<ZVVoicePlayer*> players = _voiceList();
    for (size_t i = 0; i < players.size(); ++i) {
        // Detached before the stop, so that a report caused by stopping no longer reaches the
        // delegate.
        players.at(i)->unsetDelegate();
        players.at(i)->stop();
        players.at(i)->unregisterHandles();
    }
    // Both lists are emptied before the event, so its listeners find getListSize() at 0.
    _voiceList().clear();
    players.clear();
    if (engine::Director* director = engine::Director::getInstance())
        director->getEventDispatcher()->dispatchCustomEvent(EVENT_ALL_VOICES_DISCARDED);
}

int ZVVoiceManager::getListSize() { return static_cast<int>(_voiceList().size()); }

void ZVVoiceManager::turnDownPlayingBgmVolume(float volume) {
    if (volume < 0) return;
    SoundManager::getInstance()->changeBgmVolumeSmoothly(volume);
}

void ZVVoiceManager::turnUpPlayingBgmVolume(float volume) {
    if (volume < 0 || !_voiceList().empty()) return;
    SoundManager::getInstance()->changeBgmVolumeSmoothly(volume);
}

void ZVVoiceManager::fetchVoices(const std::vector<std::string>& voiceCodes,
                                 const std::function<void(bool)>& callback) {
    ZVVoicePlayer::fetchMultipleFiles(voiceCodes, callback);
}

void ZVVoiceManager::clearCache() { ZVVoicePlayer::clearCache(); }

void ZVVoiceManager::loadMaster() {
    for (const engine::Value& element : JsonUtils::getVectorFromFilePath("voice/json/voice_mst.json")) {
        // An element that is not an object describes no row.
        if (element.getType() != engine::Value::Type::MAP) continue;
        auto* row = new (std::nothrow) VoiceModel();
        if (!row) continue;
        row->initWithValueMap(element.asValueMap());
        _voiceModels.insert(row->getVoiceCd(), row);
        row->release();
    }
}

void ZVVoiceManager::reloadMaster() {
    // Loading alone would leave rows whose codes are gone from the file. The map's references go
    // too, so a row kept across a reload needs one of its own.
    _voiceModels.clear();
    loadMaster();
}

VoiceModel* ZVVoiceManager::getVoiceModelByVoiceCd(const std::string& voiceCd) {
    // An empty map is the only sign of "not loaded", so a file without rows is read again on each
    // lookup.
    if (_voiceModels.empty()) {
        Print::log("%s / Voice model is Empty!", __PRETTY_FUNCTION__);
        loadMaster();
    }
    VoiceModel* row = _voiceModels.at(voiceCd);
    if (!row) Print::log("%s / Voice model don't exist!", __PRETTY_FUNCTION__);
    return row;
}
