/*
 * Plays the card draw as a small state machine on _animationStep: 0 until the voice fetch ends,
 * then 1 to 3 for the animations. initWithArguments settles the draw count, the best rarity and
 * the coin toss once, and the door and card pictures and the effect parts follow from these.
 * Arrival starts the fetch, whose end is posted to the main thread and starts step 1. From there
 * taps, the end of step 2 and the skip button move it on, until a tap finds no next step and the
 * screen leaves.
 */
#include "LayerGacha.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "BaseClasses/Buttons/TNXButton.h"
#include "Layers/SceneMain.h"
#include "UtilClasses/Print.h"
#include "UtilClasses/ProductionManager/GachaSSEffect.h"
#include "animkit/Player.h"
#include "engine/MainThread.h"
#include "engine/Texture2D.h"

namespace {

constexpr int kSingleDraw = 1;
constexpr int kTenDraw = 10;

// At most 95 characters fit; snprintf cuts anything longer, so a new path pattern must stay below
// that.
std::string formatted(const char* format, int a) {
    char text[96];
    std::snprintf(text, sizeof text, format, a);
    return text;
}

std::string formatted(const char* format, int a, int b) {
    char text[96];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

} // namespace

LayerGacha* LayerGacha::createWithArguments(engine::ValueMap& args, SceneMain* scene) {
    auto* layer = new (std::nothrow) LayerGacha();
    // Until autorelease the layer belongs to this function, so a failed init has to delete it
    // here.
    if (layer && layer->initWithArguments(args, scene)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool LayerGacha::initWithArguments(engine::ValueMap& args, SceneMain* scene) {
    if (!BaseLayerMain::initWithArguments(args, scene)) return false;
    const engine::ValueVector& rarities = _arguments.at(KEY_RARITY).asValueVector();
    // _bestRarity starts at -1: rarities 3, 5, 4 give 5, and an empty list leaves -1.
    for (const engine::Value& rarity : rarities) _bestRarity = std::max(_bestRarity, rarity.asInt());

    _effect = GachaSSEffect::create(EFFECT_FILE, EFFECT_PROJECT, _bestRarity);
    if (!_effect) return false;
    const engine::Size size = getContentSize();
    _effect->setPosition(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
    addChild(_effect, 0);

    _drawCount = static_cast<int>(rarities.size());
    // An unexpected count is only logged and the setup goes on; a count of 0 is dealt with later,
    // in _startVoiceFetch.
    if (_drawCount != kSingleDraw && _drawCount != kTenDraw)
        Print::error("%s / Invalid draw card num : %d", __PRETTY_FUNCTION__, _drawCount);
    // Drawn on the main thread, where every lrand48 of the game runs.
    _doorFlag = lrand48() % 2 == 0; // NOLINT(concurrency-mt-unsafe)
    // Both calls read what was settled above: the effect must exist, and the door also needs the
    // draw count, the best rarity and the coin toss.
    changeRareCardTextures();
    changeDoorTextures();

    _effect->setPlayEndCallback([this] { _onStepEnd(); });
    _effect->setButtonTouchEndCallback([this] { _onTap(); });
    // With skipping off, every tap on the effect comes to _onTap.
    _effect->setTapEnable(true);

    _skipButton = TNXButton::create(SKIP_BUTTON_IMAGE);
    // The button is optional: without it the screen still advances by taps.
    if (_skipButton) {
        const engine::Size button = _skipButton->getContentSize();
        _skipButton->setPosition(
            engine::Vec2(size.width - button.width * 0.5f - 10, size.height - button.height * 0.5f - 15 - 20));
        _skipButton->setTouchEndCallback([this](engine::Ref*) { _onSkip(); });
        addChild(_skipButton, 0);
    }
    return true;
}

void LayerGacha::transitionLayerAnimationWillStart(bool arriving) {
    if (arriving) _startVoiceFetch();
}

void LayerGacha::didFinishTransitionLayer(bool arriving) {
    if (arriving) _startVoiceFetch();
}

void LayerGacha::_startVoiceFetch() {
    if (_drawCount == 0) {
        // Nothing was drawn: the page shows what there is.
        Print::error("%s / rarity がありません", __PRETTY_FUNCTION__);
        // Scheduled rather than called, so the layer is not replaced from inside the transition
        // callback that led here.
        scheduleOnce([this](float) { _leave(); }, 0, "leave");
        return;
    }
    showLoadingLayer(false, LayerLoading::LOADING_TYPE_NORMAL, nullptr);
    // The fetch ends on the voice side's thread, perhaps after the screen has gone: only the
    // token is looked at there.
    std::weak_ptr<void> token = _lifetime;
    _effect->preloadAllVoice([token, this](bool) { _postFetchEnd(token, this); });
}

void LayerGacha::onVoiceFetchFinished(bool /*result*/) { _postFetchEnd(_lifetime, this); }

void LayerGacha::_postFetchEnd(const std::weak_ptr<void>& token, LayerGacha* screen) {
    // The animation starts whatever the download gave: missing voices just do not play.
    engine::postToMainThread([token, screen] {
        // The token is tested first because screen is a bare pointer and may be read only while
        // the token lives. The later checks drop a result for a screen that is no longer running
        // or no longer the scene's main layer.
        if (token.expired() || !screen->isRunning()) return;
        if (!screen->_parentScene || screen->_parentScene->getCurrentMainLayer() != screen) return;
        screen->hideLoadingLayer(true);
        screen->playNextAnimation();
    });
}

bool LayerGacha::playNextAnimation() {
    // The step is raised before the test, so a call at step 3 returns false and plays nothing;
    // _onTap takes that as the sign to leave.
    if (++_animationStep > LAST_STEP) return false;
    _effect->play(getCurrentAnimeName(), _animationStep == 1);
    _showDoorEffects();
    _showCardTopEffects();
    // The pointer is cleared together with the removal, since the parent's hold on the button ends
    // there.
    if (_animationStep == LAST_STEP && _skipButton) {
        _skipButton->removeFromParent();
        _skipButton = nullptr;
    }
    return true;
}

std::string LayerGacha::getCurrentAnimeName() const {
    // Only the last step depends on the draw count: ten cards give "gacha/gacha_3_10", while step
    // 1 is "gacha/gacha_1" for one card or ten.
    if (_animationStep == LAST_STEP) return formatted("gacha/gacha_%d_%d", _animationStep, _drawCount);
    return formatted("gacha/gacha_%d", _animationStep);
}

void LayerGacha::_showDoorEffects() {
    bool rare4 = false, rare5 = false;
    // Outside step 2 both flags stay false, so each other step switches the door effects off
    // again.
    if (_animationStep == 2) {
        if (_drawCount == kTenDraw) {
            rare4 = _bestRarity == 4 || !_doorFlag;
            rare5 = _bestRarity == 5 && _doorFlag;
        } else if (_bestRarity == 5) {
            rare4 = !_doorFlag;
            rare5 = _doorFlag;
        } else if (_bestRarity == 4) {
            rare4 = _doorFlag;
        }
    }
    animkit::Player* player = _effect->getPlayer();
    player->setPartVisible("door_eff_rare4", rare4);
    player->setPartVisible("door_eff_rare5", rare5);
}

void LayerGacha::_showCardTopEffects() {
    // Before the last step shown is 0, which matches none of 3 to 5, so all three parts are
    // hidden; at step 3 with a best rarity of 4 only "card_top_eff_rare4" is visible.
    const int shown = _animationStep == LAST_STEP ? _bestRarity : 0;
    animkit::Player* player = _effect->getPlayer();
    for (int rarity = 3; rarity <= 5; ++rarity)
        player->setPartVisible(formatted("card_top_eff_rare%d", rarity), rarity == shown);
}

int LayerGacha::doorRarity(int drawCount, int bestRarity, bool doorFlag) {
    // Ten cards never give less than 4 here. A single card of rarity 5 gives 5 or 4 by the toss,
    // one of rarity 4 gives 4 or 3, and lower ones are returned as they are.
    if (drawCount == kTenDraw) return doorFlag && bestRarity == 5 ? 5 : 4;
    if (bestRarity == 5) return doorFlag ? 5 : 4;
    if (bestRarity == 4) return doorFlag ? 4 : 3;
    return bestRarity;
}

void LayerGacha::changeRareCardTextures() {
    const engine::ValueVector& rarities = _arguments.at(KEY_RARITY).asValueVector();
    for (size_t i = 0; i < rarities.size(); ++i) {
        const int rarity = rarities[i].asInt();
        // Rarities 1 and 2 keep the project's own picture. Cell maps count from 1: for rarities 2,
        // 5 only the second card changes, and its picture goes to "card2".
        if (rarity > 2) _changeTexture(formatted(CARD_IMAGE, rarity), formatted("card%d", int(i) + 1));
    }
}

void LayerGacha::changeDoorTextures() {
    const int rarity = doorRarity(_drawCount, _bestRarity, _doorFlag);
    if (rarity >= 4) _changeTexture(formatted(DOOR_IMAGE, rarity), "door");
}

void LayerGacha::_changeTexture(const std::string& path, const std::string& cellMap) {
    if (engine::Texture2D* texture = _effect->changeTexture(path, cellMap)) _textures.pushBack(texture);
}

void LayerGacha::_onStepEnd() {
    // Step 1 loops without end, and after step 3 the player taps.
    if (_animationStep == 2) playNextAnimation();
}

void LayerGacha::_onTap() {
    if (_animationStep == 0) return; // the voices are still coming
    // The looping first step is left at once. Later a tap first jumps to the end of a running
    // animation, and only a tap after that end asks for the next step.
    if (_animationStep == 1) {
        playNextAnimation();
    } else if (!_effect->isPlayEnd()) {
        _effect->skip();
    } else if (!playNextAnimation()) {
        _leave();
    }
}

void LayerGacha::_onSkip() {
    if (_animationStep > 2) return;
    // Setting 2 makes playNextAnimation land on step 3 from wherever the draw stood, with the part
    // visibility of that step; the effect is then sent to its end.
    _animationStep = 2;
    playNextAnimation();
    _effect->skip();
}

void LayerGacha::_leave() {
    if (!_parentScene) return;
    engine::ValueMap args;
    args["url"] = engine::Value(RESULT_ROUTE);
    _parentScene->replaceLayerAsRootLayer(0, args, true, SceneMain::TRANSITION_FADE_OUT);
}
