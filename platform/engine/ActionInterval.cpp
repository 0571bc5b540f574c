/*
 * Turns frame time into progress from 0 to 1 and applies it to a node. The base step() adds up
 * time and calls update() with the fraction; node animations read their starting values in
 * startWithTarget() and compute each update from them. Sequence, Spawn and Repeat send both step()
 * and update() through progressTo(), which works in time rather than fractions, so they behave
 * alike whether run directly or nested. Composites retain their inner actions until destruction.
 * An inner call may leave the composite without a target, so _target is tested again after such
 * calls.
 */
#include "engine/ActionInterval.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scheduler.h"

namespace engine {

namespace {

// The same tolerance decides isDone() and the ends of inner actions in the composites, so an outer
// action that counts as done finds its last inner action at its end as well.
constexpr double kEpsilon = Scheduler::TIME_EPSILON;

// Truncated, but a value a hair below a whole number (float noise in t) counts as that number.
uint8_t clampByte(double v) {
    // For example 99.9995 becomes 100, while 99.99 stays 99.
    v += 1e-3;
    if (!(v > 0)) return 0; // NaN too
    // Both bounds are handled before the cast, because converting a double outside the range of
    // uint8_t is undefined behaviour.
    if (v >= 255) return 255;
    return static_cast<uint8_t>(v);
}

// Retains the non-null prefix of a list that ends at its first null.
std::vector<FiniteTimeAction*> takeList(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> out;
    for (FiniteTimeAction* a : actions) {
        // The list {a, null, b} keeps a alone. The references taken here are given back by
        // releaseAll() in the composite's destructor.
        if (!a) break;
        a->retain();
        out.push_back(a);
    }
    return out;
}

void releaseAll(std::vector<FiniteTimeAction*>& actions) {
    for (FiniteTimeAction* a : actions) a->release();
    actions.clear();
}

std::vector<FiniteTimeAction*> cloneAll(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> out;
    out.reserve(actions.size());
    // The clones are not retained here; the composite built from them takes its own references
    // through takeList().
    for (FiniteTimeAction* a : actions) out.push_back(a->clone());
    return out;
}

double bezierAt(double a, double b, double c, double d, double t) {
    const double u = 1 - t;
    // The four weights add up to 1: at t = 0 the result is a, at t = 1 it is d, and at t = 0.5 the
    // weights are 1/8, 3/8, 3/8 and 1/8.
    return u * u * u * a + 3 * t * u * u * b + 3 * t * t * u * c + t * t * t * d;
}

} // namespace

// ---- ActionInterval ----

bool ActionInterval::init(float duration) {
    setDuration(duration);
    return true;
}

bool ActionInterval::isDone() const { return _elapsed + kEpsilon >= _duration; }

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _elapsed = 0;
    // Set on every start, not just the first, because RepeatForever and Repeat start the same
    // inner object many times.
    _firstTick = true;
}

void ActionInterval::step(float dt) {
    // With frames of 0.1 the elapsed time runs 0, 0.1, 0.2, so the starting state is shown for one
    // frame however long the frame before it was.
    if (_firstTick) {
        _firstTick = false;
        _elapsed = 0;
    } else {
        _elapsed += dt;
    }
    // isDone() is tested before the division, so a zero duration goes straight to progress 1 and
    // never divides by zero. The last update gets exactly 1, even when the elapsed time has
    // overshot.
    update(isDone() ? 1.0f : static_cast<float>(std::max(0.0, _elapsed / _duration)));
}

ActionInterval* ActionInterval::reverse() const {
    _logNoReverse();
    return nullptr;
}

// ---- Sequence ----

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return createAutoreleased<Sequence>(actions);
}

Sequence::~Sequence() { releaseAll(_actions); }

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    _actions = takeList(actions);
    double end = 0;
    for (FiniteTimeAction* a : _actions) {
        // Durations 1, 0 and 2 give the ends 1, 1 and 3. The ends are fixed here while
        // progressTo() reads each duration again, so an inner duration must not change after this.
        end += a->getPreciseDuration();
        _ends.push_back(end);
    }
    _duration = end;
    return true;
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies = cloneAll(_actions);
    return create(copies);
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    // Both the order and each single action are reversed. One action without a reverse makes the
    // whole result null.
    for (auto it = _actions.rbegin(); it != _actions.rend(); ++it) {
        FiniteTimeAction* r = (*it)->reverse();
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    return create(reversed);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _current = 0;
    _currentStarted = false;
}

void Sequence::stop() {
    // At most the current action is running: progressTo() has stopped the earlier ones and has not
    // started the later ones.
    if (_current < _actions.size() && _currentStarted && _actions[_current]->getTarget()) _actions[_current]->stop();
    ActionInterval::stop();
}

// Keeps time as the base step() does, but passes it on as a double in time units instead of a
// fraction narrowed to float and multiplied back.
void Sequence::step(float dt) {
    if (_firstTick) {
        _firstTick = false;
        _elapsed = 0;
    } else {
        _elapsed += dt;
    }
    progressTo(isDone() ? _duration : _elapsed);
}

// A progress of 1 or more maps to the exact duration, so that rounding cannot leave the last
// action short of its end. Progress that falls back, as under an overshooting ease, does not
// reopen finished actions, since _current only rises until the next start.
void Sequence::update(float t) { progressTo(t >= 1 ? _duration : t * _duration); }

void Sequence::progressTo(double now) {
    // One call may pass several actions. With durations 1, 0 and 2 and now = 1.5, the first is
    // finished, the second is started, updated and stopped, and the third is started and gets (1.5
    // - 1) / 2 = 0.25.
    while (_target && _current < _actions.size()) {
        FiniteTimeAction* action = _actions[_current];
        if (!_currentStarted) {
            // Set before the call, so a stop() arriving from inside startWithTarget() treats the
            // action as started. The start happens this late so that the action reads the node as
            // its predecessor left it.
            _currentStarted = true;
            action->startWithTarget(_target);
            if (!_target) return;
        }
        const double end = _ends[_current];
        if (now + kEpsilon >= end) {
            // Even an action that a long frame skips entirely gets its final update, so an instant
            // action still fires and an animation still leaves its end value.
            action->update(1);
            if (!_target) return;
            if (action->getTarget()) action->stop();
            ++_current;
            _currentStarted = false;
            continue;
        }
        // Not at its end, so it has a duration.
        const double start = end - action->getPreciseDuration();
        // The clamp keeps the progress at 0 when now lies slightly before this start, which
        // happens when the previous action ended within the tolerance.
        action->update(static_cast<float>(std::clamp((now - start) / action->getPreciseDuration(), 0.0, 1.0)));
        return;
    }
}

// ---- Spawn ----

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) { return createAutoreleased<Spawn>(actions); }

Spawn::~Spawn() { releaseAll(_actions); }

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    _actions = takeList(actions);
    // An empty list leaves the duration at 0, so the spawn is done at its first step.
    double longest = 0;
    for (FiniteTimeAction* a : _actions) longest = std::max(longest, a->getPreciseDuration());
    _duration = longest;
    _finished.assign(_actions.size(), false);
    return true;
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies = cloneAll(_actions);
    return create(copies);
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (FiniteTimeAction* a : _actions) {
        FiniteTimeAction* r = a->reverse();
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    return create(reversed);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _finished.assign(_actions.size(), false);
    // Unlike in a Sequence, all inner actions start up front and read the same state of the node,
    // unless one of these starts changes it.
    for (FiniteTimeAction* a : _actions) {
        if (!_target) return;
        a->startWithTarget(target);
    }
}

void Spawn::stop() {
    // Finished actions were already stopped in progressTo(), so they are left out here.
    for (size_t i = 0; i < _actions.size(); ++i)
        if (!_finished[i] && _actions[i]->getTarget()) _actions[i]->stop();
    ActionInterval::stop();
}

void Spawn::step(float dt) {
    if (_firstTick) {
        _firstTick = false;
        _elapsed = 0;
    } else {
        _elapsed += dt;
    }
    progressTo(isDone() ? _duration : _elapsed);
}

void Spawn::update(float t) { progressTo(t >= 1 ? _duration : t * _duration); }

void Spawn::progressTo(double now) {
    for (size_t i = 0; i < _actions.size() && _target; ++i) {
        if (_finished[i]) continue;
        FiniteTimeAction* action = _actions[i];
        // With durations 1 and 3 and now = 1.5, the first action gets its final update and is
        // stopped, while the second gets 0.5.
        const double d = action->getPreciseDuration();
        if (now + kEpsilon >= d) {
            // Later calls pass this action over, so an instant action in a spawn acts once, at the
            // first progress, and a short action does not hold on to its end value while longer
            // ones go on.
            _finished[i] = true;
            action->update(1);
            if (_target && action->getTarget()) action->stop();
        } else {
            action->update(static_cast<float>(std::max(0.0, now / d)));
        }
    }
}

// ---- Repeat ----

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    return createAutoreleased<Repeat>(action, times);
}

Repeat::~Repeat() {
    // The inner action is null when init() refused a null action. The other methods use _inner
    // without a test and need a successful init().
    if (_inner) _inner->release();
}

bool Repeat::init(FiniteTimeAction* action, unsigned int times) {
    if (!action) return false;
    action->retain();
    _inner = action;
    _times = times;
    _duration = action->getPreciseDuration() * times;
    return true;
}

Repeat* Repeat::clone() const { return create(_inner->clone(), _times); }

Repeat* Repeat::reverse() const {
    FiniteTimeAction* inner = _inner->reverse();
    return inner ? create(inner, _times) : nullptr;
}

// The count of runs is tested as well as the time, so the action is done as soon as its last run
// has finished, and at once when _times is 0.
bool Repeat::isDone() const { return _runs >= _times || ActionInterval::isDone(); }

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _runs = 0;
    // With zero repeats the inner action is never started, which matches the _runs < _times test
    // in stop().
    if (_times > 0) _inner->startWithTarget(target);
}

void Repeat::stop() {
    if (_runs < _times && _inner->getTarget()) _inner->stop();
    ActionInterval::stop();
}

void Repeat::step(float dt) {
    if (_firstTick) {
        _firstTick = false;
        _elapsed = 0;
    } else {
        _elapsed += dt;
    }
    // This asks for the time test of the base class, since the override is also true once the runs
    // are used up.
    progressTo(ActionInterval::isDone() ? _duration : _elapsed);
}

void Repeat::update(float t) { progressTo(t >= 1 ? _duration : t * _duration); }

void Repeat::progressTo(double now) {
    const double d = _inner->getPreciseDuration();
    // A run without duration cannot spread over frames: every run happens now, up to a bound
    // that keeps an endless count of them from hanging the frame.
    constexpr unsigned int kMaxInstantRuns = 1u << 16;
    unsigned int instantRuns = 0;
    // With an inner duration of 1, three repeats and now = 2.5, two runs are finished and
    // restarted here, and the third gets 0.5 after the loop.
    while (_target && _runs < _times) {
        // The end of a run is computed as a product rather than by adding up durations, so
        // rounding errors do not pile up over many runs.
        if (d > 0 && now + kEpsilon < (static_cast<double>(_runs) + 1) * d) break;
        // 65536 runs go through in one call; the next pass ends the action with a log line.
        if (d <= 0 && ++instantRuns > kMaxInstantRuns) {
            log("Repeat: %u runs of an action without duration; stopped after %u", _times, kMaxInstantRuns);
            // Makes isDone() true and keeps this loop from being entered again until the next
            // start.
            _runs = _times;
            return;
        }
        _inner->update(1);
        if (!_target) return;
        if (_inner->getTarget()) _inner->stop();
        ++_runs;
        // The inner action starts again only when another run is due, so after the last run it
        // stays stopped.
        if (_runs < _times) {
            _inner->startWithTarget(_target);
            if (!_target) return;
        }
    }
    if (_target && _runs < _times && d > 0)
        _inner->update(static_cast<float>(std::clamp((now - _runs * d) / d, 0.0, 1.0)));
}

// ---- RepeatForever ----

RepeatForever* RepeatForever::create(ActionInterval* action) { return createAutoreleased<RepeatForever>(action); }

RepeatForever::~RepeatForever() {
    if (_inner) _inner->release();
}

bool RepeatForever::init(ActionInterval* action) {
    if (!action) return false;
    action->retain();
    _inner = action;
    // This is the length of a single run, and it is what a composite holding this action would
    // count for it.
    _duration = action->getPreciseDuration();
    return true;
}

RepeatForever* RepeatForever::clone() const { return create(_inner->clone()); }

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* inner = _inner->reverse();
    return inner ? create(inner) : nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void RepeatForever::stop() {
    if (_inner->getTarget()) _inner->stop();
    ActionInterval::stop();
}

void RepeatForever::step(float dt) {
    // Time is kept by the inner action alone; this object's own _elapsed does not advance.
    _inner->step(dt);
    // A run that ends hands its excess time to the next, so a long frame may span several runs;
    // a run without duration runs once a frame.
    while (_target && _inner->isDone()) {
        // Read before startWithTarget() resets the elapsed time. With a run of 1 and an elapsed
        // time of 1.3 the excess is 0.3.
        const double excess = _inner->getElapsed() - _inner->getPreciseDuration();
        if (_inner->getTarget()) _inner->stop();
        _inner->startWithTarget(_target);
        if (!_target) return;
        // The first step after a start counts no time, so an empty step uses it up. Without it the
        // excess passed below would be lost.
        _inner->step(0);
        // Without the duration test a run of length 0 would be done again at once and the loop
        // would not end. With no excess, the empty step has already shown the start of the new
        // run.
        if (!_target || _inner->getPreciseDuration() <= 0 || excess <= 0) return;
        _inner->step(static_cast<float>(excess));
    }
}

// ---- DelayTime ----

DelayTime* DelayTime::create(float duration) { return createAutoreleased<DelayTime>(duration); }
DelayTime* DelayTime::clone() const { return create(getDuration()); }
DelayTime* DelayTime::reverse() const { return create(getDuration()); }

// ---- MoveBy / MoveTo ----

MoveBy* MoveBy::create(float duration, const Vec2& delta) { return createAutoreleased<MoveBy>(duration, delta); }

bool MoveBy::init(float duration, const Vec2& delta) {
    ActionInterval::init(duration);
    _delta = delta;
    return true;
}

MoveBy* MoveBy::clone() const { return create(getDuration(), _delta); }
MoveBy* MoveBy::reverse() const { return create(getDuration(), -_delta); }

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // _previous holds the position this action last saw or wrote; update() takes any difference
    // from it as movement from elsewhere.
    _start = _previous = target->getPosition();
}

void MoveBy::update(float t) {
    if (!_target) return;
    // Whatever moved the node since the last update moves the path too.
    _start += _target->getPosition() - _previous;
    // With a start of 0 and a delta of 100, t = 0.5 writes 50. If something else then moves the
    // node to 60, _start becomes 10 and the move ends at 110.
    const Vec2 next = _start + _delta * t;
    _target->setPosition(next);
    _previous = next;
}

MoveTo* MoveTo::create(float duration, const Vec2& position) { return createAutoreleased<MoveTo>(duration, position); }

bool MoveTo::init(float duration, const Vec2& position) {
    ActionInterval::init(duration);
    _end = position;
    return true;
}

MoveTo* MoveTo::clone() const { return create(getDuration(), _end); }

MoveTo* MoveTo::reverse() const {
    // The way back depends on where the node was at the start, which the action does not know
    // until it runs.
    _logNoReverse();
    return nullptr;
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Worked out again at each start, so a second run from the end position moves nothing. A node
    // at 30 with _end 100 gets a delta of 70; if something else pushes it by 5 on the way, it ends
    // at 105.
    _delta = _end - target->getPosition();
}

// ---- ScaleTo ----

ScaleTo* ScaleTo::create(float duration, float scale) { return createAutoreleased<ScaleTo>(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return createAutoreleased<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY) {
    ActionInterval::init(duration);
    _endX = scaleX;
    _endY = scaleY;
    return true;
}

ScaleTo* ScaleTo::clone() const { return create(getDuration(), _endX, _endY); }

ScaleTo* ScaleTo::reverse() const {
    _logNoReverse();
    return nullptr;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startX = target->getScaleX();
    _startY = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!_target) return;
    // Written from the starting values alone, so a scale set by other code during the run is
    // overwritten, unlike with the moves. From 1 to 3, t = 0.25 gives 1.5.
    _target->setScale(_startX + (_endX - _startX) * t, _startY + (_endY - _startY) * t);
}

// ---- ScaleBy ----

ScaleBy* ScaleBy::create(float duration, float scale) { return createAutoreleased<ScaleBy>(duration, scale, scale); }

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    return createAutoreleased<ScaleBy>(duration, scaleX, scaleY);
}

bool ScaleBy::init(float duration, float scaleX, float scaleY) {
    ActionInterval::init(duration);
    _byX = scaleX;
    _byY = scaleY;
    return true;
}

ScaleBy* ScaleBy::clone() const { return create(getDuration(), _byX, _byY); }
// The reciprocal undoes the factor: a scale of 3 doubled to 6 comes back to 3 with 0.5.
ScaleBy* ScaleBy::reverse() const { return create(getDuration(), 1 / _byX, 1 / _byY); }

void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startX = target->getScaleX();
    _startY = target->getScaleY();
}

void ScaleBy::update(float t) {
    if (!_target) return;
    // The factor applies to the scale at the start, not to the current one, so it does not
    // compound from frame to frame: from 2 with factor 3 the end is 6 and the halfway value 4.
    const float endX = _startX * _byX, endY = _startY * _byY;
    _target->setScale(_startX + (endX - _startX) * t, _startY + (endY - _startY) * t);
}

// ---- RotateTo / RotateBy ----

RotateTo* RotateTo::create(float duration, float angle) { return createAutoreleased<RotateTo>(duration, angle); }

bool RotateTo::init(float duration, float angle) {
    ActionInterval::init(duration);
    _end = angle;
    return true;
}

RotateTo* RotateTo::clone() const { return create(getDuration(), _end); }

RotateTo* RotateTo::reverse() const {
    _logNoReverse();
    return nullptr;
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Whole turns are dropped, so a node at 725 continues from 5. fmod keeps the sign, so a
    // negative angle stays negative.
    _start = std::fmod(target->getRotation(), 360.0f);
    _diff = std::fmod(_end - _start, 360.0f);
    // From 350 to 10 the difference is -340, which becomes 20, so the node turns forward and ends
    // at 370, the same direction as 10. A difference of exactly 180 or -180 is kept as it is.
    if (_diff > 180) _diff -= 360;
    if (_diff < -180) _diff += 360;
}

void RotateTo::update(float t) {
    if (_target) _target->setRotation(_start + _diff * t);
}

RotateBy* RotateBy::create(float duration, float angle) { return createAutoreleased<RotateBy>(duration, angle); }

bool RotateBy::init(float duration, float angle) {
    ActionInterval::init(duration);
    _angle = angle;
    return true;
}

RotateBy* RotateBy::clone() const { return create(getDuration(), _angle); }
RotateBy* RotateBy::reverse() const { return create(getDuration(), -_angle); }

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The angle is taken without dropping whole turns, and _angle is not shortened either, so 720
    // spins the node twice.
    _start = target->getRotation();
}

void RotateBy::update(float t) {
    if (_target) _target->setRotation(_start + _angle * t);
}

// ---- fades ----

FadeTo* FadeTo::create(float duration, uint8_t opacity) { return createAutoreleased<FadeTo>(duration, opacity); }

bool FadeTo::init(float duration, uint8_t opacity) {
    ActionInterval::init(duration);
    _to = opacity;
    return true;
}

FadeTo* FadeTo::clone() const { return create(getDuration(), _to); }

FadeTo* FadeTo::reverse() const {
    _logNoReverse();
    return nullptr;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _from = target->getOpacity();
}

void FadeTo::update(float t) {
    // From 255 to 0, t = 0.5 gives 127.5, which is stored as 127.
    if (_target) _target->setOpacity(clampByte(_from + (static_cast<double>(_to) - _from) * t));
}

// This fixes only the end value. The fade begins at the node's current opacity, so a node already
// at 255 shows no change unless its opacity is lowered first.
FadeIn* FadeIn::create(float duration) { return createAutoreleased<FadeIn>(duration, uint8_t{255}); }
FadeIn* FadeIn::clone() const { return create(getDuration()); }
// The reverse fades to 0, not back to the opacity the node had before the fade in.
FadeTo* FadeIn::reverse() const { return FadeOut::create(getDuration()); }

FadeOut* FadeOut::create(float duration) { return createAutoreleased<FadeOut>(duration, uint8_t{0}); }
FadeOut* FadeOut::clone() const { return create(getDuration()); }
FadeTo* FadeOut::reverse() const { return FadeIn::create(getDuration()); }

// ---- TintTo ----

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    return create(duration, Color3B(red, green, blue));
}

TintTo* TintTo::create(float duration, const Color3B& color) { return createAutoreleased<TintTo>(duration, color); }

bool TintTo::init(float duration, const Color3B& color) {
    ActionInterval::init(duration);
    _to = color;
    return true;
}

TintTo* TintTo::clone() const { return create(getDuration(), _to); }

TintTo* TintTo::reverse() const {
    _logNoReverse();
    return nullptr;
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _from = target->getColor();
}

void TintTo::update(float t) {
    if (!_target) return;
    // Each channel is mixed and truncated on its own: from 10 to 20, t = 0.55 gives 15.5 and is
    // stored as 15.
    auto mix = [t](uint8_t from, uint8_t to) { return clampByte(from + (static_cast<double>(to) - from) * t); };
    _target->setColor(Color3B(mix(_from.r, _to.r), mix(_from.g, _to.g), mix(_from.b, _to.b)));
}

// ---- Bezier ----

BezierBy* BezierBy::create(float duration, const ccBezierConfig& config) {
    return createAutoreleased<BezierBy>(duration, config);
}

bool BezierBy::init(float duration, const ccBezierConfig& config) {
    ActionInterval::init(duration);
    _config = config;
    return true;
}

BezierBy* BezierBy::clone() const { return create(getDuration(), _config); }

BezierBy* BezierBy::reverse() const {
    ccBezierConfig r;
    r.endPosition = -_config.endPosition;
    // The reversed curve starts at the old end, so the control points trade places and are
    // measured from there. With x values 10 and 80 and an end of 100, the reverse has -20 and -90
    // and an end of -100.
    r.controlPoint_1 = _config.controlPoint_2 - _config.endPosition;
    r.controlPoint_2 = _config.controlPoint_1 - _config.endPosition;
    return create(getDuration(), r);
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = _previous = target->getPosition();
}

void BezierBy::update(float t) {
    if (!_target) return;
    // The first point is 0 because the configuration is relative to the start; _start is added
    // below.
    const double x = bezierAt(0, _config.controlPoint_1.x, _config.controlPoint_2.x, _config.endPosition.x, t);
    const double y = bezierAt(0, _config.controlPoint_1.y, _config.controlPoint_2.y, _config.endPosition.y, t);
    // Takes over movement from elsewhere in the same way as MoveBy::update().
    _start += _target->getPosition() - _previous;
    const Vec2 next = _start + Vec2(static_cast<float>(x), static_cast<float>(y));
    _target->setPosition(next);
    _previous = next;
}

BezierTo* BezierTo::create(float duration, const ccBezierConfig& config) {
    return createAutoreleased<BezierTo>(duration, config);
}

bool BezierTo::init(float duration, const ccBezierConfig& config) {
    ActionInterval::init(duration);
    // Kept apart from _config, which each start overwrites with relative points. That is why
    // clone() copies _absolute.
    _absolute = config;
    return true;
}

BezierTo* BezierTo::clone() const { return create(getDuration(), _absolute); }

BezierTo* BezierTo::reverse() const {
    _logNoReverse();
    return nullptr;
}

void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    const Vec2 from = target->getPosition();
    // Fixes the curve relative to where the node is now: from 40, an end of 100 becomes 60.
    // BezierBy::update() then works on _config unchanged.
    _config.controlPoint_1 = _absolute.controlPoint_1 - from;
    _config.controlPoint_2 = _absolute.controlPoint_2 - from;
    _config.endPosition = _absolute.endPosition - from;
}

// ---- Blink ----

Blink* Blink::create(float duration, int times) { return createAutoreleased<Blink>(duration, times); }

bool Blink::init(float duration, int times) {
    ActionInterval::init(duration);
    // A negative count becomes 0, and update() then leaves the visibility alone.
    _times = std::max(0, times);
    return true;
}

Blink* Blink::clone() const { return create(getDuration(), _times); }
Blink* Blink::reverse() const { return create(getDuration(), _times); }

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _originalVisible = target->isVisible();
}

void Blink::stop() {
    // Done before the base stop(), because the node is reached through _target.
    if (_target) _target->setVisible(_originalVisible);
    ActionInterval::stop();
}

void Blink::update(float t) {
    // At progress 1 nothing is written; putting the original visibility back is left to stop().
    if (!_target || _times <= 0 || t >= 1) return;
    const double slice = 1.0 / _times;
    // With two blinks a slice is 0.5: t = 0.2 hides the node, t = 0.3 shows it, and t = 0.6 is 0.1
    // into the second slice and hides it again.
    const double m = std::fmod(static_cast<double>(t), slice);
    _target->setVisible(m > slice / 2);
}

// ---- JumpBy ----

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    return createAutoreleased<JumpBy>(duration, delta, height, jumps);
}

bool JumpBy::init(float duration, const Vec2& delta, float height, int jumps) {
    ActionInterval::init(duration);
    _delta = delta;
    _height = height;
    _jumps = std::max(0, jumps);
    return true;
}

JumpBy* JumpBy::clone() const { return create(getDuration(), _delta, _height, _jumps); }
// The height keeps its sign, so the way back arcs to the same side as the way there.
JumpBy* JumpBy::reverse() const { return create(getDuration(), -_delta, _height, _jumps); }

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = _previous = target->getPosition();
}

void JumpBy::update(float t) {
    if (!_target) return;
    // The fraction of the current jump; 4 * frac * (1 - frac) is 0 at both ends and 1 in the
    // middle. With two jumps of height 50, t = 0.25 gives frac = 0.5 and the full 50. At t = 1 the
    // fraction wraps to 0, so just the delta remains, and with no jumps the path is straight.
    const double frac = std::fmod(static_cast<double>(t) * _jumps, 1.0);
    const double y = _height * 4 * frac * (1 - frac) + static_cast<double>(_delta.y) * t;
    const double x = static_cast<double>(_delta.x) * t;
    _start += _target->getPosition() - _previous;
    const Vec2 next = _start + Vec2(static_cast<float>(x), static_cast<float>(y));
    _target->setPosition(next);
    _previous = next;
}

// ---- JumpTo ----

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    return createAutoreleased<JumpTo>(duration, position, height, jumps);
}

bool JumpTo::init(float duration, const Vec2& position, float height, int jumps) {
    // The zero delta is a placeholder until startWithTarget() computes the real one, so clone()
    // passes _end and not _delta.
    JumpBy::init(duration, Vec2::ZERO, height, jumps);
    _end = position;
    return true;
}

JumpTo* JumpTo::clone() const { return create(getDuration(), _end, _height, _jumps); }

JumpTo* JumpTo::reverse() const {
    _logNoReverse();
    return nullptr;
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    // Follows the base start, which records the position but does not move the node. Movement from
    // elsewhere during the jump shifts the landing point by the same amount, as in MoveTo.
    _delta = _end - target->getPosition();
}

} // namespace engine
