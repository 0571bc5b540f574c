#pragma once
// Drawing restricted to a rectangle of a node's space while this object lives: the views that
// show only what lies inside their frame (scroll views, clipping layouts) hold one around
// drawing their children. Clips nest with those already pushed.

#include <cstdint>
#include <vector>

#include "engine/Geometry.h"

namespace engine {

class Renderer;

class RectClip {
public:
    // `transform` takes the rectangle's space to the render target's.
    RectClip(Renderer& renderer, const AffineTransform& transform, const Rect& rect);
    ~RectClip();
    RectClip(const RectClip&) = delete;
    RectClip& operator=(const RectClip&) = delete;

private:
    Renderer& _renderer;
    std::vector<uint8_t> _covered;
};

} // namespace engine
