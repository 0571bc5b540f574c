#include "LayerCollectionTop.h"

LayerCollectionTop* LayerCollectionTop::createWithArguments(engine::ValueMap& args, SceneMain* scene) {
    return engine::createAutoreleasedBy<LayerCollectionTop>(
        [&](LayerCollectionTop* layer) { return layer->initWithArguments(args, scene); });
}
