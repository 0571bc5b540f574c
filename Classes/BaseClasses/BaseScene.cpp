#include "BaseScene.h"

#include "BaseLayer.h"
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
