#pragma once

// The voice timing test: four test voices whose time from the request to ready and from ready to
// the start of playback is reported to a debug report server, one GET each, with the controls a
// tester needs around them (player type, BGM pause, a sound effect, cache clearing, stop all, the
// voice volume), a short toast and a "playing" banner. Nothing opens it.
//
// Voice reports may come from any thread: each takes its time there and hands the rest of its
// work to the main thread, where the timing table, the banner and its counter live. A screen that
// goes detaches the voices it prepared.

#if defined(BNE_DEBUG_TOOLS)

#include <cstdint>
#include <string>

#include "Debug/LayerDebugBase.h"
#include "Debug/VoicePlayDebugInfo.h"
#include "UtilClasses/VoiceHandleList.h"
#include "UtilClasses/ZVVoiceDelegate.h"
#include "engine/Control.h"

namespace engine {
class EventListenerCustom;
}

class LayerDebugVoice : public LayerDebugBase, public ZVVoiceDelegate {
public:
    // The report server's base (scheme and host), empty by default: no base, no report.
    static constexpr const char* SETTING_REPORT_URL = "BNE_DEBUG_VOICE_REPORT_URL";
    static constexpr const char* REPORT_FORMAT =
        "/orm/kv/test/debug?voiceCode=%s&dt1=%llu&dt2=%llu&download=%s&uuid=%s";
    static constexpr const char* BUTTON_IMAGE =
        "common/nine_patch/nine_patch_button/nine_patch_button_pink_2_round_25.png";
    static constexpr float BUTTON_WIDTH = 225;
    static constexpr float BUTTON_HEIGHT = 80;
    static constexpr int TAG_PLAYER_TYPE_LABEL = 0;
    static constexpr int TAG_TOAST = 1;
    static constexpr int TAG_BANNER = 2;
    static constexpr float FADE_IN = 0.3f;
    static constexpr float TOAST_TIME = 3.0f;
    static constexpr const char* TOAST_REMOVAL_KEY = "dummy_key";
    static constexpr int SE_SOUND_ID = 2001;

    static LayerDebugVoice* create();
    ~LayerDebugVoice() override;
    bool init() override;

    void voicePlayerGetReadyToPlay(ZVVoicePlayer* player, bool download) override;
    void voicePlayerWillStartPlaying(ZVVoicePlayer* player) override;
    void voicePlayerDidFinishPlaying(ZVVoicePlayer* player) override;

    // Voices whose playback started and has not finished, on every screen.
    static int getPlayingCount();

protected:
    // Milliseconds since 1970 by the wall clock.
    virtual int64_t _now() const;

private:
    void _setPlayerTypeSwitch();
    void _setPlayerTypeLabel();
    std::string _getPlayerTypeText() const;
    void _togglePlayerType(engine::Ref* sender, engine::Control::EventType event);
    void _setBgmSwitch();
    void _toggleBgm(engine::Ref* sender, engine::Control::EventType event);
    void _setPlaySeButton();
    void _setCacheClearButton();
    void _setVoiceStopButton();
    void _setVolumeSlider();
    void _setTestButtons();
    std::string _getVoiceCode(const std::string& key) const;
    void _playTestVoice(const std::string& key, bool stopOthers);
    void _showToast(const std::string& text);
    void _showInPlayback();
    void _hideInPlayback();
    void _forceHideInPlayback();
    static void _sendPlaybackInfo(const VoicePlayDebugInfo& info);
    // The work runs on the main thread with the screen held until it has run.
    void _onMainThread(const std::function<void()>& work);

    int _playerType = 0;
    engine::EventListenerCustom* _discardListener = nullptr; // the dispatcher's
    VoiceHandleList _voices;
};

#endif
