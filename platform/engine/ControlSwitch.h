#pragma once
// An on/off switch: a sliding strip (the "on" picture, the thumb, the "off" picture, with a
// label on each side) seen through a mask.
//
// Strip: with W_on, W_off and W_thumb the pictures' widths, the strip's slider position s runs
// from 0 (on: the "on" side shows) down to -(W_on - W_thumb / 2) (off); the "on" picture's
// centre stands at s + W_on / 2, the thumb's at s + W_on, the "off" picture's at
// s + W_on + W_off / 2, all at half the mask's height. The mask's opaque pixels show the strip.
//
// Touches: a touch that lands on the switch while it is enabled and visible with its ancestors
// is taken (and swallowed) and greys the thumb. A move is a slide: the thumb follows the finger
// (the strip keeps the offset from where the finger grabbed it) and the switch is marked moved.
// Release: a tap toggles; after a slide the switch goes on when the finger is on its right
// half, off on its left half. A cancelled touch changes nothing. Either way the strip slides to
// the side of the state in SLIDE_DURATION. Value-changed goes to the targets once per change of
// state, whatever changed it. Main thread only.

#include "engine/Control.h"

namespace engine {

class ClippingNode;
class Label;
class Sprite;

class ControlSwitchSprite : public Node {
public:
    // Null without the mask, the two sides or the thumb; labels are optional.
    static ControlSwitchSprite* create(Sprite* mask, Sprite* on, Sprite* off, Sprite* thumb, Label* onLabel,
                                       Label* offLabel);
    using Node::init;
    bool init(Sprite* mask, Sprite* on, Sprite* off, Sprite* thumb, Label* onLabel, Label* offLabel);

    // Kept between the off and the on position.
    void setSliderXPosition(float x);
    float getSliderXPosition() const { return _sliderXPosition; }
    float getOnPosition() const { return 0; }
    float getOffPosition() const { return _offPosition; }

    Sprite* getThumbSprite() const { return _thumbSprite; }
    Sprite* getOnSprite() const { return _onSprite; }
    Sprite* getOffSprite() const { return _offSprite; }
    Label* getOnLabel() const { return _onLabel; }
    Label* getOffLabel() const { return _offLabel; }

    void needsLayout();

private:
    ClippingNode* _clipper = nullptr; // a child; the mask is its stencil, the strip its children
    Sprite* _onSprite = nullptr;
    Sprite* _offSprite = nullptr;
    Sprite* _thumbSprite = nullptr;
    Label* _onLabel = nullptr;
    Label* _offLabel = nullptr;
    float _sliderXPosition = 0;
    float _offPosition = 0;
};

class ControlSwitch : public Control {
public:
    static constexpr float SLIDE_DURATION = 0.2f;

    // Null without the mask, the two sides or the thumb. On at first.
    static ControlSwitch* create(Sprite* mask, Sprite* on, Sprite* off, Sprite* thumb, Label* onLabel = nullptr,
                                 Label* offLabel = nullptr);
    virtual bool initWithMaskSprite(Sprite* mask, Sprite* on, Sprite* off, Sprite* thumb, Label* onLabel,
                                    Label* offLabel);

    void setOn(bool on) { setOn(on, false); }
    void setOn(bool on, bool animated);
    bool isOn() const { return _on; }
    // The touch under way has moved: its release is a slide.
    bool hasMoved() const { return _moved; }
    // Disabled, the switch takes no touch and shows at half opacity.
    void setEnabled(bool enabled) override;

    // The touch in the switch's space.
    Vec2 locationFromTouch(Touch* touch);

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

protected:
    void slideTo(float x, bool animated);

    ControlSwitchSprite* _switchSprite = nullptr; // a child
    float _initialTouchXPosition = 0;             // where the finger grabbed the strip
    bool _moved = false;
    bool _on = true;
};

} // namespace engine
