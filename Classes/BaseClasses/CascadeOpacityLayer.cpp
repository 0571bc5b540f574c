/*
 * Hands the opacity to the base layer, keeps it, then walks the children depth first; a null node
 * simply ends its branch.
 */
#include "CascadeOpacityLayer.h"

bool CascadeOpacityLayer::init() { return engine::Layer::init(); }

void CascadeOpacityLayer::setOpacity(uint8_t opacity) {
    engine::Layer::setOpacity(opacity);
    _opacity = opacity;
    for (engine::Node* child : getChildren()) setCascadeOpacity(child, opacity);
}

void CascadeOpacityLayer::setCascadeOpacity(engine::Node* node, uint8_t opacity) {
    if (!node) return;
    node->setOpacity(opacity);
    for (engine::Node* child : node->getChildren()) setCascadeOpacity(child, opacity);
}
