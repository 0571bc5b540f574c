/*
 * Wraps an interval action and bends its progress through a curve. The wrapper keeps the time
 * itself, using the inner action's duration, and passes the eased progress straight to the inner
 * update, so the inner step is not used. Each subclass supplies its curve in ease, and copies and
 * reverses wrap a copy or reverse of the inner action.
 */
#include "engine/ActionEase.h"

#include <cmath>

namespace engine {

ActionEase::~ActionEase() {
    if (_inner) _inner->release();
}

bool ActionEase::init(ActionInterval* action) {
    if (!action) return false;
    action->retain();
    _inner = action;
    // Copied once, in double precision; a later change to the inner duration is not followed.
    _duration = action->getPreciseDuration();
    return true;
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void ActionEase::stop() {
    // The inner action may have lost its target already, and is then left alone.
    if (_inner->getTarget()) _inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) { _inner->update(ease(t)); }

bool EaseRateAction::init(ActionInterval* action, float rate) {
    _rate = rate;
    return ActionEase::init(action);
}

EaseIn* EaseIn::create(ActionInterval* action, float rate) { return createAutoreleased<EaseIn>(action, rate); }
EaseIn* EaseIn::clone() const { return create(_inner->clone(), _rate); }
EaseIn* EaseIn::reverse() const {
    ActionInterval* inner = _inner->reverse();
    // An inner action without a reverse gives null here too. The rate is inverted, so 2 becomes
    // 0.5.
    return inner ? create(inner, 1 / _rate) : nullptr;
}
// With rate 2, half the time gives 0.25 of the progress: a slow start.
float EaseIn::ease(float t) const { return std::pow(t, _rate); }

EaseOut* EaseOut::create(ActionInterval* action, float rate) { return createAutoreleased<EaseOut>(action, rate); }
EaseOut* EaseOut::clone() const { return create(_inner->clone(), _rate); }
EaseOut* EaseOut::reverse() const {
    ActionInterval* inner = _inner->reverse();
    return inner ? create(inner, 1 / _rate) : nullptr;
}
// With rate 2, a quarter of the time already gives 0.5 of the progress.
float EaseOut::ease(float t) const { return std::pow(t, 1 / _rate); }

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) { return createAutoreleased<EaseInOut>(action, rate); }
EaseInOut* EaseInOut::clone() const { return create(_inner->clone(), _rate); }
EaseInOut* EaseInOut::reverse() const {
    ActionInterval* inner = _inner->reverse();
    // The curve is symmetric about its middle, so the rate stays as it is.
    return inner ? create(inner, _rate) : nullptr;
}
float EaseInOut::ease(float t) const {
    // Each half runs over its own 0 to 1. With rate 2, t = 0.25 gives 0.5 * 0.25 = 0.125, and t =
    // 0.75 gives 1 - 0.125 = 0.875.
    const float twice = t * 2;
    if (twice < 1) return 0.5f * std::pow(twice, _rate);
    return 1.0f - 0.5f * std::pow(2 - twice, _rate);
}

EaseElasticInOut* EaseElasticInOut::create(ActionInterval* action, float period) {
    return createAutoreleased<EaseElasticInOut>(action, period);
}

bool EaseElasticInOut::init(ActionInterval* action, float period) {
    _period = period;
    return ActionEase::init(action);
}

EaseElasticInOut* EaseElasticInOut::clone() const { return create(_inner->clone(), _period); }

EaseElasticInOut* EaseElasticInOut::reverse() const {
    ActionInterval* inner = _inner->reverse();
    return inner ? create(inner, _period) : nullptr;
}

float EaseElasticInOut::ease(float t) const {
    // The formula only comes near 0 and 1 at the ends, so they are returned exactly.
    if (t <= 0 || t >= 1) return t;
    // A period of 0 would divide by zero; the usual in-out period is 0.3 * 1.5.
    const double period = _period > 0 ? _period : 0.45;
    // A quarter period of shift makes the sine -1 at u = 0, where both branches give 0.5 and so
    // join without a jump.
    const double s = period / 4;
    const double u = t * 2.0 - 1;
    const double wave = std::sin((u - s) * 2 * M_PI / period);
    if (u < 0) return static_cast<float>(-0.5 * std::pow(2.0, 10 * u) * wave);
    return static_cast<float>(std::pow(2.0, -10 * u) * wave * 0.5 + 1);
}

} // namespace engine
