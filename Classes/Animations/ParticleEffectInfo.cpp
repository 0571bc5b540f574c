/*
 * Makes autoreleased effect rows and fills them from a parsed map.
 */
#include "ParticleEffectInfo.h"

#include <new>

ParticleEffectInfo* ParticleEffectInfo::create() {
    auto* info = new (std::nothrow) ParticleEffectInfo();
    if (info && info->init()) {
        info->autorelease();
        return info;
    }
    delete info;
    return nullptr;
}

void ParticleEffectInfo::setDataFromMap(const engine::ValueMap& map) {
    // Until this runs the id is -1; both values go through the virtual setters.
    setEffectId(map.at(KEY_PARTICLE_EFFECT_ID).asInt());
    setFileName(map.at(KEY_FILE_NAME).asString());
}
