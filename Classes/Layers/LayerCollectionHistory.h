#pragma once

// The collection history (LayerType 338). Here: only made from its screen arguments. Main thread.

#include "BaseClasses/BaseLayerMain.h"
#include "engine/Value.h"

class LayerCollectionHistory : public BaseLayerMain {
public:
    static LayerCollectionHistory* createWithArguments(engine::ValueMap& args, SceneMain* scene);
};
