#pragma once

// The scrolling picture in full colour (the story's shader type 0).

#include "Animations/ScrollSprite.h"
#include "Animations/ShaderSpriteCreator.h"

class ScrollColorSprite : public ScrollSprite, public ShaderSpriteCreator<ScrollColorSprite> {
public:
    // An empty sprite, autoreleased; the program is built by the creators.
    static ScrollColorSprite* create();

    ScrollColorSprite();
};
