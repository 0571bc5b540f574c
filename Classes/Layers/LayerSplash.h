#pragma once

// The download and login gate (LayerType 260). Here: only made with its scene. Main thread.

#include "BaseClasses/BaseLayerMain.h"

class LayerSplash : public BaseLayerMain {
public:
    static LayerSplash* createWithParentScene(SceneMain* scene);
};
