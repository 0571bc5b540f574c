#include "LayerStoryV2.h"

LayerStoryV2* LayerStoryV2::createWithArguments(engine::ValueMap& args, SceneMain* scene) {
    return engine::createAutoreleasedBy<LayerStoryV2>(
        [&](LayerStoryV2* layer) { return layer->initWithArguments(args, scene); });
}

void LayerStoryV2::loadStoryWithArguments(const engine::ValueMap& args) { _arguments = args; }
