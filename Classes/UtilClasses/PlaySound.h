#pragma once

// The only object that talks to the audio engine: one music track at a time with timed fades
// and volume ramps, sound effects and the play ids the audio engine hands out for them. Stored
// music under "sound/bgm/" is AES-encrypted; every file played as music (and every preloaded
// effect) is first turned into a temporary file under the writable path's "temp_sound" folder,
// decrypted or copied, which is deleted as soon as the audio engine has opened it.
//
// A node that is never added to the scene; it runs detached so that its timers and delayed
// actions run. Its only caller is SoundManager. Main thread only.

#include <map>
#include <string>
#include <vector>

#include "engine/AudioEngine.h"
#include "engine/Node.h"

class PlaySound : public engine::Node {
public:
    // 0 plays everything at volume 0 and runs no fade-in or ramp up; 1 plays normally.
    using PlaySoundStatus = int;

    static constexpr float DEFAULT_FADE_SPAN = 0.5f;
    // Fades and ramps step every 0.05 s; a ramp moves the volume by 0.05 per step.
    static constexpr float FADE_INTERVAL = 0.05f;
    static constexpr float RAMP_STEP = 0.05f;

    // Created on the first call, on the main thread; lives until the process ends.
    static PlaySound* getInstance();
    // Drops the singleton, its timers and its state (tests: the audio engine it holds ends
    // with the director).
    static void destroyInstance();
    static void setPlaySoundStatus(PlaySoundStatus status) { s_playSoundStatus = status; }

    bool init() override;

    virtual engine::AudioEngine* getAudioEngine() { return _audioEngine; }
    virtual void setAudioEngine(engine::AudioEngine* audioEngine) { _audioEngine = audioEngine; }
    virtual std::vector<std::string> getEffectFiles() { return _effectFiles; }
    virtual void setEffectFiles(const std::vector<std::string>& effectFiles) { _effectFiles = effectFiles; }

    // The user's master volumes; each applies at once to what plays.
    void setBgmVolume(float master);
    // The audio engine's music volume now, 0 without an audio engine.
    float getBgmVolume();
    void setEffectsVolume(float master);

    // loop -1 repeats endlessly, any other value plays once.
    void playBgm(const std::string& path, float volume, int loop);
    void fadeInBgm(const std::string& path, float volume, int loop);
    // Fades the music out over the fade-out span, then starts the pending music or stops.
    void fadeOutBgm();
    // The current music (or silence) fades out first; a change during a fade-out replaces the
    // pending music and restarts the fade from the volume reached.
    void changeToBgm(const std::string& path, float volume, int loop);
    void changeToFadeInBgm(const std::string& path, float volume, int loop);
    void stopBgm();
    void pauseBgm();
    void resumeBgm();
    void preloadBgm(const std::string& path);
    // Ramps the music towards master x volume by fixed steps; a ramp that starts cancels one
    // running the other way.
    void volumeBgm(float volume);
    void volumeUpBgm(float volume);
    void volumeDownBgm(float volume);
    void unscheduleVolumeUp();
    void unscheduleVolumeDown();
    void setBgmFadeSpan(float fadeIn, float fadeOut);
    void resetBgmFadeSpan();
    // After the delay sets the audio engine's music volume to volume itself, without the master.
    void setAudioEngineBgmVolume(float volume, float delay);

    // Plays the file as it is; the play id (0 when the file fails).
    int playEffect(const std::string& path, float volume, int loop);
    void stopEffect(int playId);
    void pauseEffect(int playId);
    void resumeEffect(int playId);
    // Stops every play id recorded by playEffect, then forgets them.
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    void preloadEffect(const std::string& path);
    void unloadEffect(const std::string& path);
    void unloadAllEffects();

    // Writable path + "temp_sound/" + the path's file name + "decy"; makes the folder.
    std::string getDecodeFilePath(const std::string& path);
    std::string getDecodeFileName(const std::string& path);
    // Decrypts (an encrypted path) or copies the source, read through the search paths, into
    // the destination. False when the source is missing or empty, does not decrypt or cannot
    // be written; the destination is then left absent.
    bool decodeFile(const std::string& source, const std::string& destination);
    bool deleteFile(const std::string& path);
    // Whole-path ECMAScript patterns of the encrypted sources.
    static std::vector<std::string> getEncryptDataRegexList();

private:
    static bool isEncrypted(const std::string& path);
    // Decodes into the temporary file (logging a failure), which the caller deletes.
    std::string _decodeToTemporaryFile(const std::string& path);
    // Decodes, plays and deletes the temporary file.
    void _startMusic(const std::string& path, int loop);
    void _changeTo(const std::string& path, float volume, int loop, bool fadeIn);
    void _setMusicVolume(float volume);
    void _startTimer(void (PlaySound::*tick)(float), const char* key);
    void _fadeInTick(float dt);
    void _fadeOutTick(float dt);
    void _volumeUpTick(float dt);
    void _volumeDownTick(float dt);

    inline static PlaySoundStatus s_playSoundStatus = 1;

    engine::AudioEngine* _audioEngine = nullptr; // the shared instance, not owned
    std::vector<std::string> _effectFiles;
    std::map<std::string, std::vector<int>> _effectPlayIds;
    float _currentBgmVolume = 0;
    float _riseTargetVolume = 0;
    float _fallTargetVolume = 0;
    bool _hasPendingBgm = false;
    std::string _pendingBgmPath;
    float _pendingBgmVolume = 0;
    bool _pendingBgmFadeIn = false;
    int _pendingBgmLoop = -1;
    float _lastEffectVolume = 0;
    // Nothing is played before the start-up sets them from the settings; full until then.
    float _masterBgmVolume = 1;
    float _masterEffectVolume = 1;
    float _fadeInSpan = DEFAULT_FADE_SPAN;
    float _fadeOutSpan = DEFAULT_FADE_SPAN;
    float _fadeElapsed = 0;
    float _fadeOutStartVolume = 0;
};
