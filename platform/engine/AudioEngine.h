#pragma once
// The engine's audio engine, one shared instance: one music track and any number of sound
// effects, each effect play named by an id. Nothing is mixed or sent to a device; what a device
// would do is followed instead. Every file is read through the file utilities (search paths
// apply) and decoded for real (AudioDecoder.h), so a missing, truncated or undecodable file
// fails as on a phone: logged, the music stopped, an effect without id (0). Positions advance
// on the engine's clock (the director's total time, which runs while the director is paused,
// as sound does); a sound that does not loop ends once its decoded length has passed, an
// effect at its pitch's rate. getMusicState() and getEffectStates() tell what plays, at which
// volume and where, for tests and the host.
//
// Decoded lengths are kept for preloaded music (until it is stopped with its data released) and
// for every effect played or preloaded (until it is unloaded). The director's destroyInstance
// ends the audio engine too. Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/AudioDecoder.h"

namespace engine {

class AudioEngine {
public:
    static AudioEngine* getInstance();
    static void destroyInstance();

    struct MusicState {
        std::string path; // as given to play; empty when no music was started
        bool playing = false;
        bool paused = false;
        bool loop = false;
        double position = 0; // seconds into the track
        double duration = 0; // 0 when the file did not decode
        float volume = 1;
    };
    struct EffectState {
        unsigned int id = 0;
        std::string path;
        bool loop = false;
        bool paused = false;
        float pitch = 1, pan = 0, gain = 1;
        float volume = 1; // the effects volume times the gain
        double position = 0;
        double duration = 0;
    };

    // Music. Playing replaces the track; a file that fails leaves the track stopped.
    void preloadBackgroundMusic(const std::string& path);
    void playBackgroundMusic(const std::string& path, bool loop = false);
    // releaseData also forgets the preloaded length of the track's file.
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying();
    // Volumes are gains from 0 to 1; others are clamped.
    float getBackgroundMusicVolume() const { return _musicVolume; }
    void setBackgroundMusicVolume(float volume);

    // Effects. The effects volume applies to every effect, playing ones included.
    float getEffectsVolume() const { return _effectsVolume; }
    void setEffectsVolume(float volume);
    // The id of the new play (ids count from 1), 0 when the file fails. The pitch is the rate of
    // play, kept between 0.5 and 2 as a device's sound pool keeps it.
    unsigned int playEffect(const std::string& path, bool loop = false, float pitch = 1, float pan = 0, float gain = 1);
    // Unknown or ended ids are ignored.
    void pauseEffect(unsigned int id);
    void resumeEffect(unsigned int id);
    void stopEffect(unsigned int id);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    void preloadEffect(const std::string& path);
    void unloadEffect(const std::string& path);

    MusicState getMusicState();
    // The effects that have not ended, by id.
    std::vector<EffectState> getEffectStates();

private:
    struct Playback {
        std::string path;
        DecodedAudio audio;
        bool decoded = false;
        bool loop = false;
        float rate = 1; // the pitch
        float pan = 0, gain = 1;
        bool paused = false;
        bool ended = false;
        double position = 0; // seconds of audio played until `since`
        double since = 0;    // engine time of the last change

        double positionAt(double now) const;
        void settle(double now); // brings position and `ended` up to now
    };

    AudioEngine() = default;
    static double now();
    // Reads and decodes; false (logged) when the file fails.
    static bool load(const std::string& path, DecodedAudio& audio);
    void settleEffects();

    std::unique_ptr<Playback> _music;
    float _musicVolume = 1;
    float _effectsVolume = 1;
    std::map<unsigned int, Playback> _effects;
    unsigned int _nextEffectId = 1;
    std::unordered_map<std::string, DecodedAudio> _preloadedMusic; // by path as given
    std::unordered_map<std::string, DecodedAudio> _loadedEffects;  // by path as given
};

} // namespace engine
