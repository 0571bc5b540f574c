#pragma once

// The field lesson result (LayerType 335). Here: only made from its screen arguments. Main thread.

#include "BaseClasses/BaseLayerMain.h"
#include "engine/Value.h"

class LayerFieldLesson : public BaseLayerMain {
public:
    static LayerFieldLesson* createWithArguments(engine::ValueMap& args, SceneMain* scene);
};
