#include "SoundManager.h"

#include <new>

#include "CommonUtility.h"
#include "JsonUtils.h"
#include "Models/ModelManager.h"
#include "Models/UserModel.h"
#include "engine/MainThread.h"

SoundManager* SoundManager::getInstance() {
    static SoundManager* instance = [] {
        auto* manager = new SoundManager();
        manager->init();
        return manager;
    }();
    return instance;
}

bool SoundManager::init() {
    if (!Node::init()) return false;
    runDetached();
    loadMaster();
    return true;
}

void SoundManager::loadMaster() {
    for (const engine::Value& element : JsonUtils::getVectorFromFilePath("sound/json/sound.json")) {
        // An element that is not an object describes no row.
        if (element.getType() != engine::Value::Type::MAP) continue;
        auto* row = new (std::nothrow) SoundModel();
        if (!row) continue;
        row->initWithValueMap(element.asValueMap());
        _soundModels.insert(row->getSoundId(), row);
        row->release();
    }
}

void SoundManager::reloadMaster() {
    if (!engine::isMainThread()) {
        engine::postToMainThread([this] { reloadMaster(); });
        return;
    }
    _soundModels.clear();
    loadMaster();
}

SoundModel* SoundManager::getSoundBySoundId(int soundId) {
    if (_soundModels.empty()) loadMaster();
    SoundModel* row = _soundModels.at(soundId);
    if (!row) return nullptr;
    UserModel* user = ModelManager::getInstance()->getUserModel();
    if (!user || !CommonUtility::isAvailable(user->getServerTime(), row->getStart(), row->getEnd())) return nullptr;
    return row;
}
