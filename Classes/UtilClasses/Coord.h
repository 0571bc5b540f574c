#pragma once

// Points that layout code places nodes at. Static functions only; sizes and nodes are only read.

#include "engine/Geometry.h"
#include "engine/Node.h"

class Coord {
public:
    // (width, height).
    static engine::Vec2 upperRightOf(const engine::Size& size);
    // (width x 0.5, height x 0.5): where a child is centred in its parent.
    static engine::Vec2 centerOf(const engine::Size& size);
    // (width / 2, height).
    static engine::Vec2 centerTopOf(const engine::Size& size);
    // The point one unscaled content height below the node's position; (0, 0) for no node.
    static engine::Vec2 below(const engine::Node* node);
    // The node's upper-right corner in its parent's space (for an unrotated node), from its
    // scaled bounding box; (0, 0) for no node.
    static engine::Vec2 upperRightOf(const engine::Node* node);
    // Moves the point left by the width of one side frame while side frames are shown.
    static void adjustSideBanner(engine::Vec2* point);
};
