#include "LayerFieldLesson.h"

LayerFieldLesson* LayerFieldLesson::createWithArguments(engine::ValueMap& args, SceneMain* scene) {
    return engine::createAutoreleasedBy<LayerFieldLesson>(
        [&](LayerFieldLesson* layer) { return layer->initWithArguments(args, scene); });
}
