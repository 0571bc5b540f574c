/*
 * Plays music and effects by finding a row of the sound master and handing its path, volume and
 * loop count to PlaySound. Music requests go through _runAfter, so their row is looked up when the
 * delay ends; effects are looked up and started at once. The remembered music id links the music
 * calls: a start by id sets it, a fade-out or stop puts it back to -1, and a start with the id
 * already set does nothing. An effect's row keeps the play id that stopEffect needs later.
 */
#include "SoundManager.h"

#include <new>

#include "CommonUtility.h"
#include "JsonUtils.h"
#include "Models/ModelManager.h"
#include "Models/UserModel.h"
#include "PlaySound.h"
#include "Print.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/MainThread.h"

namespace {

SoundManager* s_instance = nullptr;

} // namespace

SoundManager* SoundManager::getInstance() {
    if (s_instance) return s_instance;
    s_instance = new (std::nothrow) SoundManager();
    if (s_instance) s_instance->init();
    return s_instance;
}

SoundManager* SoundManager::peekInstance() { return s_instance; }

void SoundManager::destroyInstance() {
    if (!s_instance) return;
    // Ends the detached running begun in init while the manager is still alive: the delayed
    // closures hold a bare this pointer and must not outlive it.
    s_instance->stopDetached();
    s_instance->release();
    s_instance = nullptr;
}

bool SoundManager::init() {
    if (!Node::init()) return false;
    runDetached();
    loadMaster();
    return true;
}

void SoundManager::loadMaster() {
    for (const engine::Value& element : JsonUtils::getVectorFromFilePath("sound/json/sound.json")) {
        // An element that is not an object describes no row.
        if (element.getType() != engine::Value::Type::MAP) continue;
        auto* row = new (std::nothrow) SoundModel();
        if (!row) continue;
        row->initWithValueMap(element.asValueMap());
        // The map keeps its own reference, so the one from new is given up right after. From then
        // on the row lives as long as its entry, unless a reader retains it.
        _soundModels.insert(row->getSoundId(), row);
        row->release();
    }
}

void SoundManager::reloadMaster() {
    if (!engine::isMainThread()) {
        // The posted call enters this method again, passes the thread test there and does the
        // work.
        engine::postToMainThread([this] { reloadMaster(); });
        return;
    }
    // Drops the map's reference to each row, so a row pointer from getSoundBySoundId must not be
    // kept across a reload.
    _soundModels.clear();
    loadMaster();
}

SoundModel* SoundManager::getSoundBySoundId(int soundId) {
    // While the master is empty, each lookup tries the file again, so a file that arrives later is
    // picked up without a call to reloadMaster.
    if (_soundModels.empty()) loadMaster();
    SoundModel* row = _soundModels.at(soundId);
    if (!row) return nullptr;
    UserModel* user = ModelManager::getInstance()->getUserModel();
    // Without a user model there is no server time to compare, so no sound counts as available
    // until the model exists.
    if (!user || !CommonUtility::isAvailable(user->getServerTime(), row->getStart(), row->getEnd())) return nullptr;
    return row;
}

// ---- music ----

void SoundManager::_runAfter(float delay, const std::function<void()>& function) {
    // Even a delay of 0 goes through the action, so the function is not called directly from here.
    runAction(engine::Sequence::create(engine::DelayTime::create(delay), engine::CallFunc::create(function)));
}

void SoundManager::playBgm(int soundId, float delay) { _playBgmAfter(soundId, delay, false); }

void SoundManager::fadeInBgm(int soundId, float delay) { _playBgmAfter(soundId, delay, true); }

void SoundManager::_playBgmAfter(int soundId, float delay, bool fadeIn) {
    _runAfter(delay, [this, soundId, fadeIn] {
        // Compared when the delay ends, not when the request is made. Two pending requests for id
        // 5 therefore start it once: the first sets the remembered id and the second returns here.
        if (soundId == _playingBgmSoundId) return;
        SoundModel* row = getSoundBySoundId(soundId);
        if (!row) {
            Print::log("%s / サウンドが存在しません / ID: %d", __PRETTY_FUNCTION__, soundId);
            return;
        }
        // A wrong type is logged but not refused: the row's file is still looked for under
        // "sound/bgm/".
        if (row->getSoundType() != SoundModel::SOUND_TYPE_BGM)
            Print::error("%s / サウンドのタイプが正しくありません : %d", __PRETTY_FUNCTION__, row->getSoundId());
        _playingBgmSoundId = soundId;
        const std::string path = "sound/bgm/" + row->getFileName();
        Print::log("%s / BGM:%sを再生中", __PRETTY_FUNCTION__, path.c_str());
        if (fadeIn)
            PlaySound::getInstance()->changeToFadeInBgm(path, row->getVolume(), row->getLoopCount());
        else
            PlaySound::getInstance()->changeToBgm(path, row->getVolume(), row->getLoopCount());
    });
}

void SoundManager::playBgmWithFilePath(const std::string& path, float delay, float volume) {
    _runAfter(delay, [path, volume] { PlaySound::getInstance()->changeToBgm(path, volume, -1); });
}

void SoundManager::fadeOutBgm() {
    // Cleared at once, without waiting for the fade to finish, so that a following playBgm with
    // the same id is not taken for music already playing.
    _playingBgmSoundId = -1;
    PlaySound::getInstance()->fadeOutBgm();
}

void SoundManager::stopBgm() {
    _playingBgmSoundId = -1;
    PlaySound::getInstance()->stopBgm();
}

void SoundManager::pauseBgm() { PlaySound::getInstance()->pauseBgm(); }
void SoundManager::resumeBgm() { PlaySound::getInstance()->resumeBgm(); }

void SoundManager::changeBgmVolumeSmoothly(float volume) {
    if (volume < 0) return;
    PlaySound::getInstance()->volumeBgm(volume);
}

void SoundManager::setBgmFadeSpan(float fadeIn, float fadeOut) {
    PlaySound::getInstance()->setBgmFadeSpan(fadeIn, fadeOut);
}
void SoundManager::resetBgmFadeSpan() { PlaySound::getInstance()->resetBgmFadeSpan(); }

// ---- effects ----

void SoundManager::playEffect(int soundId, int loop) {
    SoundModel* row = getSoundBySoundId(soundId);
    if (!row) {
        Print::log("%s / サウンドが存在しません / ID: %d", __PRETTY_FUNCTION__, soundId);
        return;
    }
    if (row->getSoundType() != SoundModel::SOUND_TYPE_SE)
        Print::error("%s / サウンドのタイプが正しくありません : %d", __PRETTY_FUNCTION__, row->getSoundId());
    if (loop == -2) loop = row->getLoopCount();
    const std::string path = "sound/se/" + row->getFileName();
    Print::log("%s / SE:%sを再生中", __PRETTY_FUNCTION__, path.c_str());
    // Overwrites the id of an earlier play of the same row. When an effect is started twice,
    // stopEffect reaches only the second play.
    row->setPlaySoundId(PlaySound::getInstance()->playEffect(path, row->getVolume(), loop));
}

void SoundManager::stopEffect(int soundId) {
    SoundModel* row = getSoundBySoundId(soundId);
    if (!row) {
        Print::log("%s / サウンドが存在しません / ID: %d", __PRETTY_FUNCTION__, soundId);
        return;
    }
    // -1 marks a row with no play on record. The id is not reset after a stop, so a second stop
    // hands the same id to PlaySound again.
    if (row->getPlaySoundId() == -1) {
        Print::log("%s / サウンドが再生されていません / ID: %d", __PRETTY_FUNCTION__, soundId);
        return;
    }
    PlaySound::getInstance()->stopEffect(row->getPlaySoundId());
}

void SoundManager::playEffectWithFilePath(const std::string& path, int loop) {
    PlaySound::getInstance()->playEffect(path, 1.0f, loop);
}

void SoundManager::preloadAllEffects() {
    // Walks the rows directly instead of using getSoundBySoundId, so effects outside their
    // availability window are preloaded too.
    for (const auto& [soundId, row] : _soundModels) {
        if (row->getSoundType() == SoundModel::SOUND_TYPE_SE)
            PlaySound::getInstance()->preloadEffect("sound/se/" + row->getFileName());
    }
}

void SoundManager::stopAllEffects() { PlaySound::getInstance()->stopAllEffects(); }
void SoundManager::pauseAllEffects() { PlaySound::getInstance()->pauseAllEffects(); }
void SoundManager::resumeAllEffects() { PlaySound::getInstance()->resumeAllEffects(); }

// ---- master volumes ----

void SoundManager::setMasterBgmVolume(float volume) { PlaySound::getInstance()->setBgmVolume(volume); }
void SoundManager::setMasterEffectVolume(float volume) { PlaySound::getInstance()->setEffectsVolume(volume); }
float SoundManager::getMasterBgmVolume() { return PlaySound::getInstance()->getBgmVolume(); }
