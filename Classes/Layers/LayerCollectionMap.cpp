#include "LayerCollectionMap.h"

LayerCollectionMap* LayerCollectionMap::createWithArguments(engine::ValueMap& args, SceneMain* scene) {
    return engine::createAutoreleasedBy<LayerCollectionMap>(
        [&](LayerCollectionMap* layer) { return layer->initWithArguments(args, scene); });
}
