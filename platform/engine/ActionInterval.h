#pragma once
// Actions with a duration: the interval base, the composites (Sequence, Spawn, Repeat,
// RepeatForever) and the node animations.
//
// Values at a progress t: moves, jumps and Bezier moves add their change to wherever the node is
// (two at once add up); scales, rotations and tints go linearly from the value at the start;
// opacities and colour channels are truncated to whole numbers (a value within 1/1000 below a
// whole number counts as that number) and kept within 0-255. A
// composite starts an inner action when the composite's time reaches it. Timing is described in
// ActionManager.h.

#include <initializer_list>
#include <vector>

#include "engine/Action.h"
#include "engine/Color.h"
#include "engine/Geometry.h"

namespace engine {

class ActionInterval : public FiniteTimeAction {
public:
    bool init(float duration);
    double getElapsed() const { return _elapsed; }
    // Done once the elapsed time is within Scheduler::TIME_EPSILON of the duration.
    bool isDone() const override;
    void startWithTarget(Node* target) override;
    // The first step after a start counts no time.
    void step(float dt) override;

    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override;

protected:
    double _elapsed = 0;
    bool _firstTick = true;
};

// Runs its actions one after the other. Built from a list that ends at its first null.
class Sequence : public ActionInterval {
public:
    template <class... Actions> static Sequence* create(Actions... actions) {
        return create(std::vector<FiniteTimeAction*>{static_cast<FiniteTimeAction*>(actions)...});
    }
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    ~Sequence() override;
    bool init(const std::vector<FiniteTimeAction*>& actions);

    Sequence* clone() const override;
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float t) override;

private:
    void progressTo(double now);

    std::vector<FiniteTimeAction*> _actions; // retained
    std::vector<double> _ends;               // end time of each action
    size_t _current = 0;
    bool _currentStarted = false;
};

// Runs its actions together; it lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    template <class... Actions> static Spawn* create(Actions... actions) {
        return create(std::vector<FiniteTimeAction*>{static_cast<FiniteTimeAction*>(actions)...});
    }
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    ~Spawn() override;
    bool init(const std::vector<FiniteTimeAction*>& actions);

    Spawn* clone() const override;
    Spawn* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float t) override;

private:
    void progressTo(double now);

    std::vector<FiniteTimeAction*> _actions; // retained
    std::vector<bool> _finished;
};

// Runs an action `times` times (4294967295 is practically endless); each run starts where the
// last one left the node. An action without duration runs all its repeats in one step (at most
// 65536 of them).
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned int times);
    ~Repeat() override;
    bool init(FiniteTimeAction* action, unsigned int times);

    unsigned int getTimes() const { return _times; }
    FiniteTimeAction* getInnerAction() const { return _inner; }

    Repeat* clone() const override;
    Repeat* reverse() const override;
    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float t) override;

private:
    void progressTo(double now);

    FiniteTimeAction* _inner = nullptr;
    unsigned int _times = 0;
    unsigned int _runs = 0; // finished runs
};

// Runs an interval action again and again; time left over at the end of a run goes to the next.
class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(ActionInterval* action);
    ~RepeatForever() override;
    bool init(ActionInterval* action);

    ActionInterval* getInnerAction() const { return _inner; }

    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;

private:
    ActionInterval* _inner = nullptr;
};

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    using ActionInterval::init;
    DelayTime* clone() const override;
    DelayTime* reverse() const override;
    void update(float) override {}
};

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    bool init(float duration, const Vec2& delta);
    MoveBy* clone() const override;
    MoveBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 _delta, _start, _previous;
};

class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    bool init(float duration, const Vec2& position);
    MoveTo* clone() const override;
    MoveTo* reverse() const override;
    void startWithTarget(Node* target) override;

private:
    Vec2 _end;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);
    ScaleTo* clone() const override;
    ScaleTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float _endX = 1, _endY = 1, _startX = 1, _startY = 1;
};

// Multiplies the scale the node has when it starts by the factors.
class ScaleBy : public ActionInterval {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);
    ScaleBy* clone() const override;
    ScaleBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float _byX = 1, _byY = 1, _startX = 1, _startY = 1;
};

// Turns the short way round to the angle (degrees, clockwise).
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float angle);
    bool init(float duration, float angle);
    RotateTo* clone() const override;
    RotateTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float _end = 0, _start = 0, _diff = 0;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float angle);
    bool init(float duration, float angle);
    RotateBy* clone() const override;
    RotateBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float _angle = 0, _start = 0;
};

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    bool init(float duration, uint8_t opacity);
    FadeTo* clone() const override;
    FadeTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    uint8_t _to = 255, _from = 255;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;
    FadeTo* reverse() const override;
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;
    FadeTo* reverse() const override;
};

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);
    static TintTo* create(float duration, const Color3B& color);
    bool init(float duration, const Color3B& color);
    TintTo* clone() const override;
    TintTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Color3B _to, _from;
};

// A cubic Bezier curve: from the start through the two control points to the end.
struct ccBezierConfig {
    Vec2 endPosition;
    Vec2 controlPoint_1;
    Vec2 controlPoint_2;
};

// Points relative to the start.
class BezierBy : public ActionInterval {
public:
    static BezierBy* create(float duration, const ccBezierConfig& config);
    bool init(float duration, const ccBezierConfig& config);
    BezierBy* clone() const override;
    BezierBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ccBezierConfig _config;
    Vec2 _start, _previous;
};

// Points in the parent's space.
class BezierTo : public BezierBy {
public:
    static BezierTo* create(float duration, const ccBezierConfig& config);
    bool init(float duration, const ccBezierConfig& config);
    BezierTo* clone() const override;
    BezierTo* reverse() const override;
    void startWithTarget(Node* target) override;

private:
    ccBezierConfig _absolute;
};

// Hidden in the first half of each of `times` slices, shown in the second; at the end (or when
// stopped) the node's visibility is what it was before.
class Blink : public ActionInterval {
public:
    static Blink* create(float duration, int times);
    bool init(float duration, int times);
    Blink* clone() const override;
    Blink* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    int _times = 0;
    bool _originalVisible = true;
};

class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    bool init(float duration, const Vec2& delta, float height, int jumps);
    JumpBy* clone() const override;
    JumpBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 _delta, _start, _previous;
    float _height = 0;
    int _jumps = 0;
};

// Jumps to a point in the parent's space: the way there is fixed when it starts.
class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    bool init(float duration, const Vec2& position, float height, int jumps);
    JumpTo* clone() const override;
    JumpTo* reverse() const override;
    void startWithTarget(Node* target) override;

private:
    Vec2 _end;
};

} // namespace engine
