#include "BaseLayerMain.h"

#include "BaseClasses/BasePopup.h"
#include "BaseClasses/BaseScene.h"
#include "BaseClasses/Popup.h"
#include "Layers/SceneMain.h"
#include "UtilClasses/Print.h"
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

void BaseLayerMain::addChild(engine::Node* child, int localZOrder) {
    BaseLayer* popup = dynamic_cast<Popup*>(child);
    if (!popup) popup = dynamic_cast<BasePopup*>(child);
    // One with a parent is refused by the engine, with its line, and keeps its z-order.
    if (!popup || popup->getParent()) {
        BaseLayer::addChild(child, localZOrder == 0 && child ? child->getLocalZOrder() : localZOrder);
        return;
    }
    popup->setLocalZOrder(POPUP_Z_ORDER);
    if (!BaseScene::addToRunningScene(popup))
        Print::error("%s / シーンがないので、ポップアップを追加できません", __PRETTY_FUNCTION__);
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
