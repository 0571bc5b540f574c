#pragma once

// The animation interstitial (LayerType 333): one effect of the effect master, by its code,
// played full screen at the design height with side frames; when it ends (or, with the tap
// button, at the tap after its end) a new main scene starts on the screen the caller named
// with its arguments. Voices are not fetched, so voice commands play nothing. A code the master
// lacks goes on at the first frame. Main thread.

#include <string>

#include "BaseClasses/BaseLayerWithSideFrame.h"
#include "engine/Value.h"

class SSEffect;
class SSEffectInfo;

class LayerSpriteStudio : public BaseLayerWithSideFrame {
public:
    static constexpr const char* KEY_SPRITE_STUDIO_CODE = "sprite_studio_code";
    static constexpr const char* KEY_CALLBACK_LAYER_TYPE = "callback_layer_type";
    static constexpr const char* KEY_CALLBACK_ARGS = "callback_args";
    static constexpr const char* KEY_IS_ALLOW_SKIP = "is_allow_skip";
    static constexpr const char* KEY_SHOW_TAP_BUTTON = "show_tap_button";
    static constexpr int NO_LAYER_TYPE = 9999;

    // Null when it cannot be made.
    static LayerSpriteStudio* createWithArguments(engine::ValueMap& args, SceneMain* scene);

    using BaseLayerWithSideFrame::initWithArguments;
    bool initWithArguments(engine::ValueMap& args, SceneMain* scene) override;
    // Makes and places the effect of the code.
    void prepareSpriteStudioEffect(bool allowSkip, bool showTapButton);
    // The effect starts once the screen is in the running scene.
    void onEnterTransitionDidFinish() override;

    SSEffect* getEffect() const { return _effect; }
    const std::string& getSpriteStudioCode() const { return _spriteStudioCode; }
    int getCallbackLayerType() const { return _callbackLayerType; }
    const engine::ValueMap& getCallbackArgs() const { return _callbackArgs; }

private:
    void _goOn();

    SSEffect* _effect = nullptr;         // a child
    SSEffectInfo* _effectInfo = nullptr; // the master's
    std::string _spriteStudioCode;
    int _callbackLayerType = NO_LAYER_TYPE;
    engine::ValueMap _callbackArgs;
};
