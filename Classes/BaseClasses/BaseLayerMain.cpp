/*
 * Gives a screen its link to the scene and passes overlay and progress calls on to it. Both
 * creation paths meet in _initWithScene, which lets the scene configure the layer and then copies
 * the content rectangle. The request hooks keep _isRequestInFlight, which decides whether a
 * transition overlay ends by a timer or with the request. addChild sorts out popups and sends them
 * to the running scene, so they do not live under the screen.
 */
#include "BaseLayerMain.h"

#include "Animations/TapEffect.h"
#include "BaseClasses/BasePopup.h"
#include "BaseClasses/BaseScene.h"
#include "BaseClasses/Popup.h"
#include "Layers/GlobalMenu.h"
#include "Layers/SceneMain.h"
#include "UtilClasses/CommonUtility.h"
#include "UtilClasses/Print.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Layer.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/Touch.h"

namespace {

// The value is set, not multiplied: at 128, children at 60 and at 255 both become 128. A child at
// 0 is skipped, but its own children are still visited.
void cascadeOpacity(engine::Node* node, uint8_t opacity) {
    for (engine::Node* child : node->getChildren()) {
        if (opacity <= 1)
            child->setOpacity(1);
        else if (child->getOpacity() != 0)
            child->setOpacity(opacity);
        cascadeOpacity(child, opacity);
    }
}

} // namespace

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
    // Without a scene the layer still initialises, and its content rectangle keeps its default.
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
    // Stored before the scene is handed the layer in _initWithScene, so the arguments are already
    // there at that point.
    _arguments = args;
    return _initWithScene(scene);
}

void BaseLayerMain::transitionLayerAnimationWillStart(bool arriving) {
    if (!arriving) {
        GlobalMenu::getInstance()->changeEnableOfAllButtons(false);
        return;
    }
    // Frames go before textures: a cached frame holds its texture, which would otherwise still
    // count as used.
    engine::SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
    engine::Director::getInstance()->getTextureCache()->removeUnusedTextures();
}

void BaseLayerMain::didFinishTransitionLayer(bool arriving) {
    if (arriving) engine::SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
}

void BaseLayerMain::connectionWillSendRequest() { _isRequestInFlight = true; }

void BaseLayerMain::connectionDidSendRequest() {
    _isRequestInFlight = false;
    hideLoadingLayer(true);
}

void BaseLayerMain::didDownloadProgress(int done, int total) {
    if (_parentScene) _parentScene->updateProgress(done, total);
}

void BaseLayerMain::onBackReleased() { CommonUtility::hideNavigationBar(); }

void BaseLayerMain::setOpacity(uint8_t opacity) {
    BaseLayer::setOpacity(opacity);
    cascadeOpacity(this, opacity);
}

void BaseLayerMain::addChild(engine::Node* child, int localZOrder) {
    // The cast of a null child is null as well, so a null child falls through to the engine's
    // addChild.
    BaseLayer* popup = dynamic_cast<Popup*>(child);
    if (!popup) popup = dynamic_cast<BasePopup*>(child);
    // One with a parent is refused by the engine, with its line, and keeps its z-order.
    if (!popup || popup->getParent()) {
        // A z-order of 0 means "keep the node's own": a node at 5 added with 0 lands at 5.
        BaseLayer::addChild(child, localZOrder == 0 && child ? child->getLocalZOrder() : localZOrder);
        return;
    }
    // The z-order the caller passed is ignored for a popup. When no scene is running the popup is
    // not added and only the error is logged.
    popup->setLocalZOrder(POPUP_Z_ORDER);
    if (!BaseScene::addToRunningScene(popup))
        Print::error("%s / シーンがないので、ポップアップを追加できません", __PRETTY_FUNCTION__);
}

void BaseLayerMain::showLoadingLayer(bool animated, LayerLoading::LoadingType type, WebViewDelegate* delegate) {
    if (_parentScene) _parentScene->showLoadingLayer(animated, type, delegate);
}

void BaseLayerMain::hideLoadingLayer(bool animated) {
    if (_parentScene) _parentScene->hideLoadingLayer(animated);
}

void BaseLayerMain::showProgress(bool withDetail) {
    if (_parentScene) _parentScene->showProgress(withDetail);
}

void BaseLayerMain::hideProgress() {
    if (_parentScene) _parentScene->hideProgress();
}

void BaseLayerMain::showLoadingLayerAsTransition(bool animated) {
    // A request already under way hides the overlay through connectionDidSendRequest, so no timer
    // is started here.
    if (_isRequestInFlight) {
        showLoadingLayer(animated, LayerLoading::LOADING_TYPE_NORMAL, nullptr);
        return;
    }
    // Show, wait and hide run as one action sequence on this layer, so the overlay appears when
    // the sequence starts stepping.
    runAction(engine::Sequence::create(engine::CallFunc::create([this, animated] {
                                           showLoadingLayer(animated, LayerLoading::LOADING_TYPE_NORMAL, nullptr);
                                       }),
                                       engine::DelayTime::create(LOADING_AS_TRANSITION_SECONDS),
                                       engine::CallFunc::create([this, animated] { hideLoadingLayer(animated); })));
}

void BaseLayerMain::setTapEffectEventListener() {
    engine::Layer* layer = engine::Layer::create();
    if (!layer) return;
    // The layer is no popup, so addChild makes it a child of this screen at the given z-order.
    addChild(layer, TAP_EFFECT_Z_ORDER);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    // The listener is tied to the layer by its scene-graph priority and goes when the layer does,
    // so the captured pointer stays valid.
    listener->onTouchBegan = [layer](engine::Touch* touch, engine::Event*) {
        if (TapEffect* effect = TapEffect::create(TapEffect::COMMON)) {
            effect->setPosition(layer->convertToNodeSpace(touch->getLocation()));
            layer->addChild(effect);
        }
        // False leaves the touch unclaimed: this listener gets no move or end for it, and other
        // listeners still receive it.
        return false;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, layer);
}
