#pragma once

// The engine's on/off switch with a dead zone for dragging: the thumb follows the finger only
// while the touch is more than 5 points sideways from where it began, so a slightly shaky tap
// still toggles. Moves back within the zone are ignored again. Main thread only.

#include "engine/ControlSwitch.h"

class CustomControlSwitch : public engine::ControlSwitch {
public:
    static constexpr int DEAD_ZONE = 5;

    // The six parts are the engine switch's and owned by it; null when it cannot be made.
    static CustomControlSwitch* create(engine::Sprite* maskSprite, engine::Sprite* onSprite, engine::Sprite* offSprite,
                                       engine::Sprite* thumbSprite, engine::Label* onLabel, engine::Label* offLabel);

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;

private:
    float _touchBeganX = 0; // in the switch's space
};
