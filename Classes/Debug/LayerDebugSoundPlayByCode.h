#pragma once

// Any voice, BGM or sound effect of the masters by its code or id, and the voice volume and the
// master BGM and sound-effect volumes as whole numbers. A text counts once its box's editing has
// ended; the play buttons act as a finger goes down on them.
//
// The end of a voice may be reported from any thread; its handling runs on the main thread,
// where the voice manager and the handle of the last voice live. A screen that goes detaches the
// voices it started.

#if defined(BNE_DEBUG_TOOLS)

#include <cstdint>
#include <string>

#include "Debug/LayerDebugBase.h"
#include "UtilClasses/VoiceHandleList.h"
#include "UtilClasses/ZVVoiceDelegate.h"
#include "engine/EditBox.h"

class LayerDebugSoundPlayByCode : public LayerDebugBase, private engine::EditBoxDelegate, private ZVVoiceDelegate {
public:
    static constexpr int TAG_VOICE = 1;
    static constexpr int TAG_BGM = 2;
    static constexpr int TAG_SE = 3;
    static constexpr int TAG_VOICE_VOLUME = 11;
    static constexpr int TAG_BGM_VOLUME = 12;
    static constexpr int TAG_SE_VOLUME = 13;
    static constexpr float BGM_TURN_UP_VOLUME = 0.5f;
    static constexpr const char* INPUT_IMAGE =
        "md/common/nine_patch/nine_patch_background/input/nine_patch_background_input_round_25.png";
    static constexpr const char* PLAY_BUTTON_IMAGE = "md/common/button/common_button_bass.png";

    static LayerDebugSoundPlayByCode* create();
    ~LayerDebugSoundPlayByCode() override;
    bool init() override;

    void touchedOnVoiceButton();
    void touchedOnBgmButton();
    void touchedOnSeButton();

    // The voice this screen started last, while it plays.
    ZVVoicePlayer* getVoicePlayer() const;
    const std::string& getVoiceVolume() const { return _voiceVolume; }

private:
    void editBoxEditingDidBegin(engine::EditBox* editBox) override;
    void editBoxEditingDidEnd(engine::EditBox* editBox) override;
    void editBoxTextChanged(engine::EditBox* editBox, const std::string& text) override;
    void editBoxReturn(engine::EditBox* editBox) override;
    void voicePlayerDidFinishPlaying(ZVVoicePlayer* player) override;

    void _addRow(const char* label, float y, const engine::Size& boxSize, const char* placeholder, int tag,
                 void (LayerDebugSoundPlayByCode::*play)());

    std::string _voiceCode;
    std::string _bgmSoundId;
    std::string _seSoundId;
    std::string _voiceVolume = "100";
    std::string _bgmVolume = "100";
    std::string _seVolume = "100";
    int64_t _voicePlayer = 0; // the handle of the last voice; 0 when none plays
    VoiceHandleList _voices;
};

#endif
