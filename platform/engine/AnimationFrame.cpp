/*
 * Holds a reference to a sprite frame from a successful init until destruction, and refuses to
 * exist without one.
 */
#include "engine/AnimationFrame.h"

#include "engine/SpriteFrame.h"

namespace engine {

AnimationFrame* AnimationFrame::create(SpriteFrame* spriteFrame, float delayUnits, const ValueMap& userInfo) {
    return createAutoreleased<AnimationFrame>(spriteFrame, delayUnits, userInfo);
}

AnimationFrame::~AnimationFrame() {
    if (_spriteFrame) _spriteFrame->release();
}

bool AnimationFrame::init(SpriteFrame* spriteFrame, float delayUnits, const ValueMap& userInfo) {
    if (!spriteFrame) return false;
    spriteFrame->retain();
    _spriteFrame = spriteFrame;
    // Negative and NaN delays become 0, which keeps the start offsets in Animate from ever
    // decreasing.
    _delayUnits = delayUnits > 0 ? delayUnits : 0;
    _userInfo = userInfo;
    return true;
}

} // namespace engine
