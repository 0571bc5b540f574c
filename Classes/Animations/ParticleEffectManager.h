#pragma once

// The particle-effect master: effect ids to particle descriptions in the application package,
// "particle_effect/effect/<name>/<name>.plist". Read once, at the first getInstance; each
// getEffect makes a new emitter, owned by whoever adds it to a node. A node that is never added
// to a scene. Main thread only.

#include "Animations/ParticleEffectInfo.h"
#include "engine/Node.h"
#include "engine/RefMap.h"

namespace engine {
class ParticleSystemQuad;
}

class ParticleEffectManager : public engine::Node {
public:
    // An effect id as the callers name it: a master row's "particle_effect_id".
    using EffectType = int;

    static constexpr const char* MASTER_FILE = "particle_effect/json/particle_effect.json";
    static constexpr const char* EFFECT_DIRECTORY = "particle_effect/effect";

    // Made and loaded on the first call; lives until the process ends.
    static ParticleEffectManager* getInstance();
    // Drops the singleton (tests: the next one reads the master again).
    static void destroyInstance();

    bool init() override;
    // A later row with the same id replaces the earlier one; a missing or broken file loads
    // nothing.
    void loadMaster();
    // A new autoreleased emitter, or null for an id without a row or a description that does not
    // load.
    engine::ParticleSystemQuad* getEffect(EffectType type);

    // The row of the id, or null.
    ParticleEffectInfo* getEffectInfo(EffectType type) const { return _effects.at(type); }

private:
    engine::RefMap<int, ParticleEffectInfo*> _effects;
};
