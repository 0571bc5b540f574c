#pragma once

// A shader sprite whose texture coordinates scroll: every frame it runs in the scene, the
// offset handed to "u_uvOffset" moves by the speed (texture-coordinate units a second) and is
// kept to its remainder of 1, so a positive speed stays in [0, 1) and a negative one in (-1, 0].
// Outside the running scene the scheduler holds the update, and the offset stays. The story's
// backgrounds are drawn with its three looks.

#include "Animations/ShaderSprite.h"
#include "engine/GL.h"
#include "engine/Geometry.h"

class ScrollSprite : public ShaderSprite {
public:
    static constexpr const char* UNIFORM_NAME_UV_OFFSET = "u_uvOffset";

    ScrollSprite();

    void setScrollSpeed(const engine::Vec2& speed) { _scrollSpeed = speed; }
    const engine::Vec2& getScrollSpeed() const { return _scrollSpeed; }
    const engine::Vec2& getUvOffset() const { return _uvOffset; }
    GLint getUvOffsetLocation() const { return _uvOffsetLocation; }

    void buildCustomUniforms() override;
    void setCustomUniforms() override;

    void onEnter() override;
    void update(float dt) override;

protected:
    engine::Vec2 _uvOffset;
    engine::Vec2 _scrollSpeed;
    GLint _uvOffsetLocation = -1;
};
