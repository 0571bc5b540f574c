#pragma once

// The collection world map (LayerType 337). Here: only made from its screen arguments. Main thread.

#include "BaseClasses/BaseLayerMain.h"
#include "engine/Value.h"

class LayerCollectionMap : public BaseLayerMain {
public:
    static LayerCollectionMap* createWithArguments(engine::ValueMap& args, SceneMain* scene);
};
