#pragma once

// Particle effects scattered over one design screen (750 x 1334) centred on a point.

#include "Animations/ParticleEffectManager.h"
#include "engine/Geometry.h"

namespace engine {
class Node;
}

class CommonParticle {
public:
    // count emitters of the type, each at centre + (rand() % 750 - 375, rand() % 1334 - 667),
    // added to the parent; the offsets are drawn also for an emitter that cannot be made, which
    // is skipped.
    static void shiningParticle(engine::Node* parent, const engine::Vec2& centre, int count,
                                ParticleEffectManager::EffectType type);
};
