/*
 * Keeps a button's picture and label colour in step with an on/off status, and gives the press its
 * look and sound. init picks the starting picture; later changes go through setStatus, which hands
 * over to updateStatus. touchBeganEffect saves anchor and position, and touchEndEffect puts them
 * back, so the two must run as a pair.
 */
#include "ButtonToggle.h"

#include "UtilClasses/FontUtils.h"
#include "UtilClasses/SoundManager.h"

ButtonToggle* ButtonToggle::create(const std::string& offPath, const std::string& onPath,
                                   const std::string& disabledPath, bool status, int priority,
                                   SEButtonTypeManager::SEButtonType seButtonType) {
    return engine::createAutoreleasedBy<ButtonToggle>(
        [&](ButtonToggle* b) { return b->init(offPath, onPath, disabledPath, status, priority, seButtonType); });
}

bool ButtonToggle::init(const std::string& offPath, const std::string& onPath, const std::string& disabledPath,
                        bool status, int priority, SEButtonTypeManager::SEButtonType seButtonType) {
    _offImagePath = offPath;
    _onImagePath = onPath;
    _status = status;
    // TouchableSprite::init takes no sound kind, so it is stored here.
    _seButtonType = seButtonType;
    return TouchableSprite::init(status ? onPath : offPath, disabledPath, priority);
}

// Off, a touch is valid; on, it needs a callback that returns true, so without one an "on" button
// refuses touches.
bool ButtonToggle::isTouchValid() { return !_status || (_onStateCallback && _onStateCallback()); }

void ButtonToggle::touchBeganEffect() {
    _savedAnchorPoint = getAnchorPoint();
    _savedPosition = getPosition();
    const engine::Size& size = getContentSize();
    // Keeps the picture in place while the anchor moves to the middle: size (200, 80), anchor (0,
    // 0) and position (10, 10) give (110, 50).
    setPosition(_savedPosition -
                engine::Vec2(size.width * (_savedAnchorPoint.x - 0.5f), size.height * (_savedAnchorPoint.y - 0.5f)));
    setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    if (_isScaleTouchEffectValid) setScale(PRESSED_SCALE);
    setColor(engine::Color3B::GRAY);
}

void ButtonToggle::touchEndEffect() {
    setAnchorPoint(_savedAnchorPoint);
    setPosition(_savedPosition);
    setScale(1.0f);
    setColor(engine::Color3B::WHITE);
    SoundManager::getInstance()->playEffectWithFilePath(
        _seButtonType == SEButtonTypeManager::Cancel ? MINUS_SOUND : PLUS_SOUND, -2);
}

void ButtonToggle::touchCancelEffect() { touchEndEffect(); }

void ButtonToggle::setStatus(bool status) {
    // An unchanged status reloads no picture and leaves the label colour alone.
    if (status == _status) return;
    _status = status;
    updateStatus();
}

engine::Label* ButtonToggle::getLabel() const { return dynamic_cast<engine::Label*>(getChildByTag(CENTER_LABEL_TAG)); }

void ButtonToggle::updateStatus() {
    changeTo(_status ? _onImagePath : _offImagePath);
    if (engine::Label* label = getLabel())
        label->setTextColor(_status ? FontUtils::getFontColor(FontUtils::DARK_BROWN) : engine::Color4B::WHITE);
}
