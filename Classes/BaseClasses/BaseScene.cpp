/*
 * Puts layers into scenes at a common horizontal offset, keeping the z-order and tag each layer
 * already carries. addToRunningScene finds the current scene and hands over to its addBaseLayer
 * when it can.
 */
#include "BaseScene.h"

#include "BaseLayer.h"
#if defined(BNE_DEBUG_TOOLS)
#include "Debug/SceneDebug.h"
#endif
#include "Layers/GlobalMenu.h"
#include "UtilClasses/Print.h"
#include "engine/Director.h"

bool BaseScene::init() {
    if (!Scene::init()) return false;
    Print::size(engine::Director::getInstance()->getVisibleSize(), "visibleSize");
    return true;
}

void BaseScene::addBaseLayer(BaseLayer* layer) {
    if (!layer) return;
    layer->setPosition(static_cast<float>(_xOffset), 0);
    addChild(layer, layer->getLocalZOrder(), layer->getTag());
}

bool BaseScene::addToRunningScene(BaseLayer* layer) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene || !layer) return false;
    // The call is virtual, so a scene class that overrides addBaseLayer also decides how layers
    // added this way are placed.
    if (auto* base = dynamic_cast<BaseScene*>(scene)) {
        base->addBaseLayer(layer);
    } else {
        layer->setPosition(0, 0);
        scene->addChild(layer, layer->getLocalZOrder(), layer->getTag());
    }
    return true;
}

void BaseScene::menuCloseCallback(engine::Ref* sender) {
    (void)sender;
#if defined(BNE_DEBUG_TOOLS)
    GlobalMenu::getInstance()->hide();
    if (SceneDebug* scene = SceneDebug::create()) engine::Director::getInstance()->replaceScene(scene);
#endif
}
