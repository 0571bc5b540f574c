#include "ZVVoiceManager.h"

#include <new>

#include "JsonUtils.h"
#include "Print.h"

ZVVoiceManager* ZVVoiceManager::getInstance() {
    static ZVVoiceManager instance;
    return &instance;
}

void ZVVoiceManager::loadMaster() {
    for (const engine::Value& element : JsonUtils::getVectorFromFilePath("voice/json/voice_mst.json")) {
        // An element that is not an object describes no row.
        if (element.getType() != engine::Value::Type::MAP) continue;
        auto* row = new (std::nothrow) VoiceModel();
        if (!row) continue;
        row->initWithValueMap(element.asValueMap());
        _voiceModels.insert(row->getVoiceCd(), row);
        row->release();
    }
}

void ZVVoiceManager::reloadMaster() {
    _voiceModels.clear();
    loadMaster();
}

VoiceModel* ZVVoiceManager::getVoiceModelByVoiceCd(const std::string& voiceCd) {
    if (_voiceModels.empty()) {
        Print::log("%s / Voice model is Empty!", __PRETTY_FUNCTION__);
        loadMaster();
    }
    VoiceModel* row = _voiceModels.at(voiceCd);
    if (!row) Print::log("%s / Voice model don't exist!", __PRETTY_FUNCTION__);
    return row;
}
