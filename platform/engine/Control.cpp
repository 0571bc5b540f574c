/*
 * Keeps a flat list of records, each a target, an action and a single event bit, and plays it back
 * when events are sent. Adding splits a set of events into its bits, removing filters by bit, and
 * sending walks the bits from the lowest up. The touch helpers convert a touch into the space that
 * each test needs.
 */
#include "engine/Control.h"

#include <algorithm>

#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Touch.h"

namespace engine {

namespace {

// Covers bits 0 to 8 of EventType. An event on a higher bit would be neither registered nor sent
// until this grows.
constexpr int kEventCount = 9;

} // namespace

bool Control::init() {
    if (!Layer::init()) return false;
    _enabled = true;
    _touchListener = EventListenerTouchOneByOne::createFor(this, true);
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(_touchListener, this);
    return true;
}

void Control::addTargetWithActionForControlEvents(Ref* target, Handler action, EventType events) {
    // TOUCH_DOWN | VALUE_CHANGED makes two records, with events 1 and 256. Duplicates are kept, so
    // a pair added twice is called twice.
    for (int i = 0; i < kEventCount; ++i)
        if (static_cast<int>(events) & (1 << i)) _invocations.push_back({target, action, 1 << i});
}

void Control::removeTargetWithActionForControlEvents(Ref* target, Handler action, EventType events) {
    std::erase_if(_invocations, [&](const Invocation& inv) {
        if (!(static_cast<int>(events) & inv.event)) return false;
        if (!target && !action) return true;
        return inv.target == target && (!action || inv.action == action);
    });
}

void Control::sendActionsForControlEvents(EventType events) {
    // An action may take the control off the screen; it lives until the frame ends.
    retain();
    autorelease();
    for (int i = 0; i < kEventCount; ++i) {
        const int event = 1 << i;
        if (!(static_cast<int>(events) & event)) continue;
        // The calls run from a copy, so an action may add or remove pairs without upsetting the
        // loop.
        std::vector<Invocation> calls;
        for (const Invocation& inv : _invocations)
            if (inv.event == event) calls.push_back(inv);
        for (const Invocation& inv : calls)
            if (inv.target && inv.action) (inv.target->*inv.action)(this, static_cast<EventType>(event));
    }
}

Vec2 Control::getTouchLocation(Touch* touch) { return convertToNodeSpace(touch->getLocation()); }

bool Control::isTouchInside(Touch* touch) {
    // The bounding box is in the parent's space, so the touch is converted there and not into the
    // control's own space.
    const Vec2 point = _parent ? _parent->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
    return getBoundingBox().containsPoint(point);
}

bool Control::hasVisibleParents() const {
    for (const Node* p = _parent; p; p = p->getParent())
        if (!p->isVisible()) return false;
    return true;
}

bool Control::onTouchBegan(Touch*, Event*) { return false; }
void Control::onTouchMoved(Touch*, Event*) {}
void Control::onTouchEnded(Touch*, Event*) {}
void Control::onTouchCancelled(Touch*, Event*) {}

} // namespace engine
