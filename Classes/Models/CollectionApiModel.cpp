/*
 * Keeps the list of selectable character codes, which each accepted reply replaces as a whole.
 * save() filters by action and passes the data on to saveUserCharacterList(), and the calendar
 * check searches the result.
 */
#include "CollectionApiModel.h"

#include <algorithm>

#include "UtilClasses/Print.h"
#include "UtilClasses/ValueUtils.h"

using engine::Value;
using engine::ValueMap;

bool CollectionApiModel::init() {
    _charaCodes.push_back("1");
    return true;
}

// The key must stay equal to the action that save() compares, or the replies would be ignored.
ValueMap CollectionApiModel::getSaveKeys() { return ValueMap{{"userCharaSelected", Value(true)}}; }

void CollectionApiModel::save(ValueMap* item) {
    if (!item || item->at("action").asString() != "userCharaSelected") return;
    // An answer without data means none: the list empties.
    saveUserCharacterList(item->at("data").asValueMap());
}

void CollectionApiModel::saveUserCharacterList(const ValueMap& data) {
    // Cleared before the key is checked, so the initial "1" survives a reply only if the reply
    // lists it.
    _charaCodes.clear();
    if (ValueUtils::isExistsKey(data, "chara_cd_list", false)) {
        for (const Value& code : data.at("chara_cd_list").asValueVector()) _charaCodes.push_back(code.asString());
    }
    _charaCodes.shrink_to_fit();
}

bool CollectionApiModel::isSelectableCalendarByCharaCode(const std::string& charaCd) const {
    return std::find(_charaCodes.begin(), _charaCodes.end(), charaCd) != _charaCodes.end();
}
