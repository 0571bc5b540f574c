/*
 * Turns a shake type and a repeat count into an engine action for a character's node. Both numbers
 * are stored unchecked; getAction judges them, builds a fresh pattern on each call and wraps it in
 * a repeat. Five of the patterns chain relative moves through one helper, while Shock chains
 * scalings.
 */
#include "StoryCharacterShakeEffect.h"

#include <vector>

#include "engine/ActionEase.h"

using engine::FiniteTimeAction;
using engine::MoveBy;
using engine::ScaleTo;
using engine::Sequence;
using engine::Vec2;

namespace {

struct Move {
    float dx;
    float dy;
    float seconds;
};

// The offsets are relative, so the steps of a pattern must add up to 0 on both axes; otherwise the
// node would drift by the remainder on each repetition.
engine::ActionInterval* moves(std::initializer_list<Move> steps) {
    std::vector<FiniteTimeAction*> actions;
    for (const Move& step : steps) actions.push_back(MoveBy::create(step.seconds, Vec2(step.dx, step.dy)));
    return Sequence::create(actions);
}

} // namespace

StoryCharacterShakeEffect* StoryCharacterShakeEffect::createWithType(int shakeType, int count) {
    return engine::createAutoreleasedBy<StoryCharacterShakeEffect>(
        [&](StoryCharacterShakeEffect* effect) { return effect->initWithType(shakeType, count); });
}

bool StoryCharacterShakeEffect::initWithType(int shakeType, int count) {
    _shakeType = shakeType;
    _count = count;
    return true;
}

engine::ActionInterval* StoryCharacterShakeEffect::getAction() const {
    // A count below 1 would wrap around to billions of repetitions in the engine's repeat.
    if (_count < 1) return nullptr;
    engine::ActionInterval* pattern = nullptr;
    switch (_shakeType) {
    // The ease wraps the whole sequence, not each move. With rate 2 the halfway point comes after
    // about 0.14 of the 0.2 seconds, so the dip is slow and the return quick.
    case Nod: pattern = engine::EaseIn::create(moves({{0, -20, 0.1f}, {0, 20, 0.1f}}), 2); break;
    case Surprise: pattern = moves({{0, 20, 0.05f}, {0, -20, 0.05f}}); break;
    case Collision:
        // Seen from the start, x runs -30, 15, 0, -15, 5, 0.
        pattern = engine::EaseIn::create(
            moves({{-30, 0, 0.08f}, {45, 0, 0.04f}, {-15, 0, 0.04f}, {-15, 0, 0.08f}, {20, 0, 0.04f}, {-5, 0, 0.04f}}),
            2);
        break;
    case Roll: pattern = moves({{-20, 0, 0.05f}, {40, 0, 0.1f}, {-20, 0, 0.05f}}); break;
    case Pitching:
        pattern = moves({{0, -10, 0.04f},
                         {0, 20, 0.08f},
                         {0, -10, 0.04f},
                         {0, -10, 0.04f},
                         {0, 20, 0.08f},
                         {0, -10, 0.04f},
                         {0, -5, 0.04f},
                         {0, 10, 0.08f},
                         {0, -5, 0.04f}});
        break;
    case Shock: {
        // Pairs of scale and seconds. ScaleTo sets an absolute scale, so the last pair decides the
        // scale the node is left with.
        const std::pair<float, float> steps[] = {{1.03f, 0.02f}, {0.97f, 0.06f}, {1.0f, 0.03f},
                                                 {1.06f, 0.03f}, {0.94f, 0.06f}, {1.0f, 0.03f},
                                                 {1.03f, 0.03f}, {0.97f, 0.06f}, {1.0f, 0.03f}};
        std::vector<FiniteTimeAction*> actions;
        for (const auto& [scale, seconds] : steps) actions.push_back(ScaleTo::create(seconds, scale));
        pattern = Sequence::create(actions);
        break;
    }
    default: return nullptr;
    }
    return engine::Repeat::create(pattern, static_cast<unsigned int>(_count));
}
