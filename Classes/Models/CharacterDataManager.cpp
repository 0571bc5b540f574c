/*
 * Reads the character rows into one master list and answers every lookup by filtering that list
 * into a new one and searching it from the front. getCharacterModelList() is the common path: it
 * loads the master when needed, drops hidden characters and, on request, those not delivered yet.
 * A lookup that finds nothing by id, code or name logs it and returns null.
 */
#include "CharacterDataManager.h"

#include "ModelManager.h"
#include "UserModel.h"
#include "UtilClasses/JsonUtils.h"
#include "UtilClasses/Print.h"

using engine::RefVector;

namespace {

constexpr int kHiddenUnionType = 0;

} // namespace

void CharacterDataManager::loadMaster() {
    // Drops the old models before reading, so after a reload a pointer from an earlier query is
    // valid only if its holder retained it.
    _master.clear();
    const engine::ValueVector rows = JsonUtils::getVectorFromFilePath("chara/json/chara.json");
    _master.reserve(rows.size());
    for (const engine::Value& row : rows) {
        // An element that is not an object describes no character.
        if (row.getType() == engine::Value::Type::MAP)
            _master.pushBack(CharacterModel::createWithValueMap(row.asValueMap()));
    }
}

RefVector<CharacterModel*> CharacterDataManager::getCharacterModelList(bool all) {
    if (_master.empty()) loadMaster();
    UserModel* user = ModelManager::getInstance()->getUserModel();
    RefVector<CharacterModel*> list;
    list.reserve(_master.size());
    for (CharacterModel* model : _master) {
        // Without a user model there is no server time to compare with, so a query for delivered
        // characters returns an empty list.
        if (model->getUnionType() == kHiddenUnionType) continue;
        // Decided again at this server time: the model's own flag dates from its load.
        if (!all && !(user && CharacterModel::isDeliveredAt(model->getStoryStart(), user->getServerTime()))) continue;
        list.pushBack(model);
    }
    return list;
}

// Builds a whole list just to count it, so call it once before a loop. The count for all false
// does not bound getCharacterModelAtIndex(), which counts undelivered characters too.
int CharacterDataManager::getCharacterCount(bool all) { return static_cast<int>(getCharacterModelList(all).size()); }

CharacterModel* CharacterDataManager::getCharacterModelAtIndex(int index) {
    if (index < 0) return nullptr;
    // The index counts the filtered list, not the file: with union types 1, 0, 2 in the file,
    // index 1 is the third row.
    return getCharacterModelList(true).at(static_cast<size_t>(index));
}

// The models found stay valid after the list copy is gone: the master holds them.

CharacterModel* CharacterDataManager::getCharacterModelByCharacterID(int id) {
    for (CharacterModel* model : getCharacterModelList(false)) {
        if (model->getCharaId() == id) return model;
    }
    Print::log("%s / キャラクターID: %dが見つかりませんでした", __PRETTY_FUNCTION__, id);
    return nullptr;
}

CharacterModel* CharacterDataManager::getCharacterModelByCharacterCode(const std::string& code) {
    for (CharacterModel* model : getCharacterModelList(true)) {
        if (model->getCharaCd() == code) return model;
    }
    Print::log("%s / キャラクターCode: %sが見つかりませんでした", __PRETTY_FUNCTION__, code.c_str());
    return nullptr;
}

CharacterModel* CharacterDataManager::getCharacterModelByCharacterName(const std::string& name) {
    for (CharacterModel* model : getCharacterModelList(true)) {
        // All three texts of one character are compared before the next character is tried, so an
        // earlier character's description wins over a later one's full name.
        if (model->getCharaFullname() == name || model->getCharaName() == name || model->getDescription() == name)
            return model;
    }
    Print::log("%s / キャラクター名: %sが見つかりませんでした", __PRETTY_FUNCTION__, name.c_str());
    return nullptr;
}
