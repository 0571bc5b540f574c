/*
 * Gives a navigation button its press look by colour and picture alone, leaving the scale
 * untouched. touchBeganEffect saves the anchor and position that touchEndEffect restores, so a
 * release needs a press before it; a cancelled touch takes the same way back.
 */
#include "GlobalNavigationButton.h"

GlobalNavigationButton* GlobalNavigationButton::create(const std::string& path, const std::string& pressedPath,
                                                       const std::string& disabledPath, int priority) {
    return engine::createAutoreleasedBy<GlobalNavigationButton>(
        [&](GlobalNavigationButton* b) { return b->init(path, pressedPath, disabledPath, priority); });
}

bool GlobalNavigationButton::init(const std::string& path, const std::string& pressedPath,
                                  const std::string& disabledPath, int priority) {
    return TNXButton::init(path, pressedPath, disabledPath, priority, SEButtonTypeManager::Tab);
}

void GlobalNavigationButton::touchBeganEffect() {
    _savedAnchorPoint = getAnchorPoint();
    _savedPosition = getPosition();
    // The anchor's distance from the middle, zero for a centred button. With size (100, 60) and
    // anchor (0, 1) it is (-0.5, 0.5), and the position moves by (50, -30).
    const engine::Vec2 d = _savedAnchorPoint - engine::Vec2::ANCHOR_MIDDLE;
    const engine::Size& s = getContentSize();
    setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    setPosition(_savedPosition - engine::Vec2(s.width * d.x, s.height * d.y));
    setColor(engine::Color3B::GRAY);
    // Without a pressed picture of its own the button keeps the normal one and only turns grey.
    if (!_pressedImagePath.empty() && _pressedImagePath != _normalImagePath) changeTo(_pressedImagePath);
}

void GlobalNavigationButton::touchEndEffect() {
    setAnchorPoint(_savedAnchorPoint);
    setPosition(_savedPosition);
    setColor(engine::Color3B::WHITE);
    // As the plain button does, the pressed picture does not outlast the press.
    if (!_pressedImagePath.empty() && _pressedImagePath != _normalImagePath && !_normalImagePath.empty())
        changeTo(_normalImagePath);
}

void GlobalNavigationButton::touchCancelEffect() { touchEndEffect(); }

void GlobalNavigationButton::setTouchEnable(bool enable) {
    setColor(enable ? engine::Color3B::WHITE : engine::Color3B::GRAY);
    TNXButton::setTouchEnable(enable);
}
