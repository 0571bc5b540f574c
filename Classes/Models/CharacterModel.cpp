/*
 * Builds a character from a master row: the factory allocates the model, initWithValueMap() copies
 * the columns, and isDeliveredAt() decides the delivered flag. That last rule is static so that
 * CharacterDataManager can apply it again at a later server time.
 */
#include "CharacterModel.h"

#include <new>

#include "ModelManager.h"
#include "UserModel.h"
#include "UtilClasses/CommonUtility.h"

CharacterModel* CharacterModel::createWithValueMap(const engine::ValueMap& row) {
    auto* model = new (std::nothrow) CharacterModel();
    if (model && model->initWithValueMap(row)) {
        model->autorelease();
        return model;
    }
    delete model;
    return nullptr;
}

bool CharacterModel::initWithValueMap(const engine::ValueMap& row) {
    // The folder is put in front even of an empty file name, so this path is never empty.
    _thumbnailImage = "chara/thumbnail/" + row.at("thumbnail_image").asString();
    _charaId = row.at("chara_id").asInt();
    _charaCd = row.at("chara_cd").asString();
    _charaFullname = row.at("chara_fullname").asString();
    _charaName = row.at("chara_name").asString();
    _description = row.at("description").asString();
    _unionType = row.at("union_type").asInt();
    _battleType = row.at("battle_type").asInt();
    _storyStart = row.at("story_start").asInt();
    UserModel* user = ModelManager::getInstance()->getUserModel();
    _isDelivered = user && isDeliveredAt(_storyStart, user->getServerTime());
    return true;
}

bool CharacterModel::isDeliveredAt(int storyStart, int serverTime) {
    // A start of 0 or below, such as the initial -1, means not delivered at any server time.
    return storyStart > 0 && CommonUtility::isAvailable(serverTime, storyStart, 0);
}
