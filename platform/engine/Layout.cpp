/*
 * Draws a widget's subtree, clipped to its content rectangle when clipping is on.
 */
#include "engine/Layout.h"

#include "engine/RectClip.h"

namespace engine {

bool Layout::init() {
    if (!Widget::init()) return false;
    setAnchorPoint(Vec2::ZERO);
    return true;
}

void Layout::visit(Renderer* renderer, const AffineTransform& parentTransform) {
    if (!_visible) return;
    if (!_clippingEnabled) return Widget::visit(renderer, parentTransform);
    // The rectangle is in this node's own coordinates, hence the combined transform; the local
    // lives through the visit below.
    RectClip clip(*renderer, parentTransform.concat(getNodeToParentTransform()), Rect(Vec2::ZERO, _contentSize));
    Widget::visit(renderer, parentTransform);
}

} // namespace engine
