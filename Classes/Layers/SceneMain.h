#pragma once

// The one scene of the game after start-up. Its children are the hidden common layer (tag 1),
// the current screen (tag 2) and, while something loads, the loading overlay (tag 4, z-order
// 20000); screens are kept on a stack whose entries it holds one reference to. Main thread.
//
// Every switch goes one way: the request is stored as the pending switch; before the tutorial
// is finished a server request ("top" for the calendar) and a resource download may run first
// under the overlay; then the screen factory makes the new screen and one of six transitions
// brings it in, with the global touch gate closed until it has ended. A request that comes
// while an earlier one waits for the server or a download overwrites the pending switch; each
// completion carries out the pending switch stored when it comes.

#include <memory>

#include "BaseClasses/BaseLayerMain.h"
#include "BaseClasses/BaseScene.h"
#include "Layers/LayerLoading.h"
#include "engine/Event.h"
#include "engine/Geometry.h"
#include "engine/RefVector.h"
#include "engine/Value.h"

class LayerCommon;
class TNXHttpClientApi;
class WebViewDelegate;

class SceneMain : public BaseScene {
public:
    // The six switch animations, used when a switch is animated; all last 0.5 s.
    enum TransitionAnimationType : int {
        TRANSITION_NONE = 0,       // the new screen replaces the old one at once
        TRANSITION_COVER_FADE = 1, // a cover fades in over the old screen, another out over the new
        TRANSITION_FADE_OUT = 2,   // the old screen fades out over the new one
        TRANSITION_GROW = 3,       // the new screen grows horizontally over the old one
        TRANSITION_SHRINK = 4,     // the old screen shrinks horizontally over the new one
        TRANSITION_LOADING = 5,    // the new screen comes in under the loading overlay (1.5 s)
    };

    // What the layer-type queries answer when no SceneMain runs: any screen.
    static constexpr BaseLayerMain::LayerType ANY_LAYER_TYPE = 9999;
    static constexpr int TAG_COMMON_LAYER = 1;
    static constexpr int TAG_MAIN_LAYER = 2;
    static constexpr int TAG_LOADING_LAYER = 4;
    static constexpr int Z_ORDER_MAIN_LAYER = 2;
    static constexpr int Z_ORDER_COMMON_LAYER = 3;
    static constexpr int Z_ORDER_LOADING_LAYER = 20000;
    static constexpr float TRANSITION_SECONDS = 0.5f;
    // The picture behind the screens during an animated switch, and of the covers of kind 1.
    static constexpr const char* TRANSITION_BACKGROUND = "common/background/common_background_1.jpg";

    static SceneMain* create(BaseLayerMain::LayerType type, const engine::ValueMap& args);
    // A bare scene: only the scene base's initialisation, without common layer or screen.
    static SceneMain* create();
    virtual bool initWithLayerType(BaseLayerMain::LayerType type, const engine::ValueMap& args);
    ~SceneMain() override;

    // Plays the music of the current LayerType.
    void onEnter() override;
    // The first screen hears that it has arrived.
    void onEnterTransitionDidFinish() override;
    // A switch cut short by the scene's leaving opens the touch gate again.
    void onExit() override;

    // The current LayerType of the running scene; 9999 when no SceneMain runs.
    static BaseLayerMain::LayerType getCurrentLayerTypeOfRunningScene();
    // True for 9999, else whether the type is the running scene's current one.
    static bool checkCurrentLayerType(BaseLayerMain::LayerType type);
    // The running scene when it is a SceneMain, else null.
    static SceneMain* getRunningSceneMain();

    // The screen factory: a new screen of the type, initialised with this scene and the
    // arguments, its LayerType set, tag 2 and z-order 2; null when it cannot be made.
    virtual BaseLayerMain* createMainLayer(BaseLayerMain::LayerType type, engine::ValueMap& args);
    // Starts, keeps, stops or fades the music for the screen that arrives.
    void playBgmOnTransitionLayer(BaseLayerMain::LayerType type);
    void playBgm(int soundId);
    // The music of a character union (1 to 4); any other value fades the music out.
    void playBgmByUnionType(int unionType);

    BaseLayerMain::LayerType getCurrentLayerType() const { return _currentLayerType; }
    // The child tagged 2, or null.
    BaseLayerMain* getCurrentMainLayer() const;
    const engine::Rect& getMainLayerContentRect() const { return _contentRect; }
    size_t getLayerStackSize() const { return _layerStack.size(); }
    // Index 0 is the root, the last the current screen; null outside the stack.
    BaseLayerMain* getLayerInStack(size_t index) const { return _layerStack.at(index); }
    // Sets the content rectangle to the visible screen and gives it to the screen.
    void setCommonLayerConfig(BaseLayerMain* layer);

    // The new screen takes the place of the current one on the stack. Popups are hidden
    // first; nothing more happens when the type is already current.
    void replaceLayer(BaseLayerMain::LayerType type, bool animated, TransitionAnimationType animation);
    void replaceLayer(BaseLayerMain::LayerType type, const engine::ValueMap& args, bool animated,
                      TransitionAnimationType animation);
    // The new screen becomes the only entry of the stack.
    void replaceLayerAsRootLayer(BaseLayerMain::LayerType type, bool animated, TransitionAnimationType animation);
    void replaceLayerAsRootLayer(BaseLayerMain::LayerType type, const engine::ValueMap& args, bool animated,
                                 TransitionAnimationType animation);
    // The new screen goes on top of the stack; the current one leaves the scene but stays on
    // the stack. Also ignored while the current screen runs an action.
    void pushLayer(BaseLayerMain::LayerType type, bool animated, TransitionAnimationType animation);
    void pushLayer(BaseLayerMain::LayerType type, const engine::ValueMap& args, bool animated,
                   TransitionAnimationType animation);
    // Back to the entry below the top, or to the root, without request or download; ignored
    // while the current screen runs an action.
    void popLayer(bool animated, TransitionAnimationType animation);
    void popToRootLayer(bool animated, TransitionAnimationType animation);
    // The end of every switch: true opens the touch gate.
    void didFinishTransitionLayer(bool finished);
    void hideAllPopups();

    // Does nothing while an overlay is shown.
    void showLoadingLayer(bool animated, LayerLoading::LoadingType type, WebViewDelegate* delegate);
    // Forgets the overlay at once (it drops its tag and removes itself, after a 0.5 s fade-out
    // when animated), so that a show in the same frame makes a new one.
    void hideLoadingLayer(bool animated);
    LayerLoading* getLoadingLayer() const { return _loadingLayer; }
    // Forwarded to the overlay when there is one.
    void showProgress(bool withDetail);
    // The delegate for a screen's download run: the worker's reports reach the current screen
    // on the main thread, and only while the scene runs. The run's completion keeps it alive.
    std::shared_ptr<ResourceDownloadClientDelegate> createDownloadProgressRelay();
    void hideProgress();
    void updateProgress(int done, int total);
    // The overlay's continue button is shown and reports to the delegate.
    void showFinishLoadingButton(NextSceneButtonDelegate* delegate);

    // Relayed to the current screen; dropped, with an error logged, without one.
    void applicationDidEnterBackground();
    void applicationWillEnterForeground(double secondsAway);

    // Expires when the scene is destroyed: what may outlive the scene holds it to know.
    std::weak_ptr<void> getLifetimeToken() const { return _lifetime; }

private:
    void _storePendingSwitch(bool isPush, BaseLayerMain::LayerType type, const engine::ValueMap& args, bool animated,
                             TransitionAnimationType animation);
    // The steps of the pending switch: the server request, the download, the switch itself.
    void _requestPendingSwitch();
    void _downloadPendingSwitch();
    void _carryOutPendingSwitch();
    void _popTo(size_t index, bool animated, TransitionAnimationType animation);
    void _runTransition(BaseLayerMain* layer, bool animated, TransitionAnimationType animation);
    void _onKeyReleased(engine::KeyCode keyCode);
    // Whether a completion that may come after the scene has gone may still act on it: the
    // scene is touched only while its token lives.
    std::weak_ptr<void> _lifetimeToken() const { return getLifetimeToken(); }
    static bool _isStillRunning(const std::weak_ptr<void>& token, const SceneMain* scene);

    TNXHttpClientApi* _apiClient = nullptr; // the latest switch request's, one reference
    BaseLayerMain::LayerType _pendingLayerType = 1;
    engine::ValueMap _pendingArguments;
    bool _pendingAnimated = true;
    TransitionAnimationType _pendingAnimationType = TRANSITION_NONE;
    bool _pendingIsPush = false;
    bool _pendingAsRoot = true;
    engine::RefVector<BaseLayerMain*> _layerStack; // index 0 the root, the last the current screen
    BaseLayerMain::LayerType _currentLayerType = 1;
    engine::Rect _contentRect;
    // Retained while set, so that an overlay someone else removed is never touched freed.
    LayerLoading* _loadingLayer = nullptr;
    // A switch's transition has started and not ended.
    bool _isTransitionRunning = false;
    // Dies with the scene: completions hold it weakly.
    std::shared_ptr<void> _lifetime = std::make_shared<char>();
};
