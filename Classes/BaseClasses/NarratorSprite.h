#pragma once

// A character's small figure with a speech balloon to its right holding one line of dialogue
// (the balloon's arrow points left, at the figure). Built once from a text and a character id;
// no behaviour after that. The pictures are files under "chara/thumbnail/minichara/" and
// "common/nine_patch/nine_patch_background/balloon/"; a missing one leaves an empty sprite.

#include <string>

#include "engine/Layer.h"

class NarratorSprite : public engine::Layer {
public:
    // Font size 20; a text taller than 90 points takes the whole figure and a 292-point stage.
    static NarratorSprite* createWithSerif(const std::string& serif, int charaId);
    // At the font size, without the figure's stage; the layer grows to a balloon taller than
    // 185 points and is placed by its centre.
    static NarratorSprite* createWithoutBackground(const std::string& serif, int charaId, int fontSize);

    using engine::Layer::init;
    // False only when the layer does not initialise.
    bool initWithSerif(const std::string& serif, int charaId);
    bool initWithoutBackground(const std::string& serif, int charaId, int fontSize);
};
