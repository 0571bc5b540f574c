#pragma once

// The scene base: the one way layers (screens, popups, the loading overlay) enter a scene.

#include "engine/Scene.h"

class BaseLayer;

class BaseScene : public engine::Scene {
public:
    bool init() override;

    // Placed at (x offset, 0) and added with the layer's own z-order and tag.
    virtual void addBaseLayer(BaseLayer* layer);
    // The running scene's addBaseLayer; a plain engine scene takes the layer at (0, 0) with its
    // z-order and tag all the same. False, adding nothing, while no scene runs.
    static bool addToRunningScene(BaseLayer* layer);

    // The way into the debug scene: hides the global menu and replaces the running scene with
    // it. No control of the game calls it; without the debug tools it does nothing.
    void menuCloseCallback(engine::Ref* sender);

protected:
    int _xOffset = 0;
};
