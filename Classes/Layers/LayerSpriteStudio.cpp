/*
 * Shows one effect between two screens and then starts the screen the caller asked for. The
 * arguments are read and the effect is built during init, but it plays only after the enter
 * transition, and its end, its tap button or a missing effect all lead to _goOn. The callback type
 * and arguments are kept untouched until then.
 */
#include "LayerSpriteStudio.h"

#include "Layers/SceneManager.h"
#include "Models/SSEffectInfo.h"
#include "UtilClasses/Print.h"
#include "UtilClasses/ProductionManager/SSEffect.h"
#include "UtilClasses/ProductionManager/SSEffectManager.h"
#include "engine/Director.h"

LayerSpriteStudio* LayerSpriteStudio::createWithArguments(engine::ValueMap& args, SceneMain* scene) {
    return engine::createAutoreleasedBy<LayerSpriteStudio>(
        [&](LayerSpriteStudio* layer) { return layer->initWithArguments(args, scene); });
}

bool LayerSpriteStudio::initWithArguments(engine::ValueMap& args, SceneMain* scene) {
    if (!BaseLayerWithSideFrame::initWithArguments(args, scene, true)) return false;
    // A missing code or layer type is only logged; the layer is still made and goes on with the
    // defaults read below.
    if (!args.contains(KEY_SPRITE_STUDIO_CODE))
        Print::error("%s / SpriteStudioコードの指定は必須です。", __PRETTY_FUNCTION__);
    if (!args.contains(KEY_CALLBACK_LAYER_TYPE))
        Print::error("%s / コールバック先のLayerTypeの指定は必須です。", __PRETTY_FUNCTION__);
    // Missing, they read "" and 0: the web view on the web base.
    _spriteStudioCode = args.at(KEY_SPRITE_STUDIO_CODE).asString();
    _callbackLayerType = args.at(KEY_CALLBACK_LAYER_TYPE).asInt();
    _callbackArgs = args.at(KEY_CALLBACK_ARGS).asValueMap();
    // The two switches have opposite defaults: without the keys, skipping is allowed and no tap
    // button is shown.
    const bool allowSkip = args.contains(KEY_IS_ALLOW_SKIP) ? args.at(KEY_IS_ALLOW_SKIP).asBool() : true;
    const bool showTapButton = args.contains(KEY_SHOW_TAP_BUTTON) && args.at(KEY_SHOW_TAP_BUTTON).asBool();
    prepareSpriteStudioEffect(allowSkip, showTapButton);
    return true;
}

void LayerSpriteStudio::prepareSpriteStudioEffect(bool allowSkip, bool showTapButton) {
    SSEffectManager* master = SSEffectManager::getInstance();
    _effectInfo = master->getEffectInfoByCode(_spriteStudioCode);
    // An unknown code and an effect that cannot be made both end as a null _effect, which
    // onEnterTransitionDidFinish takes as the sign to move on. Only one of the two callbacks below
    // is set, so with the tap button the end of the animation alone does not leave the screen.
    _effect = _effectInfo ? master->getEffect(_effectInfo->getEffectId(), allowSkip) : nullptr;
    if (!_effect) {
        Print::error("%s / エフェクトがありません : %s", __PRETTY_FUNCTION__, _spriteStudioCode.c_str());
        return;
    }
    addChild(_effect, 0);
    if (showTapButton)
        _effect->setButtonTouchEndCallback([this] { _goOn(); });
    else
        _effect->setPlayEndCallback([this] { _goOn(); });
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    _effect->setPosition(engine::Vec2(visible.width / 2, visible.height / 2));
}

void LayerSpriteStudio::onEnterTransitionDidFinish() {
    BaseLayerWithSideFrame::onEnterTransitionDidFinish();
    if (_effect) {
        _effect->play("");
        return;
    }
    // Nothing to play: on to the callback screen at the next frame.
    scheduleOnce([this](float) { _goOn(); }, 0, "goOn");
}

void LayerSpriteStudio::_goOn() { SceneManager::goToMain(_callbackLayerType, engine::ValueMap(_callbackArgs)); }
