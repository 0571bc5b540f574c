#pragma once
// What the host sees of the animation effects: each animation a player of the animation kit
// begins, the frame commands it runs (all of a counted play's loops; of an endless one only its
// first loop), a jump to its last frame (a skip), its end, and the voices those commands start.
// The kit tells it as it happens; the events go to the observer at its next look, in order.
// Main thread.

#include <string>
#include <utility>
#include <vector>

#include "RoadEvent.h"
#include "Transcript.h"
#include "animkit/Player.h"

namespace host {

class Observer;

class EffectWatch {
public:
    explicit EffectWatch(Observer& observer);
    ~EffectWatch();
    EffectWatch(const EffectWatch&) = delete;
    EffectWatch& operator=(const EffectWatch&) = delete;

    // Hands on what was heard since the last look.
    void look();
    // Hands on what was heard of players no longer in the running scene: what a screen did
    // before it left comes before the next screen.
    void lookAtGone();

    // Prints an event of the effects' kinds; false for another kind.
    static bool print(Transcript& transcript, const RoadEvent& event);
    // Whether a player in the running scene plays the animation ("pack/animation").
    static bool isPlaying(const std::string& animation);

private:
    void _hear(const animkit::Player::Activity& activity);
    static size_t _voicePlays(std::vector<std::string>* codes = nullptr);

    // A player heard of: compared, never followed.
    struct Followed {
        const animkit::Player* player = nullptr;
        bool endless = false;
        int lastFrame = -1; // of the last datum delivered
        bool loopedOn = false;
    };
    Followed& _followed(const animkit::Player* player);

    Observer& _observer;
    // What was heard, by the player that did it.
    std::vector<std::pair<const animkit::Player*, RoadEvent>> _heard;
    std::vector<Followed> _players;
    // The Java side's voice plays before the first voice command since the last look; -1: none due.
    long _voicesBefore = -1;
};

} // namespace host
