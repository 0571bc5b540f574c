#pragma once

// Re-anchoring a node at its middle, its hit rectangle, and the one centred text label a node may carry (tag 100,
// the tag the buttons give their centre labels too). Static functions only; a null node does
// nothing.

#include <string>

#include "engine/Color.h"
#include "engine/Label.h"
#include "engine/Node.h"

class NodeUtils {
public:
    static constexpr int CENTER_LABEL_TAG = 100;

    // Anchor (0.5, 0.5), the node staying where it is drawn.
    static void convertAnchorPointToCenter(engine::Node* node);
    // A label of the game font at that size and colour, centred on the node's bounding box and
    // owned by the node. The flag selects nothing. Nothing is added when the font is missing.
    static void addCenterLabel(engine::Node* node, int fontSize, const std::string& text, const engine::Color4B& color,
                               bool flag);
    // The node's tag-100 child when it is a label, else null.
    static engine::Label* getCenterLabel(engine::Node* node);
    // The hit rectangle of a touchable, in world coordinates: the world position of its anchor
    // minus the anchor's share of its bounding box, and that bounding box's size, so the node's
    // own scale counts and its ancestors' does not.
    static engine::Rect worldRectOf(const engine::Node* node);
};
