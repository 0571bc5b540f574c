/*
 * Builds a SceneMain, with a first screen or bare, and passes it to goScene, which alone talks to
 * the director. When a scene cannot be made, goScene is not called or returns on null, so whatever
 * was running goes on.
 */
#include "SceneManager.h"

#include "Layers/SceneMain.h"
#include "UtilClasses/Print.h"
#include "engine/Director.h"

void SceneManager::goToMain(BaseLayerMain::LayerType type, const engine::ValueMap& args) {
    SceneMain* scene = SceneMain::create(type, args);
    if (!scene) {
        Print::error("%s / LayerType %d のシーンが作れません", __PRETTY_FUNCTION__, type);
        return;
    }
    goScene(scene);
}

void SceneManager::loadingMain(BaseLayerMain::LayerType type) { goToMain(type, engine::ValueMap()); }

void SceneManager::goToMain() { goScene(SceneMain::create()); }

void SceneManager::loadingMain() {
    SceneMain* scene = SceneMain::create();
    if (scene) scene->showLoadingLayer(false, LayerLoading::LOADING_TYPE_NORMAL, nullptr);
    goScene(scene);
}

void SceneManager::goScene(engine::Scene* scene) {
    if (!scene) return;
    engine::Director* director = engine::Director::getInstance();
    // With no scene running there is nothing to replace, so the first one goes in through
    // runWithScene.
    if (director->getRunningScene())
        director->replaceScene(scene);
    else
        director->runWithScene(scene);
}
