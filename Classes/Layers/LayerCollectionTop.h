#pragma once

// The collection top (LayerType 336); it reads "targetCategoryType" (1 characters, 2 world). Here: only made from its
// screen arguments. Main thread.

#include "BaseClasses/BaseLayerMain.h"
#include "engine/Value.h"

class LayerCollectionTop : public BaseLayerMain {
public:
    static LayerCollectionTop* createWithArguments(engine::ValueMap& args, SceneMain* scene);
};
