/*
 * Runs a scene that mixes real and recording screens, and waits for its screen switches. Requests
 * for screens go through createMainLayer, which logs type and arguments before making the screen;
 * argumentsOf reads that log afterwards. runCollectionScene starts the scene, and settledOn waits
 * out a later switch.
 */
#include "CollectionFixtures.h"

#include "EngineTest.h"
#include "Layers/SceneManager.h"
#include "UiFixtures.h"
#include "engine/Director.h"

namespace bnetest {

CollectionScene* CollectionScene::create(int type, const engine::ValueMap& args) {
    return engine::createAutoreleasedBy<CollectionScene>(
        [&](CollectionScene* scene) { return scene->initWithLayerType(type, args); });
}

BaseLayerMain* CollectionScene::createMainLayer(BaseLayerMain::LayerType type, engine::ValueMap& args) {
    // Logged before the factory runs, which gets args as a mutable reference and could change
    // them.
    requested.emplace_back(type, args);
    // The qualified call skips RecordingScene's override: 336 and 341 are real screens, 335 and
    // 342 recorded ones.
    if (type >= 336 && type <= 341) return SceneMain::createMainLayer(type, args);
    return RecordingScene::createMainLayer(type, args);
}

void writeCollectionHeader(const std::string& packageRoot) {
    writePicture(packageRoot, "common/header/header_template.png", 750, int(kCollectionHeaderHeight));
    writePicture(packageRoot, "common/header/title_bar.png", 400, 60);
    writePicture(packageRoot, "common/header/back_button.png", 90, 60);
}

void setVisibleHeight(float height) {
    engine::Director* director = engine::Director::getInstance();
    director->setFrameSize(750, height);
    director->setDesignResolutionSize(750, height, engine::ResolutionPolicy::EXACT_FIT);
}

CollectionScene* runCollectionScene(int type, const engine::ValueMap& args) {
    CollectionScene* scene = CollectionScene::create(type, args);
    if (!scene) return nullptr;
    SceneManager::goScene(scene);
    engine::test::runFrames(3);
    return scene;
}

bool settledOn(CollectionScene* scene, int type) {
    // The 40 extra frames run only when both waits, of up to 3 seconds each, succeeded; the comma
    // operator then yields true.
    return engine::test::runUntil([&] { return scene->getCurrentLayerType() == type; }, 3) &&
           engine::test::runUntil([&] { return scene->getLayerStackSize() == 1; }, 3) &&
           (engine::test::runFrames(40), true);
}

engine::ValueMap argumentsOf(const CollectionScene* scene, int type) {
    // Searched from the newest end, so a type requested twice gives its later arguments.
    for (auto it = scene->requested.rbegin(); it != scene->requested.rend(); ++it)
        if (it->first == type) return it->second;
    return {};
}

} // namespace bnetest
