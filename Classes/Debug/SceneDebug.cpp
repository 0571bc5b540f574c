/*
 * Initialises the base scene first, then adds the debug menu as base layer; a failed base init
 * makes create return null.
 */
#include "SceneDebug.h"

#if defined(BNE_DEBUG_TOOLS)

#include "Debug/LayerDebug.h"

SceneDebug* SceneDebug::create() {
    auto* scene = new SceneDebug();
    if (scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

bool SceneDebug::init() {
    if (!BaseScene::init()) return false;
    addBaseLayer(LayerDebug::create());
    return true;
}

#endif
