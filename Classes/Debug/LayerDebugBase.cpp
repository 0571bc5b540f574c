#include "LayerDebugBase.h"

#if defined(BNE_DEBUG_TOOLS)

#include "BaseClasses/BaseScene.h"

bool LayerDebugBase::init() { return BaseLayer::init(); }

void LayerDebugBase::swapTo(BaseLayer* next) {
    auto* scene = dynamic_cast<BaseScene*>(getParent());
    if (!scene || !next) return;
    scene->addBaseLayer(next);
    removeFromParent();
}

#endif
