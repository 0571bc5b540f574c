#pragma once
// A layer filled with one colour: the colour is the node's colour, its alpha the node's opacity.

#include "engine/Layer.h"

namespace engine {

class LayerColor : public Layer {
public:
    // Transparent black, the size of the design screen.
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);

    bool init() override;
    virtual bool initWithColor(const Color4B& color);
    virtual bool initWithColor(const Color4B& color, float width, float height);

    void changeWidth(float width) { setContentSize(Size(width, _contentSize.height)); }
    void changeHeight(float height) { setContentSize(Size(_contentSize.width, height)); }
    void changeWidthAndHeight(float width, float height) { setContentSize(Size(width, height)); }
};

} // namespace engine
