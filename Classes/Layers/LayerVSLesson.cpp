#include "LayerVSLesson.h"

LayerVSLesson* LayerVSLesson::createWithArguments(engine::ValueMap& args, SceneMain* scene) {
    return engine::createAutoreleasedBy<LayerVSLesson>(
        [&](LayerVSLesson* layer) { return layer->initWithArguments(args, scene); });
}
