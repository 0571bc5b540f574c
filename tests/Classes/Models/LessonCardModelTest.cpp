/*
 * Checks how a LessonCardModel is put together from two masters: the card row gives the character
 * code and pictures, and the character master gives the battle and union type for that code. Card
 * rows sit in a cache shared by all models, which create fills when it is empty and
 * loadCardMaster(true) reads anew. The fixture therefore releases the cache around each test and
 * writes both files before the first card is made.
 */
#include <gtest/gtest.h>

#include <string>

#include "ModelTest.h"
#include "Models/LessonCardModel.h"
#include "Models/ModelManager.h"
#include "TempDir.h"

namespace {

// The types differ from the defaults 1 and 5 for both visible characters, except the battle type
// of c02, so a type really taken from here can be told apart. Union type 0 hides c09 from lookups.
const char* const kCharacters = R"([
    {"chara_id": 1, "chara_cd": "c01", "union_type": 1, "battle_type": 2, "story_start": 1},
    {"chara_id": 2, "chara_cd": "c02", "union_type": 3, "battle_type": 1, "story_start": 1},
    {"chara_id": 9, "chara_cd": "c09", "union_type": 0, "battle_type": 2, "story_start": 1}])";

// Card 1 twice (the later row wins), a card of a character the master lacks, one of a hidden
// character, one without pictures.
const char* const kCards = R"({"cards": [
    {"cd": "card_01_0001_rare4", "chara_cd": "c01", "minigame_thumbnail_file_name": "t1.png",
     "chara_file_name": "f1.png", "minigame_cut_in_file_name": "i1.png", "rarity": 4},
    {"cd": "card_02_0001_rare3", "chara_cd": "c02", "minigame_thumbnail_file_name": "t2.png",
     "chara_file_name": "f2.png", "minigame_cut_in_file_name": "i2.png"},
    {"cd": "card_01_0001_rare4", "chara_cd": "c01", "minigame_thumbnail_file_name": "t1b.png",
     "chara_file_name": "f1b.png", "minigame_cut_in_file_name": "i1b.png"},
    {"cd": "card_77", "chara_cd": "c77", "minigame_thumbnail_file_name": "t7.png",
     "chara_file_name": "f7.png", "minigame_cut_in_file_name": "i7.png"},
    {"cd": "card_09", "chara_cd": "c09", "minigame_thumbnail_file_name": "t9.png",
     "chara_file_name": "f9.png", "minigame_cut_in_file_name": "i9.png"},
    {"cd": "card_bare", "chara_cd": "c02"},
    "not a row",
    {"chara_cd": "c01", "minigame_thumbnail_file_name": "nocode.png"}]})";

class LessonCardModelTest : public bnetest::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        // The cache is static and outlives a test, so rows of an earlier test would otherwise be
        // used in place of the files written here.
        LessonCardModel::releaseCardMasterCache();
        bnetest::writeFile(_package + "chara/json/chara.json", kCharacters);
        writeCards(kCards);
    }
    void TearDown() override {
        LessonCardModel::releaseCardMasterCache();
        ModelTest::TearDown();
    }
    void writeCards(const std::string& json) { bnetest::writeFile(_writable + LessonCardModel::MASTER_FILE, json); }
    // Goes through create, so a call on an empty cache also tries to load the card file.
    static std::string charaOf(const std::string& cardCode) {
        return LessonCardModel::create(cardCode)->getCharaCode();
    }
};

} // namespace

TEST_F(LessonCardModelTest, ACardsCharacterPicturesAndTypes) {
    // Card 1 shows the pictures of its later row, t1b.png and not t1.png. A card whose character
    // is not found keeps its code and pictures but has battle type 1 and union type 5. A missing
    // picture stays empty and does not become the bare directory name, and the row without cd is
    // not found under an empty code.
    const struct {
        const char* card;
        const char* chara;
        int battleType, unionType;
        const char* image;
        const char* fullImage;
        const char* cutin;
    } cases[] = {
        {"card_01_0001_rare4", "c01", 2, 1, "cards/t1b.png", "cards/f1b.png", "cards/i1b.png"},
        {"card_02_0001_rare3", "c02", 1, 3, "cards/t2.png", "cards/f2.png", "cards/i2.png"},
        // Characters the master does not hand out keep the defaults.
        {"card_77", "c77", 1, 5, "cards/t7.png", "cards/f7.png", "cards/i7.png"},
        {"card_09", "c09", 1, 5, "cards/t9.png", "cards/f9.png", "cards/i9.png"},
        {"card_bare", "c02", 1, 3, "", "", ""},
        {"card_unknown", "", 1, 5, "", "", ""},
        {"", "", 1, 5, "", "", ""},
    };
    // Forces a read so the table below runs against kCards whatever the cache held.
    LessonCardModel::loadCardMaster(true);
    for (const auto& c : cases) {
        LessonCardModel* card = LessonCardModel::create(c.card);
        ASSERT_NE(card, nullptr) << c.card;
        EXPECT_EQ(card->getCharaCode(), c.chara) << c.card;
        EXPECT_EQ(card->getBattleType(), c.battleType) << c.card;
        EXPECT_EQ(card->getUnionType(), c.unionType) << c.card;
        EXPECT_EQ(card->getCardImgName(), c.image) << c.card;
        EXPECT_EQ(card->getCardFullImgName(), c.fullImage) << c.card;
        EXPECT_EQ(card->getCutinImgName(), c.cutin) << c.card;
    }
}

TEST_F(LessonCardModelTest, TheCacheIsReadOnceUntilReleased) {
    // The file is rewritten between loads, so each read shows in what the cards say.
    LessonCardModel::loadCardMaster(true);
    writeCards(R"({"cards": [{"cd": "card_02_0001_rare3", "chara_cd": "c01"}]})");
    EXPECT_EQ(charaOf("card_02_0001_rare3"), "c02") << "a filled cache is not read again";
    // Without force a filled cache is left alone, so the rewritten file, which moves the card to
    // c01, does not show yet.
    LessonCardModel::loadCardMaster(false);
    EXPECT_EQ(charaOf("card_02_0001_rare3"), "c02");
    LessonCardModel::loadCardMaster(true);
    EXPECT_EQ(charaOf("card_02_0001_rare3"), "c01") << "force reads it";

    writeCards(kCards);
    LessonCardModel::releaseCardMasterCache();
    // After a release even the unforced load reads the file. The file is then emptied at once, so
    // the c02 found below can come only from the cache.
    LessonCardModel::loadCardMaster(false);
    writeCards(R"({"cards": []})");
    EXPECT_EQ(charaOf("card_02_0001_rare3"), "c02") << "read again after the release";

    // create alone loads an empty cache.
    LessonCardModel::releaseCardMasterCache();
    // The file now holds an empty card list, so create finds nothing. An empty cache counts as not
    // loaded, which is why the next create picks up the rewritten file without a release or force.
    EXPECT_EQ(charaOf("card_02_0001_rare3"), "");
    writeCards(R"({"cards": [{"cd": "card_02_0001_rare3", "chara_cd": "c02"}]})");
    EXPECT_EQ(charaOf("card_02_0001_rare3"), "c02") << "an empty master is tried again";
}

TEST_F(LessonCardModelTest, AMasterWithoutCardsGivesDefaults) {
    // Besides unreadable text this tries a misspelt key, a cards value that is a map instead of an
    // array, and a top level that is not an object. The forced load must not keep rows from the
    // round before.
    for (const char* json : {"", "not json", R"({"card": []})", R"({"cards": {"cd": "card_bare"}})", "[]"}) {
        writeCards(json);
        LessonCardModel::loadCardMaster(true);
        LessonCardModel* card = LessonCardModel::create("card_bare");
        ASSERT_NE(card, nullptr) << json;
        EXPECT_EQ(card->getCharaCode(), "") << json;
        EXPECT_EQ(card->getBattleType(), 1) << json;
        // With no row there is no character code to look up, so the types stay at their defaults.
        EXPECT_EQ(card->getUnionType(), 5) << json;
    }
}
