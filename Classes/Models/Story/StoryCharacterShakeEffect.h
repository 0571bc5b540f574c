#pragma once

// How a character on stage shakes: a pattern of small moves or scalings, repeated count times.
// Every pattern ends where it started.

#include "engine/ActionInterval.h"
#include "engine/Ref.h"

class StoryCharacterShakeEffect : public engine::Ref {
public:
    enum ShakeType : int {
        Nod = 1,
        Surprise = 2,
        Collision = 3,
        Roll = 4,
        Pitching = 5,
        Shock = 6,
    };

    static StoryCharacterShakeEffect* createWithType(int shakeType, int count);
    bool initWithType(int shakeType, int count);

    int getShakeType() const { return _shakeType; }
    int getCount() const { return _count; }

    // A new autoreleased action for the character node; null for an unknown pattern or a count
    // below 1.
    engine::ActionInterval* getAction() const;

private:
    int _shakeType = 0;
    int _count = -1;
};
