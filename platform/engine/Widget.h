#pragma once
// The base of the engine's widgets (layouts, the page view): a node that can take touches on
// its content rectangle and hands the touches it takes to the widget it lies in.
//
// Touch enabled, a widget claims a touch that begins on its content rectangle while it and its
// ancestors are visible (a listener of scene-graph priority that swallows unless told not to).
// A widget that keeps its touches to itself (it swallows) passes each step of them to its
// nearest widget ancestor's interceptTouchEvent, so a container such as the page view still
// follows a finger that landed on one of its touch-enabled pages; one that lets touches through
// needs not, as the ancestor's own listener gets them. Main thread only.

#include "engine/Node.h"

namespace engine {

class Event;
class EventListenerTouchOneByOne;
class Touch;

class Widget : public Node {
public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };

    ENGINE_CREATE_FUNC(Widget)
    // Anchored in the middle.
    bool init() override;

    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return _touchEnabled; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return _swallowTouches; }
    void setPropagateTouchEvents(bool propagate) { _propagateTouchEvents = propagate; }
    bool isPropagateTouchEvents() const { return _propagateTouchEvents; }

    // Whether a point on screen lies on the content rectangle.
    virtual bool hitTest(const Vec2& worldPoint) const;
    const Vec2& getTouchBeganPosition() const { return _touchBeganPosition; }
    const Vec2& getTouchMovePosition() const { return _touchMovePosition; }
    const Vec2& getTouchEndPosition() const { return _touchEndPosition; }

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    // A step of a touch that a descendant widget holds; by default handed further up.
    virtual void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch, Event* event);
    // The nearest ancestor that is a widget, or null.
    Widget* getWidgetParent() const;

protected:
    void propagateTouchEvent(TouchEventType type, Widget* sender, Touch* touch, Event* event);
    bool isAncestorsVisible() const;

    EventListenerTouchOneByOne* _touchListener = nullptr; // registered, held by the dispatcher
    bool _touchEnabled = false;
    bool _swallowTouches = true;
    bool _propagateTouchEvents = true;
    Vec2 _touchBeganPosition, _touchMovePosition, _touchEndPosition;
};

} // namespace engine
