#pragma once

// The base of every screen inside SceneMain: it knows its scene (not owned), its screen
// arguments, its LayerType and its content rectangle, and receives the scene's switch hooks,
// the application's background and foreground, the API client's sending hooks and download
// progress. Main thread.

#include <cstdint>
#include <string>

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
    static constexpr int TAP_EFFECT_Z_ORDER = 30000;
    // How long showLoadingLayerAsTransition keeps the overlay.
    static constexpr float LOADING_AS_TRANSITION_SECONDS = 1.5f;

    static BaseLayerMain* createWithParentScene(SceneMain* scene);
    static BaseLayerMain* createWithArguments(engine::ValueMap& args, SceneMain* scene);

    virtual bool initWithParentScene(SceneMain* scene);
    // As initWithParentScene, with a copy of the arguments and without the per-frame update.
    virtual bool initWithArguments(engine::ValueMap& args, SceneMain* scene);
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground(double secondsAway) { (void)secondsAway; }

    // The hooks of a switch: false for the leaving screen, true for the arriving one. An
    // animated switch of kinds 1 to 5 calls the first two, any other switch the third.
    // Leaving, the global menu's buttons are disabled; arriving, unused sprite frames and
    // textures are dropped.
    virtual void transitionLayerAnimationWillStart(bool arriving);
    virtual void didFinishTransitionLayerAnimation(bool arriving) { (void)arriving; }
    // Arriving, unused sprite frames are dropped.
    virtual void didFinishTransitionLayer(bool arriving);

    void connectionWillSendRequest() override;
    // Clears the request-in-flight flag and fades the loading overlay out.
    void connectionDidSendRequest() override;
    // Moves the scene's progress bar. Main thread (the scene hands a download's reports over).
    void didDownloadProgress(int done, int total) override;

    // Only asks the platform to hide the navigation bar again.
    void onBackReleased() override;
    // Sets the screen and cascades into every descendant: one at 0 keeps 0, any other takes
    // the value; a value of 0 or 1 sets every descendant to 1, so that a fade never leaves one
    // at 0 and all come back when the screen is faded in again.
    void setOpacity(uint8_t opacity) override;

    using BaseLayer::addChild;
    // A popup (Popup or BasePopup) goes to the running scene instead, at z-order 100: above
    // every screen, below the popups shown by themselves (9998), and it outlives the screen.
    // Any other node becomes a child, at its own z-order when the one given is 0.
    void addChild(engine::Node* child, int localZOrder) override;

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
    void showProgress(bool withDetail);
    void hideProgress();
    // The overlay of LoadingType 2 for 1.5 s; while a request is in flight it is only shown,
    // and the request's end hides it.
    void showLoadingLayerAsTransition(bool animated);
    // A tap effect wherever a touch begins, on a layer above the screen's content; the touch
    // goes on to what lies below.
    void setTapEffectEventListener();

protected:
    SceneMain* _parentScene = nullptr;
    LayerType _layerType = 0;
    engine::ValueMap _arguments;
    bool _isRequestInFlight = false;
    engine::Rect _contentRect;

private:
    bool _initWithScene(SceneMain* scene);
};
