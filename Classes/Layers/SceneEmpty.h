#pragma once

// An opaque blue layer in a bare scene of its own; nothing in the game shows it.

#include "engine/LayerColor.h"

namespace engine {
class Scene;
}

class SceneEmpty : public engine::LayerColor {
public:
    ENGINE_CREATE_FUNC(SceneEmpty)
    bool init() override;

    // A new engine scene holding one SceneEmpty; null when either cannot be made.
    static engine::Scene* wrapInScene();
};
