#pragma once

// Ready-made animations of recurring UI moments. Each builder returns a new autoreleased action
// that the caller runs on its own node (durations in seconds, positions in design points, angles
// in degrees); only fadeInNode runs its actions itself. The flights are chains of cubic Bezier
// hops of 0.3 s each that start wherever the node is; their callback, when not empty, is the
// last step.

#include <functional>

#include "engine/Geometry.h"

namespace engine {
class ActionInterval;
class Node;
} // namespace engine

class CommonAction {
public:
    // Repeated 4294967295 times, h + c a cycle: fades in over f and holds, then fades to 10 while
    // flattening over c, and snaps back to full height.
    static engine::ActionInterval* animationMail(float fadeIn, float close, float hold);
    // Repeated 4294967295 times: a swing of +a, back, -a, back (s each), then a pause p.
    static engine::ActionInterval* animationPresent(float swing, int angle, float pause);
    // Once: wait, move to the first target, wait, move to the second.
    static engine::ActionInterval* animationRanking(float wait1, float move1, const engine::Vec2& target1, float wait2,
                                                    float move2, const engine::Vec2& target2);
    // From (0, y - 50) in three hops to the target, then 0.3 s, then the callback.
    static engine::ActionInterval* animationRecoveryTicket(const engine::Vec2& target,
                                                           const std::function<void()>& callback, float unused);
    // From the start in three hops to (w / 2 + 50, y + 4h / 5) of the area, then the callback.
    static engine::ActionInterval* animationCompleteDress1(const engine::Vec2& start, const engine::Rect& area,
                                                           const std::function<void()>& callback);
    // After 0.3 s, the mirror flight in two hops to (w / 2 - 50, y + 4h / 5), then the callback.
    static engine::ActionInterval* animationCompleteDress2(const engine::Vec2& unused, const engine::Rect& area,
                                                           const std::function<void()>& callback);
    // Forever: fade in, hold, fade out.
    static engine::ActionInterval* animationBlinkingButton(float fadeIn, float hold, float fadeOut);
    // After 0.3 s a jump 750 to the right, then an elastic slide back over 1.2 d.
    static engine::ActionInterval* slideInFromRight(float duration);

    // The node and every descendant, breadth first, start at opacity 50 and fade in over the
    // duration, each with its own copy of the fade. Nodes added later are not faded.
    static void fadeInNode(engine::Node* node, float duration);
};
