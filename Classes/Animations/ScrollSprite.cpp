#include "ScrollSprite.h"

#include <cmath>

#include "UtilClasses/Print.h"
#include "engine/GLProgram.h"

namespace {

// The sum in single precision, the remainder in double, as the offset has always been kept.
float advance(float offset, float speed, float dt) {
    float sum = offset + speed * dt;
    return static_cast<float>(std::fmod(static_cast<double>(sum), 1.0));
}

} // namespace

ScrollSprite::ScrollSprite() { _fragmentShaderPath = "shader/texUvOffsetCol.fsh"; }

void ScrollSprite::buildCustomUniforms() {
    _uvOffsetLocation = getGLProgram()->getUniformLocation(UNIFORM_NAME_UV_OFFSET);
    // A look without the uniform shows its picture standing still; setting -1 does nothing.
    if (_uvOffsetLocation == -1) Print::error("%s / UvOffsetShader build is failed.", __PRETTY_FUNCTION__);
}

void ScrollSprite::setCustomUniforms() {
    getGLProgram()->setUniformLocationWith2f(_uvOffsetLocation, _uvOffset.x, _uvOffset.y);
}

void ScrollSprite::onEnter() {
    ShaderSprite::onEnter();
    scheduleUpdate();
}

void ScrollSprite::update(float dt) {
    _uvOffset.x = advance(_uvOffset.x, _scrollSpeed.x, dt);
    _uvOffset.y = advance(_uvOffset.y, _scrollSpeed.y, dt);
}
