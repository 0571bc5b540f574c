#pragma once

// The base of every screen inside SceneMain: it knows its scene (not owned), its screen
// arguments, its LayerType and its content rectangle, and receives the scene's switch hooks and
// the API client's sending hooks. Main thread.

#include "BaseLayer.h"
#include "Layers/LayerLoading.h"
#include "UtilClasses/ResourceDownloadClientDelegate.h"
#include "UtilClasses/TNXHttpClientApiDelegate.h"
#include "engine/Geometry.h"
#include "engine/Value.h"

class SceneMain;
class WebViewDelegate;

class BaseLayerMain : public BaseLayer, public TNXHttpClientApiDelegate, public ResourceDownloadClientDelegate {
public:
    // The number that names a screen across the program.
    typedef int LayerType;

    static constexpr int POPUP_Z_ORDER = 100;

    static BaseLayerMain* createWithParentScene(SceneMain* scene);
    static BaseLayerMain* createWithArguments(engine::ValueMap& args, SceneMain* scene);

    virtual bool initWithParentScene(SceneMain* scene);
    // As initWithParentScene, with a copy of the arguments and without the per-frame update.
    virtual bool initWithArguments(engine::ValueMap& args, SceneMain* scene);
    // The end of a switch without animation: false for the leaving screen, true for the
    // arriving one.
    virtual void didFinishTransitionLayer(bool arriving);

    using BaseLayer::addChild;
    // A popup (Popup or BasePopup) goes to the running scene instead, at z-order 100: above
    // every screen, below the popups shown by themselves (9998), and it outlives the screen.
    // Any other node becomes a child, at its own z-order when the one given is 0.
    void addChild(engine::Node* child, int localZOrder) override;

    void connectionWillSendRequest() override;
    // Clears the request-in-flight flag and fades the loading overlay out.
    void connectionDidSendRequest() override;

    void setContentRect(const engine::Rect& rect) { _contentRect = rect; }
    const engine::Rect& getContentRect() const { return _contentRect; }
    void setLayerType(LayerType type) { _layerType = type; }
    LayerType getLayerType() const { return _layerType; }
    SceneMain* getParentScene() const { return _parentScene; }
    const engine::ValueMap& getArguments() const { return _arguments; }
    bool isRequestInFlight() const { return _isRequestInFlight; }

    // Forwarded to the parent scene; nothing happens without one.
    void showLoadingLayer(bool animated, LayerLoading::LoadingType type, WebViewDelegate* delegate);
    void hideLoadingLayer(bool animated);

protected:
    SceneMain* _parentScene = nullptr;
    LayerType _layerType = 0;
    engine::ValueMap _arguments;
    bool _isRequestInFlight = false;
    engine::Rect _contentRect;

private:
    bool _initWithScene(SceneMain* scene);
};
