#pragma once

// Every voice line of the game is played through this singleton. A caller names a voice by its
// code and URL (empty: the Java side finds it by code) and gets a ZVVoicePlayer handle, which it
// passes back to play, stop, query and release the voice; the Java player reports to the
// caller's ZVVoiceDelegate. Around that: the list of live handles (the only references to
// them), the volume given to new players, the music turned down while voices play, the voice
// master (voice code to VoiceModel, loaded on first use), the pre-download of voices and the
// clearing of their cache. Main thread.
//
// Turning the music down and up: play turns it down to 0.05 of the master before every voice;
// the delegate, once its voice is over, releases the handle and asks for the turn-up, which
// happens only when no handle is left, so overlapping voices keep the music down until the last
// one is released.

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Models/VoiceModel.h"
#include "ZVVoiceDelegate.h"
#include "ZVVoicePlayer.h"
#include "engine/Ref.h"
#include "engine/RefMap.h"
#include "engine/RefVector.h"

class ZVVoiceManager : public engine::Ref {
public:
    // Dispatched, without user data, once discardAll has dropped every voice.
    static constexpr const char* EVENT_ALL_VOICES_DISCARDED = "CUSTOM_EVENT_ALL_VOICES_DISCARDED";
    static constexpr float BGM_TURN_DOWN_VOLUME = 0.05f;

    // Lives until the process ends; the first call sets the volume to 100.
    static ZVVoiceManager* getInstance();

    // 0 to 100; handed to each new Java player, so a change affects only voices prepared after it.
    // Web pages read and set it from the Java side's threads.
    virtual int getVolume() const { return _volume.load(std::memory_order_relaxed); }
    virtual void setVolume(int volume) { _volume.store(volume, std::memory_order_relaxed); }

    // Lists a new handle and starts preparing its voice. With voice switched off in the settings,
    // or no Java player, the delegate hears "not ready" before this returns; the handle is listed
    // all the same, and the caller releases it.
    // A reserved handle (ZvVoiceHandleRegistry::reservePlayer) names the new one.
    ZVVoicePlayer* prepare(const std::string& voiceCode, const std::string& url, ZVVoiceDelegate* delegate,
                           int64_t reservedHandle = 0);
    // With voice off or no status (-1) the delegate hears "finished" at once and nothing else
    // happens; otherwise the music is turned down, the playing voices are stopped when asked,
    // and the voice plays. A null handle does nothing.
    void play(ZVVoicePlayer* player, bool stopOthers);
    // The same without the status check and without touching the music.
    void playWithOutBgmTurnDown(ZVVoicePlayer* player, bool stopOthers);
    void stop(ZVVoicePlayer* player);
    // -1 for a null handle.
    ZVVoicePlayerStatus getStatus(ZVVoicePlayer* player);
    void unsetDelegate(ZVVoicePlayer* player);
    // Drops every listing of the handle, which is gone afterwards; an unlisted one changes nothing.
    void releaseHandle(ZVVoicePlayer* player);
    // Stops each listed voice that is playing (status 3), newest first; the list stays.
    void stopAll();
    // Detaches and stops every voice, oldest first, drops them all and dispatches
    // EVENT_ALL_VOICES_DISCARDED (also when there was none).
    void discardAll();
    static int getListSize();

    // A ramp of the music towards master x volume; nothing for a volume below 0.
    void turnDownPlayingBgmVolume(float volume);
    // The same, but only when no handle is listed.
    void turnUpPlayingBgmVolume(float volume);

    // Pre-downloads the voices; the callback runs once, on the Java side's thread, with its
    // success (never without the Java side's method).
    void fetchVoices(const std::vector<std::string>& voiceCodes, const std::function<void(bool)>& callback);
    // The Java side deletes the voices it keeps.
    static void clearCache();

    // Files one row per element of "voice/json/voice_mst.json" under its voice code; a later row
    // with the same code replaces the earlier one. A missing or empty file loads nothing.
    void loadMaster();
    void reloadMaster();
    // Loads the master first when nothing is loaded; null when the code has no row.
    VoiceModel* getVoiceModelByVoiceCd(const std::string& voiceCd);

private:
    ZVVoiceManager() = default;
    // Oldest first. Never destroyed: its players would let their Java players go while the
    // process (and perhaps the JVM) ends.
    static engine::RefVector<ZVVoicePlayer*>& _voiceList();
    void _play(ZVVoicePlayer* player, bool stopOthers, bool turnDown);

    std::atomic<int> _volume{100};
    engine::RefMap<std::string, VoiceModel*> _voiceModels;
};
