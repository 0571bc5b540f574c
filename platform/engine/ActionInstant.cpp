/*
 * Carries out the whole effect of an action without duration in update(), which step() calls with
 * progress 1, so a plain step and a composite's update() take the same path. None of the update()
 * methods here reads the progress, so calling one twice acts twice. Those that work on a node do
 * nothing while _target is null.
 */
#include "engine/ActionInstant.h"

#include "engine/Node.h"

namespace engine {

ActionInstant* ActionInstant::reverse() const {
    // A null result also makes reverse() of a Sequence, Spawn or Repeat holding such an action
    // return null.
    _logNoReverse();
    return nullptr;
}

void ActionInstant::step(float) { update(1); }

CallFunc* CallFunc::create(const std::function<void()>& function) { return createAutoreleased<CallFunc>(function); }

bool CallFunc::init(const std::function<void()>& function) {
    _function = function;
    return true;
}

CallFunc* CallFunc::clone() const { return create(_function); }

void CallFunc::update(float) {
    if (!_function) return;
    // The call may stop this action or run a new one on the same node.
    std::function<void()> function = _function;
    function();
}

CallFuncN* CallFuncN::create(const std::function<void(Node*)>& function) {
    return createAutoreleased<CallFuncN>(function);
}

bool CallFuncN::init(const std::function<void(Node*)>& function) {
    _function = function;
    return true;
}

CallFuncN* CallFuncN::clone() const { return create(_function); }

void CallFuncN::update(float) {
    if (!_function || !_target) return;
    // As in CallFunc, a local copy is called, so the callable stays alive if the call leads to
    // this action's destruction.
    std::function<void(Node*)> function = _function;
    function(_target);
}

// The earlier visibility is not recorded: the reverse hides the node even if it was already
// visible before Show ran.
ActionInstant* Show::reverse() const { return Hide::create(); }

void Show::update(float) {
    if (_target) _target->setVisible(true);
}

ActionInstant* Hide::reverse() const { return Show::create(); }

void Hide::update(float) {
    if (_target) _target->setVisible(false);
}

RemoveSelf* RemoveSelf::create(bool cleanup) { return createAutoreleased<RemoveSelf>(cleanup); }

bool RemoveSelf::init(bool cleanup) {
    _cleanup = cleanup;
    return true;
}

void RemoveSelf::update(float) {
    if (_target) _target->removeFromParentAndCleanup(_cleanup);
}

Place* Place::create(const Vec2& position) { return createAutoreleased<Place>(position); }

bool Place::init(const Vec2& position) {
    _position = position;
    return true;
}

void Place::update(float) {
    if (_target) _target->setPosition(_position);
}

} // namespace engine
