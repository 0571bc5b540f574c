#include "SceneMain.h"

#include <jni.h>

#include "BaseClasses/Popup.h"
#include "UtilClasses/Print.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/MainThread.h"

using engine::ValueMap;

namespace {
constexpr float kLoadingFadeSeconds = 0.5f;
constexpr size_t kStackCapacity = 10;
} // namespace

SceneMain* SceneMain::create(BaseLayerMain::LayerType type, const ValueMap& args) {
    auto* scene = new (std::nothrow) SceneMain();
    if (scene && scene->initWithLayerType(type, args)) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

SceneMain::~SceneMain() {
    if (_loadingLayer) _loadingLayer->release();
}

bool SceneMain::initWithLayerType(BaseLayerMain::LayerType type, const ValueMap& args) {
    if (!BaseScene::init()) return false;
    _layerStack.reserve(kStackCapacity);
    _currentLayerType = type;
    ValueMap arguments = args;
    BaseLayerMain* layer = createMainLayer(type, arguments, this);
    if (!layer) return false;
    layer->setLayerType(type);
    layer->setTag(TAG_MAIN_LAYER);
    layer->setLocalZOrder(Z_ORDER_MAIN_LAYER);
    addBaseLayer(layer);
    _layerStack.pushBack(layer);
    return true;
}

void SceneMain::onEnterTransitionDidFinish() {
    BaseScene::onEnterTransitionDidFinish();
    if (BaseLayerMain* top = _layerStack.back()) top->didFinishTransitionLayer(true);
}

SceneMain* SceneMain::getRunningSceneMain() {
    engine::Director* director = engine::Director::peekInstance();
    return director ? dynamic_cast<SceneMain*>(director->getRunningScene()) : nullptr;
}

BaseLayerMain::LayerType SceneMain::getCurrentLayerTypeOfRunningScene() {
    SceneMain* scene = getRunningSceneMain();
    return scene ? scene->getCurrentLayerType() : ANY_LAYER_TYPE;
}

bool SceneMain::checkCurrentLayerType(BaseLayerMain::LayerType type) {
    return type == ANY_LAYER_TYPE || type == getCurrentLayerTypeOfRunningScene();
}

BaseLayerMain* SceneMain::createMainLayer(BaseLayerMain::LayerType type, ValueMap& args, SceneMain* scene) {
    BaseLayerMain* layer = BaseLayerMain::createWithArguments(args, scene);
    if (layer) layer->setLayerType(type);
    return layer;
}

BaseLayerMain* SceneMain::getCurrentMainLayer() const {
    return dynamic_cast<BaseLayerMain*>(getChildByTag(TAG_MAIN_LAYER));
}

void SceneMain::setCommonLayerConfig(BaseLayerMain* layer) {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    _contentRect = engine::Rect(0, 0, visible.width, visible.height);
    if (layer) layer->setContentRect(_contentRect);
}

void SceneMain::replaceLayerAsRootLayer(BaseLayerMain::LayerType type, bool animated,
                                        TransitionAnimationType animation) {
    replaceLayerAsRootLayer(type, ValueMap(), animated, animation);
}

void SceneMain::replaceLayerAsRootLayer(BaseLayerMain::LayerType type, const ValueMap& args, bool animated,
                                        TransitionAnimationType animation) {
    if (type == _currentLayerType) return;
    _hidePopups();
    _switchLayer(type, args, true, animated, animation);
}

void SceneMain::_hidePopups() {
    // A copy: hiding may take a popup out of the children it walks.
    engine::RefVector<Popup*> popups;
    for (engine::Node* child : getChildren())
        if (auto* popup = dynamic_cast<Popup*>(child)) popups.pushBack(popup);
    for (Popup* popup : popups) popup->hide();
}

void SceneMain::_switchLayer(BaseLayerMain::LayerType type, ValueMap args, bool asRoot, bool animated,
                             TransitionAnimationType animation) {
    BaseLayerMain* layer = createMainLayer(type, args, this);
    if (!layer) {
        Print::error("%s / LayerType %d: the screen could not be made", __PRETTY_FUNCTION__, type);
        return;
    }
    layer->setLayerType(type);
    layer->setTag(TAG_MAIN_LAYER);
    layer->setLocalZOrder(Z_ORDER_MAIN_LAYER);
    if (asRoot || _layerStack.empty()) {
        _layerStack.clear();
        _layerStack.pushBack(layer);
    } else {
        _layerStack.replace(_layerStack.size() - 1, layer);
    }
    _currentLayerType = type;
    _runTransition(layer, animated, animation);
}

void SceneMain::_runTransition(BaseLayerMain* layer, bool animated, TransitionAnimationType animation) {
    // The switch animations come with the screens that use them; every switch is immediate.
    (void)animated, (void)animation;
    BaseLayerMain* old = getCurrentMainLayer();
    if (old) {
        old->setTag(0);
        old->didFinishTransitionLayer(false);
        removeChild(old);
    }
    addBaseLayer(layer);
    layer->didFinishTransitionLayer(true);
}

void SceneMain::showLoadingLayer(bool animated, LayerLoading::LoadingType type, WebViewDelegate* delegate) {
    if (_loadingLayer) return;
    LayerLoading* layer = LayerLoading::create(_contentRect.size, type);
    if (!layer) return;
    layer->setLocalZOrder(Z_ORDER_LOADING_LAYER);
    layer->setTag(TAG_LOADING_LAYER);
    if (delegate) layer->setWebViewDelegate(delegate);
    addBaseLayer(layer);
    layer->retain();
    _loadingLayer = layer;
    if (animated) {
        layer->setOpacity(1);
        layer->runAction(engine::FadeIn::create(kLoadingFadeSeconds));
    }
}

void SceneMain::hideLoadingLayer(bool animated) {
    LayerLoading* layer = _loadingLayer;
    if (!layer) return;
    auto forget = [this, layer] {
        if (_loadingLayer != layer) return;
        _loadingLayer = nullptr;
        layer->release();
    };
    if (layer->getParent() != this) {
        forget();
        return;
    }
    auto remove = engine::Sequence::create(engine::CallFunc::create(forget), engine::RemoveSelf::create());
    if (animated)
        layer->runAction(engine::Sequence::create(engine::FadeOut::create(kLoadingFadeSeconds), remove));
    else
        layer->runAction(remove);
}

// AppActivity.hideLoadingLayer, on a Java thread: the scene belongs to the main thread.
extern "C" JNIEXPORT void JNICALL Java_org_brivel_nativeengine_AppActivity_hideLoadingLayer(JNIEnv*, jclass) {
    engine::postToMainThread([] {
        if (SceneMain* scene = SceneMain::getRunningSceneMain()) scene->hideLoadingLayer(true);
    });
}
