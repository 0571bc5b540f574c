/*
 * Keeps a timed record for the music track and for each effect, and works out from the clock where
 * each sound would be. Nothing runs in the background: a record holds a position and the time it
 * was valid, and settling moves both forward when a method needs them. Starting a sound takes its
 * decoded length from a cache or loads the file. Ended effects are dropped at the next settling,
 * while an ended music track stays so that its state can still be read.
 */
#include "engine/AudioEngine.h"

#include <algorithm>
#include <cmath>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/MainThread.h"

namespace engine {

namespace {
AudioEngine* g_audio = nullptr;

// NaN is caught first because clamp would let it through, its comparisons all being false.
float clampGain(float value) { return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f); }
} // namespace

AudioEngine* AudioEngine::getInstance() {
    ENGINE_ASSERT_MAIN_THREAD();
    if (!g_audio) g_audio = new AudioEngine();
    return g_audio;
}

void AudioEngine::destroyInstance() {
    // Volumes, caches and running sounds go with the instance; the next getInstance starts from
    // the defaults.
    delete g_audio;
    g_audio = nullptr;
}

double AudioEngine::now() {
    Director* director = Director::peekInstance();
    return director ? director->getTotalTime() : 0;
}

double AudioEngine::Playback::positionAt(double time) const {
    if (paused || ended) return position;
    // With position 2 at time 10 and rate 1.5, time 12 gives 2 + 2 * 1.5 = 5 seconds of audio.
    return position + (time - since) * rate;
}

void AudioEngine::Playback::settle(double time) {
    // Must be taken before the time stamp moves, or the elapsed time would come out as 0.
    double at = positionAt(time);
    since = time;
    double length = audio.duration();
    if (!decoded || length <= 0) {
        ended = true;
        position = 0;
    } else if (loop) {
        // A loop of 3 seconds that has reached 7.5 is 1.5 seconds into its third pass.
        position = std::fmod(at, length);
    } else if (at >= length) {
        // Settling sets this flag but never clears it, so an ended sound cannot start again by
        // itself.
        ended = true;
        position = length;
    } else {
        position = at;
    }
}

bool AudioEngine::load(const std::string& path, DecodedAudio& audio) {
    FileUtils* files = FileUtils::getInstance();
    std::string fullPath = files->fullPathForFilename(path);
    std::vector<uint8_t> bytes = fullPath.empty() ? std::vector<uint8_t>() : files->getDataFromFile(fullPath);
    if (bytes.empty()) {
        log("AudioEngine: cannot read %s", path.c_str());
        return false;
    }
    std::string error;
    if (!AudioDecoder::decode(bytes, audio, error)) {
        log("AudioEngine: cannot decode %s: %s", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

// ---- music ----

void AudioEngine::preloadBackgroundMusic(const std::string& path) {
    ENGINE_ASSERT_MAIN_THREAD();
    DecodedAudio audio;
    // A failed preload leaves an earlier entry for the path as it was.
    if (load(path, audio)) _preloadedMusic[path] = audio;
}

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    ENGINE_ASSERT_MAIN_THREAD();
    auto music = std::make_unique<Playback>();
    music->path = path;
    music->loop = loop;
    music->since = now();
    auto preloaded = _preloadedMusic.find(path);
    if (preloaded != _preloadedMusic.end()) {
        music->audio = preloaded->second;
        music->decoded = true;
    } else {
        music->decoded = load(path, music->audio);
    }
    // A failed file still replaces the previous track, so the state then shows the new path, not
    // playing, with duration 0.
    music->ended = !music->decoded;
    _music = std::move(music);
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    ENGINE_ASSERT_MAIN_THREAD();
    if (!_music) return;
    _music->settle(now());
    // The record is kept, so the path and duration can still be read after a stop, with the
    // position back at 0.
    _music->ended = true;
    _music->position = 0;
    if (releaseData) _preloadedMusic.erase(_music->path);
}

void AudioEngine::pauseBackgroundMusic() {
    ENGINE_ASSERT_MAIN_THREAD();
    if (!_music) return;
    // Has to come before the pause flag, which freezes the position: set first, it would lose the
    // time played since the last settling.
    _music->settle(now());
    if (!_music->ended) _music->paused = true;
}

void AudioEngine::resumeBackgroundMusic() {
    ENGINE_ASSERT_MAIN_THREAD();
    if (!_music || !_music->paused) return;
    // Restarting the time stamp leaves the pause out. A track paused at position 5 for 30 seconds
    // goes on from 5, not from 35.
    _music->since = now();
    _music->paused = false;
}

bool AudioEngine::isBackgroundMusicPlaying() {
    ENGINE_ASSERT_MAIN_THREAD();
    if (!_music) return false;
    // The end of a track is noticed only when something settles it, so the flags are stale until
    // this call.
    _music->settle(now());
    return !_music->ended && !_music->paused;
}

void AudioEngine::setBackgroundMusicVolume(float volume) { _musicVolume = clampGain(volume); }

AudioEngine::MusicState AudioEngine::getMusicState() {
    ENGINE_ASSERT_MAIN_THREAD();
    MusicState state;
    state.volume = _musicVolume;
    if (!_music) return state;
    _music->settle(now());
    state.path = _music->path;
    state.playing = !_music->ended && !_music->paused;
    state.paused = _music->paused;
    state.loop = _music->loop;
    state.position = _music->position;
    state.duration = _music->audio.duration();
    return state;
}

// ---- effects ----

void AudioEngine::setEffectsVolume(float volume) { _effectsVolume = clampGain(volume); }

// Run first by the effect methods that read or change playing records, so that they find only live
// effects with current positions.
void AudioEngine::settleEffects() {
    double time = now();
    for (auto it = _effects.begin(); it != _effects.end();) {
        it->second.settle(time);
        it = it->second.ended ? _effects.erase(it) : std::next(it);
    }
}

unsigned int AudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    ENGINE_ASSERT_MAIN_THREAD();
    settleEffects();
    auto loaded = _loadedEffects.find(path);
    if (loaded == _loadedEffects.end()) {
        DecodedAudio audio;
        if (!load(path, audio)) return 0;
        // Only successful loads are cached; a file that failed is read again at the next play.
        loaded = _loadedEffects.emplace(path, audio).first;
    }
    Playback effect;
    effect.path = path;
    // A copy, so unloading the file later does not disturb this play.
    effect.audio = loaded->second;
    effect.decoded = true;
    effect.loop = loop;
    // The rate multiplies elapsed time: at pitch 2 a 4-second effect ends after 2 seconds of
    // engine time.
    effect.rate = std::isnan(pitch) ? 1.0f : std::clamp(pitch, 0.5f, 2.0f);
    effect.pan = std::isnan(pan) ? 0.0f : std::clamp(pan, -1.0f, 1.0f);
    effect.gain = clampGain(gain);
    effect.since = now();
    unsigned int id = _nextEffectId++;
    // Id 0 stands for failure, so the counter skips it when it wraps around.
    if (_nextEffectId == 0) _nextEffectId = 1;
    _effects.emplace(id, std::move(effect));
    return id;
}

void AudioEngine::pauseEffect(unsigned int id) {
    ENGINE_ASSERT_MAIN_THREAD();
    settleEffects();
    auto it = _effects.find(id);
    // The position was settled just above, so setting the flag freezes it at the current time.
    if (it != _effects.end()) it->second.paused = true;
}

void AudioEngine::resumeEffect(unsigned int id) {
    ENGINE_ASSERT_MAIN_THREAD();
    settleEffects();
    auto it = _effects.find(id);
    if (it == _effects.end() || !it->second.paused) return;
    it->second.paused = false;
    it->second.since = now();
}

void AudioEngine::stopEffect(unsigned int id) {
    ENGINE_ASSERT_MAIN_THREAD();
    _effects.erase(id);
}

void AudioEngine::pauseAllEffects() {
    ENGINE_ASSERT_MAIN_THREAD();
    settleEffects();
    for (auto& [id, effect] : _effects) effect.paused = true;
}

void AudioEngine::resumeAllEffects() {
    ENGINE_ASSERT_MAIN_THREAD();
    settleEffects();
    double time = now();
    for (auto& [id, effect] : _effects) {
        // Effects that are already playing keep the time stamp they were settled with.
        if (!effect.paused) continue;
        effect.paused = false;
        effect.since = time;
    }
}

void AudioEngine::stopAllEffects() {
    ENGINE_ASSERT_MAIN_THREAD();
    _effects.clear();
}

void AudioEngine::preloadEffect(const std::string& path) {
    ENGINE_ASSERT_MAIN_THREAD();
    DecodedAudio audio;
    if (load(path, audio)) _loadedEffects[path] = audio;
}

void AudioEngine::unloadEffect(const std::string& path) {
    ENGINE_ASSERT_MAIN_THREAD();
    _loadedEffects.erase(path);
}

std::vector<AudioEngine::EffectState> AudioEngine::getEffectStates() {
    ENGINE_ASSERT_MAIN_THREAD();
    settleEffects();
    std::vector<EffectState> states;
    for (const auto& [id, effect] : _effects) {
        EffectState state;
        state.id = id;
        state.path = effect.path;
        state.loop = effect.loop;
        state.paused = effect.paused;
        state.pitch = effect.rate;
        state.pan = effect.pan;
        state.gain = effect.gain;
        // Computed at each query, which is how a change of the effects volume reaches effects
        // already playing.
        state.volume = _effectsVolume * effect.gain;
        state.position = effect.position;
        state.duration = effect.audio.duration();
        states.push_back(state);
    }
    return states;
}

} // namespace engine
