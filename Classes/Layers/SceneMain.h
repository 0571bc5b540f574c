#pragma once

// The one scene of the game after start-up. Its children are the current screen (tag 2) and,
// while something loads, the loading overlay (tag 4, z-order 20000); screens are kept on a
// stack whose entries it holds one reference to. Main thread.
//
// For now a switch carries out the new screen at once (no server request, download or
// animation comes first) and the screen factory makes a plain screen for every LayerType.

#include "BaseClasses/BaseLayerMain.h"
#include "BaseClasses/BaseScene.h"
#include "Layers/LayerLoading.h"
#include "engine/Geometry.h"
#include "engine/RefVector.h"
#include "engine/Value.h"

class WebViewDelegate;

class SceneMain : public BaseScene {
public:
    // The six switch animations, used when a switch is animated.
    enum TransitionAnimationType : int {
        TRANSITION_NONE = 0,
        TRANSITION_COVER_FADE = 1,
        TRANSITION_FADE_OUT = 2,
        TRANSITION_GROW = 3,
        TRANSITION_SHRINK = 4,
        TRANSITION_LOADING = 5,
    };

    // What the layer-type queries answer when no SceneMain runs: any screen.
    static constexpr BaseLayerMain::LayerType ANY_LAYER_TYPE = 9999;
    static constexpr int TAG_MAIN_LAYER = 2;
    static constexpr int TAG_LOADING_LAYER = 4;
    static constexpr int Z_ORDER_MAIN_LAYER = 2;
    static constexpr int Z_ORDER_LOADING_LAYER = 20000;

    static SceneMain* create(BaseLayerMain::LayerType type, const engine::ValueMap& args);
    virtual bool initWithLayerType(BaseLayerMain::LayerType type, const engine::ValueMap& args);
    ~SceneMain() override;

    // The first screen hears that it has arrived.
    void onEnterTransitionDidFinish() override;

    // The current LayerType of the running scene; 9999 when no SceneMain runs.
    static BaseLayerMain::LayerType getCurrentLayerTypeOfRunningScene();
    // True for 9999, else whether the type is the running scene's current one.
    static bool checkCurrentLayerType(BaseLayerMain::LayerType type);
    // The running scene when it is a SceneMain, else null.
    static SceneMain* getRunningSceneMain();

    // Maps a LayerType to its screen; null when the screen cannot be made.
    static BaseLayerMain* createMainLayer(BaseLayerMain::LayerType type, engine::ValueMap& args, SceneMain* scene);

    BaseLayerMain::LayerType getCurrentLayerType() const { return _currentLayerType; }
    // The child tagged 2, or null.
    BaseLayerMain* getCurrentMainLayer() const;
    const engine::Rect& getMainLayerContentRect() const { return _contentRect; }
    size_t getLayerStackSize() const { return _layerStack.size(); }
    // Sets the content rectangle to the visible screen and gives it to the screen.
    void setCommonLayerConfig(BaseLayerMain* layer);

    // The new screen becomes the only entry of the stack; nothing happens when its type is
    // already current.
    void replaceLayerAsRootLayer(BaseLayerMain::LayerType type, bool animated, TransitionAnimationType animation);
    void replaceLayerAsRootLayer(BaseLayerMain::LayerType type, const engine::ValueMap& args, bool animated,
                                 TransitionAnimationType animation);
    // Does nothing while an overlay is shown (also one that is still removing itself).
    void showLoadingLayer(bool animated, LayerLoading::LoadingType type, WebViewDelegate* delegate);
    // Removes the overlay, after a 0.5 s fade-out when animated; the overlay stays known until
    // it has gone, at the earliest in the next frame.
    void hideLoadingLayer(bool animated);
    LayerLoading* getLoadingLayer() const { return _loadingLayer; }

private:
    void _hidePopups();
    void _switchLayer(BaseLayerMain::LayerType type, engine::ValueMap args, bool asRoot, bool animated,
                      TransitionAnimationType animation);
    void _runTransition(BaseLayerMain* layer, bool animated, TransitionAnimationType animation);

    engine::RefVector<BaseLayerMain*> _layerStack; // index 0 the root, the last the current screen
    BaseLayerMain::LayerType _currentLayerType = 1;
    engine::Rect _contentRect;
    // Retained while set, so that an overlay someone else removed is never touched freed.
    LayerLoading* _loadingLayer = nullptr;
};
