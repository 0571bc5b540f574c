/*
 * Fills a layer with opaque blue and can wrap it in a new scene, ready to be shown.
 */
#include "SceneEmpty.h"

#include "engine/Scene.h"

bool SceneEmpty::init() { return LayerColor::initWithColor(engine::Color4B(0, 0, 255, 255)); }

engine::Scene* SceneEmpty::wrapInScene() {
    engine::Scene* scene = engine::Scene::create();
    SceneEmpty* layer = SceneEmpty::create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    return scene;
}
