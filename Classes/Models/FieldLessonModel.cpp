/*
 * Looks up one lesson by its animation id and copies the codes out of the table, so the model does
 * not depend on the table once init() has returned.
 */
#include "FieldLessonModel.h"

#include <new>

#include "UtilClasses/JsonUtils.h"
#include "UtilClasses/Print.h"
#include "UtilClasses/ValueUtils.h"

FieldLessonModel* FieldLessonModel::create(const std::string& animationId) {
    auto* model = new (std::nothrow) FieldLessonModel();
    if (model && model->init(animationId)) {
        model->autorelease();
        return model;
    }
    delete model;
    return nullptr;
}

bool FieldLessonModel::init(const std::string& animationId) {
    const engine::ValueMap table = JsonUtils::getMapFromFilePath(MASTER_FILE);
    if (!ValueUtils::isExistsKey(table, animationId, true)) {
        Print::error("%s / フィールドレッスンがありません: %s", __PRETTY_FUNCTION__, animationId.c_str());
        // Still a success: false would make create() delete the model and return null instead of a
        // model with empty codes.
        return true;
    }
    const engine::ValueMap& row = table.at(animationId).asValueMap();
    // Called only for the log line; the result is not needed, because at() below reads a missing
    // key as the default value.
    for (const char* key : {KEY_CHARA_CD, KEY_START_VOICE_CD, KEY_ACTION_VOICE_CD, KEY_WIN_VOICE_CD})
        ValueUtils::isExistsKey(row, key, true);
    _charaCd = row.at(KEY_CHARA_CD).asString();
    _startVoiceCd = row.at(KEY_START_VOICE_CD).asString();
    _actionVoiceCd = row.at(KEY_ACTION_VOICE_CD).asString();
    _winVoiceCd = row.at(KEY_WIN_VOICE_CD).asString();
    return true;
}
