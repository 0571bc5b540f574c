/*
 * Adds press feedback, sounds, a text label and a badge to the touch handling of TouchableSprite.
 * The base calls touchBeganEffect when it claims a touch and touchEndEffect or touchCancelEffect
 * when the touch ends, each before the matching callback. The first saves anchor, position, scale
 * and colour; the other two both go through touchEndCommonEffect, which puts them back. The saved
 * values belong to one press, so a release must follow its own touchBeganEffect. The badge is made
 * on first use and then kept.
 */
#include "TNXButton.h"

#include "UtilClasses/FontUtils.h"
#include "UtilClasses/Print.h"
#include "UtilClasses/SoundManager.h"
#include "engine/ActionInterval.h"
#include "engine/Label.h"

namespace {

// A class derived from Label counts as a label too, so its text keeps its colour during a press.
bool isLabel(const engine::Node* node) { return dynamic_cast<const engine::Label*>(node) != nullptr; }

} // namespace

// The same path given twice means that a press swaps no picture.
TNXButton* TNXButton::create(const std::string& path) { return create(path, path, "", 0, SEButtonTypeManager::OK); }

TNXButton* TNXButton::create(const std::string& normalPath, const std::string& pressedPath,
                             const std::string& disabledPath, int priority,
                             SEButtonTypeManager::SEButtonType seButtonType) {
    return engine::createAutoreleasedBy<TNXButton>(
        [&](TNXButton* b) { return b->init(normalPath, pressedPath, disabledPath, priority, seButtonType); });
}

TNXButton* TNXButton::create(engine::Texture2D* texture, int priority, SEButtonTypeManager::SEButtonType seButtonType) {
    return engine::createAutoreleasedBy<TNXButton>([&](TNXButton* b) {
        // A texture brings no paths: the normal and the pressed path stay empty, so press and
        // release both skip the picture change.
        if (!b->initWithTexture(texture, priority)) return false;
        b->_seButtonType = seButtonType;
        b->setCascadeOpacityEnabled(true);
        return true;
    });
}

TNXButton* TNXButton::createWithSpriteFrameName(const std::string& name, int priority) {
    return engine::createAutoreleasedBy<TNXButton>([&](TNXButton* b) {
        // The sound kind stays at its default, OK.
        if (!b->TouchableSprite::init(name, true, "", priority)) return false;
        b->setCascadeOpacityEnabled(true);
        return true;
    });
}

TNXButton::TNXButton() = default;
TNXButton::~TNXButton() = default;

bool TNXButton::init(const std::string& normalPath, const std::string& pressedPath, const std::string& disabledPath,
                     int priority, SEButtonTypeManager::SEButtonType seButtonType) {
    if (!TouchableSprite::init(normalPath, disabledPath, priority)) return false;
    _pressedImagePath = pressedPath;
    _seButtonType = seButtonType;
    setCascadeOpacityEnabled(true);
    return true;
}

// OK and Tab share the plus sound, and so would a value without a name in the enum, such as 3.
const char* TNXButton::soundOf(SEButtonTypeManager::SEButtonType seButtonType) {
    switch (seButtonType) {
    case SEButtonTypeManager::Cancel: return MINUS_SOUND;
    case SEButtonTypeManager::Silent: return nullptr;
    default: return PLUS_SOUND;
    }
}

void TNXButton::_tintChildren(const engine::Color3B& color) {
    for (engine::Node* child : getChildren())
        if (!isLabel(child)) child->setColor(color);
}

void TNXButton::touchBeganEffect() {
    _isPressed = true;
    _savedAnchorPoint = getAnchorPoint();
    _savedPosition = getPosition();
    // Centred on the same spot, so that the shrink keeps the middle in place.
    const engine::Size box = getBoundingBox().size;
    // With anchor (0, 0) and a box of 100 by 50 the position moves by (+50, +25). The box includes
    // the current scale, so it has to be read before the shrink.
    setPosition(_savedPosition -
                engine::Vec2(box.width * (_savedAnchorPoint.x - 0.5f), box.height * (_savedAnchorPoint.y - 0.5f)));
    setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);

    // Stopped before the scale is read, as a shrink still running would go on changing it after
    // _savedScale was taken.
    stopActionByTag(SCALE_ACTION_TAG);
    _savedScale = getScale();
    // From a scale of 2 the plain press jumps to 1.84, while the animated one runs to 1.94.
    if (_isScaleTouchEffectValid) {
        if (_isScaleTouchAnimationValid) {
            engine::Action* shrink =
                engine::ScaleTo::create(PRESS_ANIMATION_SECONDS, _savedScale * ANIMATED_PRESSED_SCALE);
            shrink->setTag(SCALE_ACTION_TAG);
            runAction(shrink);
        } else {
            setScale(_savedScale * PRESSED_SCALE);
        }
    }
    _savedColor = getColor();
    if (_isColorTouchEffectValid) setColor(engine::Color3B::GRAY);
    _tintChildren(engine::Color3B::GRAY);
    if (!_pressedImagePath.empty() && _pressedImagePath != _normalImagePath) changeTo(_pressedImagePath);
}

void TNXButton::touchEndEffect() {
    if (const char* sound = soundOf(_seButtonType)) SoundManager::getInstance()->playEffectWithFilePath(sound, -2);
    touchEndCommonEffect();
}

void TNXButton::touchCancelEffect() { touchEndCommonEffect(); }

void TNXButton::touchEndCommonEffect() {
    setAnchorPoint(_savedAnchorPoint);
    setPosition(_savedPosition);
    // A shrink still running would overwrite the restored scale at its next step, so it has to
    // stop first.
    if (_isScaleTouchAnimationValid) stopActionByTag(SCALE_ACTION_TAG);
    setScale(_savedScale);
    if (_isColorTouchEffectValid) setColor(_savedColor);
    _tintChildren(engine::Color3B::WHITE);
    if (!_normalImagePath.empty() && _normalImagePath != _pressedImagePath) changeTo(_normalImagePath);
    _isPressed = false;
}

// Not virtual: a call through a TouchableSprite pointer sets the gate alone and leaves the colours
// as they are.
void TNXButton::setTouchEnable(bool enable) {
    TouchableSprite::setTouchEnable(enable);
    const engine::Color3B color = enable || !_isColorTouchEffectValid ? engine::Color3B::WHITE : engine::Color3B::GRAY;
    // A release during the press then restores the new state.
    if (_isPressed) _savedColor = color;
    setColor(color);
    for (engine::Node* child : getChildren()) child->setColor(color);
}

void TNXButton::changeSprite(const std::string& normalPath, const std::string& pressedPath,
                             const std::string& disabledPath) {
    TouchableSprite::changeSprite(normalPath, disabledPath);
    // Used from the next press on; a press under way keeps showing the normal picture that the
    // base has just set.
    _pressedImagePath = pressedPath;
}

void TNXButton::setLabel(const std::string& text, int fontSize) {
    engine::Label* label = engine::Label::createWithTTF(FontUtils::getConfig(fontSize, FontUtils::REGULAR), text,
                                                        engine::TextHAlignment::LEFT);
    if (!label) {
        Print::error("%s / ラベルを作れませんでした / %s", __PRETTY_FUNCTION__, text.c_str());
        return;
    }
    label->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    // Worked out from the size at the time of the call, so a later picture of another size does
    // not move the label.
    label->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    addChild(label);
}

Batch* TNXButton::_ensureBatch() {
    if (!_batch) _batch = Batch::createAtCornerOf(this);
    return _batch;
}

void TNXButton::showBatch(int count, bool numberForm) {
    Batch* batch = _ensureBatch();
    // A count of 0 hides the badge in the number form but is passed on and shown in the other
    // form.
    if (count < 1 && numberForm) {
        batch->setVisible(false);
        return;
    }
    batch->set(count, numberForm);
    batch->setVisible(true);
}

// Makes the badge if there is none yet, so getBatch can return one that was never shown.
void TNXButton::hideBatch() { _ensureBatch()->setVisible(false); }

void TNXButton::setBatchPosition(const engine::Vec2& position) { _ensureBatch()->setPosition(position); }
