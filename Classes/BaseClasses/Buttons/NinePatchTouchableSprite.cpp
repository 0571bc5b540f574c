/*
 * Leads one touch at a time from press to callback and draws the button's states. onEnter
 * registers the listener; onTouchBegan checks every gate and takes the shared
 * EventControl::isTouching; onTouchEnded and onTouchCancelled give it back and leave the release
 * look, sound and callback to finishTouch. _holdsTouch records that this button took the shared
 * flag, so that leaving the scene or a late cancel clears only its own hold. Picture changes go
 * through changeTextureWithFile, which keeps size and anchor.
 */
#include "NinePatchTouchableSprite.h"

#include "BaseClasses/EventControl.h"
#include "UtilClasses/Coord.h"
#include "UtilClasses/FontUtils.h"
#include "UtilClasses/NodeUtils.h"
#include "UtilClasses/Print.h"
#include "UtilClasses/SoundManager.h"
#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Touch.h"

namespace {

const char* const kPinkButton = "common/nine_patch/nine_patch_button/nine_patch_button_pink_2_round_25.png";

void playSound(const char* path) { SoundManager::getInstance()->playEffectWithFilePath(path, -2); }

} // namespace

NinePatchTouchableSprite* NinePatchTouchableSprite::createWithFile(const std::string& path, int priority,
                                                                   SEButtonTypeManager::SEButtonType seButtonType) {
    return engine::createAutoreleasedBy<NinePatchTouchableSprite>(
        [&](NinePatchTouchableSprite* button) { return button->initWithFile(path, priority, seButtonType); });
}

NinePatchTouchableSprite*
NinePatchTouchableSprite::createWithDisabledSprite(const std::string& path, const std::string& disabledPath,
                                                   int priority, SEButtonTypeManager::SEButtonType seButtonType) {
    return engine::createAutoreleasedBy<NinePatchTouchableSprite>([&](NinePatchTouchableSprite* button) {
        return button->initWithDisabledSprite(path, disabledPath, priority, seButtonType);
    });
}

NinePatchTouchableSprite* NinePatchTouchableSprite::createBtn(const engine::Vec2& size, const std::string& text) {
    NinePatchTouchableSprite* button = createWithFile(kPinkButton, 0, SEButtonTypeManager::OK);
    if (!button) return nullptr;
    // The size must come before the label, which is placed once from the size of that moment:
    // (200, 60) puts it at (100, 30).
    button->setContentSize(engine::Size(size.x, size.y));
    button->addCenterLabel(26, text, engine::Color4B::WHITE, true);
    button->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    return button;
}

NinePatchTouchableSprite::NinePatchTouchableSprite() = default;
NinePatchTouchableSprite::~NinePatchTouchableSprite() = default;

bool NinePatchTouchableSprite::initWithFile(const std::string& path, int priority,
                                            SEButtonTypeManager::SEButtonType seButtonType) {
    if (!engine::Scale9Sprite::initWithFile(path)) return false;
    _touchPriority = priority;
    _normalFileName = path;
    _seButtonType = seButtonType;
    // The grey of the press effect tints the label and the badge too.
    setCascadeColorEnabled(true);
    return true;
}

bool NinePatchTouchableSprite::initWithDisabledSprite(const std::string& path, const std::string& disabledPath,
                                                      int priority, SEButtonTypeManager::SEButtonType seButtonType) {
    if (!initWithFile(path, priority, seButtonType)) return false;
    // Only this flag makes setTouchEnable change pictures; a button made by initWithFile alone
    // keeps its picture when disabled.
    _isChangeSpriteForDisabled = true;
    _disabledFileName = disabledPath;
    return true;
}

void NinePatchTouchableSprite::onEnter() {
    engine::Scale9Sprite::onEnter();
    // Each entry makes a new listener and onExit removes it, so a button added to a scene again
    // listens once, not twice.
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(_swallow);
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

void NinePatchTouchableSprite::onExit() {
    engine::Scale9Sprite::onExit();
    if (_touchListener) {
        getEventDispatcher()->removeEventListener(_touchListener);
        _touchListener = nullptr;
    }
    // Its end will never reach this button, so the gate must not stay held by it.
    releaseTouch();
}

void NinePatchTouchableSprite::setEffectiveNode(engine::Node* node) {
    // A null node leaves the former area in force. The rectangle is a snapshot, so it must be set
    // again after the node moves.
    if (node) _effectiveRect = NodeUtils::worldRectOf(node);
}

bool NinePatchTouchableSprite::isInEffectiveRect(const engine::Vec2& point) const {
    return _effectiveRect == engine::Rect::ZERO || _effectiveRect.containsPoint(point);
}

void NinePatchTouchableSprite::makeAbsoluteRect() { _absoluteRect = NodeUtils::worldRectOf(this); }

bool NinePatchTouchableSprite::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (!isVisible()) return false;
    // The flag is shared, so a second finger is refused while another button holds a touch.
    if (!EventControl::touchEnabled || EventControl::isTouching) return false;
    _isTouchInside = true;
    // Must precede the hit test below, which reads this rectangle. It is also taken before the
    // press shrinks the button, so a button 100 wide keeps a hit area 100 wide while drawn 92
    // wide.
    makeAbsoluteRect();
    const engine::Vec2 location = touch->getLocation();
    if (!_touchEnable || !isInEffectiveRect(location) || !isTouchInSide(location)) return false;
    if (!_isEnabled) return false;

    // Taken only after the last refusal: a touch refused above gets no end event here, and the
    // flag would stay set.
    EventControl::isTouching = true;
    _holdsTouch = true;
    touchBeganEffect();
    if (_touchBeganCallback) _touchBeganCallback(this);
    return true;
}

void NinePatchTouchableSprite::onTouchMoved(engine::Touch* touch, engine::Event*) {
    const engine::Vec2 location = touch->getLocation();
    // Outside the second area the press look ends at once, though the touch is still held.
    // touchEndEffect sets fixed values, so repeating it on further moves and at the end changes
    // nothing; an override has to keep that.
    if (!isInEffectiveRect(location)) touchEndEffect();
    const bool over = isTouchInSide(location);
    // Reports crossings, not moves: inside, outside, outside, inside gives one cancel and then one
    // began.
    if (!over && _isTouchInside) {
        _isTouchInside = false;
        if (_touchCancelCallback) _touchCancelCallback(this);
    } else if (over && !_isTouchInside) {
        _isTouchInside = true;
        if (_touchBeganCallback) _touchBeganCallback(this);
    }
}

void NinePatchTouchableSprite::onTouchEnded(engine::Touch* touch, engine::Event*) {
    // A callback may remove this button from its parent; it lives until the frame ends.
    retain();
    autorelease();
    // The gate opens before the callbacks run, so if one removes the button, onExit finds no held
    // touch to release.
    EventControl::isTouching = false;
    _holdsTouch = false;
    const engine::Vec2 location = touch->getLocation();
    finishTouch(isInEffectiveRect(location) && isTouchInSide(location));
}

void NinePatchTouchableSprite::onTouchCancelled(engine::Touch*, engine::Event*) {
    // After onExit has let the touch go, a late cancel must not clear the flag, which another
    // button may have taken meanwhile.
    if (!_holdsTouch) return;
    // The engine took the touch away: it ends as one released outside.
    retain();
    autorelease();
    EventControl::isTouching = false;
    _holdsTouch = false;
    finishTouch(false);
}

void NinePatchTouchableSprite::finishTouch(bool inside) {
    // The look is restored before the callback, so that a callback that moves or scales the button
    // is not overruled by the saved values.
    touchEndEffect();
    if (inside) {
        executeTouchEndCallback();
        return;
    }
    if (_seButtonType != SEButtonTypeManager::OK) playSound(SEButtonTypeManager::PLUS_SOUND);
    // A finger that slid off was already reported by onTouchMoved, so lifting it outside brings
    // the owner a second cancel.
    if (_touchCancelCallback) _touchCancelCallback(this);
}

void NinePatchTouchableSprite::executeTouchEndCallback() {
    // With nothing to run, the tap makes no sound either.
    if (!_touchEndCallback) return;
    // Cancel gives the minus sound, Silent none, and other kinds such as OK or Tab the plus sound.
    if (_seButtonType == SEButtonTypeManager::Cancel) {
        playSound(SEButtonTypeManager::MINUS_SOUND);
    } else if (_seButtonType != SEButtonTypeManager::Silent) {
        playSound(SEButtonTypeManager::PLUS_SOUND);
    }
    // Runs last because it may remove the button; no member is read after it.
    _touchEndCallback(this);
}

void NinePatchTouchableSprite::releaseTouch() {
    // Without this check a button leaving the scene would open the gate in the middle of another
    // button's touch.
    if (!_holdsTouch) return;
    EventControl::isTouching = false;
    _holdsTouch = false;
}

void NinePatchTouchableSprite::touchBeganEffect() {
    _savedAnchorPoint = getAnchorPoint();
    _savedPosition = getPosition();
    // The unscaled content size, so the centre stays where it is drawn at scale 1.
    const engine::Size size = getContentSize();
    setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    // With size (100, 40), anchor (1, 0) and position (300, 20) the centre lies at (250, 40),
    // which becomes the position for the middle anchor.
    setPosition(_savedPosition -
                engine::Vec2(size.width * (_savedAnchorPoint.x - 0.5f), size.height * (_savedAnchorPoint.y - 0.5f)));
    setScale(PRESSED_SCALE);
    setColor(engine::Color3B::GRAY);
}

// Needs a touchBeganEffect before it; otherwise the button would jump to the starting values of
// the saved fields.
void NinePatchTouchableSprite::touchEndEffect() {
    setAnchorPoint(_savedAnchorPoint);
    setPosition(_savedPosition);
    setScale(1.0f);
    setColor(engine::Color3B::WHITE);
}

void NinePatchTouchableSprite::setTouchEnable(bool enable) {
    // A repeated call does not load the picture again.
    if (enable == _touchEnable) return;
    _touchEnable = enable;
    // Read before the change, because loading another picture sets the sprite up anew.
    const engine::Rect insets = getCapInsets();
    // With an empty disabled name the normal picture stays, and only the touches stop.
    if (!enable && _isChangeSpriteForDisabled && !_disabledFileName.empty()) {
        changeTextureWithFile(_disabledFileName, insets.origin.x, insets.origin.y, insets.size.width,
                              insets.size.height);
    } else if (enable && _isChangeSpriteForDisabled) {
        changeTextureWithFile(_normalFileName, insets.origin.x, insets.origin.y, insets.size.width, insets.size.height);
    }
}

void NinePatchTouchableSprite::setDisabledFileName(const std::string& path) {
    _disabledFileName = path;
    // Naming a picture also switches the feature on, so a button made without one can gain it
    // later.
    setIsChangeSpriteForDisabled(true);
}

void NinePatchTouchableSprite::addCenterLabel(int fontSize, const std::string& text, const engine::Color4B& color,
                                              bool) {
    engine::Label* label = engine::Label::createWithTTF(FontUtils::getConfig(fontSize, FontUtils::REGULAR), text,
                                                        engine::TextHAlignment::CENTER);
    if (!label) {
        Print::error("%s / ラベルを作れませんでした / %s", __PRETTY_FUNCTION__, text.c_str());
        return;
    }
    label->setTextColor(color);
    label->setLineHeight(static_cast<float>(fontSize));
    // The label is not placed again when the button is resized later.
    label->setPosition(Coord::centerOf(getContentSize()));
    // getLabel finds the label by this tag.
    label->setTag(LABEL_TAG);
    addChild(label);
}

engine::Label* NinePatchTouchableSprite::getLabel() const {
    return dynamic_cast<engine::Label*>(getChildByTag(LABEL_TAG));
}

void NinePatchTouchableSprite::setString(const std::string& text) {
    engine::Label* label = getLabel();
    if (!label) {
        engine::emitLine(engine::LogSink::Assert, engine::ANDROID_LOG_FATAL, "assert", "ラベルがありません");
        return;
    }
    label->setString(text);
}

Batch* NinePatchTouchableSprite::_ensureBatch() {
    // Made once and then reused. The pointer does not own the badge, so the badge must stay a
    // child as long as the button uses it.
    if (!_batch) _batch = Batch::createAtCornerOf(this);
    return _batch;
}

void NinePatchTouchableSprite::showBatch(int count, bool numberForm) {
    Batch* batch = _ensureBatch();
    if (count <= 0) {
        batch->setVisible(false);
        return;
    }
    batch->set(count, numberForm);
    batch->setVisible(true);
}

void NinePatchTouchableSprite::hideBatch() { _ensureBatch()->setVisible(false); }

// A badge made by this call is still hidden, so its place can be set before the first count
// arrives.
void NinePatchTouchableSprite::setBatchPosition(const engine::Vec2& position) { _ensureBatch()->setPosition(position); }

void NinePatchTouchableSprite::changeTextureWithFile(const std::string& path, float insetX, float insetY,
                                                     float insetWidth, float insetHeight) {
    // Initialising takes the size from the new picture; with the saved one a (200, 60) button
    // given a (50, 50) picture stays (200, 60).
    const engine::Size size = getContentSize();
    const engine::Vec2 anchor = getAnchorPoint();
    // The source sprite is no child here, so initialising again leaves every child in place.
    if (!engine::Scale9Sprite::initWithFile(path)) {
        Print::error("%s / 画像を読めませんでした: %s", __PRETTY_FUNCTION__, path.c_str());
        return;
    }
    // If even one value is 0 or less, the insets from the initialisation stay.
    if (insetX > 0 && insetY > 0 && insetWidth > 0 && insetHeight > 0) {
        setCapInsets(engine::Rect(insetX, insetY, insetWidth, insetHeight));
    }
    setContentSize(size);
    setAnchorPoint(anchor);
}
