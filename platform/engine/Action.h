#pragma once
// The base of every action, the base of actions with a duration, and Speed.
//
// An action is started on a target (startWithTarget), then stepped by the action manager with
// each frame's dt (step), which turns time into progress t in [0, 1] and applies it (update);
// the manager stops it (stop) when it is done. Composite actions drive their inner actions
// through update. Durations and elapsed times are kept in double precision, so that very long
// repeats stay exact. Timing is described in ActionManager.h.

#include "engine/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    // A fresh, unstarted copy.
    virtual Action* clone() const = 0;
    // The reverse action, or null (and a log line) for actions that have none.
    virtual Action* reverse() const;

    virtual bool isDone() const { return true; }
    virtual void startWithTarget(Node* target);
    // Leaves the target where the action brought it.
    virtual void stop();
    virtual void step(float dt);
    // Applies progress t (0 at the start, 1 at the end; eases may go beyond).
    virtual void update(float t);

    Node* getTarget() const { return _target; }
    void setTarget(Node* target) { _target = target; }
    Node* getOriginalTarget() const { return _originalTarget; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

protected:
    // The log line of an action without a reverse, for overrides that have none either.
    static void _logNoReverse();

    Node* _target = nullptr; // null while not running; composites test it after each inner call
    Node* _originalTarget = nullptr;
    int _tag = INVALID_TAG;
};

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return static_cast<float>(_duration); }
    double getPreciseDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration > 0 ? duration : 0; }

    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override;

protected:
    double _duration = 0;
};

class ActionInterval;

// Runs an interval action faster (speed > 1) or slower.
class Speed : public Action {
public:
    static Speed* create(ActionInterval* action, float speed);
    Speed();
    ~Speed() override;
    bool init(ActionInterval* action, float speed);

    float getSpeed() const { return _speed; }
    void setSpeed(float speed) { _speed = speed; }
    ActionInterval* getInnerAction() const { return _inner; }

    Speed* clone() const override;
    Speed* reverse() const override;
    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;

private:
    ActionInterval* _inner = nullptr;
    float _speed = 1;
};

} // namespace engine
