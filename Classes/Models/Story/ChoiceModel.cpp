/*
 * Builds an answer from a map, checking all the keys before it sets a field, so a refused map
 * leaves the fields untouched.
 */
#include "ChoiceModel.h"

#include "UtilClasses/Print.h"
#include "UtilClasses/ValueUtils.h"

ChoiceModel* ChoiceModel::createWithValueMap(const engine::ValueMap& answer) {
    return engine::createAutoreleasedBy<ChoiceModel>(
        [&](ChoiceModel* model) { return model->initWithValueMap(answer); });
}

bool ChoiceModel::initWithValueMap(const engine::ValueMap& answer) {
    // Stops at the first missing key, so one log line appears even if several are missing.
    for (const char* key : {"answer_no", "next_scene_id", "answer_word"}) {
        if (ValueUtils::isExistsKey(answer, key)) continue;
        Print::error("%s / キー\"%s\"は必須です。", __PRETTY_FUNCTION__, key);
        return false;
    }
    answerNo = answer.at("answer_no").asInt();
    nextSceneId = answer.at("next_scene_id").asInt();
    answerWord = answer.at("answer_word").asString();
    return true;
}
