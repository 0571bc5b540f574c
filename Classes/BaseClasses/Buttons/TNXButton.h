#pragma once

// The standard button of every screen and popup: a touchable sprite that shrinks a little
// around its centre, turns grey and may show a pressed picture while pressed, plays the sound
// of its kind when a touch ends on it, and can carry a badge at its top right corner and a
// centred text label. Main thread only.

#include <string>

#include "BaseClasses/Batch.h"
#include "BaseClasses/Buttons/SEButtonTypeManager.h"
#include "BaseClasses/Buttons/TouchableSprite.h"

class TNXButton : public TouchableSprite {
public:
    static constexpr int SCALE_ACTION_TAG = 1001;
    static constexpr float PRESSED_SCALE = 0.92f;
    static constexpr float ANIMATED_PRESSED_SCALE = 0.97f;
    static constexpr float PRESS_ANIMATION_SECONDS = 0.1f;
    static constexpr const char* PLUS_SOUND = SEButtonTypeManager::PLUS_SOUND;
    static constexpr const char* MINUS_SOUND = SEButtonTypeManager::MINUS_SOUND;

    // The pressed picture is the normal one, the disabled one defaults to it; drawing-order
    // touch priority, sound kind OK.
    static TNXButton* create(const std::string& path);
    static TNXButton* create(const std::string& normalPath, const std::string& pressedPath,
                             const std::string& disabledPath, int priority,
                             SEButtonTypeManager::SEButtonType seButtonType);
    static TNXButton* create(engine::Texture2D* texture, int priority, SEButtonTypeManager::SEButtonType seButtonType);
    // The sprite frame first, the file as fallback; no pressed picture.
    static TNXButton* createWithSpriteFrameName(const std::string& name, int priority);

    TNXButton();
    ~TNXButton() override;

    using TouchableSprite::init;
    bool init(const std::string& normalPath, const std::string& pressedPath, const std::string& disabledPath,
              int priority, SEButtonTypeManager::SEButtonType seButtonType);

    virtual SEButtonTypeManager::SEButtonType getSEButtonType() { return _seButtonType; }
    virtual void setSEButtonType(SEButtonTypeManager::SEButtonType seButtonType) { _seButtonType = seButtonType; }

    void touchBeganEffect() override;
    // The kind's sound, then the release.
    void touchEndEffect() override;
    // The release, silently.
    void touchCancelEffect() override;
    bool isTouchValid() override { return true; }

    void setIsScaleTouchEffectValid(bool valid) { _isScaleTouchEffectValid = valid; }
    void setIsScaleTouchAnimationValid(bool valid) { _isScaleTouchAnimationValid = valid; }
    void setIsColorTouchEffectValid(bool valid) { _isColorTouchEffectValid = valid; }
    bool isPressed() const { return _isPressed; }

    // The new normal picture is taken from the sprite sheet.
    void changeSprite(const std::string& normalPath, const std::string& pressedPath, const std::string& disabledPath);
    const std::string& getPressedImagePath() const { return _pressedImagePath; }

    // Also colours the button and all its children, labels included: white when enabled, grey
    // when disabled (white both ways without the colour effect).
    void setTouchEnable(bool enable);

    // A label of the game font with the text, centred on the button.
    void setLabel(const std::string& text, int fontSize);

    // A count below 1 in the number form hides the badge; anything else sets and shows it.
    void showBatch(int count, bool numberForm);
    void hideBatch();
    void setBatchPosition(const engine::Vec2& position);
    // Null until the badge was first used.
    Batch* getBatch() const { return _batch; }

    // The path played when a touch ends on a button of the kind, or null for none.
    static const char* soundOf(SEButtonTypeManager::SEButtonType seButtonType);

protected:
    // Every child but the labels.
    void _tintChildren(const engine::Color3B& color);

    SEButtonTypeManager::SEButtonType _seButtonType = SEButtonTypeManager::OK;
    std::string _pressedImagePath;
    bool _isScaleTouchEffectValid = true;
    bool _isScaleTouchAnimationValid = false;
    bool _isColorTouchEffectValid = true;

private:
    Batch* _ensureBatch();
    void touchEndCommonEffect();

    Batch* _batch = nullptr; // a child of the button
    engine::Vec2 _savedAnchorPoint = engine::Vec2::ANCHOR_MIDDLE;
    engine::Vec2 _savedPosition;
    float _savedScale = 1;
    engine::Color3B _savedColor = engine::Color3B::WHITE;
    bool _isPressed = false;
};
