// The story stage: a scene change with three characters (each kept and updated with a new
// expression, or made anew; one fades through its snapshot or enters, one hops, one stands), its first
// frame and the player's skip that ends the cross-fades and effects, against making three bare
// sprites from the same cached frames.

#include <benchmark/benchmark.h>

#include <string>

#include "Layers/StoryCharacterManager.h"
#include "Models/Story/StoryCharacterModel.h"
#include "Models/Story/StorySceneModel.h"
#include "StoryFixtures.h"
#include "TempDir.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

namespace {

const char* const kSheets[] = {"c01_face_01_00", "c02_face_01_00", "c03_face_01_00"};

// Three characters' sheets (a 256 x 512 body, two faces and a blink picture each, as large as
// the game's) in the sprite-frame cache of a running scene.
struct Stage {
    bnetest::TempDir temp;
    engine::Scene* scene = nullptr;

    Stage() {
        auto* files = engine::FileUtils::getInstance();
        files->setDefaultResourceRootPath(temp / "package/");
        files->setWritablePath(temp / "files/");
        files->setSearchPaths({temp / "files/"});
        engine::Director* director = engine::Director::getInstance();
        for (const char* sheet : kSheets) {
            const std::string s = sheet;
            bnetest::story::loadSheet(temp / "files/", s, 512, 512,
                                      {{s + "_00.png", 0, 0, 256, 512, 0xF2A7B8FF},
                                       {s + "_01.png", 256, 0, 128, 128, 0x7A3B52FF},
                                       {s + "_02.png", 384, 0, 128, 128, 0x24415EFF},
                                       {s + "_03.png", 256, 128, 128, 128, 0x000000FF}});
        }
        scene = engine::Scene::create();
        director->runWithScene(scene);
        director->mainLoop(1.0f / 60);
    }
};

Stage& stage() {
    static Stage* s = new Stage();
    return *s;
}

StoryCharacterModel* character(int index, int position, const char* face, int effect) {
    const std::string sheet = kSheets[index];
    engine::ValueMap map{{"chara_cd", engine::Value("c0" + std::to_string(index + 1))},
                         {"main_chara_img", engine::Value(sheet + "_00.png")},
                         {"changed_face_img", engine::Value(sheet + "_" + face + ".png")},
                         {"face_blink_img", engine::Value(sheet + "_03.png")},
                         {"position_type", engine::Value(position)},
                         {"z_order", engine::Value(index + 1)},
                         {"chara_effect", engine::Value(effect)},
                         {"path_prefix", engine::Value(StorySceneModel::CHARA_PATH_PREFIX)}};
    return StoryCharacterModel::createWithValueMap(map);
}

void BM_ThreeBareSpritesFromCachedFrames(benchmark::State& state) {
    stage();
    for (auto _ : state) {
        for (const char* sheet : kSheets)
            benchmark::DoNotOptimize(engine::Sprite::createWithSpriteFrameName(std::string(sheet) + "_00.png"));
        engine::AutoreleasePool::getInstance()->clear();
    }
}
BENCHMARK(BM_ThreeBareSpritesFromCachedFrames)->Unit(benchmark::kMicrosecond);

// First argument 1: the characters stay where they stood (updated in place); 0: they change
// places each scene, so all three are made anew. Second argument 1: the first character fades
// in, drawn into its snapshot by the stand-in's software renderer (a GPU's work on a phone);
// 0: it enters from the right instead.
void BM_SceneChangeWithThreeCharacters(benchmark::State& state) {
    Stage& s = stage();
    const bool kept = state.range(0) != 0;
    const int firstEffect = state.range(1) ? 3 : 5;
    auto* container = engine::Node::create();
    s.scene->addChild(container, 40);
    StoryCharacterManager* manager = StoryCharacterManager::create(container);
    manager->retain();
    // Two scenes in turn, each with its own records, as a ticket holds them.
    engine::RefVector<StoryCharacterModel*> scenes[2];
    for (int n = 0; n < 2; ++n)
        for (int i = 0; i < 3; ++i) {
            const int position = kept ? i + 1 : (i + n) % 3 + 1;
            scenes[n].pushBack(character(i, position, n ? "02" : "01", i == 0 ? firstEffect : i == 1 ? 15 : 1));
        }
    engine::Director* director = engine::Director::getInstance();
    int n = 0;
    for (auto _ : state) {
        manager->updateCharacters(scenes[n], StoryAction::SHADER_TYPE_NONE);
        manager->runCharactersEffect();
        manager->runShakeEffectAllCharacters();
        director->mainLoop(1.0f / 60);
        director->mainLoop(1.0f / 60);
        manager->finishCharactersEffectForcibily();
        n = 1 - n;
    }
    manager->clearAllCharacters();
    manager->release();
    container->removeFromParent();
    director->mainLoop(1.0f / 60);
}
BENCHMARK(BM_SceneChangeWithThreeCharacters)
    ->Args({1, 1})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Unit(benchmark::kMicrosecond);

} // namespace
