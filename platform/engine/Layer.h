#pragma once
// A node as large as the design screen whose position is its lower-left corner (the anchor is
// ignored for position; scale and rotation still turn about the middle).

#include "engine/Node.h"

namespace engine {

class Layer : public Node {
public:
    ENGINE_CREATE_FUNC(Layer)
    bool init() override;
};

} // namespace engine
