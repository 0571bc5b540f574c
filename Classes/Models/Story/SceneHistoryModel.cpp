#include "SceneHistoryModel.h"

#include "UtilClasses/ValueUtils.h"

SceneHistoryModel* SceneHistoryModel::createWithValueMap(const engine::ValueMap& entry) {
    return engine::createAutoreleasedBy<SceneHistoryModel>(
        [&](SceneHistoryModel* model) { return model->initWithValueMap(entry); });
}

bool SceneHistoryModel::initWithValueMap(const engine::ValueMap& entry) {
    if (ValueUtils::isExistsKey(entry, KEY_SPEAKER)) _speaker = entry.at(KEY_SPEAKER).asString();
    if (ValueUtils::isExistsKey(entry, KEY_TEXT)) _text = entry.at(KEY_TEXT).asString();
    if (ValueUtils::isExistsKey(entry, KEY_VOICE_CODE)) _voiceCode = entry.at(KEY_VOICE_CODE).asString();
    return true;
}
