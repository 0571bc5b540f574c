#pragma once

// The tap-to-continue arrow of the story text window: it bobs up and down around its rest
// position, one swing a second, from creation on (also while hidden). Main thread only.

#include "BaseClasses/BaseSprite.h"
#include "engine/Geometry.h"

class ProgressCurrentIcon : public BaseSprite {
public:
    static ProgressCurrentIcon* create(const char* file, const engine::Vec2& position);

    ~ProgressCurrentIcon() override;
    using BaseSprite::init;
    virtual bool init(const char* file, const engine::Vec2& position);

    void update(float dt) override;
    // The swing goes on around the new point without a jump in its phase.
    void setOriginalPosition(const engine::Vec2& position) { _originalPosition = position; }
    // The amplitude in whole points.
    void setOffset(float offset) { _offset = static_cast<int>(offset); }

private:
    static constexpr const char* UPDATE_KEY = "ProgressCurrentIcon::update";

    engine::Vec2 _originalPosition;
    int _angle = 0;
    int _step = 0;
    int _offset = 5;
};
