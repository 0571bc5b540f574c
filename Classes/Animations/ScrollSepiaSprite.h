#pragma once

// The scrolling picture in sepia (the story's shader type 2).

#include "Animations/ScrollSprite.h"
#include "Animations/ShaderSpriteCreator.h"

class ScrollSepiaSprite : public ScrollSprite, public ShaderSpriteCreator<ScrollSepiaSprite> {
public:
    // An empty sprite, autoreleased; the program is built by the creators.
    static ScrollSepiaSprite* create();

    ScrollSepiaSprite();
};
