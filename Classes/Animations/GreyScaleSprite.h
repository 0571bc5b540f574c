#pragma once

// The grey-scale look of a picture: the story draws characters so under its grey stage filter. No uniforms of its own.

#include "Animations/ShaderSprite.h"
#include "Animations/ShaderSpriteCreator.h"

class GreyScaleSprite : public ShaderSprite, public ShaderSpriteCreator<GreyScaleSprite> {
public:
    // An empty sprite, autoreleased; the program is built by the creators.
    static GreyScaleSprite* create();

    GreyScaleSprite();

    void buildCustomUniforms() override {}
    void setCustomUniforms() override {}
};
