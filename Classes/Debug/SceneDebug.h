#pragma once

// The testers' own scene, apart from the game's main scene: it holds one debug screen at a
// time, the debug menu first. Only the debug tools build it.

#if defined(BNE_DEBUG_TOOLS)

#include "BaseClasses/BaseScene.h"

class SceneDebug : public BaseScene {
public:
    static SceneDebug* create();
    bool init() override;
};

#endif
