#pragma once
// A widget that holds other nodes, anchored at its lower-left corner; the page view's pages are
// layouts. With clipping on, its children are drawn only inside its content rectangle.

#include "engine/Widget.h"

namespace engine {

class Layout : public Widget {
public:
    ENGINE_CREATE_FUNC(Layout)
    bool init() override;

    void setClippingEnabled(bool enabled) { _clippingEnabled = enabled; }
    bool isClippingEnabled() const { return _clippingEnabled; }

    void visit(Renderer* renderer, const AffineTransform& parentTransform) override;

private:
    bool _clippingEnabled = false;
};

} // namespace engine
