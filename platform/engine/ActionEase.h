#pragma once
// Easings: an interval action whose progress goes through a curve before it reaches the inner
// action. Each curve maps 0 to 0 and 1 to 1; the elastic one overshoots in between.

#include "engine/ActionInterval.h"

namespace engine {

class ActionEase : public ActionInterval {
public:
    ~ActionEase() override;
    bool init(ActionInterval* action);
    ActionInterval* getInnerAction() const { return _inner; }

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    // The curve.
    virtual float ease(float t) const = 0;

protected:
    ActionInterval* _inner = nullptr;
};

class EaseRateAction : public ActionEase {
public:
    bool init(ActionInterval* action, float rate);
    float getRate() const { return _rate; }
    void setRate(float rate) { _rate = rate; }

protected:
    float _rate = 1;
};

// t^rate.
class EaseIn : public EaseRateAction {
public:
    static EaseIn* create(ActionInterval* action, float rate);
    EaseIn* clone() const override;
    EaseIn* reverse() const override;
    float ease(float t) const override;
};

// t^(1/rate).
class EaseOut : public EaseRateAction {
public:
    static EaseOut* create(ActionInterval* action, float rate);
    EaseOut* clone() const override;
    EaseOut* reverse() const override;
    float ease(float t) const override;
};

// The ease-in curve on the first half, its mirror on the second.
class EaseInOut : public EaseRateAction {
public:
    static EaseInOut* create(ActionInterval* action, float rate);
    EaseInOut* clone() const override;
    EaseInOut* reverse() const override;
    float ease(float t) const override;
};

// A spring that swings around the start, then around the end; period 0.3 when not given.
class EaseElasticInOut : public ActionEase {
public:
    static EaseElasticInOut* create(ActionInterval* action, float period = 0.3f);
    bool init(ActionInterval* action, float period);
    float getPeriod() const { return _period; }
    EaseElasticInOut* clone() const override;
    EaseElasticInOut* reverse() const override;
    float ease(float t) const override;

private:
    float _period = 0.3f;
};

} // namespace engine
