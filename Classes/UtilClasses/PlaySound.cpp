/*
 * Plays music and effects through the audio engine and changes the music volume over time with
 * keyed timers. Music is decoded to a temporary file, started and the file deleted. A fade-out
 * ends by stopping the music or by starting the pending track that _changeTo stored. The fades
 * share _fadeElapsed and _currentBgmVolume, so starting one cancels the other, and the two ramps
 * exclude each other likewise. The play ids of effects are kept per path so that they can be
 * stopped together.
 */
#include "PlaySound.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <regex>

#include "CommonUtility.h"
#include "Print.h"
#include "YfSecurity.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/FileUtils.h"

namespace {

PlaySound* s_instance = nullptr;

// Each timer has its own key, so one can be cancelled without touching the others; starting and
// cancelling must use the same key.
const char* const kFadeInKey = "PlaySound::fadeIn";
const char* const kFadeOutKey = "PlaySound::fadeOut";
const char* const kVolumeUpKey = "PlaySound::volumeUp";
const char* const kVolumeDownKey = "PlaySound::volumeDown";

// Volumes this close are one: ramps of fixed float steps drift by rounding, and a ramp must
// neither stop a step short of its target nor start a step the wrong way from where one ended
// (a second voice turning the music down to where it already is).
constexpr float kVolumeTolerance = 1e-4f;

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};

// Writes the bytes to a new file at path; a file that cannot be written whole is removed.
bool writeWhole(const std::string& path, const char* bytes, size_t size) {
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) return false;
    bool written = std::fwrite(bytes, 1, size, file.get()) == size;
    // fclose can still fail while flushing buffered bytes, so its result counts too. release gives
    // up the pointer first, otherwise the deleter would close the file a second time.
    written = std::fclose(file.release()) == 0 && written;
    if (!written) std::remove(path.c_str());
    return written;
}

} // namespace

PlaySound* PlaySound::getInstance() {
    if (s_instance) return s_instance;
    s_instance = new (std::nothrow) PlaySound();
    if (s_instance) s_instance->init();
    return s_instance;
}

void PlaySound::destroyInstance() {
    if (!s_instance) return;
    // Ends the detached running that init began, before the reference is given up. With the
    // pointer cleared, the next getInstance builds a new object.
    s_instance->stopDetached();
    s_instance->release();
    s_instance = nullptr;
}

bool PlaySound::init() {
    if (!Node::init()) return false;
    runDetached();
    _effectFiles.clear();
    _effectPlayIds.clear();
    setAudioEngine(engine::AudioEngine::getInstance());
    return true;
}

// ---- master volumes ----

void PlaySound::setBgmVolume(float master) {
    _masterBgmVolume = master;
    if (_audioEngine) _audioEngine->setBackgroundMusicVolume(master * _pendingBgmVolume);
}

float PlaySound::getBgmVolume() { return _audioEngine ? _audioEngine->getBackgroundMusicVolume() : 0; }

void PlaySound::setEffectsVolume(float master) {
    _masterEffectVolume = master;
    // The master scales the volume of the last audible effect: master 0.5 and a last volume of 0.8
    // give 0.4.
    if (_audioEngine) _audioEngine->setEffectsVolume(master * _lastEffectVolume);
}

// ---- music ----

void PlaySound::_setMusicVolume(float volume) { _audioEngine->setBackgroundMusicVolume(volume); }

void PlaySound::_startTimer(void (PlaySound::*tick)(float), const char* key) {
    // The lambda holds this and the member pointer, so one helper serves all four tick methods.
    schedule([this, tick](float dt) { (this->*tick)(dt); }, FADE_INTERVAL, key);
}

std::string PlaySound::_decodeToTemporaryFile(const std::string& path) {
    std::string temp = getDecodeFilePath(path);
    // A failure is logged but the path is still returned. decodeFile leaves no file there in that
    // case, so no older sound can be played from it.
    if (!decodeFile(path, temp)) Print::error("%s / Can't decode file: %s", __PRETTY_FUNCTION__, path.c_str());
    return temp;
}

void PlaySound::_startMusic(const std::string& path, int loop) {
    std::string temp = _decodeToTemporaryFile(path);
    _audioEngine->playBackgroundMusic(temp, loop == -1);
    // The audio engine has read the whole file: no decrypted music stays on the disk.
    deleteFile(temp);
}

void PlaySound::playBgm(const std::string& path, float volume, int loop) {
    // Set before the start, so that the track does not begin at the volume the previous one ended
    // with.
    _setMusicVolume(s_playSoundStatus == 0 ? 0 : _masterBgmVolume * volume);
    _startMusic(path, loop);
}

void PlaySound::fadeInBgm(const std::string& path, float volume, int loop) {
    _currentBgmVolume = 0;
    _riseTargetVolume = _masterBgmVolume * volume;
    _setMusicVolume(0);
    _startMusic(path, loop);
    // In status 0 the track has been started at volume 0 and gets no fade-in timer.
    if (s_playSoundStatus == 0) return;
    // A fade-out left running would keep lowering the volume, and its last tick would stop or
    // replace the track just started.
    unschedule(kFadeOutKey);
    unschedule(kFadeInKey);
    _fadeElapsed = 0;
    _startTimer(&PlaySound::_fadeInTick, kFadeInKey);
}

void PlaySound::_fadeInTick(float dt) {
    _fadeElapsed += dt;
    // Linear in time: with target 0.8 and span 0.5, the volume after 0.1 s is 0.8 * 0.1 / 0.5 =
    // 0.16. The last tick sets the target itself, so a late tick does not overshoot.
    _currentBgmVolume = _riseTargetVolume * _fadeElapsed / _fadeInSpan;
    // The span test keeps a fade-in of span 0 (a volume of 0/0) from ticking for ever.
    if (_currentBgmVolume >= _riseTargetVolume || _fadeElapsed >= _fadeInSpan) {
        _setMusicVolume(_riseTargetVolume);
        _fadeElapsed = 0;
        unschedule(kFadeInKey);
    } else {
        _setMusicVolume(_currentBgmVolume);
    }
}

void PlaySound::fadeOutBgm() {
    // Starts from the volume the audio engine has now, so a fade-in cut short falls from the level
    // it had reached without a jump.
    _currentBgmVolume = getBgmVolume();
    _fadeOutStartVolume = _currentBgmVolume;
    unschedule(kFadeInKey);
    unschedule(kFadeOutKey);
    _fadeElapsed = 0;
    _startTimer(&PlaySound::_fadeOutTick, kFadeOutKey);
}

void PlaySound::_fadeOutTick(float dt) {
    _fadeElapsed += dt;
    // With a start volume of 0.6 and a span of 0.5, 0.2 s gives a ratio of 0.6 and a volume of
    // 0.36. A tick past the span would make the ratio negative, so it is held at 0, which also
    // marks the end.
    float ratio = std::max(0.0f, 1 - _fadeElapsed / _fadeOutSpan);
    _currentBgmVolume = _fadeOutStartVolume * ratio;
    _setMusicVolume(_currentBgmVolume);
    if (ratio > 0) return;
    _fadeElapsed = 0;
    unschedule(kFadeOutKey);
    if (!_hasPendingBgm) {
        stopBgm();
        return;
    }
    // Cleared before the track starts, so that a later plain fade-out stops the music instead of
    // playing this track again.
    _hasPendingBgm = false;
    if (_pendingBgmFadeIn)
        fadeInBgm(_pendingBgmPath, _pendingBgmVolume, _pendingBgmLoop);
    else
        playBgm(_pendingBgmPath, _pendingBgmVolume, _pendingBgmLoop);
}

void PlaySound::changeToBgm(const std::string& path, float volume, int loop) { _changeTo(path, volume, loop, false); }

void PlaySound::changeToFadeInBgm(const std::string& path, float volume, int loop) {
    _changeTo(path, volume, loop, true);
}

void PlaySound::_changeTo(const std::string& path, float volume, int loop, bool fadeIn) {
    _pendingBgmPath = path;
    _pendingBgmVolume = volume;
    _pendingBgmLoop = loop;
    _hasPendingBgm = true;
    _pendingBgmFadeIn = fadeIn;
    // The pending values are read only at the last tick of this fade. It takes the whole span even
    // from silence, so with the default span the new track starts about half a second later.
    fadeOutBgm();
}

void PlaySound::stopBgm() { _audioEngine->stopBackgroundMusic(false); }
void PlaySound::pauseBgm() { _audioEngine->pauseBackgroundMusic(); }
void PlaySound::resumeBgm() { _audioEngine->resumeBackgroundMusic(); }
void PlaySound::preloadBgm(const std::string& path) { _audioEngine->preloadBackgroundMusic(path); }

void PlaySound::setBgmFadeSpan(float fadeIn, float fadeOut) {
    _fadeInSpan = fadeIn;
    _fadeOutSpan = fadeOut;
}

void PlaySound::resetBgmFadeSpan() { setBgmFadeSpan(DEFAULT_FADE_SPAN, DEFAULT_FADE_SPAN); }

void PlaySound::setAudioEngineBgmVolume(float volume, float delay) {
    // Runs as an action of this node, which works because init made it run detached. A call
    // cancels no earlier one: with two waiting, the one that ends last sets the final volume.
    runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                       engine::CallFunc::create([this, volume] { _setMusicVolume(volume); })));
}

// ---- ramps ----

void PlaySound::volumeBgm(float volume) {
    const float target = _masterBgmVolume * volume;
    const float present = getBgmVolume();
    // Both sides leave out the tolerance: with master 0.5 and volume 0.8 the target is 0.4, and a
    // present volume of 0.40005 starts no ramp.
    if (target < present - kVolumeTolerance)
        volumeDownBgm(volume);
    else if (target > present + kVolumeTolerance)
        volumeUpBgm(volume);
}

void PlaySound::volumeUpBgm(float volume) {
    _currentBgmVolume = getBgmVolume();
    _riseTargetVolume = _masterBgmVolume * volume;
    if (s_playSoundStatus == 0) return;
    // Two opposite ramps would undo each other's step on every tick for ever.
    unscheduleVolumeDown();
    unscheduleVolumeUp();
    _startTimer(&PlaySound::_volumeUpTick, kVolumeUpKey);
}

void PlaySound::_volumeUpTick(float) {
    _currentBgmVolume += RAMP_STEP;
    _setMusicVolume(_currentBgmVolume);
    // From 0.2 to 0.4 takes four ticks. Rounding may leave the sum at 0.39999, which the tolerance
    // accepts as reached, so no fifth step follows.
    if (_currentBgmVolume >= _riseTargetVolume - kVolumeTolerance) unscheduleVolumeUp();
}

// The mirror of volumeUpBgm, except that it also runs in status 0. It keeps its own target field,
// and cancels the rise first for the same reason.
void PlaySound::volumeDownBgm(float volume) {
    _currentBgmVolume = getBgmVolume();
    _fallTargetVolume = _masterBgmVolume * volume;
    unscheduleVolumeUp();
    unscheduleVolumeDown();
    _startTimer(&PlaySound::_volumeDownTick, kVolumeDownKey);
}

void PlaySound::_volumeDownTick(float) {
    _currentBgmVolume -= RAMP_STEP;
    _setMusicVolume(_currentBgmVolume);
    if (_currentBgmVolume <= _fallTargetVolume + kVolumeTolerance) unscheduleVolumeDown();
}

void PlaySound::unscheduleVolumeUp() { unschedule(kVolumeUpKey); }
void PlaySound::unscheduleVolumeDown() { unschedule(kVolumeDownKey); }

// ---- effects ----

int PlaySound::playEffect(const std::string& path, float volume, int loop) {
    if (s_playSoundStatus == 0) {
        // In status 0 the effect is still started and gets a play id, only silently.
        // _lastEffectVolume keeps the last audible value for setEffectsVolume.
        _audioEngine->setEffectsVolume(0);
    } else {
        _audioEngine->setEffectsVolume(_masterEffectVolume * volume);
        _lastEffectVolume = volume;
    }
    const int playId = static_cast<int>(_audioEngine->playEffect(path, loop == -1, 1.0f, 0.0f, volume));
    std::vector<int>& ids = _effectPlayIds[path];
    // An id is stored once per path, so repeated failures that all return 0 add a single entry.
    if (std::find(ids.begin(), ids.end(), playId) == ids.end()) ids.push_back(playId);
    return playId;
}

// The cast reverses the one in playEffect, so the audio engine gets back the id it handed out.
void PlaySound::stopEffect(int playId) { _audioEngine->stopEffect(static_cast<unsigned int>(playId)); }
void PlaySound::pauseEffect(int playId) { _audioEngine->pauseEffect(static_cast<unsigned int>(playId)); }
void PlaySound::resumeEffect(int playId) { _audioEngine->resumeEffect(static_cast<unsigned int>(playId)); }

void PlaySound::stopAllEffects() {
    // Ids are not removed when an effect ends by itself, so this also asks to stop effects that
    // are already over.
    for (const auto& [path, ids] : _effectPlayIds)
        for (int playId : ids) stopEffect(playId);
    _effectPlayIds.clear();
}

void PlaySound::pauseAllEffects() { _audioEngine->pauseAllEffects(); }
void PlaySound::resumeAllEffects() { _audioEngine->resumeAllEffects(); }

void PlaySound::preloadEffect(const std::string& path) {
    // A listed path is not decoded again until unloadEffect or unloadAllEffects takes it off the
    // list.
    if (std::find(_effectFiles.begin(), _effectFiles.end(), path) != _effectFiles.end()) return;
    std::string temp = _decodeToTemporaryFile(path);
    _audioEngine->preloadEffect(temp);
    deleteFile(temp);
    _effectFiles.push_back(path);
}

void PlaySound::unloadEffect(const std::string& path) {
    auto found = std::find(_effectFiles.begin(), _effectFiles.end(), path);
    if (found == _effectFiles.end()) return;
    _audioEngine->unloadEffect(path);
    _effectFiles.erase(found);
    // Once its ids are dropped, stopAllEffects no longer reaches plays of this path.
    _effectPlayIds.erase(path);
}

void PlaySound::unloadAllEffects() {
    for (const std::string& path : _effectFiles) _audioEngine->unloadEffect(path);
    _effectFiles.clear();
    // Forgets the ids of every path, including effects that were played without being preloaded.
    _effectPlayIds.clear();
}

// ---- temporary files ----

std::string PlaySound::getDecodeFilePath(const std::string& path) {
    const std::string directory = CommonUtility::getWritablePath() + "temp_sound";
    // A failure is only logged here; without the folder the later write fails and decodeFile
    // answers false.
    if (!CommonUtility::createDirectory(directory.c_str()))
        Print::log("%s / couldn't create directory %s", __PRETTY_FUNCTION__, directory.c_str());
    return directory + "/" + getDecodeFileName(path);
}

std::string PlaySound::getDecodeFileName(const std::string& path) {
    // Only the file name is kept, so files of the same name in different folders share one
    // temporary path. That works because each file is deleted right after its use, before the next
    // is decoded.
    return CommonUtility::getFileNameFromPath(path) + "decy";
}

std::vector<std::string> PlaySound::getEncryptDataRegexList() { return {"sound/bgm/.+"}; }

bool PlaySound::isEncrypted(const std::string& path) {
    // The patterns are compiled once, on the first call.
    static const std::vector<std::regex> patterns = [] {
        std::vector<std::regex> compiled;
        for (const std::string& pattern : getEncryptDataRegexList())
            compiled.emplace_back(pattern, std::regex::ECMAScript);
        return compiled;
    }();
    // The whole path must match: "sound/bgm/a.mp3" does, while "sound/bgm/" lacks a character for
    // .+ and "res/sound/bgm/a.mp3" has a prefix the pattern does not allow.
    return std::any_of(patterns.begin(), patterns.end(),
                       [&](const std::regex& pattern) { return std::regex_match(path, pattern); });
}

bool PlaySound::decodeFile(const std::string& source, const std::string& destination) {
    // Whatever an earlier run left there must not be played in place of this source.
    std::remove(destination.c_str());
    std::vector<uint8_t> bytes = engine::FileUtils::getInstance()->getDataFromFile(source);
    // The size is passed to decryptByAES as an int, so anything larger than that is refused before
    // the cast.
    if (bytes.empty() || bytes.size() > INT32_MAX) return false;
    if (!isEncrypted(source)) return writeWhole(destination, reinterpret_cast<const char*>(bytes.data()), bytes.size());

    char* plain = nullptr;
    const int length =
        CommonUtility::decryptByAES(YfSecurity::getResourceEncryptKey(), YfSecurity::getResourceEncryptIV(),
                                    static_cast<int>(bytes.size()), reinterpret_cast<const char*>(bytes.data()), plain);
    // Takes over the buffer before the checks, so that it is freed on the failing return as well.
    std::unique_ptr<char, decltype(&std::free)> owned(plain, &std::free);
    // The plain length never exceeds the cipher's; nothing decrypted is nothing to play.
    if (!plain || length <= 0 || static_cast<size_t>(length) > bytes.size()) return false;
    return writeWhole(destination, plain, static_cast<size_t>(length));
}

bool PlaySound::deleteFile(const std::string& path) { return CommonUtility::deleteFile(path); }
