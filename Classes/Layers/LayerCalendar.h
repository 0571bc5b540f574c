#pragma once

// A character's calendar (LayerType 332); it reads "collection" and "char_cd". Here: only made from its screen
// arguments. Main thread.

#include "BaseClasses/BaseLayerMain.h"
#include "engine/Value.h"

class LayerCalendar : public BaseLayerMain {
public:
    static LayerCalendar* createWithArguments(engine::ValueMap& args, SceneMain* scene);
};
