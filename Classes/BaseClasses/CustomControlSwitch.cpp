/*
 * Notes where a touch begins and lets the engine's switch see a move only once it is far enough
 * from there.
 */
#include "CustomControlSwitch.h"

#include <cmath>

CustomControlSwitch* CustomControlSwitch::create(engine::Sprite* maskSprite, engine::Sprite* onSprite,
                                                 engine::Sprite* offSprite, engine::Sprite* thumbSprite,
                                                 engine::Label* onLabel, engine::Label* offLabel) {
    return engine::createAutoreleasedBy<CustomControlSwitch>([&](CustomControlSwitch* control) {
        return control->initWithMaskSprite(maskSprite, onSprite, offSprite, thumbSprite, onLabel, offLabel);
    });
}

bool CustomControlSwitch::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    if (!engine::ControlSwitch::onTouchBegan(touch, event)) return false;
    // Stored only for a touch the engine's switch has accepted.
    _touchBeganX = locationFromTouch(touch).x;
    return true;
}

void CustomControlSwitch::onTouchMoved(engine::Touch* touch, engine::Event* event) {
    // Whole points only: a move of 5.9 is still inside the zone.
    const float travel = std::fabs(std::trunc(_touchBeganX - locationFromTouch(touch).x));
    // From a start at 100, a finger at 105 gives 5 and is ignored; at 106 it gives 6 and is passed
    // on.
    if (travel > DEAD_ZONE) engine::ControlSwitch::onTouchMoved(touch, event);
}
