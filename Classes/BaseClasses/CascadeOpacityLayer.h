#pragma once

// A layer whose opacity, when set, is written into every node below it, however deep, so a
// whole subtree fades together. Every node gets the same absolute value (nothing multiplies);
// nodes added later keep their own until the next setOpacity. Main thread only.

#include <cstdint>

#include "engine/Layer.h"

class CascadeOpacityLayer : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(CascadeOpacityLayer)

    bool init() override;
    void setOpacity(uint8_t opacity) override;
    // The last value given to setOpacity.
    virtual uint8_t getOpacity() const { return _opacity; }
    // The node and all its descendants, parents before their children.
    void setCascadeOpacity(engine::Node* node, uint8_t opacity);

private:
    uint8_t _opacity = 255;
};
