// The lesson masters from one input: the card master, the field lesson table and the VS lesson
// combo table, each taken with its length first, then four codes. The card master is loaded with
// force and every code of the file and of the input looked up: the last row of the code gives the
// character and its three pictures (empty or under "cards/"), the character master the battle and
// union type (1 and 5 without one). A load without force keeps what the cache holds, a released
// cache is read again. Field lesson rows and VS combos are asked for with the input's codes and
// every key of the files: the codes are the row's, and without a combo no second cut-in voice.

#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "Models/CharacterDataManager.h"
#include "Models/FieldLessonModel.h"
#include "Models/LessonCardModel.h"
#include "Models/ModelManager.h"
#include "Models/VSLessonComboModel.h"
#include "Sandbox.h"
#include "UtilClasses/JsonUtils.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/Log.h"

using engine::Value;
using engine::ValueMap;

namespace {

constexpr size_t kMaxFile = 0xFFFF;
constexpr size_t kMaxCode = 64;

void setUp() {
    const engine::LogCapture quiet({engine::LogSink::Android, engine::LogSink::Engine});
    const bnefuzz::Sandbox& sandbox = bnefuzz::Sandbox::get();
    engine::Director::getInstance();
    bnefuzz::writeFile(sandbox.writable() + "chara/json/chara.json", R"([
        {"chara_id": 1, "chara_cd": "c01", "union_type": 1, "battle_type": 2, "story_start": 1},
        {"chara_id": 2, "chara_cd": "c02", "union_type": 3, "battle_type": 1, "story_start": 1},
        {"chara_id": 9, "chara_cd": "c09", "union_type": 0, "battle_type": 2, "story_start": 1}])");
    ModelManager::getInstance()->getCharacterDataManager()->loadMaster();
}

bool underCards(const std::string& name) {
    return name.empty() || name.compare(0, 6, LessonCardModel::IMAGE_FOLDER) == 0;
}

// Only a code written as a string names a card.
const Value& codeOf(const Value& row) { return row.asValueMap().at(LessonCardModel::KEY_CD); }

// The last row of the code, or null.
const ValueMap* rowOf(const engine::ValueVector& rows, const std::string& code) {
    const ValueMap* found = nullptr;
    for (const Value& row : rows) {
        const Value& cd = codeOf(row);
        if (cd.getType() == Value::Type::STRING && cd.asString() == code) found = &row.asValueMap();
    }
    return found;
}

void checkCard(const std::string& code, const engine::ValueVector& rows) {
    LessonCardModel* card = LessonCardModel::create(code);
    FUZZ_CHECK(card != nullptr);
    const ValueMap* row = rowOf(rows, code);
    FUZZ_CHECK(card->getCharaCode() == (row ? row->at(LessonCardModel::KEY_CHARA_CD).asString() : ""));
    for (const std::string& image : {card->getCardImgName(), card->getCardFullImgName(), card->getCutinImgName()})
        FUZZ_CHECK(underCards(image));
    if (!row) FUZZ_CHECK(card->getCardImgName().empty() && card->getCutinImgName().empty());
    CharacterModel* chara =
        ModelManager::getInstance()->getCharacterDataManager()->getCharacterModelByCharacterCode(card->getCharaCode());
    FUZZ_CHECK(card->getBattleType() == (chara ? chara->getBattleType() : 1));
    FUZZ_CHECK(card->getUnionType() == (chara ? chara->getUnionType() : 5));
}

void checkFieldLesson(const std::string& id, const ValueMap& table) {
    FieldLessonModel* lesson = FieldLessonModel::create(id);
    FUZZ_CHECK(lesson != nullptr);
    const ValueMap& row = table.at(id).asValueMap();
    FUZZ_CHECK(lesson->getCharaCd() == row.at(FieldLessonModel::KEY_CHARA_CD).asString());
    FUZZ_CHECK(lesson->getStartVoiceCd() == row.at(FieldLessonModel::KEY_START_VOICE_CD).asString());
    FUZZ_CHECK(lesson->getActionVoiceCd() == row.at(FieldLessonModel::KEY_ACTION_VOICE_CD).asString());
    FUZZ_CHECK(lesson->getWinVoiceCd() == row.at(FieldLessonModel::KEY_WIN_VOICE_CD).asString());
}

void checkCombo(const std::string& main, const std::string& partner, const std::string& rival, const ValueMap& table) {
    VSLessonComboModel* combo = VSLessonComboModel::create(main, partner, rival);
    FUZZ_CHECK(combo != nullptr);
    const int type = combo->getComboType();
    FUZZ_CHECK(type >= VSLessonComboModel::COMBO_NONE && type <= VSLessonComboModel::COMBO_RIVAL);
    const ValueMap& entry = table.at(main).asValueMap();
    if (type == VSLessonComboModel::COMBO_NONE) {
        FUZZ_CHECK(combo->getCutinVoiceCd2().empty());
        FUZZ_CHECK(combo->getCutinVoiceCd1() == entry.at(VSLessonComboModel::KEY_VOICE_CD1).asString());
        return;
    }
    const char* kind =
        type == VSLessonComboModel::COMBO_FRIEND ? VSLessonComboModel::KEY_FRIEND : VSLessonComboModel::KEY_RIVAL;
    const ValueMap& combos = entry.at(kind).asValueMap();
    const std::string& with = type == VSLessonComboModel::COMBO_FRIEND ? partner : rival;
    FUZZ_CHECK(combos.find(with) != combos.end());
    const ValueMap& row = combos.at(with).asValueMap();
    FUZZ_CHECK(combo->getCutinVoiceCd1() == row.at(VSLessonComboModel::KEY_VOICE_CD1).asString());
    FUZZ_CHECK(combo->getCutinVoiceCd2() == row.at(VSLessonComboModel::KEY_VOICE_CD2).asString());
}

} // namespace

BNE_FUZZ_TARGET(lesson_master, setUp) {
    const engine::LogCapture quiet({engine::LogSink::Android, engine::LogSink::Engine});
    bnefuzz::Input input(data, size);
    const std::string cards = input.bytes(kMaxFile);
    const std::string fieldLessons = input.bytes(kMaxFile);
    const std::string vsLessons = input.bytes(kMaxFile);
    std::vector<std::string> codes;
    for (int i = 0; i < 4; ++i) codes.push_back(input.bytes(kMaxCode));
    const std::string& writable = bnefuzz::Sandbox::get().writable();
    bnefuzz::writeFile(writable + LessonCardModel::MASTER_FILE, cards);
    bnefuzz::writeFile(writable + FieldLessonModel::MASTER_FILE, fieldLessons);
    bnefuzz::writeFile(writable + VSLessonComboModel::MASTER_FILE, vsLessons);

    const ValueMap cardMaster = JsonUtils::getMapFromJsonString(cards);
    const Value& cardRows = cardMaster.at(LessonCardModel::KEY_CARDS);
    const engine::ValueVector rows =
        cardRows.getType() == Value::Type::VECTOR ? cardRows.asValueVector() : engine::ValueVector();

    LessonCardModel::loadCardMaster(true);
    std::vector<std::string> cardCodes = codes;
    for (const Value& row : rows) cardCodes.push_back(codeOf(row).asString());
    for (const std::string& code : cardCodes) checkCard(code, rows);

    // Another master: a full cache keeps the old rows, an empty one reads the new file.
    const char* replacement = R"({"cards": [{"cd": "card_r", "chara_cd": "c02", "chara_file_name": "r.png"}]})";
    bnefuzz::writeFile(writable + LessonCardModel::MASTER_FILE, replacement);
    const engine::ValueVector replacementRows =
        JsonUtils::getMapFromJsonString(replacement).at(LessonCardModel::KEY_CARDS).asValueVector();
    LessonCardModel::loadCardMaster(false);
    checkCard("card_r", rows.empty() ? replacementRows : rows);
    LessonCardModel::releaseCardMasterCache();
    checkCard("card_r", replacementRows);
    LessonCardModel::releaseCardMasterCache();

    const ValueMap fieldTable = JsonUtils::getMapFromJsonString(fieldLessons);
    std::vector<std::string> ids = codes;
    for (const auto& [id, row] : fieldTable) ids.push_back(id);
    for (const std::string& id : ids) checkFieldLesson(id, fieldTable);

    const ValueMap vsTable = JsonUtils::getMapFromJsonString(vsLessons);
    checkCombo(codes[0], codes[1], codes[2], vsTable);
    checkCombo(codes[0], "", codes[3], vsTable);
    for (const auto& [main, entry] : vsTable) {
        const ValueMap& friends = entry.asValueMap().at(VSLessonComboModel::KEY_FRIEND).asValueMap();
        const ValueMap& rivals = entry.asValueMap().at(VSLessonComboModel::KEY_RIVAL).asValueMap();
        checkCombo(main, codes[1], codes[2], vsTable);
        for (const auto& [partner, combo] : friends) checkCombo(main, partner, codes[2], vsTable);
        for (const auto& [rival, combo] : rivals) checkCombo(main, codes[1], rival, vsTable);
    }
    engine::AutoreleasePool::getInstance()->clear();
}
