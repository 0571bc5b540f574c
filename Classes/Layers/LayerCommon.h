#pragma once

// The invisible layer SceneMain keeps beside the screens (tag 1, z-order 3, hidden). It holds
// no children.

#include "BaseClasses/BaseLayer.h"

class SceneMain;

class LayerCommon : public BaseLayer {
public:
    static LayerCommon* createWithParentScene(SceneMain* scene);
    virtual bool initWithParentScene(SceneMain* scene);

    SceneMain* getParentScene() const { return _parentScene; }

private:
    SceneMain* _parentScene = nullptr; // not owned
};
