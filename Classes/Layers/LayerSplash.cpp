#include "LayerSplash.h"

LayerSplash* LayerSplash::createWithParentScene(SceneMain* scene) {
    return engine::createAutoreleasedBy<LayerSplash>(
        [&](LayerSplash* layer) { return layer->initWithParentScene(scene); });
}
