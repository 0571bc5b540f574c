#include "LayerCollectionGlossary.h"

LayerCollectionGlossary* LayerCollectionGlossary::createWithArguments(engine::ValueMap& args, SceneMain* scene) {
    return engine::createAutoreleasedBy<LayerCollectionGlossary>(
        [&](LayerCollectionGlossary* layer) { return layer->initWithArguments(args, scene); });
}
