#pragma once

// The VS lesson result (LayerType 334). Here: only made from its screen arguments. Main thread.

#include "BaseClasses/BaseLayerMain.h"
#include "engine/Value.h"

class LayerVSLesson : public BaseLayerMain {
public:
    static LayerVSLesson* createWithArguments(engine::ValueMap& args, SceneMain* scene);
};
