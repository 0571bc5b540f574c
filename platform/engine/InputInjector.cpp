/*
 * Turns calls from code into touch and keyboard events and hands them to the director's dispatcher
 * before returning. The dispatcher's _injectedTouches map, keyed by id, is the state behind the
 * touch calls: touchBegan adds an entry, touchMoved needs one, and finish, shared by touchEnded
 * and touchCancelled, takes it out. The events live on the stack and are gone once the call
 * returns.
 */
#include "engine/InputInjector.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "engine/Touch.h"

namespace engine {

namespace {

EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }

} // namespace

bool InputInjector::touchBegan(int id, const Vec2& location) {
    auto& touches = dispatcher()->_injectedTouches;
    if (touches.count(id)) {
        log("InputInjector: touch %d is down already", id);
        return false;
    }
    auto* touch = new Touch(id, location);
    // Stored before the dispatch, so a listener handling the began event can already move or end
    // this id.
    touches[id] = touch;
    EventTouch event(EventTouch::EventCode::BEGAN, {touch});
    dispatcher()->dispatchEvent(&event);
    return true;
}

bool InputInjector::touchMoved(int id, const Vec2& location) {
    auto& touches = dispatcher()->_injectedTouches;
    auto it = touches.find(id);
    if (it == touches.end()) {
        log("InputInjector: touch %d is not down", id);
        return false;
    }
    Touch* touch = it->second;
    // A listener may end this same id during the dispatch, and finish then releases the map's
    // reference; this extra one keeps the touch alive until the event is done.
    touch->retain();
    touch->moveTo(location);
    EventTouch event(EventTouch::EventCode::MOVED, {touch});
    dispatcher()->dispatchEvent(&event);
    touch->release();
    return true;
}

bool InputInjector::finish(int id, const Vec2& location, EventTouch::EventCode code) {
    auto& touches = Director::getInstance()->getEventDispatcher()->_injectedTouches;
    auto it = touches.find(id);
    if (it == touches.end()) {
        log("InputInjector: touch %d is not down", id);
        return false;
    }
    Touch* touch = it->second;
    // The id is free again from here: a listener may begin a new touch with it.
    touches.erase(it);
    touch->moveTo(location);
    EventTouch event(code, {touch});
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
    // Gives up the reference that came with new in touchBegan; erasing the map entry dropped only
    // the pointer.
    touch->release();
    return true;
}

bool InputInjector::touchEnded(int id, const Vec2& location) {
    return finish(id, location, EventTouch::EventCode::ENDED);
}

bool InputInjector::touchCancelled(int id, const Vec2& location) {
    return finish(id, location, EventTouch::EventCode::CANCELLED);
}

// If the id is already down, touchBegan returns false and the end is skipped, so the earlier touch
// stays down.
bool InputInjector::tap(const Vec2& location, int id) { return touchBegan(id, location) && touchEnded(id, location); }

void InputInjector::keyPressed(KeyCode key) {
    EventKeyboard event(key, true);
    dispatcher()->dispatchEvent(&event);
}

void InputInjector::keyReleased(KeyCode key) {
    EventKeyboard event(key, false);
    dispatcher()->dispatchEvent(&event);
}

void InputInjector::backKey() {
    keyPressed(KeyCode::KEY_BACK);
    keyReleased(KeyCode::KEY_BACK);
}

size_t InputInjector::getTouchesInFlight() { return dispatcher()->_injectedTouches.size(); }

} // namespace engine
