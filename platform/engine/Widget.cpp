/*
 * Ties a widget to the event dispatcher's touches and relays them up the parent chain. A listener
 * exists while touch is enabled; onTouchBegan decides whether a touch is taken, and the later
 * steps record the position without testing visibility or bounds again. Each step goes through
 * propagateTouchEvent to the nearest widget ancestor, whose interceptTouchEvent relays it further
 * unless overridden.
 */
#include "engine/Widget.h"

#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Touch.h"

namespace engine {

bool Widget::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

void Widget::setTouchEnabled(bool enabled) {
    // Without this return, enabling twice would register a second listener and lose the pointer to
    // the first.
    if (enabled == _touchEnabled) return;
    _touchEnabled = enabled;
    if (enabled) {
        _touchListener = EventListenerTouchOneByOne::createFor(this, _swallowTouches);
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(_touchListener, this);
    } else {
        getEventDispatcher()->removeEventListener(_touchListener);
        // Cleared so that setSwallowTouches no longer reaches a listener that has been removed.
        _touchListener = nullptr;
    }
}

void Widget::setSwallowTouches(bool swallow) {
    _swallowTouches = swallow;
    if (_touchListener) _touchListener->setSwallowTouches(swallow);
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    // Tested in the node's own space: with a 100 by 50 content size, a point that converts to (30,
    // 20) hits and (120, 20) misses.
    return Rect(Vec2::ZERO, _contentSize).containsPoint(convertToNodeSpace(worldPoint));
}

bool Widget::isAncestorsVisible() const {
    // Starts at the parent; the widget's own flag is left to the caller.
    for (const Node* p = _parent; p; p = p->getParent())
        if (!p->isVisible()) return false;
    return true;
}

Widget* Widget::getWidgetParent() const {
    for (Node* p = _parent; p; p = p->getParent())
        if (auto* widget = dynamic_cast<Widget*>(p)) return widget;
    return nullptr;
}

bool Widget::onTouchBegan(Touch* touch, Event* event) {
    if (!isVisible() || !isAncestorsVisible()) return false;
    _touchBeganPosition = touch->getLocation();
    if (!hitTest(_touchBeganPosition)) return false;
    propagateTouchEvent(TouchEventType::BEGAN, this, touch, event);
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event* event) {
    _touchMovePosition = touch->getLocation();
    propagateTouchEvent(TouchEventType::MOVED, this, touch, event);
}

void Widget::onTouchEnded(Touch* touch, Event* event) {
    _touchEndPosition = touch->getLocation();
    propagateTouchEvent(TouchEventType::ENDED, this, touch, event);
}

void Widget::onTouchCancelled(Touch* touch, Event* event) {
    _touchEndPosition = touch->getLocation();
    propagateTouchEvent(TouchEventType::CANCELED, this, touch, event);
}

void Widget::propagateTouchEvent(TouchEventType type, Widget* sender, Touch* touch, Event* event) {
    if (!_propagateTouchEvents || !_swallowTouches) return;
    if (Widget* parent = getWidgetParent()) parent->interceptTouchEvent(type, sender, touch, event);
}

void Widget::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch, Event* event) {
    // The sender stays the widget that holds the touch, however many ancestors relay it.
    if (Widget* parent = getWidgetParent()) parent->interceptTouchEvent(type, sender, touch, event);
}

} // namespace engine
