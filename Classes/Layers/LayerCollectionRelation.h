#pragma once

// The collection relations (LayerType 339). Here: only made from its screen arguments. Main thread.

#include "BaseClasses/BaseLayerMain.h"
#include "engine/Value.h"

class LayerCollectionRelation : public BaseLayerMain {
public:
    static LayerCollectionRelation* createWithArguments(engine::ValueMap& args, SceneMain* scene);
};
