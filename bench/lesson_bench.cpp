// The lesson screens' use of the card master: LessonCardModel::loadCardMaster with force on a
// master of 10,000 cards, four card lookups and the release of the cache, against the bare read
// of the same file (the file utilities' read and a RapidJSON parse): compare
// BM_CardMasterLoadAndFourLookups with BM_BareCardMasterRead in one run.

#include <benchmark/benchmark.h>

#include <rapidjson/document.h>

#include <cstdio>
#include <string>

#include "Models/LessonCardModel.h"
#include "Models/ModelManager.h"
#include "TempDir.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"

namespace {

constexpr int kCards = 10000;

// Used both to write the master and to look cards up, so the two cannot drift apart. Card 9999
// gives 9999 % 20 + 1 = 20 and 9999 % 5 + 1 = 5, hence "card_20_9999_rare5": 18 characters, well
// within the buffer.
std::string cardCode(int i) {
    char code[32];
    std::snprintf(code, sizeof code, "card_%02d_%04d_rare%d", i % 20 + 1, i, i % 5 + 1);
    return code;
}

// The card master and a character master of 20 characters under a fresh package root.
struct Stage {
    Stage() {
        auto* files = engine::FileUtils::getInstance();
        files->setDefaultResourceRootPath(temp.path());
        files->setWritablePath(temp / "files/");
        files->setSearchPaths({temp / "files/"});
        std::string cards = R"({"cards": [)";
        for (int i = 0; i < kCards; ++i) {
            // Takes the same i % 20 + 1 as cardCode, so the codes run from c01 to c20 and each
            // card points at a character written below.
            char chara[8];
            std::snprintf(chara, sizeof chara, "c%02d", i % 20 + 1);
            cards += std::string(i ? "," : "") + R"({"id": )" + std::to_string(i) + R"(, "cd": ")" + cardCode(i) +
                     R"(", "chara_cd": ")" + chara + R"(", "name": "卡片名稱", "rarity": )" +
                     std::to_string(i % 5 + 1) + R"(, "minigame_thumbnail_file_name": "thumb_)" + std::to_string(i) +
                     R"(.png", "chara_file_name": "full_)" + std::to_string(i) +
                     R"(.png", "minigame_cut_in_file_name": "cutin_)" + std::to_string(i) + R"(.png"})";
        }
        bnetest::writeFile(temp / "files/cards/json/mst.json", cards + "]}");
        // The zero put before numbers under 10 matches the "%02d" of the cards. The battle_type of
        // 2 in each row is what the lookup benchmark tests for.
        std::string charas = "[";
        for (int i = 1; i <= 20; ++i)
            charas += std::string(i > 1 ? "," : "") + R"({"chara_id": )" + std::to_string(i) + R"(, "chara_cd": "c)" +
                      (i < 10 ? "0" : "") + std::to_string(i) + R"(", "union_type": 1, "battle_type": 2})";
        bnetest::writeFile(temp / "files/chara/json/chara.json", charas + "]");
        engine::Director::getInstance();
    }
    // A benchmark function can be called several times while the iteration count is being chosen,
    // so the shared instances are torn down with each Stage. The folder goes last, as members are
    // destroyed after this body.
    ~Stage() {
        LessonCardModel::releaseCardMasterCache();
        ModelManager::destroyInstance();
        engine::Director::destroyInstance();
    }
    bnetest::TempDir temp;
};

void BM_BareCardMasterRead(benchmark::State& state) {
    Stage stage;
    for (auto _ : state) {
        std::string text = engine::FileUtils::getInstance()->getStringFromFile("cards/json/mst.json");
        rapidjson::Document document;
        document.Parse(text.data(), text.size());
        // The size is read only if the parse succeeded, since || stops at the first true operand.
        if (document.HasParseError() || document["cards"].Size() != unsigned(kCards))
            state.SkipWithError("the master did not parse");
        benchmark::DoNotOptimize(document);
    }
}
BENCHMARK(BM_BareCardMasterRead)->Unit(benchmark::kMillisecond);

void BM_CardMasterLoadAndFourLookups(benchmark::State& state) {
    Stage stage;
    // Built outside the timed loop; the positions run from near the start of the master to its
    // last card.
    const std::string codes[4] = {cardCode(1), cardCode(2500), cardCode(7000), cardCode(9999)};
    for (auto _ : state) {
        LessonCardModel::loadCardMaster(true);
        for (const std::string& code : codes) {
            LessonCardModel* card = LessonCardModel::create(code);
            if (card->getBattleType() != 2) state.SkipWithError("a card was not found");
        }
        // Inside the loop, so freeing the cache is timed, as freeing the document is in the bare
        // read.
        LessonCardModel::releaseCardMasterCache();
    }
}
BENCHMARK(BM_CardMasterLoadAndFourLookups)->Unit(benchmark::kMillisecond);

} // namespace
