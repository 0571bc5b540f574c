// The story player's data: a ticket of 2,000 scenes read into scene records (each character's
// sheets found in a character folder of 60 sheets), against a bare RapidJSON parse of the same
// file.

#include <benchmark/benchmark.h>

#include <rapidjson/document.h>

#include <optional>
#include <string>

#include "Models/Story/StorySceneModel.h"
#include "TempDir.h"
#include "UtilClasses/F.h"
#include "UtilClasses/JsonUtils.h"
#include "engine/AutoreleasePool.h"
#include "engine/FileUtils.h"

namespace {

constexpr int kScenes = 2000;
constexpr int kSheets = 60;

// Scenes as the ticket files hold them: a speaker and a line, a background, one or two
// characters, now and then music, effects, a still and answers.
std::string makeTicket(int scenes) {
    std::string text = R"({"tickets": {"scenes": [)";
    for (int id = 1; id <= scenes; ++id) {
        if (id > 1) text += ',';
        const std::string n = std::to_string(id);
        const std::string face = "c0" + std::to_string(id % 6) + "_face_0" + std::to_string(id % 10) + "_00";
        text += R"({"scene_id": )" + n + R"(, "next_scene_id": )" + (id == scenes ? "-1" : std::to_string(id + 1)) +
                R"(, "name_window_text": "蓮", "story_text": "放學後，要不要<red>一起</red>去圖書館？第)" + n +
                R"(句。", "voice_cd": "c01_st_)" + n + R"(", "background": {"img_hash": "bg_000)" +
                std::to_string(id % 8) +
                R"(", "extension": "png", "base_color": "000000", "init_position": "center", "move_duration": 0.5},
                   "characters": [{"chara_cd": "c01", "main_chara_img": ")" +
                face + R"(_00.png", "changed_face_img": ")" + face + R"(_01.png", "face_blink_img": ")" + face +
                R"(_02.png", "position_type": 1, "z_order": 1, "chara_effect": 2})";
        if (id % 3 == 0)
            text += R"(, {"chara_cd": "c02", "main_chara_img": "c02_face_01_00_00.png", "changed_face_img": "",
                        "position_type": 3, "z_order": 2, "shake_pattern": 1, "shake_count": 2})";
        text += "]";
        if (id % 10 == 0) text += R"(, "bgm_id": 3, "bgm_effect": 1, "bgm_delay": 0.5, "se_id": 101, "se_effect": 1)";
        if (id % 25 == 0) text += R"(, "ss_1_effect": 4, "ss_1_position_x": 10, "still_image_2": "st_01.png")";
        if (id % 50 == 0)
            text += R"(, "answers": [{"answer_no": 1, "next_scene_id": 4, "answer_word": "好啊，一起去吧。"},
                                      {"answer_no": 2, "next_scene_id": 5, "answer_word": "今天有點事……"}])";
        text += "}";
    }
    return text + "]}}";
}

struct Fixture {
    bnetest::TempDir temp;
    std::string json = makeTicket(kScenes);

    Fixture() {
        for (int chara = 0; chara < kSheets / 10; ++chara)
            for (int face = 0; face < 10; ++face) {
                const std::string sheet = "c0" + std::to_string(chara) + "_face_0" + std::to_string(face) + "_00";
                bnetest::writeFile(temp / ("files/story_image/image/chara/" + sheet + ".plist"), "<plist/>");
                bnetest::writeFile(temp / ("files/story_image/image/chara/" + sheet + ".png"), "x");
            }
        auto* files = engine::FileUtils::getInstance();
        files->setDefaultResourceRootPath(temp / "package/");
        files->setWritablePath(temp / "files/");
        files->setSearchPaths({temp / "files/"});
    }
};

Fixture& fixture() {
    static Fixture* f = new Fixture();
    return *f;
}

void BM_RapidJsonParseTicket(benchmark::State& state) {
    const std::string& json = fixture().json;
    for (auto _ : state) {
        rapidjson::Document document;
        document.Parse(json.data(), json.size());
        benchmark::DoNotOptimize(document.IsObject());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(json.size()));
}
BENCHMARK(BM_RapidJsonParseTicket)->Unit(benchmark::kMillisecond);

// The ticket text into a value map alone, as JsonUtils reads every file.
void BM_TicketIntoValueMap(benchmark::State& state) {
    const std::string& json = fixture().json;
    for (auto _ : state) {
        engine::ValueMap root = JsonUtils::getMapFromJsonString(json);
        benchmark::DoNotOptimize(root.size());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(json.size()));
}
BENCHMARK(BM_TicketIntoValueMap)->Unit(benchmark::kMillisecond);

// The ticket text into a value map, then every scene into its records, each folder listed once
// as the story model reads a ticket (with the argument 0: listed for every character).
void BM_TicketIntoSceneRecords(benchmark::State& state) {
    const std::string& json = fixture().json;
    for (auto _ : state) {
        std::optional<F::ListingScope> scope;
        if (state.range(0)) scope.emplace();
        engine::ValueMap root = JsonUtils::getMapFromJsonString(json);
        size_t made = 0;
        for (const engine::Value& scene : root.at("tickets").asValueMap().at("scenes").asValueVector())
            made += StorySceneModel::createWithValueMap(scene.asValueMap()) != nullptr;
        if (made != kScenes) state.SkipWithError("a scene was not made");
        engine::AutoreleasePool::getInstance()->clear();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(json.size()));
}
BENCHMARK(BM_TicketIntoSceneRecords)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace
