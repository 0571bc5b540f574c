/*
 * Builds a lesson card from two masters: the card rows in the shared cache give the character code
 * and the pictures, and the character master then gives that character's types. Models copy what
 * they need, so the cache can be released while they live.
 */
#include "LessonCardModel.h"

#include <new>

#include "CharacterDataManager.h"
#include "ModelManager.h"
#include "UtilClasses/JsonUtils.h"
#include "UtilClasses/Print.h"
#include "UtilClasses/ValueUtils.h"

namespace {

// The card rows of the last read, in file order.
engine::ValueVector& cardMasterCache() {
    static engine::ValueVector cache;
    return cache;
}

// "cards/" + the row's file name; "" (logged) when the row names none.
std::string imageName(const engine::ValueMap& row, const char* key) {
    if (!ValueUtils::isExistsKey(row, key, true)) return "";
    return LessonCardModel::IMAGE_FOLDER + row.at(key).asString();
}

} // namespace

void LessonCardModel::loadCardMaster(bool force) {
    engine::ValueVector& cache = cardMasterCache();
    if (!force && !cache.empty()) return;
    // Emptied before the read, so a failed load leaves no old rows and the next create() tries the
    // file again.
    cache.clear();
    engine::ValueMap master = JsonUtils::getMapFromFilePath(MASTER_FILE);
    // operator[] adds an empty value when the key is absent, so the type test below covers both a
    // missing and a malformed list.
    engine::Value& cards = master[KEY_CARDS];
    if (cards.getType() != engine::Value::Type::VECTOR) {
        Print::error("%s / カードマスタがありません: %s", __PRETTY_FUNCTION__, MASTER_FILE);
        return;
    }
    cache = std::move(cards.asValueVector());
    cache.shrink_to_fit();
}

// Swapping with a temporary frees the storage, which clear() would keep as capacity.
void LessonCardModel::releaseCardMasterCache() { engine::ValueVector().swap(cardMasterCache()); }

LessonCardModel* LessonCardModel::create(const std::string& cardCode) {
    auto* model = new (std::nothrow) LessonCardModel();
    if (model && model->init(cardCode)) {
        model->autorelease();
        return model;
    }
    delete model;
    return nullptr;
}

bool LessonCardModel::init(const std::string& cardCode) {
    loadCardMaster(false);
    // Every row of the code, so that the last one wins.
    for (const engine::Value& element : cardMasterCache()) {
        const engine::ValueMap& row = element.asValueMap();
        const engine::Value& cd = row.at(KEY_CD);
        // Only a text code can match; a row whose code is a number is passed over.
        if (cd.getType() != engine::Value::Type::STRING || cd.asStringView() != cardCode) continue;
        ValueUtils::isExistsKey(row, KEY_CHARA_CD, true);
        _charaCode = row.at(KEY_CHARA_CD).asString();
        // A later row of the same code replaces every picture, even with an empty name: if the
        // second of two rows names no cut-in, the first row's cut-in is lost.
        _cardImgName = imageName(row, KEY_MINIGAME_THUMBNAIL_FILE_NAME);
        _cardFullImgName = imageName(row, KEY_CHARA_FILE_NAME);
        _cutinImgName = imageName(row, KEY_MINIGAME_CUT_IN_FILE_NAME);
    }
    if (_charaCode.empty()) Print::error("%s / not found card [%s]!", __PRETTY_FUNCTION__, cardCode.c_str());
    CharacterModel* chara =
        ModelManager::getInstance()->getCharacterDataManager()->getCharacterModelByCharacterCode(_charaCode);
    // Null also for a character of the hidden union type, which the manager never hands out; the
    // card then keeps battle type 1 and union type 5.
    if (chara) {
        _battleType = chara->getBattleType();
        _unionType = chara->getUnionType();
    } else {
        Print::error("%s / キャラクターがいません: %s", __PRETTY_FUNCTION__, _charaCode.c_str());
    }
    return true;
}
