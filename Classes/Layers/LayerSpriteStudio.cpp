#include "LayerSpriteStudio.h"

LayerSpriteStudio* LayerSpriteStudio::createWithArguments(engine::ValueMap& args, SceneMain* scene) {
    return engine::createAutoreleasedBy<LayerSpriteStudio>(
        [&](LayerSpriteStudio* layer) { return layer->initWithArguments(args, scene, true); });
}
