#pragma once

// The animation interstitial (LayerType 333): shows the whole design with side frames. It reads
// "sprite_studio_code", "callback_layer_type", "callback_args", "is_allow_skip" and
// "show_tap_button". Here: only made from its screen arguments, frames on. Main thread.

#include "BaseClasses/BaseLayerWithSideFrame.h"
#include "engine/Value.h"

class LayerSpriteStudio : public BaseLayerWithSideFrame {
public:
    static LayerSpriteStudio* createWithArguments(engine::ValueMap& args, SceneMain* scene);
};
