/*
 * Asks the effect manager for a new emitter in each round and hands it to the parent, which must
 * not be null.
 */
#include "CommonParticle.h"

#include <cstdlib>

#include "engine/Node.h"
#include "engine/ParticleSystem.h"

void CommonParticle::shiningParticle(engine::Node* parent, const engine::Vec2& centre, int count,
                                     ParticleEffectManager::EffectType type) {
    for (int i = 0; i < count; ++i) {
        // The remainder is 0 to 749, so dx runs from -375 to 374; likewise dy runs from -667 to
        // 666.
        float dx = static_cast<float>(std::rand() % 750 - 375);
        float dy = static_cast<float>(std::rand() % 1334 - 667);
        engine::ParticleSystemQuad* effect = ParticleEffectManager::getInstance()->getEffect(type);
        if (!effect) continue;
        effect->setPosition(centre + engine::Vec2(dx, dy));
        parent->addChild(effect);
    }
}
