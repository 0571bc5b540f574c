#include "LayerGacha.h"

LayerGacha* LayerGacha::createWithArguments(engine::ValueMap& args, SceneMain* scene) {
    return engine::createAutoreleasedBy<LayerGacha>(
        [&](LayerGacha* layer) { return layer->initWithArguments(args, scene); });
}
