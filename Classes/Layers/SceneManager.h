#pragma once

// Starts a fresh SceneMain in place of the running scene: the launch, and screens that begin
// again from a given first screen. Main thread.

#include "BaseClasses/BaseLayerMain.h"
#include "engine/Value.h"

namespace engine {
class Scene;
}

class SceneManager {
public:
    // A new SceneMain whose first screen is the type's, made with the arguments.
    static void goToMain(BaseLayerMain::LayerType type, const engine::ValueMap& args);
    // The same with empty arguments.
    static void loadingMain(BaseLayerMain::LayerType type);
    // A bare SceneMain, without common layer or screen.
    static void goToMain();
    // A bare SceneMain under the loading overlay (LoadingType 2, shown without fade).
    static void loadingMain();
    // In place of the running scene at once, without transition; the first scene when none
    // runs.
    static void goScene(engine::Scene* scene);
};
