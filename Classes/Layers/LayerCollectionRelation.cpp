#include "LayerCollectionRelation.h"

LayerCollectionRelation* LayerCollectionRelation::createWithArguments(engine::ValueMap& args, SceneMain* scene) {
    return engine::createAutoreleasedBy<LayerCollectionRelation>(
        [&](LayerCollectionRelation* layer) { return layer->initWithArguments(args, scene); });
}
