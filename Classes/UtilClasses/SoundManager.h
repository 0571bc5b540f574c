#pragma once

// The one entry point for music and sound effects: screens name a sound by its id in the sound
// master "sound/json/sound.json"; the manager looks the row up, checks its availability window
// against the user model's server time, builds the file path ("sound/bgm/" or "sound/se/" +
// the row's file name) and hands it to PlaySound. It also starts music and plays button sounds
// by file path, remembers the music id playing and each row's last effect play id, and carries
// the user's master volumes. A node that is never added to the scene; it runs detached so that
// its delayed actions still run. Main thread.

#include <functional>
#include <string>

#include "Models/SoundModel.h"
#include "engine/Node.h"
#include "engine/RefMap.h"

class SoundManager : public engine::Node {
public:
    // Created on the first call (on the main thread), with the master loaded; lives until the
    // process ends.
    static SoundManager* getInstance();
    // The singleton if there is one, without making it (for work that needs no sound made).
    static SoundManager* peekInstance();
    // Drops the singleton and its pending delayed plays (tests).
    static void destroyInstance();

    bool init() override;

    // Files one row per element of "sound/json/sound.json" under its sound id; a later row with
    // the same id replaces the earlier one. A missing or empty file loads nothing.
    void loadMaster();
    // Empties the master and loads it again. Called from another thread (a download completion
    // on the HTTP worker), it runs on the main thread in a coming frame instead, since the rows
    // handed out there would be released under their readers.
    void reloadMaster();
    // Loads the master first when nothing is loaded; null when the id has no row or the row is
    // outside its availability window.
    SoundModel* getSoundBySoundId(int soundId);

    // After the delay, changes the music to the row's (the running music fades out first); the
    // music id already remembered as playing is not started again.
    void playBgm(int soundId, float delay);
    // The same, the new music fading in.
    void fadeInBgm(int soundId, float delay);
    // After the delay, changes the music to the file, endless; the remembered id stays.
    void playBgmWithFilePath(const std::string& path, float delay, float volume);
    void fadeOutBgm();
    void stopBgm();
    void pauseBgm();
    void resumeBgm();
    // A ramp towards master x volume; nothing for a volume below 0.
    void changeBgmVolumeSmoothly(float volume);
    void setBgmFadeSpan(float fadeIn, float fadeOut);
    void resetBgmFadeSpan();

    // loop -1 plays endlessly, -2 takes the row's loop count, any other value plays once.
    void playEffect(int soundId, int loop);
    // Stops the row's last play.
    void stopEffect(int soundId);
    // -2 (no row to take a count from) plays once.
    void playEffectWithFilePath(const std::string& path, int loop);
    void preloadAllEffects();
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();

    void setMasterBgmVolume(float volume);
    void setMasterEffectVolume(float volume);
    // The audio engine's music volume now, not the stored master.
    float getMasterBgmVolume();
    int getPlayingBgmSoundId() const { return _playingBgmSoundId; }

private:
    void _playBgmAfter(int soundId, float delay, bool fadeIn);
    void _runAfter(float delay, const std::function<void()>& function);

    engine::RefMap<int, SoundModel*> _soundModels;
    int _playingBgmSoundId = -1;
};
