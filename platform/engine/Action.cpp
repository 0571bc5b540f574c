/*
 * Gives actions their default behaviour, which does nothing over time and has no reverse, and
 * implements a wrapper that runs an interval action at another pace. The wrapper retains its inner
 * action, starts and stops it along with itself, and is done when the inner one is.
 */
#include "engine/Action.h"

#include "engine/ActionInterval.h"
#include "engine/Log.h"
#include "engine/Node.h"

namespace engine {

void Action::_logNoReverse() { log("Action::reverse: this action has no reverse"); }

Action* Action::reverse() const {
    _logNoReverse();
    return nullptr;
}

void Action::startWithTarget(Node* target) {
    _target = target;
    _originalTarget = target;
}

// The original target stays set and can still be asked for after the stop.
void Action::stop() { _target = nullptr; }

void Action::step(float) {}

void Action::update(float) {}

FiniteTimeAction* FiniteTimeAction::reverse() const {
    _logNoReverse();
    return nullptr;
}

// ---- Speed ----

Speed* Speed::create(ActionInterval* action, float speed) { return createAutoreleased<Speed>(action, speed); }

Speed::Speed() = default;

Speed::~Speed() {
    if (_inner) _inner->release();
}

bool Speed::init(ActionInterval* action, float speed) {
    if (!action) return false;
    action->retain();
    _inner = action;
    _speed = speed;
    return true;
}

Speed* Speed::clone() const { return create(_inner->clone(), _speed); }

Speed* Speed::reverse() const {
    ActionInterval* inner = _inner->reverse();
    return inner ? create(inner, _speed) : nullptr;
}

bool Speed::isDone() const { return _inner->isDone(); }

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _inner->startWithTarget(target);
}

void Speed::stop() {
    // An inner action without a target is not running and must not be stopped again.
    if (_inner->getTarget()) _inner->stop();
    Action::stop();
}

// Only dt is scaled: at speed 2 a frame of 0.1 s advances the inner action by 0.2 s, and a changed
// speed counts from the next step.
void Speed::step(float dt) { _inner->step(dt * _speed); }

} // namespace engine
