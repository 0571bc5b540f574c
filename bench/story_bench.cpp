// The story player's data: a ticket of 2,000 scenes read into scene records (each character's
// sheets found in a character folder of 60 sheets), against a bare RapidJSON parse of the same
// file; and scene changes through a ticket of 200 scenes whose characters' sheets are encrypted
// 256 x 256 pictures: the main thread's time per change (the change, then its frames) with the
// preload worker decoding two scenes ahead, against decoding the same sheets on the main thread.

#include <benchmark/benchmark.h>

#include <rapidjson/document.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "ImageFixtures.h"
#include "Models/Story/StoryModelManager.h"
#include "Models/Story/StorySceneModel.h"
#include "StoryFixtures.h"
#include "TempDir.h"
#include "UtilClasses/F.h"
#include "UtilClasses/JsonUtils.h"
#include "contentpack/Manifest.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scheduler.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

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

// ---- Scene changes ----

constexpr int kTicketScenes = 200;

struct Chapter {
    bnetest::TempDir temp;

    // Scene k shows sheet k / 4 and, every third scene, sheet 60 + k / 10.
    static std::vector<int> sheetsOf(int scene) {
        std::vector<int> sheets{scene / 4 % 60};
        if (scene % 3 == 0) sheets.push_back(60 + scene / 10 % 20);
        return sheets;
    }

    Chapter() {
        const std::string files = temp / "files/";
        uint32_t seed = 7;
        for (int n = 0; n < 80; ++n) {
            const std::string sheet = bnetest::story::sheetName(n);
            bnetest::story::writeSheet(files, sheet);
            // Noise, which no compression shrinks, so that decoding costs what a real sheet does.
            bnetest::Pixels pixels = bnetest::makePixels(256, 256, [&](int, int) {
                seed = seed * 1103515245u + 12345u;
                return (seed & 0xFFFFFF00u) | 0xFF;
            });
            bnetest::writeFile(files + "story_image/image/chara/" + sheet + ".png",
                               contentpack::encryptResource(bnetest::encodePng(pixels)));
        }
        std::string scenes;
        for (int id = 1; id <= kTicketScenes; ++id) {
            std::string characters;
            for (int sheet : sheetsOf(id))
                characters +=
                    (characters.empty() ? "" : ", ") + bnetest::story::character(bnetest::story::sheetName(sheet));
            scenes += (id > 1 ? "," : "") + std::string(R"({"scene_id": )") + std::to_string(id) +
                      R"(, "next_scene_id": )" + std::to_string(id < kTicketScenes ? id + 1 : -1) +
                      R"(, "background": {"img_hash": "bg", "extension": "png"}, "characters": [)" + characters + "]}";
        }
        bnetest::story::writeTicket(files, 3, 1, scenes);
    }
};

// One pass through the ticket at a time; each benchmark iteration is one scene change, timed by
// hand so that only the main thread's work counts, not its waits for the worker.
void sceneChanges(benchmark::State& state, bool withWorker) {
    static Chapter* chapter = new Chapter();
    engine::Director::destroyInstance();
    engine::SpriteFrameCache::destroyInstance();
    auto* files = engine::FileUtils::getInstance();
    files->setDefaultResourceRootPath(chapter->temp / "package/");
    files->setWritablePath(chapter->temp / "files/");
    files->setSearchPaths({chapter->temp / "files/"});
    engine::Director* director = engine::Director::getInstance();
    engine::TextureCache* textures = director->getTextureCache();
    using Clock = std::chrono::steady_clock;
    auto frame = [&] { director->mainLoop(1.0f / 60); };

    std::unique_ptr<StoryModelManager> model;
    int scene = kTicketScenes;
    for (auto _ : state) {
        if (scene == kTicketScenes) {
            model.reset();
            frame();
            model = std::make_unique<StoryModelManager>(3, 1, 1);
            model->parseJsonAndCheckHash();
            if (withWorker) model->beginPreloadCharactersTextureThread();
            scene = 0;
        }
        ++scene;
        const Clock::time_point start = Clock::now();
        model->updateCurrentSceneID(scene);
        model->loadCurrentSceneSpriteResource();
        if (withWorker) model->preloadCharactersTextureToCacheAsync();
        model->clearUnusedResource();
        frame();
        Clock::duration busy = Clock::now() - start;
        // The reader takes a while over each scene: the worker catches up meanwhile, and the
        // frames that take its pictures count.
        if (withWorker && scene + 2 <= kTicketScenes) {
            for (int sheet : Chapter::sheetsOf(scene + 2)) {
                const std::string path =
                    chapter->temp / ("files/story_image/image/chara/" + bnetest::story::sheetName(sheet) + ".png");
                while (!textures->getTextureForKey(path)) {
                    if (!director->getScheduler()->waitForMainThreadFunctions(std::chrono::seconds(5))) break;
                    const Clock::time_point taken = Clock::now();
                    frame();
                    busy += Clock::now() - taken;
                }
            }
        }
        state.SetIterationTime(std::chrono::duration<double>(busy).count());
    }
    model.reset();
}

void BM_SceneChangeWithPreloadWorker(benchmark::State& state) { sceneChanges(state, true); }
BENCHMARK(BM_SceneChangeWithPreloadWorker)
    ->UseManualTime()
    ->Iterations(kTicketScenes * 3)
    ->Unit(benchmark::kMicrosecond);

void BM_SceneChangeDecodingOnTheMainThread(benchmark::State& state) { sceneChanges(state, false); }
BENCHMARK(BM_SceneChangeDecodingOnTheMainThread)
    ->UseManualTime()
    ->Iterations(kTicketScenes * 3)
    ->Unit(benchmark::kMicrosecond);

} // namespace
