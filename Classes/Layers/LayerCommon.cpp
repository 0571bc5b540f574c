/*
 * Sets up a fully transparent layer that remembers its scene without owning it; if the base init
 * fails, the scene is not stored.
 */
#include "LayerCommon.h"

#include "UtilClasses/Print.h"

LayerCommon* LayerCommon::createWithParentScene(SceneMain* scene) {
    return engine::createAutoreleasedBy<LayerCommon>(
        [&](LayerCommon* layer) { return layer->initWithParentScene(scene); });
}

bool LayerCommon::initWithParentScene(SceneMain* scene) {
    if (!BaseLayer::init()) return false;
    _parentScene = scene;
    setOpacity(0);
    Print::log("%s / LayerCommon::init() finished", __PRETTY_FUNCTION__);
    return true;
}
