/*
 * Chooses the combo once, at creation; afterwards the model only answers from its stored fields.
 * init reads the table and tries the friend list before the rival list through _takeCombo, which
 * fills the combo type and both voice codes together, and the first hit ends the search. When
 * neither list matches, the type stays COMBO_NONE and only the first voice code is taken, from the
 * character's own entry.
 */
#include "VSLessonComboModel.h"

#include <new>

#include "UtilClasses/JsonUtils.h"
#include "UtilClasses/Print.h"
#include "UtilClasses/ValueUtils.h"

VSLessonComboModel* VSLessonComboModel::create(const std::string& mainCharaCode, const std::string& partnerCharaCode,
                                               const std::string& rivalCharaCode) {
    auto* model = new (std::nothrow) VSLessonComboModel();
    // The nothrow new gives null when memory runs out, hence the test before init; delete on null
    // does nothing.
    if (model && model->init(mainCharaCode, partnerCharaCode, rivalCharaCode)) {
        model->autorelease();
        return model;
    }
    delete model;
    return nullptr;
}

bool VSLessonComboModel::init(const std::string& mainCharaCode, const std::string& partnerCharaCode,
                              const std::string& rivalCharaCode) {
    const engine::ValueMap table = JsonUtils::getMapFromFilePath(MASTER_FILE);
    // An unknown character still returns true, so create hands out a usable model with its default
    // fields.
    if (!ValueUtils::isExistsKey(table, mainCharaCode, true)) {
        Print::error("%s / VSレッスンのキャラクターがいません: %s", __PRETTY_FUNCTION__, mainCharaCode.c_str());
        return true;
    }
    const engine::ValueMap& entry = table.at(mainCharaCode).asValueMap();
    // The order sets the priority: when both partner and rival match, the friend combo wins and
    // the rival list is not looked at.
    if (_takeCombo(entry, KEY_FRIEND, partnerCharaCode, COMBO_FRIEND)) return true;
    if (_takeCombo(entry, KEY_RIVAL, rivalCharaCode, COMBO_RIVAL)) return true;
    ValueUtils::isExistsKey(entry, KEY_VOICE_CD1, true);
    _cutinVoiceCd1 = entry.at(KEY_VOICE_CD1).asString();
    return true;
}

bool VSLessonComboModel::_takeCombo(const engine::ValueMap& entry, const char* kind, const std::string& charaCode,
                                    int comboType) {
    // Not finding the kind or the character is an ordinary outcome, answered before any field is
    // written, so the next attempt starts from untouched defaults.
    if (!ValueUtils::isExistsKey(entry, kind)) return false;
    const engine::ValueMap& combos = entry.at(kind).asValueMap();
    if (!ValueUtils::isExistsKey(combos, charaCode)) return false;
    const engine::ValueMap& combo = combos.at(charaCode).asValueMap();
    ValueUtils::isExistsKey(combo, KEY_VOICE_CD1, true);
    ValueUtils::isExistsKey(combo, KEY_VOICE_CD2, true);
    _comboType = comboType;
    _cutinVoiceCd1 = combo.at(KEY_VOICE_CD1).asString();
    _cutinVoiceCd2 = combo.at(KEY_VOICE_CD2).asString();
    return true;
}
