#include "LayerCollectionHistory.h"

LayerCollectionHistory* LayerCollectionHistory::createWithArguments(engine::ValueMap& args, SceneMain* scene) {
    return engine::createAutoreleasedBy<LayerCollectionHistory>(
        [&](LayerCollectionHistory* layer) { return layer->initWithArguments(args, scene); });
}
