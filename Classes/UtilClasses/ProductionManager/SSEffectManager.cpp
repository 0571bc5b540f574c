/*
 * Loads the effect master into two maps, one by id and one by code, and builds an SSEffect from a
 * row on request. The first getInstance creates the singleton, whose init fills both maps with the
 * same row objects; later lookups read the maps, not the file.
 */
#include "SSEffectManager.h"

#include "UtilClasses/JsonUtils.h"
#include "UtilClasses/Print.h"

namespace {

SSEffectManager* g_instance = nullptr;

} // namespace

SSEffectManager* SSEffectManager::getInstance() {
    if (!g_instance) {
        g_instance = new SSEffectManager();
        g_instance->init();
    }
    return g_instance;
}

void SSEffectManager::destroyInstance() {
    if (!g_instance) return;
    // Gives up the reference that new created; rows handed out earlier are not kept alive by this
    // class afterwards.
    g_instance->release();
    g_instance = nullptr;
}

bool SSEffectManager::init() {
    if (!engine::Node::init()) return false;
    _effectsById.clear();
    _effectsByCode.clear();
    loadMaster();
    return true;
}

void SSEffectManager::loadMaster() {
    for (const engine::Value& row : JsonUtils::getVectorFromFilePath(MASTER_FILE)) {
        SSEffectInfo* info = SSEffectInfo::create();
        if (!info) continue;
        info->setDataFromMap(row.asValueMap());
        _effectsById.insert(info->getEffectId(), info);
        _effectsByCode.insert(info->getEffectCd(), info);
    }
}

SSEffect* SSEffectManager::getEffect(int effectId, bool allowSkip) {
    SSEffectInfo* info = _effectsById.at(effectId);
    if (!info || info->getFileName().empty()) {
        Print::error("%s / エフェクトが正しく取得できませんでした: %d", __PRETTY_FUNCTION__, effectId);
        // Without a row there is nothing to play; a row without a name still makes its effect.
        if (!info) return nullptr;
    }
    std::string filePath = info->getDirectoryPath() + "/" + info->getFileNameExt();
    // A master loop count of 0 is passed on as 1 and 2 as 3.
    return SSEffect::create(filePath, info->getFileName(), info->getAnimationName(),
                            convertLoopCount(info->getLoopCount()), allowSkip, "");
}

SSEffectInfo* SSEffectManager::getEffectInfoByCode(const std::string& effectCode) {
    SSEffectInfo* info = _effectsByCode.at(effectCode);
    // A row without a file name is logged but still returned, so callers must check the name too.
    if (!info || info->getFileName().empty())
        Print::error("%s / エフェクトが正しく取得できませんでした: %s", __PRETTY_FUNCTION__, effectCode.c_str());
    return info;
}
