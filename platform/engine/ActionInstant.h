#pragma once
// Actions without duration: they act in their one step (see ActionManager.h for when).

#include <functional>

#include "engine/Action.h"
#include "engine/Geometry.h"

namespace engine {

class ActionInstant : public FiniteTimeAction {
public:
    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override;
    bool isDone() const override { return true; }
    void step(float dt) override;
};

// Calls a copy of the function (nothing when it is empty).
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(const std::function<void()>& function);
    bool init(const std::function<void()>& function);
    CallFunc* clone() const override;
    CallFunc* reverse() const override { return clone(); }
    void update(float t) override;

private:
    std::function<void()> _function;
};

// Calls the function with the target.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(const std::function<void(Node*)>& function);
    bool init(const std::function<void(Node*)>& function);
    CallFuncN* clone() const override;
    CallFuncN* reverse() const override { return clone(); }
    void update(float t) override;

private:
    std::function<void(Node*)> _function;
};

class Show : public ActionInstant {
public:
    ENGINE_CREATE_FUNC(Show)
    bool init() { return true; }
    Show* clone() const override { return create(); }
    ActionInstant* reverse() const override;
    void update(float t) override;
};

class Hide : public ActionInstant {
public:
    ENGINE_CREATE_FUNC(Hide)
    bool init() { return true; }
    Hide* clone() const override { return create(); }
    ActionInstant* reverse() const override;
    void update(float t) override;
};

// Removes the target from its parent, with cleanup unless told otherwise.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    bool init(bool cleanup);
    RemoveSelf* clone() const override { return create(_cleanup); }
    RemoveSelf* reverse() const override { return clone(); }
    void update(float t) override;

private:
    bool _cleanup = true;
};

// Sets the position at once.
class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    bool init(const Vec2& position);
    Place* clone() const override { return create(_position); }
    Place* reverse() const override { return clone(); }
    void update(float t) override;

private:
    Vec2 _position;
};

} // namespace engine
