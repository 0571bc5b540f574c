#pragma once
// One frame of a frame animation: a sprite frame shown for a number of delay units.

#include "engine/Ref.h"
#include "engine/Value.h"

namespace engine {

class SpriteFrame;

class AnimationFrame : public Ref {
public:
    static AnimationFrame* create(SpriteFrame* spriteFrame, float delayUnits, const ValueMap& userInfo = {});
    ~AnimationFrame() override;
    bool init(SpriteFrame* spriteFrame, float delayUnits, const ValueMap& userInfo);

    SpriteFrame* getSpriteFrame() const { return _spriteFrame; }
    float getDelayUnits() const { return _delayUnits; }
    const ValueMap& getUserInfo() const { return _userInfo; }

private:
    SpriteFrame* _spriteFrame = nullptr; // retained
    float _delayUnits = 0;
    ValueMap _userInfo;
};

} // namespace engine
