/*
 * Turns the engine's touch events into effects and callbacks, one touch at a time across all
 * sprites that share EventControl. onEnter registers a listener and onExit removes it, so priority
 * and swallowing must be set before the sprite enters the scene. onTouchBegan tests the gates and
 * hit areas, then claims the shared flag EventControl::isTouching; _holdsTouch records that this
 * sprite is the holder. The claim ends in onTouchEnded, onTouchCancelled or onExit, and a path
 * that forgot to clear the flag would block the other sprites that test it.
 */
#include "TouchableSprite.h"

#include "BaseClasses/EventControl.h"
#include "UtilClasses/Coord.h"
#include "UtilClasses/NodeUtils.h"
#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "engine/Touch.h"

namespace {

// Scheduling and unscheduling must use this same key, or a pending long press could not be
// stopped.
const char* const kLongPressKey = "TouchableSprite::triggerLongPress";

} // namespace

TouchableSprite* TouchableSprite::create() { return create("", "", 0); }

TouchableSprite* TouchableSprite::create(const std::string& path, int priority) { return create(path, "", priority); }

TouchableSprite* TouchableSprite::create(const std::string& path, const std::string& disabledPath, int priority) {
    auto* sprite = new (std::nothrow) TouchableSprite();
    // The sprite is handed to the autorelease pool only after init succeeded, so a failed one is
    // still owned here and is deleted below. Callers get an autoreleased sprite and must add it to
    // a parent or retain it to keep it.
    if (sprite && sprite->init(path, disabledPath, priority)) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

TouchableSprite* TouchableSprite::createWithTexture(engine::Texture2D* texture) {
    return engine::createAutoreleasedBy<TouchableSprite>(
        [&](TouchableSprite* s) { return s->initWithTexture(texture); });
}

TouchableSprite* TouchableSprite::createWithFile(const std::string& path) {
    return engine::createAutoreleasedBy<TouchableSprite>(
        [&](TouchableSprite* s) { return s->initWithFile(path, "", 0); });
}

TouchableSprite* TouchableSprite::createWithUrl(const std::string& url, const engine::Size& size, bool useCache) {
    return engine::createAutoreleasedBy<TouchableSprite>(
        [&](TouchableSprite* s) { return s->initWithUrl(url, size, useCache); });
}

TouchableSprite* TouchableSprite::createWithSpriteFrameName(const std::string& name, int priority) {
    return engine::createAutoreleasedBy<TouchableSprite>(
        [&](TouchableSprite* s) { return s->init(name, true, "", priority); });
}

TouchableSprite::TouchableSprite() = default;
TouchableSprite::~TouchableSprite() = default;

bool TouchableSprite::init(const std::string& path, const std::string& disabledPath, int priority) {
    return init(path, false, disabledPath, priority);
}

bool TouchableSprite::init(const std::string& path, bool useSpriteSheet, const std::string& disabledPath,
                           int priority) {
    if (!BaseSprite::init(path, useSpriteSheet, PixelFormat::AUTO)) return false;
    _normalImagePath = path;
    // With "a.png" and an empty disabled path both pictures are "a.png", so disabling stops
    // touches without a visible change.
    _disabledImagePath = disabledPath.empty() ? path : disabledPath;
    _touchPriority = priority;
    return true;
}

bool TouchableSprite::initWithFile(const std::string& path, const std::string& disabledPath, int priority) {
    if (!engine::Sprite::initWithFile(path)) return false;
    _normalImagePath = path;
    _disabledImagePath = disabledPath;
    _touchPriority = priority;
    return true;
}

bool TouchableSprite::initWithUrl(const std::string& url, const engine::Size& size, bool useCache) {
    if (!ASyncSprite::initWithUrl(url, size, useCache)) return false;
    _normalImagePath.clear();
    _disabledImagePath.clear();
    _touchPriority = 0;
    return true;
}

// Goes on to the overload with a priority, so the stored priority becomes 0; a listener already
// registered keeps its own until the next onEnter.
bool TouchableSprite::initWithTexture(engine::Texture2D* texture) { return initWithTexture(texture, 0); }

bool TouchableSprite::initWithTexture(engine::Texture2D* texture, int priority) {
    if (!BaseSprite::init(texture)) return false;
    _normalImagePath.clear();
    _disabledImagePath.clear();
    _touchPriority = priority;
    return true;
}

void TouchableSprite::onEnter() {
    BaseSprite::onEnter();
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(_swallow);
    // The four callbacks hold a bare pointer to this sprite, so the listener must not outlive it;
    // onExit removes it.
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    listener->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { onTouchCancelled(t, e); };
    if (_touchPriority != 0) {
        getEventDispatcher()->addEventListenerWithFixedPriority(listener, _touchPriority);
    } else {
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    }
    _touchListener = listener;
}

void TouchableSprite::onExit() {
    // Null when onTouchEnded has already removed the listener.
    if (_touchListener) {
        getEventDispatcher()->removeEventListener(_touchListener);
        _touchListener = nullptr;
    }
    // Its end will never reach this sprite, so the gate must not stay held by it.
    releaseTouch();
    BaseSprite::onExit();
}

void TouchableSprite::setIsEnabled(bool enabled) {
    // Setting the same state again does not load the picture again. A touch already held goes on
    // to its normal end, because the flag is read only when a touch begins.
    if (enabled == _isEnabled) return;
    _isEnabled = enabled;
    changeTo(enabled ? _normalImagePath : _disabledImagePath);
}

void TouchableSprite::changeSprite(const std::string& normalPath, const std::string& disabledPath) {
    if (normalPath.empty() && disabledPath.empty()) return;
    _normalImagePath = normalPath;
    // Set before changeTo, so that the new picture is looked up in the sprite sheet.
    _isInSpriteSheet = true;
    changeTo(normalPath);
    _disabledImagePath = disabledPath;
}

void TouchableSprite::addCenterLabel(int fontSize, const std::string& text, const engine::Color4B& color,
                                     FontUtils::FontType fontType) {
    engine::Label* label =
        engine::Label::createWithTTF(FontUtils::getConfig(fontSize, fontType), text, engine::TextHAlignment::CENTER, 0);
    if (!label) return;
    label->setTextColor(color);
    label->setPosition(Coord::centerOf(getContentSize()));
    label->setTag(CENTER_LABEL_TAG);
    addChild(label);
}

// Runs the end callback without a touch: no gate is tested, and no effect or sound is played.
void TouchableSprite::executeTouchEndCallback() {
    if (_touchEndCallback) _touchEndCallback(this);
}

void TouchableSprite::setEffectiveNode(engine::Node* node) {
    // The rectangle is taken once and does not follow the node when it moves later. A null node
    // keeps the earlier area.
    if (node) _effectiveRect = worldRectOf(node);
}

engine::Rect TouchableSprite::worldRectOf(const engine::Node* node) { return NodeUtils::worldRectOf(node); }

// The limit itself is already too far: with 30, a distance of 29.9 passes and 30 fails. With 0
// even a touch that never moved fails.
bool TouchableSprite::isWithinMaxDistance(const engine::Vec2& location) const {
    return _maxTouchesDistance == -1 ||
           static_cast<float>(_maxTouchesDistance) > _touchBeganPosition.distance(location);
}

bool TouchableSprite::isInEffectiveRect(const engine::Vec2& location) const {
    return _effectiveRect == engine::Rect::ZERO || _effectiveRect.containsPoint(location);
}

// Each refusal comes before any state of the touch is claimed, so returning false leaves the gate
// open for other touchables.
bool TouchableSprite::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (!_isEnabled || !isVisible() || !_touchEnable) return false;
    if (!EventControl::touchEnabled || EventControl::isTouching) return false;
    // Measured before touchBeganEffect can shrink or move the sprite. onTouchEnded judges the
    // release by this same rectangle, so the press effect does not make the target smaller.
    _absoluteRect = worldRectOf(this);
    const engine::Vec2 location = touch->getLocation();
    if (!isInEffectiveRect(location) || !_absoluteRect.containsPoint(location)) return false;
    // Asked last, so a subclass's own test runs only for touches that hit the sprite.
    if (!isTouchValid()) return false;

    EventControl::isTouching = true;
    _holdsTouch = true;
    // Started only if a callback is set by now; one set during the press waits for the next touch.
    if (_longPressCallback) scheduleOnce([this](float dt) { triggerLongPress(dt); }, LONG_PRESS_DELAY, kLongPressKey);
    _touchBeganPosition = location;
    touchBeganEffect();
    if (_touchBeganCallback) _touchBeganCallback(this);
    return true;
}

void TouchableSprite::onTouchMoved(engine::Touch* touch, engine::Event*) {
    // Straying too far stops the long press for the rest of the touch, but not the touch itself.
    // With a limit of 30, a drag to 40 and back to 10 gives no long press, yet a release inside
    // still runs the end callback.
    if (_longPressCallback && !isWithinMaxDistance(touch->getLocation())) unschedule(kLongPressKey);
}

void TouchableSprite::onTouchEnded(engine::Touch* touch, engine::Event*) {
    // A callback may remove this sprite from its parent; it lives until the frame ends.
    retain();
    autorelease();
    unschedule(kLongPressKey);
    // The claim is given up before effects and callbacks run. If a callback takes the sprite out
    // of the scene, releaseTouch in onExit then finds nothing held and leaves the shared flag
    // alone.
    EventControl::isTouching = false;
    _holdsTouch = false;

    const engine::Vec2 location = touch->getLocation();
    const bool inside =
        isInEffectiveRect(location) && _absoluteRect.containsPoint(location) && isWithinMaxDistance(location);
    if (inside) {
        touchEndEffect();
        // Removed before the callbacks, so the sprite takes no further touch until it enters a
        // scene again. A release outside keeps the listener.
        if (_removeListenerOnTouchEnded && _touchListener) {
            getEventDispatcher()->removeEventListener(_touchListener);
            _touchListener = nullptr;
        }
        // A release after 0.5 s stops the timer in time and runs the callbacks; after 0.9 s the
        // long press has already been reported, so only touchEndEffect runs.
        if (!(_longPressCallback && _isLongPressed)) {
            if (_touchEndCallback) _touchEndCallback(this);
            // A tap also needs the end to count as inside. At 50 points from the start it still
            // counts, at 51 only the end callback runs.
            if (_singleTapCallback && _touchBeganPosition.distance(location) <= SINGLE_TAP_DISTANCE) {
                _singleTapCallback(this);
            }
        }
    } else {
        touchCancelEffect();
        if (_touchCancelCallback) _touchCancelCallback(this);
    }
    // Cleared after the callbacks, as the tests above still need both values; a flag left set
    // would silence the next short touch.
    _isLongPressed = false;
    _touchBeganPosition = engine::Vec2::ZERO;
}

void TouchableSprite::onTouchCancelled(engine::Touch*, engine::Event*) {
    // The engine took the touch away: it ends as one released outside.
    retain();
    autorelease();
    // Released first, so the gate is open again when the cancel callback runs. Where the finger
    // was does not matter here.
    releaseTouch();
    touchCancelEffect();
    if (_touchCancelCallback) _touchCancelCallback(this);
}

// Runs while the finger is still down, and the touch stays claimed until it ends. If the callback
// was removed during the wait, the flag has no effect, because onTouchEnded tests the callback as
// well.
void TouchableSprite::triggerLongPress(float) {
    _isLongPressed = true;
    if (_longPressCallback) _longPressCallback(this);
}

void TouchableSprite::releaseTouch() {
    // Without this test, a sprite leaving the scene would clear the flag while another sprite
    // holds the touch.
    if (!_holdsTouch) return;
    unschedule(kLongPressKey);
    EventControl::isTouching = false;
    _holdsTouch = false;
    _isLongPressed = false;
    _touchBeganPosition = engine::Vec2::ZERO;
}
