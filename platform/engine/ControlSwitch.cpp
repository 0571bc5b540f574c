/*
 * The strip lays out all its parts from one number, the slider position, and the switch turns
 * touches and state changes into that number. Dragging sets the position directly, while release
 * and cancel go through setOn, which stores the state, starts the slide and then reports a change.
 * An animated slide is a tween run on the strip under a fixed tag, so that a new slide or a finger
 * can stop the one under way.
 */
#include "engine/ControlSwitch.h"

#include <algorithm>

#include "engine/ActionInterval.h"
#include "engine/ClippingNode.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"

namespace engine {

namespace {

constexpr int kSlideActionTag = 0x5e1d;
// Mask pixels fainter than this show nothing of the strip.
constexpr float kMaskAlphaThreshold = 0.05f;

// Moves the strip of a switch from one slider position to another.
class SliderTween : public ActionInterval {
public:
    static SliderTween* create(float duration, float from, float to) {
        return createAutoreleased<SliderTween>(duration, from, to);
    }
    using ActionInterval::init;
    bool init(float duration, float from, float to) {
        if (!ActionInterval::init(duration)) return false;
        _from = from;
        _to = to;
        return true;
    }
    SliderTween* clone() const override { return create(getDuration(), _from, _to); }
    void update(float t) override {
        // With no target, or one of another type, the cast gives null and the step does nothing.
        if (auto* strip = dynamic_cast<ControlSwitchSprite*>(_target))
            strip->setSliderXPosition(_from + (_to - _from) * t);
    }

private:
    float _from = 0, _to = 0;
};

} // namespace

// ---- the strip ----

ControlSwitchSprite* ControlSwitchSprite::create(Sprite* mask, Sprite* on, Sprite* off, Sprite* thumb, Label* onLabel,
                                                 Label* offLabel) {
    return createAutoreleased<ControlSwitchSprite>(mask, on, off, thumb, onLabel, offLabel);
}

bool ControlSwitchSprite::init(Sprite* mask, Sprite* on, Sprite* off, Sprite* thumb, Label* onLabel, Label* offLabel) {
    if (!Node::init()) return false;
    if (!mask || !on || !off || !thumb) {
        log("ControlSwitch: the mask, both sides and the thumb are needed");
        return false;
    }
    setContentSize(mask->getContentSize());
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setCascadeOpacityEnabled(true);
    // Anchored and placed at the origin, the mask covers exactly the content box that took its
    // size.
    mask->setAnchorPoint(Vec2::ZERO);
    mask->setPosition(Vec2::ZERO);
    _clipper = ClippingNode::create(mask);
    _clipper->setAlphaThreshold(kMaskAlphaThreshold);
    _clipper->setCascadeOpacityEnabled(true);
    addChild(_clipper);
    _onSprite = on;
    _offSprite = off;
    _thumbSprite = thumb;
    _onLabel = onLabel;
    _offLabel = offLabel;
    // The thumb comes last so that it is drawn over both sides and their labels. Missing labels
    // are skipped.
    for (Node* part : {static_cast<Node*>(on), static_cast<Node*>(off), static_cast<Node*>(onLabel),
                       static_cast<Node*>(offLabel), static_cast<Node*>(thumb)}) {
        if (!part) continue;
        part->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        _clipper->addChild(part);
    }
    // With an "on" picture 100 wide and a thumb 40 wide this is -80: the thumb's centre then
    // stands at 20 and its left edge at 0.
    _offPosition = -(on->getContentSize().width - thumb->getContentSize().width / 2);
    _sliderXPosition = 0;
    needsLayout();
    return true;
}

void ControlSwitchSprite::setSliderXPosition(float x) {
    // std::clamp needs its lower bound first, and the off position turns positive when the thumb
    // is more than twice as wide as the "on" picture, hence the min and max.
    _sliderXPosition = std::clamp(x, std::min(_offPosition, 0.0f), std::max(_offPosition, 0.0f));
    needsLayout();
}

// Places the parts at once; it does not mark them for later. The thumb's centre stays on the seam
// between the sides. With sides 100 wide, a thumb of 40 and s = -80, the centres are -30 (on), 20
// (thumb) and 70 (off).
void ControlSwitchSprite::needsLayout() {
    const float s = _sliderXPosition;
    const float y = _contentSize.height / 2;
    const float onW = _onSprite->getContentSize().width, offW = _offSprite->getContentSize().width;
    const float thumbW = _thumbSprite->getContentSize().width;
    _onSprite->setPosition(s + onW / 2, y);
    _offSprite->setPosition(s + onW + offW / 2, y);
    _thumbSprite->setPosition(s + onW, y);
    // The labels sit a little away from the thumb, in the part of their side that shows.
    if (_onLabel) _onLabel->setPosition(s + onW / 2 - thumbW / 6, y);
    if (_offLabel) _offLabel->setPosition(s + onW + offW / 2 + thumbW / 6, y);
}

// ---- the switch ----

ControlSwitch* ControlSwitch::create(Sprite* mask, Sprite* on, Sprite* off, Sprite* thumb, Label* onLabel,
                                     Label* offLabel) {
    return createAutoreleasedBy<ControlSwitch>(
        [&](ControlSwitch* control) { return control->initWithMaskSprite(mask, on, off, thumb, onLabel, offLabel); });
}

bool ControlSwitch::initWithMaskSprite(Sprite* mask, Sprite* on, Sprite* off, Sprite* thumb, Label* onLabel,
                                       Label* offLabel) {
    if (!Control::init()) return false;
    _switchSprite = ControlSwitchSprite::create(mask, on, off, thumb, onLabel, offLabel);
    if (!_switchSprite) return false;
    // Agrees with the strip, which starts at slider position 0, the on side.
    _on = true;
    const Size size = _switchSprite->getContentSize();
    _switchSprite->setPosition(size.width / 2, size.height / 2);
    addChild(_switchSprite);
    // With the anchor honoured, the switch's position is that of its centre.
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(size);
    setCascadeOpacityEnabled(true);
    return true;
}

void ControlSwitch::slideTo(float x, bool animated) {
    // Stopped for an immediate move too: a tween still running would overwrite the new position on
    // its next step.
    _switchSprite->stopActionByTag(kSlideActionTag);
    if (!animated) {
        _switchSprite->setSliderXPosition(x);
        return;
    }
    // Starts from where the strip is now, so a slide reversed halfway does not jump. The duration
    // is the same however short the way left.
    Action* slide = SliderTween::create(SLIDE_DURATION, _switchSprite->getSliderXPosition(), x);
    slide->setTag(kSlideActionTag);
    _switchSprite->runAction(slide);
}

void ControlSwitch::setOn(bool on, bool animated) {
    const bool changed = on != _on;
    _on = on;
    // Runs even when the state is unchanged, to bring back a strip that was dragged and let go on
    // the same side. The event goes out last, so an action that asks isOn gets the new state; it
    // does not wait for the slide to end.
    slideTo(on ? _switchSprite->getOnPosition() : _switchSprite->getOffPosition(), animated);
    if (changed) sendActionsForControlEvents(EventType::VALUE_CHANGED);
}

void ControlSwitch::setEnabled(bool enabled) {
    Control::setEnabled(enabled);
    // Reaches the pictures because the strip and its clipper both cascade their opacity. Needs the
    // strip, so call it only after a successful init.
    _switchSprite->setOpacity(enabled ? 255 : 128);
}

Vec2 ControlSwitch::locationFromTouch(Touch* touch) { return convertToNodeSpace(touch->getLocation()); }

bool ControlSwitch::onTouchBegan(Touch* touch, Event*) {
    if (!isEnabled() || !isVisible() || !hasVisibleParents() || !isTouchInside(touch)) return false;
    _moved = false;
    // The finger takes the strip where it is, also in the middle of a slide.
    _switchSprite->stopActionByTag(kSlideActionTag);
    // Grabbed at x = 70 with the strip at 0, the offset is 70; a finger moved to 40 then puts the
    // strip at -30.
    _initialTouchXPosition = locationFromTouch(touch).x - _switchSprite->getSliderXPosition();
    _switchSprite->getThumbSprite()->setColor(Color3B::GRAY);
    return true;
}

void ControlSwitch::onTouchMoved(Touch* touch, Event*) {
    // Any move counts, however small; there is no threshold between a tap and a slide.
    _moved = true;
    _switchSprite->setSliderXPosition(locationFromTouch(touch).x - _initialTouchXPosition);
}

void ControlSwitch::onTouchEnded(Touch* touch, Event*) {
    _switchSprite->getThumbSprite()->setColor(Color3B::WHITE);
    // On a switch 120 wide, a slide released at 60 or beyond turns it on, and one released at 59
    // turns it off.
    if (hasMoved())
        setOn(locationFromTouch(touch).x >= _contentSize.width / 2, true);
    else
        setOn(!_on, true);
}

void ControlSwitch::onTouchCancelled(Touch*, Event*) {
    _switchSprite->getThumbSprite()->setColor(Color3B::WHITE);
    // Passing the present state sends no event and only slides the strip back.
    setOn(_on, true);
}

} // namespace engine
