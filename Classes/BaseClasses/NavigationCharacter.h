#pragma once

// A speech balloon holding one line of dialogue with the character's whole figure to its right
// (the balloon's arrow points right, at the figure). Built once from a text and a character id;
// no behaviour after that. A missing picture leaves an empty sprite.

#include <string>

#include "engine/Layer.h"

class NavigationCharacter : public engine::Layer {
public:
    static NavigationCharacter* createWithSerif(const std::string& serif, int charaId);

    using engine::Layer::init;
    // False only when the layer does not initialise. A balloon taller than the figure less 80
    // points reaches below the layer's origin.
    bool initWithSerif(const std::string& serif, int charaId);
};
