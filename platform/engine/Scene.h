#pragma once
// The root of a node tree run by the director: as large as the design screen, placed at the
// origin whatever its anchor.

#include "engine/Node.h"

namespace engine {

class Scene : public Node {
public:
    ENGINE_CREATE_FUNC(Scene)
    bool init() override;
};

} // namespace engine
