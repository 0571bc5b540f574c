#pragma once

// The card-draw result (LayerType 141); it reads "rarity". Here: only made from its screen arguments. Main thread.

#include "BaseClasses/BaseLayerMain.h"
#include "engine/Value.h"

class LayerGacha : public BaseLayerMain {
public:
    static LayerGacha* createWithArguments(engine::ValueMap& args, SceneMain* scene);
};
