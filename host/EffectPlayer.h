#pragma once
// The player's hand on the animation screens (the interstitial, the card draw, the lessons): the
// effect of the screen on top that waits for a tap gets one, once it has waited as a person
// would. An effect waits when it has played to its end and takes taps (its tap button shown, or
// its screen taking every tap), or when it loops without end and takes taps. Main thread, once
// a frame.

#include <string>

class SSEffect;

namespace host {

class Observer;

class EffectPlayer {
public:
    // After an animation's end, and while an endless one runs, simulated seconds.
    static constexpr double kEndedPause = 0.5;
    static constexpr double kEndlessPause = 1.5;

    explicit EffectPlayer(Observer& observer) : _observer(observer) {}

    // True while an effect waits for the player.
    bool tick(double now);

private:
    Observer& _observer;
    // What waits, since when: compared, never followed.
    const SSEffect* _effect = nullptr;
    std::string _animation;
    bool _ended = false;
    double _since = -1;
};

} // namespace host
