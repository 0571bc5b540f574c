/*
 * Draws the rectangle as a quad into a mask the size of the render target, then pushes that mask
 * as a clip until the destructor pops it.
 */
#include "engine/RectClip.h"

#include "engine/Renderer.h"

namespace engine {

RectClip::RectClip(Renderer& renderer, const AffineTransform& transform, const Rect& rect)
    : _renderer(renderer), _covered(size_t(renderer.width()) * renderer.height(), 0) {
    Renderer::Quad quad;
    quad.dest = rect;
    renderer.beginStencil(&_covered, 1);
    renderer.drawQuad(quad, transform);
    renderer.endStencil();
    renderer.pushClip(&_covered);
}

RectClip::~RectClip() { _renderer.popClip(); }

} // namespace engine
