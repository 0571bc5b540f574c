#pragma once

// The sepia look of a picture: the story draws characters so under its sepia stage filter. No uniforms of its own.

#include "Animations/ShaderSprite.h"
#include "Animations/ShaderSpriteCreator.h"

class SepiaSprite : public ShaderSprite, public ShaderSpriteCreator<SepiaSprite> {
public:
    // An empty sprite, autoreleased; the program is built by the creators.
    static SepiaSprite* create();

    SepiaSprite();

    void buildCustomUniforms() override {}
    void setCustomUniforms() override {}
};
