#pragma once
// The base of the engine's controls: a layer that reports what happens to it as control events
// to targets, each with a member function of its own (the action), registered per event.
//
// A control registers its touch listener (scene-graph priority, swallowing) when it is made;
// the four touch handlers refuse everything until a control overrides them. Targets are not
// retained: a target must stay alive, or be removed, while the control can send to it.
// Main thread only.

#include <vector>

#include "engine/Layer.h"

namespace engine {

class Event;
class EventListenerTouchOneByOne;
class Touch;

class Control : public Layer {
public:
    enum class EventType {
        TOUCH_DOWN = 1 << 0,
        DRAG_INSIDE = 1 << 1,
        DRAG_OUTSIDE = 1 << 2,
        DRAG_ENTER = 1 << 3,
        DRAG_EXIT = 1 << 4,
        TOUCH_UP_INSIDE = 1 << 5,
        TOUCH_UP_OUTSIDE = 1 << 6,
        TOUCH_CANCEL = 1 << 7,
        VALUE_CHANGED = 1 << 8,
    };
    // Made with ENGINE_CONTROL_SELECTOR(Class::method) from `void method(Ref* sender, EventType)`.
    using Handler = void (Ref::*)(Ref* sender, EventType event);

    ENGINE_CREATE_FUNC(Control)
    bool init() override;

    virtual void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

    // For every event in the set (events may be or-ed together).
    void addTargetWithActionForControlEvents(Ref* target, Handler action, EventType events);
    // A null target and action remove every pair of those events; a null action every action of
    // the target.
    void removeTargetWithActionForControlEvents(Ref* target, Handler action, EventType events);
    // Calls the actions of each event in the set, in the order they were added.
    virtual void sendActionsForControlEvents(EventType events);

    // The touch in the control's space.
    virtual Vec2 getTouchLocation(Touch* touch);
    // Whether the touch lies on the control's bounding box.
    virtual bool isTouchInside(Touch* touch);
    bool hasVisibleParents() const;

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

protected:
    struct Invocation {
        Ref* target;
        Handler action;
        int event;
    };

    std::vector<Invocation> _invocations;
    bool _enabled = true;
    EventListenerTouchOneByOne* _touchListener = nullptr; // registered, held by the dispatcher
};

constexpr Control::EventType operator|(Control::EventType a, Control::EventType b) {
    return static_cast<Control::EventType>(static_cast<int>(a) | static_cast<int>(b));
}

} // namespace engine

// NOLINTNEXTLINE(bugprone-macro-parentheses): &(X::f) would name no member pointer.
#define ENGINE_CONTROL_SELECTOR(selector) static_cast<::engine::Control::Handler>(&selector)
