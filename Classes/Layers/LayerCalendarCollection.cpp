#include "LayerCalendarCollection.h"

LayerCalendarCollection* LayerCalendarCollection::createWithParentScene(SceneMain* scene) {
    return engine::createAutoreleasedBy<LayerCalendarCollection>(
        [&](LayerCalendarCollection* layer) { return layer->initWithParentScene(scene); });
}
