/*
 * Plays a press and bounce around the sprite's centre, whatever its anchor. The three factories
 * differ in the picture source and then set the default bounce and the sound kind.
 * touchBeganEffect saves the place and shrinks; touchEndEffect works out the resting scale from
 * the shrunken one, starts the bounce and restores the place at its end. isTouchValid closes the
 * sprite to new touches until then.
 */
#include "ExpandTouchableSprite.h"

#include "UtilClasses/NodeUtils.h"
#include "UtilClasses/SoundManager.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"

ExpandTouchableSprite* ExpandTouchableSprite::create(const std::string& path, bool useSpriteSheet,
                                                     const std::string& disabledPath, int priority,
                                                     SEButtonTypeManager::SEButtonType seButtonType) {
    return engine::createAutoreleasedBy<ExpandTouchableSprite>([&](ExpandTouchableSprite* sprite) {
        if (!sprite->TouchableSprite::init(path, useSpriteSheet, disabledPath, priority)) return false;
        // The timing fields start at 0, so each factory must load the defaults before the sprite
        // is used.
        sprite->loadConfig();
        sprite->setSEButtonType(seButtonType);
        return true;
    });
}

ExpandTouchableSprite* ExpandTouchableSprite::createWithTexture(engine::Texture2D* texture,
                                                                SEButtonTypeManager::SEButtonType seButtonType) {
    return engine::createAutoreleasedBy<ExpandTouchableSprite>([&](ExpandTouchableSprite* sprite) {
        if (!sprite->TouchableSprite::initWithTexture(texture)) return false;
        sprite->loadConfig();
        sprite->setSEButtonType(seButtonType);
        return true;
    });
}

ExpandTouchableSprite* ExpandTouchableSprite::createWithUrl(const std::string& url, const engine::Size& size,
                                                            bool useCache,
                                                            SEButtonTypeManager::SEButtonType seButtonType) {
    return engine::createAutoreleasedBy<ExpandTouchableSprite>([&](ExpandTouchableSprite* sprite) {
        if (!sprite->TouchableSprite::initWithUrl(url, size, useCache)) return false;
        sprite->loadConfig();
        sprite->setSEButtonType(seButtonType);
        return true;
    });
}

ExpandTouchableSprite::ExpandTouchableSprite() = default;
ExpandTouchableSprite::~ExpandTouchableSprite() = default;

void ExpandTouchableSprite::loadConfig() {
    _expandDuration = 0.05f;
    _expandScale = 1.08f;
    _shrinkDuration = 0.1f;
}

// Replaces all three values together; a bounce already running keeps the durations and scale it
// was created with.
void ExpandTouchableSprite::updateLayoutInfo(engine::ValueMap layout) {
    _expandDuration = layout.at("key1").asFloat();
    _expandScale = layout.at("key2").asFloat();
    _shrinkDuration = layout.at("key3").asFloat();
}

void ExpandTouchableSprite::touchBeganEffect() {
    _savedAnchorPoint = getAnchorPoint();
    _savedPosition = getPosition();
    NodeUtils::convertAnchorPointToCenter(this);
    // Shrinks from the current scale, so a sprite resting at 0.5 goes to 0.46, and the release
    // finds 0.5 again as 0.46 / 0.92.
    setScale(getScaleX() * PRESSED_SCALE, getScaleY() * PRESSED_SCALE);
    setColor(engine::Color3B::GRAY);
}

void ExpandTouchableSprite::touchEndEffect() {
    // Both axes take the resting value of x: a sprite of scale (2, 1) settles at (2, 2).
    const float resting = getScaleX() / PRESSED_SCALE;
    SoundManager::getInstance()->playEffectWithFilePath(_seButtonType == SEButtonTypeManager::Cancel
                                                            ? SEButtonTypeManager::MINUS_SOUND
                                                            : SEButtonTypeManager::PLUS_SOUND,
                                                        -2);
    setScale(resting);
    setColor(engine::Color3B::WHITE);
    const engine::Vec2 anchor = _savedAnchorPoint;
    const engine::Vec2 position = _savedPosition;
    // With the defaults and a resting scale of 1 it grows to 1.08 in 0.05 s and returns to 1 in
    // 0.1 s.
    runAction(engine::Sequence::create(engine::ScaleTo::create(_expandDuration, resting * _expandScale),
                                       engine::ScaleTo::create(_shrinkDuration, resting),
                                       engine::CallFunc::create([this, anchor, position] {
                                           // The old anchor returns only after the scaling,
                                           // otherwise the bounce would grow from that anchor
                                           // instead of the centre. A position set during the
                                           // bounce is replaced here.
                                           setAnchorPoint(anchor);
                                           setPosition(position);
                                       })));
}

void ExpandTouchableSprite::touchCancelEffect() { touchEndEffect(); }

// A press during the bounce would save the centred anchor and a passing scale as if they were the
// resting ones.
bool ExpandTouchableSprite::isTouchValid() { return getNumberOfRunningActions() == 0; }
