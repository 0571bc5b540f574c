#pragma once

// The story screen's settings: on/off switches for music, sound effects and voices, a five-step
// auto-play speed slider, and two buttons that leave with a task for the story screen (home or
// the prologue skip, and the history). Switches and slider write the settings at once; the task
// is in the result map before the popup hides, so the screen reads it when it hears the popup
// went. Main thread only.

#include <string>

#include "BaseClasses/Popup.h"
#include "engine/Control.h"

class CustomControlSwitch;

class PopupSettings : public Popup {
public:
    static constexpr const char* LAYOUT_FILE = "popups/story/settings.json";
    static constexpr const char* KEY_TASK = "task";
    // What the story screen does when the popup has gone.
    enum Task : int {
        TASK_RESUME = 1,
        TASK_HOME = 2,
        TASK_HISTORY = 3,
        TASK_SKIP_TUTORIAL = 4,
    };
    static constexpr int HEADER_TAG = 1005;
    static constexpr int SLIDER_TRACK_TAG = 101;
    static constexpr int SLIDER_KNOB_TAG = 102;
    static constexpr int SLIDER_FILL_TAG = 1000;
    static constexpr int TYPING_INTERVAL_INDEX_MAX = 4;
    static constexpr float SLIDER_STEP = 80;
    static constexpr float FILL_BEYOND_KNOB = 18;

    static constexpr const char* BGM_TEXT = "背景音樂";
    static constexpr const char* SE_TEXT = "音效";
    static constexpr const char* VOICE_TEXT = "語音";
    static constexpr const char* SPEED_TEXT = "自動播放速度";
    static constexpr const char* SKIP_TEXT = "跳過";
    static constexpr const char* HOME_TEXT = "主畫面";
    static constexpr const char* HISTORY_TEXT = "劇情回顧";

    // Null when the layout cannot be built.
    static PopupSettings* createFromJsonFile(const std::string& path, bool isCentered,
                                             const engine::ValueMap& arguments, bool isLayoutFromServer);

    bool initWithJson(const std::string& path, bool isCentered, const engine::ValueMap& arguments,
                      bool isLayoutFromServer);

    const engine::ValueMap& getResult() const { return _result; }
    int getTask() const;

    void createAutoTypingIntervalSlider();
    void updateSliderPosition();
    void increaseTypingIntervalIndex();
    void decreaseTypingIntervalIndex();

    void toggleBgmMute(engine::Ref* sender, engine::Control::EventType event);
    void toggleSeMute(engine::Ref* sender, engine::Control::EventType event);
    void toggleVoice(engine::Ref* sender, engine::Control::EventType event);
    // Shown by no popup of the game.
    void toggleVibration(engine::Ref* sender, engine::Control::EventType event);
    void toggleAutoPlayer(engine::Ref* sender, engine::Control::EventType event);
    void setupTextAreaPositionSettingButtons();
    void increaseTextAreaPosition();
    void decreaseTextAreaPosition();

    CustomControlSwitch* getBgmSwitch() const { return _bgmSwitch; }
    CustomControlSwitch* getSeSwitch() const { return _seSwitch; }
    CustomControlSwitch* getVoiceSwitch() const { return _voiceSwitch; }
    TNXButton* getLeftButton() const { return _leftButton; }
    TNXButton* getHistoryButton() const { return _historyButton; }
    TNXButton* getMinusButton() const { return _minusButton; }
    TNXButton* getPlusButton() const { return _plusButton; }

private:
    void _finishWithTask(Task task);
    void _changeTextAreaPosition(int step);

    engine::ValueMap _result;
    engine::Node* _contentLayer = nullptr;
    // Children of the content layer.
    CustomControlSwitch* _bgmSwitch = nullptr;
    CustomControlSwitch* _seSwitch = nullptr;
    CustomControlSwitch* _voiceSwitch = nullptr;
    TNXButton* _leftButton = nullptr;
    TNXButton* _historyButton = nullptr;
    TNXButton* _minusButton = nullptr;
    TNXButton* _plusButton = nullptr;
};
