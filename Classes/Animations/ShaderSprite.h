#pragma once

// A sprite that draws its one quad with a GL program of its own: the engine's position-texture-
// colour vertex shader joined to a fragment shader read from a file at run time. The program is
// none of the engine's cached ones, so the sprite builds it again itself when the renderer is
// recreated (the GL context was lost). Each sprite is one render command and one draw call a
// frame; it is never batched. Main thread only.

#include <string>

#include "BaseClasses/BaseSprite.h"
#include "engine/CustomCommand.h"

class ShaderSprite : public BaseSprite {
public:
    ShaderSprite();
    ~ShaderSprite() override;

    // Reads the fragment shader, builds, links and installs the program, then the look's own
    // uniforms. A file that is missing or does not compile still replaces the program: GL and
    // the engine report the failure.
    virtual void initShader();
    // Once at the end of each program build.
    virtual void buildCustomUniforms() = 0;
    // On every draw, with the program in use.
    virtual void setCustomUniforms() = 0;

    // Rebuilds the program on every "event_renderer_recreated" while the sprite is in the
    // running scene. Once per sprite, after the first initShader.
    void setBackgroundNotification();

    // Queued every frame the sprite is visited: no culling.
    void draw(engine::Renderer* renderer, const engine::AffineTransform& transform) override;

    const std::string& getFragmentShaderPath() const { return _fragmentShaderPath; }

protected:
    void onDraw(engine::Renderer* renderer, const engine::AffineTransform& transform);

    std::string _fragmentShaderPath;
    engine::CustomCommand _customCommand;
};
