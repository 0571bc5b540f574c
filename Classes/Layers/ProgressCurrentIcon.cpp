/*
 * Moves a sprite along a sine curve around a stored rest position; a scheduled tick works out the
 * height anew from that position, the angle and the amplitude, so changes to either setting show
 * at the next tick.
 */
#include "ProgressCurrentIcon.h"

#include <cmath>

namespace {

constexpr double kPi = 3.1415926535;
constexpr int kStepDegrees = 6;
constexpr float kUpdateInterval = 1.0f / 60;

} // namespace

ProgressCurrentIcon* ProgressCurrentIcon::create(const char* file, const engine::Vec2& position) {
    return engine::createAutoreleased<ProgressCurrentIcon>(file, position);
}

ProgressCurrentIcon::~ProgressCurrentIcon() { unschedule(UPDATE_KEY); }

bool ProgressCurrentIcon::init(const char* file, const engine::Vec2& position) {
    if (!BaseSprite::init(file ? file : "", true, PixelFormat::AUTO)) return false;
    setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
    _originalPosition = position;
    setPosition(position);
    schedule([this](float dt) { update(dt); }, kUpdateInterval, UPDATE_KEY);
    _angle = 0;
    _step = kStepDegrees;
    return true;
}

void ProgressCurrentIcon::update(float) {
    const double y = _originalPosition.y + std::sin(_angle * kPi / 180) * _offset;
    setPosition(_originalPosition.x, static_cast<float>(y));
    // The step ignores dt: 60 ticks of 6 degrees make one swing, so a lower frame rate slows it.
    _angle += _step;
    if (_angle >= 360) _angle = 0;
}
