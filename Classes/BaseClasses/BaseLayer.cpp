#include "BaseLayer.h"

#include "UtilClasses/Print.h"
#include "engine/Director.h"

bool BaseLayer::init() {
    if (!LayerColor::initWithColor(engine::Color4B(0, 0, 0, 255))) return false;
    _adjustedSize = engine::Director::getInstance()->getVisibleSize() - engine::Size(0, 20);
    setContentSize(_adjustedSize);
    return true;
}

void BaseLayer::onBackReleased() { Print::log("%s / Released back button", __PRETTY_FUNCTION__); }
