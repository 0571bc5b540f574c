/*
 * Builds ready-made animations by nesting small engine actions: sequences for steps in turn,
 * spawns for steps side by side, repeats for loops. The builders only assemble and return an
 * action, so nothing moves until the caller runs it on a node. The curved flights share one helper
 * that makes each hop, and every flight passes its callback through a wrapper that tolerates an
 * empty function. The fade over a whole node tree is the exception: it walks the tree and starts
 * the actions itself.
 */
#include "CommonAction.h"

#include <deque>

#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Node.h"

using engine::Vec2;

namespace {

// The largest 32-bit unsigned value. The repeat is finite in form, but at one second a cycle it
// would run for about 136 years.
constexpr unsigned int kEndlessTimes = 4294967295u;
constexpr float kHopSeconds = 0.3f;

// All three points are absolute, in the parent's coordinates. When control1 equals the point where
// the hop starts, the node leaves from rest and bends towards control2.
engine::BezierTo* hop(const Vec2& control1, const Vec2& control2, const Vec2& end) {
    engine::ccBezierConfig config;
    config.controlPoint_1 = control1;
    config.controlPoint_2 = control2;
    config.endPosition = end;
    return engine::BezierTo::create(kHopSeconds, config);
}

// A copy of the function, run only when it is not empty.
engine::CallFunc* finish(const std::function<void()>& callback) {
    return engine::CallFunc::create([callback] {
        if (callback) callback();
    });
}

// The last hop's second control height of the dress flights: in double, from y and h / 5.
float dressControlHeight(const engine::Rect& area) {
    // With y = 100 and h = 500 the fifth is 100 and the result 450, midway between the hop's ends
    // at 3h/5 (400) and 4h/5 (500).
    float fifth = area.size.height / 5;
    return static_cast<float>(static_cast<double>(area.origin.y) + 3.5 * static_cast<double>(fifth));
}

} // namespace

engine::ActionInterval* CommonAction::animationMail(float fadeIn, float close, float hold) {
    // Both tracks must last hold + close or the cycle drifts apart. With hold 2 and close 0.3,
    // this one takes 2 + 0.299 + 0.001 = 2.3 s. The final 0.001 s restores the height for the next
    // cycle, so close has to be longer than that.
    auto* scale =
        engine::Sequence::create(engine::DelayTime::create(hold), engine::ScaleTo::create(close - 0.001f, 1, 0),
                                 engine::ScaleTo::create(0.001f, 1, 1));
    // Takes fadeIn + (hold - fadeIn) + close, the same 2.3 s, provided hold is not shorter than
    // fadeIn. Later cycles fade up from the 10 left by the one before.
    auto* opacity =
        engine::Sequence::create(engine::FadeTo::create(fadeIn, 255), engine::DelayTime::create(hold - fadeIn),
                                 engine::FadeTo::create(close, 10));
    return engine::Repeat::create(engine::Spawn::create(scale, opacity), kEndlessTimes);
}

engine::ActionInterval* CommonAction::animationPresent(float swing, int angle, float pause) {
    auto* forth = engine::RotateBy::create(swing, static_cast<float>(angle));
    auto* back = engine::RotateBy::create(swing, static_cast<float>(-angle));
    // The four turns add up to zero (+a, -a, -a, +a), so the node does not creep round over many
    // repeats. One cycle lasts 4 * swing + pause: 1.4 s for a swing of 0.1 and a pause of 1.
    return engine::Repeat::create(
        engine::Sequence::create(forth, forth->reverse(), back, back->reverse(), engine::DelayTime::create(pause)),
        kEndlessTimes);
}

engine::ActionInterval* CommonAction::animationRanking(float wait1, float move1, const Vec2& target1, float wait2,
                                                       float move2, const Vec2& target2) {
    return engine::Sequence::create(engine::DelayTime::create(wait1), engine::MoveTo::create(move1, target1),
                                    engine::DelayTime::create(wait2), engine::MoveTo::create(move2, target2));
}

engine::ActionInterval* CommonAction::animationRecoveryTicket(const Vec2& target, const std::function<void()>& callback,
                                                              float /*unused*/) {
    const float x = target.x, y = target.y;
    // For a target of (400, 300) the node is placed at (0, 250) and the hops end at (200, 250),
    // (400, 250) and (400, 300). The second controls lie at heights 275, 225 and 275, so the path
    // waves above and below the line y - 50; the last one, at x = 500, swings past the target
    // before coming back.
    return engine::Sequence::create(
        engine::Place::create(Vec2(0, y - 50)), hop(Vec2(0, y - 50), Vec2(x / 4, y - 25), Vec2(x / 2, y - 50)),
        hop(Vec2(x / 2, y - 50), Vec2(x / 2 + x / 4, y - 75), Vec2(x, y - 50)),
        hop(Vec2(x, y - 50), Vec2(x + x / 4, y - 25), Vec2(x, y)), engine::DelayTime::create(0.3f), finish(callback));
}

engine::ActionInterval* CommonAction::animationCompleteDress1(const Vec2& start, const engine::Rect& area,
                                                              const std::function<void()>& callback) {
    // The area's x origin does not enter: the flight is placed by its width alone.
    const float ry = area.origin.y, rw = area.size.width, rh = area.size.height;
    // With w = 750, h = 1000 and y = 0 the hops end at (100, 100), (375, 600) and (425, 800). The
    // three take 0.9 s together.
    return engine::Sequence::create(
        engine::Place::create(start), hop(start, Vec2(rw / 3, ry), Vec2(100, ry + rh / 10)),
        hop(Vec2(rw / 2 - 80, ry + rh / 10), Vec2(start.x, ry + rh / 2), Vec2(rw / 2, ry + 3 * rh / 5)),
        hop(Vec2(rw / 2, ry + 3 * rh / 5), Vec2(rw / 5 + rw / 5, dressControlHeight(area)),
            Vec2(rw / 2 + 50, ry + 4 * rh / 5)),
        finish(callback));
}

engine::ActionInterval* CommonAction::animationCompleteDress2(const Vec2& /*unused*/, const engine::Rect& area,
                                                              const std::function<void()>& callback) {
    const float ry = area.origin.y, rw = area.size.width, rh = area.size.height;
    // The wait is as long as one hop, so when started together with the first dress flight, these
    // two hops run beside its last two and both end after 0.9 s. The node is placed only after the
    // wait and stays where it was until then.
    return engine::Sequence::create(
        engine::DelayTime::create(0.3f), engine::Place::create(Vec2(rw / 2 + 50, ry + rh / 10)),
        hop(Vec2(rw / 2 + 80, ry + rh / 10), Vec2(rw / 4, ry + rh / 2), Vec2(rw / 2, ry + 3 * rh / 5)),
        hop(Vec2(rw / 2, ry + 3 * rh / 5), Vec2(3 * rw / 5, dressControlHeight(area)),
            Vec2(rw / 2 - 50, ry + 4 * rh / 5)),
        finish(callback));
}

engine::ActionInterval* CommonAction::animationBlinkingButton(float fadeIn, float hold, float fadeOut) {
    // This action never finishes, so a step placed after it in a sequence would not be reached; it
    // ends only when it is stopped.
    return engine::RepeatForever::create(engine::Sequence::create(
        engine::FadeIn::create(fadeIn), engine::DelayTime::create(hold), engine::FadeOut::create(fadeOut)));
}

engine::ActionInterval* CommonAction::slideInFromRight(float duration) {
    // The two moves are relative and cancel out (+750, then -750), so the node must be at its
    // final position when this starts. If it is stopped in between, the node stays displaced.
    return engine::Sequence::create(
        engine::DelayTime::create(0.3f), engine::MoveBy::create(0, Vec2(750, 0)),
        engine::EaseElasticInOut::create(engine::MoveBy::create(1.2f * duration, Vec2(-750, 0)), duration / 3));
}

void CommonAction::fadeInNode(engine::Node* node, float duration) {
    if (!node) return;
    auto* fade = engine::FadeIn::create(duration);
    // An action keeps its own target and progress, so one fade cannot drive several nodes: this
    // one serves only as the pattern for the clones. The opacity is set before each clone starts,
    // because the fade begins from the opacity it finds.
    std::deque<engine::Node*> queue{node};
    while (!queue.empty()) {
        engine::Node* current = queue.front();
        queue.pop_front();
        current->setOpacity(50);
        current->runAction(fade->clone());
        for (engine::Node* child : current->getChildren()) queue.push_back(child);
    }
}
