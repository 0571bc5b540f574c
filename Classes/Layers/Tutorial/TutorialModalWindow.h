#pragma once

// The message window of the tutorial overlay, built from a step's "window" arguments: a
// background of 632 x 360 that each button makes 80 taller (its bottom edge stays), a skip and
// a "繼續" button, the message, a small character with an optional voice, a picture. Or the skip
// confirmation with its question, "否" and "是". Positions are offsets from the background's
// centre as it is when the element is added. Main thread.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Value.h"

class TutorialBaseLayer;
class ZVVoicePlayer;

namespace engine {
class Scale9Sprite;
}

class TutorialModalWindow : public engine::Node {
public:
    static constexpr const char* BACKGROUND_IMAGE =
        "common/nine_patch/nine_patch_background/popup/nine_patch_background_popup2.png";
    static constexpr const char* BUTTON_IMAGE = "common/nine_patch/nine_patch_button/nine_patch_button_common_1.png";
    static constexpr const char* MINICHARA_IMAGE_FORMAT = "tutorial/minichara/minichara_%s.png";
    static constexpr const char* VOICE_ICON_IMAGE = "tutorial/tutorial_voice_icon.png";
    static constexpr const char* DEFAULT_SKIP_TEXT = "確定要跳過嗎？（此說明無法再進行閱覽）";
    static constexpr float WIDTH = 632;
    static constexpr float HEIGHT = 360;
    static constexpr float BUTTON_GROWTH = 80;

    static TutorialModalWindow* createWithArguments(const engine::ValueMap& arguments, TutorialBaseLayer* layer);
    static TutorialModalWindow* createSkipModal(const std::string& text, TutorialBaseLayer* layer);

    ~TutorialModalWindow() override;
    using engine::Node::init;
    bool initWithArguments(const engine::ValueMap& arguments, TutorialBaseLayer* layer);
    bool initSkipModal(const std::string& text, TutorialBaseLayer* layer);

    // Plays the prepared voice, stopping the others; nothing without one.
    void playVoice();

    // The enabled, visible touchable of the window under a point in world coordinates, or null.
    engine::Node* getTouchableAt(const engine::Vec2& worldPoint) const;
    // What a tap on that touchable does, taken by the overlay while the touch gate is closed.
    void tap(engine::Node* touchable);

    engine::Scale9Sprite* getBackground() const { return _background; }
    ZVVoicePlayer* getVoicePlayer() const;
    const std::string& getVoiceCode() const { return _voiceCode; }

private:
    bool _initBackground(TutorialBaseLayer* layer);
    engine::Vec2 _center() const;
    // C plus the element's "position", or plus the default offset without one.
    engine::Vec2 _place(const engine::ValueMap& element, const engine::Vec2& defaultOffset) const;
    // A 200 x 80 button of the text; null when its picture is missing.
    engine::Node* _addButton(const std::string& text, const engine::Vec2& position,
                             const std::function<void()>& action);
    void _addLabel(const std::string& text, float lineWidth, const engine::Vec2& position);
    void _grow();

    TutorialBaseLayer* _layer = nullptr; // not owned
    // The prepared voice by its handle: the manager owns the player.
    int64_t _voiceHandle = 0;
    std::string _voiceCode;
    std::string _skipText;
    engine::Scale9Sprite* _background = nullptr; // child
    std::vector<engine::Node*> _touchables;      // children
};
