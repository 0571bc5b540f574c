#pragma once

// The collection glossary (LayerType 341). Here: only made from its screen arguments. Main thread.

#include "BaseClasses/BaseLayerMain.h"
#include "engine/Value.h"

class LayerCollectionGlossary : public BaseLayerMain {
public:
    static LayerCollectionGlossary* createWithArguments(engine::ValueMap& args, SceneMain* scene);
};
