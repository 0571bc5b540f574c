// The animation effect node running 1,000 frames that each carry a command ({"se": 2001}: the
// string trimmed and parsed, the sound looked up and played by the audio engine), against the
// bare kit player delivering the same 1,000 user data to an empty callback, both in a running
// scene whose engine frames move the clock (so the 0.25 s sounds end as on a phone): compare
// BM_EffectRuns1000Commands with BM_BarePlayer1000Frames in one run.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "EffectFixtures.h"
#include "Models/ModelManager.h"
#include "TempDir.h"
#include "UtilClasses/PlaySound.h"
#include "UtilClasses/ProductionManager/SSEffect.h"
#include "UtilClasses/SoundManager.h"
#include "animkit/Player.h"
#include "animkit/ResourceManager.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"

namespace {

constexpr int kFrames = 1000;

// A project "bench" of 1,000 frames at 60 fps, a command on every frame, and the sounds it
// names, under a fresh writable folder.
struct Stage {
    Stage() {
        auto* files = engine::FileUtils::getInstance();
        files->setDefaultResourceRootPath(temp.path());
        files->setWritablePath(temp / "files/");
        files->setSearchPaths({temp / "files/"});
        std::vector<bnetest::EffectFrame> commands;
        commands.reserve(kFrames);
        for (int frame = 0; frame < kFrames; ++frame) commands.push_back({frame, R"( {"se": 2001} )"});
        bnetest::writeEffectProject(temp / "files/", "bench/bench.ssbp", "bench", kFrames, commands);
        bnetest::writeEffectSounds(temp / "files/");
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
    }
    static void runFrames() {
        for (int i = 0; i <= kFrames; ++i) engine::Director::getInstance()->mainLoop(1.0f / 60);
    }
    ~Stage() {
        SoundManager::destroyInstance();
        PlaySound::destroyInstance();
        ModelManager::destroyInstance();
        animkit::ResourceManager::destroyInstance();
        engine::Director::destroyInstance();
    }
    bnetest::TempDir temp;
    engine::Scene* scene = nullptr;
};

void BM_BarePlayer1000Frames(benchmark::State& state) {
    Stage stage;
    animkit::ResourceManager::getInstance()->addData("spritestudio/bench/bench.ssbp");
    animkit::Player* player = animkit::Player::create();
    player->setData("bench");
    stage.scene->addChild(player);
    size_t delivered = 0;
    player->setUserDataCallback(
        [&](animkit::Player*, const animkit::UserData* data) { delivered += !data->str.empty(); });
    for (auto _ : state) {
        player->play("anime_1", 1, 0);
        Stage::runFrames();
    }
    if (delivered != size_t(kFrames) * size_t(state.iterations())) state.SkipWithError("not every frame was delivered");
}
BENCHMARK(BM_BarePlayer1000Frames)->Unit(benchmark::kMillisecond);

void BM_EffectRuns1000Commands(benchmark::State& state) {
    Stage stage;
    SSEffect* effect = SSEffect::create("bench/bench.ssbp", "bench", 1, true, "");
    size_t played = 0;
    effect->setPlayEndCallback([&] { played += !engine::AudioEngine::getInstance()->getEffectStates().empty(); });
    stage.scene->addChild(effect);
    for (auto _ : state) {
        effect->play("");
        Stage::runFrames();
        // Each run starts as a screen would: the play ids of the sounds before are forgotten.
        state.PauseTiming();
        SoundManager::getInstance()->stopAllEffects();
        state.ResumeTiming();
    }
    // The last command's sound still plays at the end.
    if (played != size_t(state.iterations())) state.SkipWithError("the commands played no sound");
}
BENCHMARK(BM_EffectRuns1000Commands)->Unit(benchmark::kMillisecond);

} // namespace
