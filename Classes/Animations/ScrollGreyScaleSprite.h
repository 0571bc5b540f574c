#pragma once

// The scrolling picture in grey scale (the story's shader type 1).

#include "Animations/ScrollSprite.h"
#include "Animations/ShaderSpriteCreator.h"

class ScrollGreyScaleSprite : public ScrollSprite, public ShaderSpriteCreator<ScrollGreyScaleSprite> {
public:
    // An empty sprite, autoreleased; the program is built by the creators.
    static ScrollGreyScaleSprite* create();

    ScrollGreyScaleSprite();
};
