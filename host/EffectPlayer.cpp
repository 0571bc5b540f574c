/*
 * Taps for the player when an effect on one of four kinds of layer waits for it. tick() lets a
 * pause run from the last change of effect, animation or ended state, then taps, and returns true
 * for as long as the wait lasts, also on ticks without a tap.
 */
#include "EffectPlayer.h"

#include "Layers/LayerFieldLesson.h"
#include "Layers/LayerGacha.h"
#include "Layers/LayerSpriteStudio.h"
#include "Layers/LayerVSLesson.h"
#include "Layers/SceneMain.h"
#include "NodeSearch.h"
#include "Observer.h"
#include "UtilClasses/ProductionManager/SSEffect.h"
#include "animkit/Player.h"
#include "engine/Director.h"
#include "engine/InputInjector.h"

namespace host {

namespace {

// The effect takes a tap anywhere: the middle of the design.
const engine::Vec2 kTapPoint(375, 667);

SSEffect* effectOnScreen() {
    SceneMain* scene = SceneMain::getRunningSceneMain();
    BaseLayerMain* screen = scene ? scene->getCurrentMainLayer() : nullptr;
    if (!dynamic_cast<LayerSpriteStudio*>(screen) && !dynamic_cast<LayerFieldLesson*>(screen) &&
        !dynamic_cast<LayerVSLesson*>(screen) && !dynamic_cast<LayerGacha*>(screen))
        return nullptr;
    return childOf<SSEffect>(screen);
}

} // namespace

bool EffectPlayer::tick(double now) {
    SSEffect* effect = effectOnScreen();
    animkit::Player* player = effect ? effect->getPlayer() : nullptr;
    const bool takesTaps = effect && (effect->getTapEnable() || effect->getIsAllowSkip());
    const bool ended = effect && effect->isPlayEnd();
    // Two cases wait: an ended effect that takes a tap, and one still playing with loop count 0
    // that can be tapped or skipped.
    const bool waits = player && ((ended && effect->getTapEnable()) ||
                                  (!ended && effect->getLoopCount() == 0 && player->isPlaying() && takesTaps));
    if (!waits) {
        // Forgotten, so the next wait starts with a full pause.
        _effect = nullptr;
        return false;
    }
    if (effect != _effect || player->getPlayAnimeName() != _animation || ended != _ended) {
        _effect = effect;
        _animation = player->getPlayAnimeName();
        _ended = ended;
        _since = now;
        return true;
    }
    // The small term absorbs rounding, so a tick right at the pause's end is not put off.
    if (now - _since + 1e-9 < (ended ? kEndedPause : kEndlessPause)) return true;
    engine::InputInjector::tap(kTapPoint);
    // Restarts the pause, so taps without effect repeat one pause apart.
    _since = now;
    _observer.emit({RoadEvent::Kind::EffectTap, 0, _animation, {}});
    return true;
}

} // namespace host
