#pragma once
// The title screen (LayerType 1). For now only made with its scene, and its way on into the
// game.

#include "BaseClasses/BaseLayerMain.h"

class LayerTop : public BaseLayerMain {
public:
    static constexpr BaseLayerMain::LayerType SPLASH_LAYER_TYPE = 260;

    static LayerTop* createWithParentScene(SceneMain* scene);

    // The running SceneMain's screens give way to the splash screen as the new root; nothing
    // happens when no SceneMain runs. Main thread.
    static void moveToMain();
};
