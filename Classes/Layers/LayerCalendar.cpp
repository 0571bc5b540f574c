#include "LayerCalendar.h"

LayerCalendar* LayerCalendar::createWithArguments(engine::ValueMap& args, SceneMain* scene) {
    return engine::createAutoreleasedBy<LayerCalendar>(
        [&](LayerCalendar* layer) { return layer->initWithArguments(args, scene); });
}
