#pragma once

// The story list by character (LayerType 340). Here: only made with its scene. Main thread.

#include "BaseClasses/BaseLayerMain.h"

class LayerCalendarCollection : public BaseLayerMain {
public:
    static LayerCalendarCollection* createWithParentScene(SceneMain* scene);
};
