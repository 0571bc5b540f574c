#include "BaseLayerMain.h"

#include "Layers/SceneMain.h"
#include "engine/SpriteFrameCache.h"

BaseLayerMain* BaseLayerMain::createWithParentScene(SceneMain* scene) {
    return engine::createAutoreleasedBy<BaseLayerMain>(
        [&](BaseLayerMain* layer) { return layer->initWithParentScene(scene); });
}

BaseLayerMain* BaseLayerMain::createWithArguments(engine::ValueMap& args, SceneMain* scene) {
    return engine::createAutoreleasedBy<BaseLayerMain>(
        [&](BaseLayerMain* layer) { return layer->initWithArguments(args, scene); });
}

bool BaseLayerMain::_initWithScene(SceneMain* scene) {
    if (!BaseLayer::init()) return false;
    _parentScene = scene;
    if (scene) {
        scene->setCommonLayerConfig(this);
        _contentRect = scene->getMainLayerContentRect();
    }
    return true;
}

bool BaseLayerMain::initWithParentScene(SceneMain* scene) {
    if (!_initWithScene(scene)) return false;
    scheduleUpdate();
    return true;
}

bool BaseLayerMain::initWithArguments(engine::ValueMap& args, SceneMain* scene) {
    _arguments = args;
    return _initWithScene(scene);
}

void BaseLayerMain::didFinishTransitionLayer(bool arriving) {
    if (arriving) engine::SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
}

void BaseLayerMain::connectionWillSendRequest() { _isRequestInFlight = true; }

void BaseLayerMain::connectionDidSendRequest() {
    _isRequestInFlight = false;
    hideLoadingLayer(true);
}

void BaseLayerMain::showLoadingLayer(bool animated, LayerLoading::LoadingType type, WebViewDelegate* delegate) {
    if (_parentScene) _parentScene->showLoadingLayer(animated, type, delegate);
}

void BaseLayerMain::hideLoadingLayer(bool animated) {
    if (_parentScene) _parentScene->hideLoadingLayer(animated);
}
