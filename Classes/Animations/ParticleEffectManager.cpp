/*
 * Keeps the table of particle effects and makes emitters from it. The first getInstance creates
 * the singleton and its init reads the master into a map by effect id. getEffect then looks up the
 * row, builds the file path from its name and creates an emitter.
 */
#include "ParticleEffectManager.h"

#include "UtilClasses/JsonUtils.h"
#include "UtilClasses/Print.h"
#include "engine/ParticleSystem.h"

namespace {

ParticleEffectManager* g_instance = nullptr;

} // namespace

ParticleEffectManager* ParticleEffectManager::getInstance() {
    if (!g_instance) {
        // Not autoreleased: the global holds the reference from new, which destroyInstance gives
        // back.
        g_instance = new ParticleEffectManager();
        g_instance->init();
    }
    return g_instance;
}

void ParticleEffectManager::destroyInstance() {
    if (!g_instance) return;
    g_instance->release();
    g_instance = nullptr;
}

bool ParticleEffectManager::init() {
    if (!engine::Node::init()) return false;
    _effects.clear();
    loadMaster();
    return true;
}

void ParticleEffectManager::loadMaster() {
    for (const engine::Value& row : JsonUtils::getVectorFromFilePath(MASTER_FILE)) {
        ParticleEffectInfo* info = ParticleEffectInfo::create();
        if (!info) continue;
        info->setDataFromMap(row.asValueMap());
        _effects.insert(info->getEffectId(), info);
    }
}

engine::ParticleSystemQuad* ParticleEffectManager::getEffect(EffectType type) {
    ParticleEffectInfo* info = _effects.at(type);
    if (!info) return nullptr;
    std::string fileName = info->getFileName();
    if (fileName.empty()) Print::error("%s / エフェクトが正しく取得できませんでした: %d", __PRETTY_FUNCTION__, type);
    // The name serves as folder and as file: "star" gives
    // "particle_effect/effect/star/star.plist".
    std::string path = std::string(EFFECT_DIRECTORY) + "/" + fileName + "/" + fileName + ".plist";
    return engine::ParticleSystemQuad::create(path);
}
