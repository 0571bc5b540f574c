// A ticket of 200 scenes played on the host's road (bne-host --fast, the in-process double with
// the sample pack whose chapter 1 ticket is replaced by the generated one), set beside the bare
// frame loop on the same node tree in one run:
//   story      simulated seconds of the story screen (its arrival to the ticket's end route)
//              per wall second, as the road plays it: the engine's frames, the observer's look
//              at the stage, the reader's taps and the fast clock's short look at what the
//              Java side's threads post
//   bare       the engine's main loop alone on the story screen mid-ticket (scene 100 on stage:
//              background, characters, text window, particles), frame after frame
// The road's frames beyond the bare loop's cost are its own (observer, player, the wait).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "TempDir.h"
#include "contentpack/ContentPack.h"
#include "engine/Director.h"
#include "host/Road.h"

namespace {

namespace fs = std::filesystem;
using clock = std::chrono::steady_clock;

constexpr int kScenes = 200;
// The scene the bare loop runs on, and for how many frames.
constexpr int kBareScene = 100;
constexpr int kBareFrames = 600;

std::string character(const char* code, int position, const std::string& extra = "") {
    return std::string(R"({"chara_cd": ")") + code + R"(", "main_chara_img": ")" + code +
           R"(_face_01_00_00.png", "changed_face_img": ")" + code + R"(_face_01_00_01.png", "face_blink_img": ")" +
           code + R"(_face_01_00_02.png", "position_type": )" + std::to_string(position) + R"(, "z_order": 1)" + extra +
           "}";
}

// Scenes of two speakers over two backgrounds, each tenth scene staging a feature in turn.
std::string ticket() {
    std::string scenes;
    for (int id = 1; id <= kScenes; ++id) {
        const bool first = id % 2 == 1;
        std::string scene = R"({"scene_id": )" + std::to_string(id) + R"(, "next_scene_id": )" +
                            std::to_string(id == kScenes ? -1 : id + 1) + R"(, "name_window_text": ")" +
                            (first ? "蓮" : "透") + R"(", "story_text": "第)" + std::to_string(id) +
                            R"(句。放學後，要不要<red>一起</red>去圖書館？", "background": {"img_hash": ")" +
                            ((id / 20) % 2 ? "bg_0002" : "bg_0001") + R"(", "extension": "png"}, "characters": [)" +
                            character("c01", 2) + ", " + character("c02", 3, first ? R"(, "dark_flg": true)" : "") +
                            "]";
        switch (id % 10) {
        case 1: scene += R"(, "shake": 1)"; break;
        case 2: scene += R"(, "screen_effect": 1)"; break;
        case 3:
            scene += R"(, "textwindow_shake_flg": 1, "textwindow_shake_max_width": 24, )"
                     R"("textwindow_shake_max_height": 12, "textwindow_shake_sec": 0.7)";
            break;
        case 4: scene += R"(, "cut_in_file": "cutin_0001.png", "cut_in_effect": 5)"; break;
        case 5: scene += R"(, "cut_in_file": "cutin_0001.png", "cut_in_effect": 10)"; break;
        case 6: scene += R"(, "filter": 2)"; break;
        case 7: scene += R"(, "screen_effect": -1)"; break;
        case 8: scene += R"(, "auto_play": 1.5)"; break;
        default: break;
        }
        scenes += (scenes.empty() ? "" : ",\n") + scene + "}";
    }
    return R"({"tickets": {"scenes": [)" + scenes + "]}}";
}

void BM_StoryTicketFast(benchmark::State& state) {
    double storySimulated = 0, storyWall = 0, bareSimulated = 0, bareWall = 0;
    int scenesSeen = 0;
    for (auto _ : state) {
        bnetest::TempDir temp;
        const fs::path content = temp / "content";
        fs::copy(contentpack::kContentDir, content, fs::copy_options::recursive);
        bnetest::writeFile(content / "story/1/json/1.json", ticket());

        host::Options options;
        options.fast = true;
        options.dataDir = temp / "data";
        options.contentDir = content;
        std::FILE* out = std::fopen("/dev/null", "w");
        host::Transcript transcript(out, false);
        host::Road road(options, transcript);
        auto* director = engine::Director::getInstance();
        double simStart = -1;
        clock::time_point wallStart;
        road.setEventListener([&](const host::RoadEvent& event) {
            using Kind = host::RoadEvent::Kind;
            if (event.kind == Kind::Screen && event.id == 150) {
                simStart = director->getTotalTime();
                wallStart = clock::now();
            } else if (event.kind == Kind::Scene) {
                ++scenesSeen;
                if (event.id != kBareScene) return;
                // The engine alone on this tree; its frames are taken out of the story's.
                const double interval = director->getAnimationInterval();
                const auto bareStart = clock::now();
                for (int frame = 0; frame < kBareFrames; ++frame) director->mainLoop(static_cast<float>(interval));
                bareWall += std::chrono::duration<double>(clock::now() - bareStart).count();
                bareSimulated += kBareFrames * interval;
            } else if (event.kind == Kind::Route && simStart >= 0) {
                storySimulated += director->getTotalTime() - simStart;
                storyWall += std::chrono::duration<double>(clock::now() - wallStart).count();
            }
        });
        if (road.run() != 0) state.SkipWithError(road.failure().c_str());
        std::fclose(out);
    }
    storySimulated -= bareSimulated;
    storyWall -= bareWall;
    const double n = static_cast<double>(state.iterations());
    state.counters["scenes"] = scenesSeen / n;
    state.counters["story_sim_s"] = storySimulated / n;
    state.counters["story_wall_s"] = storyWall / n;
    state.counters["story_sim_per_wall"] = storyWall > 0 ? storySimulated / storyWall : 0;
    state.counters["bare_sim_per_wall"] = bareWall > 0 ? bareSimulated / bareWall : 0;
    state.counters["bare_over_story"] =
        storyWall > 0 && bareWall > 0 ? (bareSimulated / bareWall) / (storySimulated / storyWall) : 0;
}
BENCHMARK(BM_StoryTicketFast)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

} // namespace
