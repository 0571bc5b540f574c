/*
 * Finds out what a story stage plays by comparing its nodes from one look to the next, and reports
 * it as Staging events. Each look first settles a change of scene, then steps the motions already
 * followed, then lets the watchers start new ones or report single sights. A motion becomes an
 * event when it ends, with how far it went and how long it took. Events of a scene that is not yet
 * shown are held, and go out when it is shown, when the scene changes or on reset. Nodes are known
 * by their addresses, so a followed one is looked up on the stage before it is read in a step.
 */
#include "StagingWatch.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Animations/ScrollGreyScaleSprite.h"
#include "Animations/ScrollSepiaSprite.h"
#include "Animations/ScrollSprite.h"
#include "BaseClasses/BaseSprite.h"
#include "Layers/BackgroundImage.h"
#include "Layers/CharacterImage.h"
#include "Layers/LayerStoryV2.h"
#include "Layers/ScriptAreaLayer.h"
#include "Layers/StoryAction.h"
#include "Layers/StoryCharacterManager.h"
#include "Models/Story/BackgroundModel.h"
#include "Models/Story/StoryCharacterModel.h"
#include "Models/Story/StoryCharacterShakeEffect.h"
#include "Models/Story/StoryModelManager.h"
#include "Observer.h"
#include "UtilClasses/UserConfig.h"
#include "engine/Director.h"
#include "engine/ParticleSystem.h"

namespace host {

namespace {

// These names serve twice: as the event's name and as the key by which a followed motion is found
// and its ending rule chosen.
constexpr const char* kPan = "pan";
constexpr const char* kStill = "still";
constexpr const char* kCutin = "cut-in";
constexpr const char* kParticles = "particles";
constexpr const char* kFilter = "filter";
constexpr const char* kFlash = "flash";
constexpr const char* kShake = "shake";
constexpr const char* kCharacterEffect = "character effect";
constexpr const char* kCharacterShake = "character shake";
constexpr const char* kAutoplay = "autoplay";
constexpr const char* kJitter = "text window jitter";

// How much later than the stage a watcher may see a scene begin, simulated seconds.
constexpr double kFrameSlack = 0.1;
// Smaller changes are rounding, not motion.
constexpr float kRounding = 0.01f;

std::string whole(float value) { return std::to_string(std::lround(value)); }

// The format must take exactly one double; text past 31 characters is cut.
std::string decimal(double value, const char* format = "%.2f") {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string point(const engine::Vec2& at) { return "(" + whole(at.x) + ", " + whole(at.y) + ")"; }

// Either axis is enough, so a purely vertical move counts.
bool moved(const engine::Vec2& a, const engine::Vec2& b) {
    return std::fabs(a.x - b.x) > kRounding || std::fabs(a.y - b.y) > kRounding;
}

// The actions on a character that are neither its effect nor its expression or blink: a shake.
size_t untaggedActions(const engine::Node* node) {
    // Takes off one action for each tag present: three running actions, one of them the blink,
    // leave 2. The count is unsigned, so the test against 0 keeps it from wrapping round.
    size_t count = node->getNumberOfRunningActions();
    for (int tag : {CharacterImage::TAG_EFFECT, CharacterImage::TAG_FACE_FADE, CharacterImage::TAG_BLINK})
        if (node->getActionByTag(tag) && count > 0) --count;
    return count;
}

std::string characterName(const CharacterImage* image) {
    const StoryCharacterModel* model = image->getModel();
    return model ? model->getCharaCode() + " at " + std::to_string(model->getPositionType()) : "";
}

// The filter is read off the sprite's class; a sprite of neither filter class counts as full
// colour.
std::string stillFilter(const engine::Node* sprite) {
    if (dynamic_cast<const ScrollSepiaSprite*>(sprite)) return "sepia";
    if (dynamic_cast<const ScrollGreyScaleSprite*>(sprite)) return "grey scale";
    return "full colour";
}

} // namespace

void StagingWatch::look(LayerStoryV2* story, bool sceneShown) {
    const double now = engine::Director::getInstance()->getTotalTime();
    const int scene = story->getCurrentSceneID();
    // With a delay of 3 s, a change seen 2.95 s after _sceneStart still counts as autoplay, since
    // 2.95 is not below 3 - 0.1. The event carries the id of the scene being left, so it is made
    // before _scene moves on.
    if (scene != _scene) {
        // A timer that has fired took the scene on; one cancelled by an earlier tap did not. The
        // scene was first seen up to a few frames after its timer was set.
        if (!_autoplayKey.empty() && !story->isScheduled(_autoplayKey) &&
            now - _sceneStart >= _autoplayAfter - kFrameSlack)
            _emit(
                {RoadEvent::Kind::Staging,
                 _scene,
                 kAutoplay,
                 {{"went on after", decimal(now - _sceneStart, "%.1f") + " s"}, {"to scene", std::to_string(scene)}}});
        _autoplayKey.clear();
        // The new scene places the picture anew: a pan under way ends where it stood.
        for (size_t i = 0; i < _motions.size();) {
            // Other motions outlive the change and end in _stepMotions, under the scene they began
            // in. After an erase the index stays, because the next motion has moved into its
            // place.
            if (_motions[i].feature == kPan) {
                _end(_motions[i], false, now);
                _motions.erase(_motions.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }
        // Events of a scene that was left before it was shown are sent late, not dropped. This
        // comes after the autoplay and pan reports, which may themselves have been held, and
        // before anything of the new scene.
        for (RoadEvent& held : _held) _observer.emit(std::move(held));
        _held.clear();
        _scene = scene;
        _sceneShown = false;
        _sceneStart = now;
        _seenThisScene.clear();
        // Without an earlier picture or window the first look at a scene only records positions,
        // so their placing is not taken for motion. _emitters and _layerEffects are kept, so
        // effects that last into the new scene are not reported again.
        _picture = nullptr;
        _textWindow = nullptr;
    }
    // With no scene or model the look ends here, and motions under way are neither stepped nor
    // ended.
    if (scene <= 0 || !story->getStoryModel()) return;

    // Every node a watcher can follow has to be in this list. One left out would be ended as
    // removed at the next look.
    std::vector<engine::Node*> onStage{story};
    if (auto* background = dynamic_cast<BackgroundImage*>(story->getBackgroundNode()))
        if (background->getImageSprite()) onStage.push_back(background->getImageSprite());
    for (engine::Node* child : story->getChildren())
        if (child->getLocalZOrder() == LayerStoryV2::Z_CUTIN && dynamic_cast<BaseSprite*>(child))
            onStage.push_back(child);
    if (StoryCharacterManager* characters = story->getCharacterManager())
        for (auto position : {CHARACTER_POSITION_CENTER, CHARACTER_POSITION_LEFT, CHARACTER_POSITION_RIGHT})
            if (CharacterImage* image = characters->getImageAt(position)) onStage.push_back(image);
    if (story->getScriptArea()) onStage.push_back(story->getScriptArea());
    // Stepping comes before the watchers. A pan found in this look has its last position equal to
    // its present one, so stepping it now would take it for resting and end it at once.
    _stepMotions(onStage, now);

    _watchBackground(story, now);
    _watchCutins(story, now);
    _watchLayerEffects(story);
    _watchScreen(story, now);
    _watchCharacters(story, now);
    _watchTextWindow(story, now);
    _watchAutoplay(story);

    // This stands after the watchers so that what they held in this very look goes out too. From
    // here on the scene's events are sent straight to the observer.
    if (sceneShown && !_sceneShown) {
        _sceneShown = true;
        for (RoadEvent& held : _held) _observer.emit(std::move(held));
        _held.clear();
    }
}

// Motions end before the held events are sent, since their own events may be held as well. They
// are ended as still present, which reads their nodes, so the nodes must still exist when this is
// called. A pending autoplay is forgotten without an event.
void StagingWatch::reset() {
    const double now = engine::Director::getInstance()->getTotalTime();
    for (const Motion& motion : _motions) _end(motion, false, now);
    _motions.clear();
    for (RoadEvent& held : _held) _observer.emit(std::move(held));
    _held.clear();
    _scene = -1;
    _sceneShown = false;
    _seenThisScene.clear();
    _picture = nullptr;
    _textWindow = nullptr;
    _emitters.clear();
    _emittersReported = false;
    _layerEffects.clear();
    _autoplayKey.clear();
}

// Handles both kinds of background: a BackgroundImage, whose picture may pan, and a plate with a
// ScrollSprite child, which is a still. A picture at (0, 0) in one look and (0, 4) in the next,
// with an action running, starts a pan.
void StagingWatch::_watchBackground(LayerStoryV2* story, double now) {
    StoryModelManager* model = story->getStoryModel();
    engine::Node* node = story->getBackgroundNode();
    if (auto* background = dynamic_cast<BackgroundImage*>(node)) {
        ScrollSprite* picture = background->getImageSprite();
        if (!picture) return;
        const engine::Vec2 at = picture->getPosition();
        // A pan moves the picture frame after frame; placing it for a scene is one jump.
        if (picture == _picture && moved(at, _pictureAt) && picture->getNumberOfRunningActions() > 0 &&
            !_isFollowed(picture, kPan)) {
            BackgroundModel* record = background->getModel();
            _follow(picture, kPan, now, {{"picture", record ? record->getFileName() : ""}});
            // The picture had already moved when the pan was noticed. Its start is put back to the
            // position of the look before, so that this first stretch counts; _follow had set it
            // to the present one.
            _motions.back().from = _pictureAt;
            _motions.back().last = at;
        }
        // Recorded in every look, followed or not, so the next comparison spans just one look.
        _picture = picture;
        _pictureAt = at;
        return;
    }
    // A still stands on a black plate of its own in place of the background.
    if (!node) return;
    for (engine::Node* child : node->getChildren())
        if (dynamic_cast<ScrollSprite*>(child)) {
            const bool faces = UserConfig::getInstance()->getShowFace();
            // The still is found again in each look while it stands; _once keeps that to one event
            // a scene.
            _once(kStill, {{"picture", faces ? model->getStillImage1() : model->getStillImage2()},
                           {"filter", stillFilter(child)}});
            return;
        }
}

void StagingWatch::_watchCutins(LayerStoryV2* story, double now) {
    for (engine::Node* child : story->getChildren()) {
        if (child->getLocalZOrder() != LayerStoryV2::Z_CUTIN || !dynamic_cast<BaseSprite*>(child)) continue;
        // A cut-in with no action running is not reported. Once its actions finish the motion
        // ends, and a later action on the same sprite is followed as a new one.
        if (child->getNumberOfRunningActions() == 0 || _isFollowed(child, kCutin)) continue;
        _follow(child, kCutin, now, {{"picture", story->getStoryModel()->getCutInFileID()}});
    }
}

void StagingWatch::_watchLayerEffects(LayerStoryV2* story) {
    // Emitters come and go by their tags; a new set is reported once it has particles alive.
    std::vector<const engine::Node*> emitters;
    int alive = 0;
    // The tags are tried in a fixed order, so an unchanged pair of emitters compares equal to the
    // list of the look before.
    for (int tag : {StoryAction::TAG_FIRST_PARTICLE, StoryAction::TAG_SECOND_PARTICLE})
        if (auto* emitter = dynamic_cast<engine::ParticleSystem*>(story->getChildByTag(tag))) {
            emitters.push_back(emitter);
            alive += emitter->getParticleCount();
        }
    if (emitters != _emitters) {
        if (emitters.empty()) _once(kParticles, {{"emitters", "0"}});
        _emitters = emitters;
        _emittersReported = false;
    }
    // A new set may have no particles yet, so the report waits, look after look, until some are
    // alive. Two emitters with 30 and 12 particles give "emitters" 2 and "alive" 42.
    if (!emitters.empty() && alive > 0 && !_emittersReported) {
        _emittersReported = true;
        _once(kParticles, {{"emitters", std::to_string(emitters.size())}, {"alive", std::to_string(alive)}});
    }

    // The white mask, the darkening and the flash: each new layer once.
    const struct {
        int tag;
        const char* feature;
        const char* kind;
    } layerEffects[] = {{StoryAction::TAG_WHITE_MASK, kFilter, "white mask"},
                        {StoryAction::TAG_DARKNESS, kFilter, "darkness"},
                        {StoryAction::TAG_FLASH, kFlash, "white flash"}};
    // Collects the layers present now, to be compared by address with those of the look before. A
    // layer put in place of another under the same tag thus counts as new.
    std::vector<const engine::Node*> layers;
    for (const auto& effect : layerEffects) {
        const engine::Node* layer = story->getChildByTag(effect.tag);
        if (!layer) continue;
        if (std::find(_layerEffects.begin(), _layerEffects.end(), layer) == _layerEffects.end())
            _once(effect.feature, {{"kind", effect.kind}, {"drawing order", std::to_string(layer->getLocalZOrder())}});
        layers.push_back(layer);
    }
    // The list is replaced, not added to, so a layer that has gone is forgotten.
    _layerEffects = layers;
}

void StagingWatch::_watchScreen(LayerStoryV2* story, double now) {
    // The screen rocks by rotation or pops by scale, and comes back to rest.
    const bool atRest = std::fabs(story->getRotation()) <= kRounding && std::fabs(story->getScale() - 1) <= kRounding;
    if (!atRest && !_isFollowed(story, kShake))
        _follow(story, kShake, now, {{"kind", std::fabs(story->getRotation()) > kRounding ? "rocking" : "bounce"}});
}

void StagingWatch::_watchCharacters(LayerStoryV2* story, double now) {
    StoryCharacterManager* characters = story->getCharacterManager();
    if (!characters) return;
    // A character can play its effect and a shake at once; each is followed as a motion of its own
    // on the same node.
    for (auto position : {CHARACTER_POSITION_CENTER, CHARACTER_POSITION_LEFT, CHARACTER_POSITION_RIGHT}) {
        CharacterImage* image = characters->getImageAt(position);
        if (!image || !image->getModel()) continue;
        if (image->getActionByTag(CharacterImage::TAG_EFFECT) && !_isFollowed(image, kCharacterEffect))
            _follow(image, kCharacterEffect, now,
                    {{"character", characterName(image)}, {"effect", std::to_string(image->getModel()->getEffect())}});
        // The shake's action has no tag to find it by, so two signs are needed: a shake in the
        // model and an action running beyond the tagged ones.
        const StoryCharacterShakeEffect* shake = image->getModel()->getShakeEffect();
        if (shake && untaggedActions(image) > 0 && !_isFollowed(image, kCharacterShake)) {
            _follow(image, kCharacterShake, now,
                    {{"character", characterName(image)},
                     {"pattern", std::to_string(shake->getShakeType())},
                     {"times", std::to_string(shake->getCount())}});
        }
    }
}

void StagingWatch::_watchTextWindow(LayerStoryV2* story, double now) {
    ScriptAreaLayer* window = story->getScriptArea();
    if (!window) return;
    const engine::Vec2 at = window->getPosition();
    if (window == _textWindow && moved(at, _textWindowAt) && window->getNumberOfRunningActions() > 0 &&
        !_isFollowed(window, kJitter)) {
        _follow(window, kJitter, now, {});
        // The start becomes the window's place in the look before, so the widest swing is measured
        // from there and not from a point already off it.
        _motions.back().from = _textWindowAt;
    }
    _textWindow = window;
    _textWindowAt = at;
}

// Once the timer is found, its key and delay are kept until the scene changes. look needs them
// then, to tell whether the timer had fired after the story moved on.
void StagingWatch::_watchAutoplay(LayerStoryV2* story) {
    if (!_autoplayKey.empty()) return;
    StoryModelManager* model = story->getStoryModel();
    char key[64];
    std::snprintf(key, sizeof key, LayerStoryV2::AUTOPLAY_SCHEDULE_FORMAT, model->getNextSceneID());
    if (!story->isScheduled(key)) return;
    _autoplayKey = key;
    _autoplayAfter = model->getSceneAutoplayDuration();
}

// Notes the node's state as the baseline for _stepMotions and _end. The new motion goes to the
// back of the list, where callers rely on finding it to correct its start.
void StagingWatch::_follow(engine::Node* node, const std::string& feature, double now, RoadEvent::Fields about) {
    Motion motion;
    motion.node = node;
    motion.scene = _scene;
    motion.feature = feature;
    motion.about = std::move(about);
    motion.start = now;
    motion.from = node->getPosition();
    motion.last = motion.from;
    motion.fromScale = node->getScale();
    motion.widestScale = motion.fromScale;
    motion.fromRotation = node->getRotation();
    motion.fromOpacity = node->getOpacity();
    _motions.push_back(std::move(motion));
}

// Node and feature must both match, so one node can be followed for several features.
bool StagingWatch::_isFollowed(const engine::Node* node, const std::string& feature) const {
    return std::any_of(_motions.begin(), _motions.end(),
                       [&](const Motion& m) { return m.node == node && m.feature == feature; });
}

// A node is read only after its address was found on the stage; one that is missing may be gone,
// so its motion ends as removed from the values last noted.
void StagingWatch::_stepMotions(const std::vector<engine::Node*>& onStage, double now) {
    for (size_t i = 0; i < _motions.size();) {
        Motion& motion = _motions[i];
        const bool present = std::find(onStage.begin(), onStage.end(), motion.node) != onStage.end();
        if (present) {
            engine::Node* node = motion.node;
            const engine::Vec2 at = node->getPosition();
            const bool resting = !moved(at, motion.last);
            // The widest distances are kept apart from the last position, because a shake that
            // comes back to its start would otherwise show no motion at all.
            motion.widestX = std::max(motion.widestX, std::fabs(at.x - motion.from.x));
            motion.widestY = std::max(motion.widestY, std::fabs(at.y - motion.from.y));
            motion.widestRotation = std::max(motion.widestRotation, std::fabs(node->getRotation()));
            // Keeps the scale farthest from the start in either direction: going from 1 to 1.2 and
            // then 0.9 leaves 1.2.
            if (std::fabs(node->getScale() - motion.fromScale) > std::fabs(motion.widestScale - motion.fromScale))
                motion.widestScale = node->getScale();
            motion.last = at;
            // A pan ends at the first look where the picture has moved no more than the rounding
            // limit since the look before, even if an action still runs on it.
            if (!(_hasEnded(motion) || (motion.feature == kPan && resting))) {
                ++i;
                continue;
            }
        }
        _end(motion, !present, now);
        _motions.erase(_motions.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// Reads the node, so the caller must have found it on the stage first. Other actions on a
// character do not prolong its effect, whose tag alone decides.
bool StagingWatch::_hasEnded(const Motion& motion) const {
    const engine::Node* node = motion.node;
    if (motion.feature == kCharacterEffect) return !node->getActionByTag(CharacterImage::TAG_EFFECT);
    if (motion.feature == kCharacterShake) return untaggedActions(node) == 0;
    // Both conditions count: a rocking screen passes through upright in mid-swing while its
    // actions still run.
    if (motion.feature == kShake)
        return node->getNumberOfRunningActions() == 0 && std::fabs(node->getRotation()) <= kRounding &&
               std::fabs(node->getScale() - 1) <= kRounding;
    if (motion.feature == kPan) return false; // when the picture comes to rest
    // Cut-ins and the text window's jitter come down to here.
    return node->getNumberOfRunningActions() == 0;
}

// The event belongs to the scene the motion began in. A lasting change of place gives "moved", as
// in "(0, 0) -> (0, 120)"; a motion that came back gives "widest", as in "x 8, y 3". With removed
// false the node is read, so it must still exist.
void StagingWatch::_end(const Motion& motion, bool removed, double now) {
    RoadEvent event{RoadEvent::Kind::Staging, motion.scene, motion.feature, motion.about};
    if (moved(motion.from, motion.last))
        event.fields.emplace_back("moved", point(motion.from) + " -> " + point(motion.last));
    else if (motion.widestX > kRounding || motion.widestY > kRounding)
        event.fields.emplace_back("widest", "x " + whole(motion.widestX) + ", y " + whole(motion.widestY));
    if (motion.widestRotation > kRounding)
        event.fields.emplace_back("rotation", "to " + decimal(motion.widestRotation, "%g"));
    // A scale that stays changed reads "1 -> 1.5"; one that returned reads "to 1.2 and back", from
    // the widest value noted on the way.
    if (!removed) {
        const float scale = motion.node->getScale();
        if (std::fabs(scale - motion.fromScale) > kRounding)
            event.fields.emplace_back("scale", decimal(motion.fromScale, "%g") + " -> " + decimal(scale, "%g"));
        else if (std::fabs(motion.widestScale - motion.fromScale) > kRounding)
            event.fields.emplace_back("scale", "to " + decimal(motion.widestScale, "%.2g") + " and back");
        const int opacity = motion.node->getOpacity();
        if (opacity != motion.fromOpacity)
            event.fields.emplace_back("opacity", std::to_string(motion.fromOpacity) + " -> " + std::to_string(opacity));
    } else {
        event.fields.emplace_back("removed", "yes");
    }
    // Simulated time from the look that noticed the motion to the one that ended it: 12 to 13.5
    // gives "1.50".
    event.fields.emplace_back("seconds", decimal(now - motion.start));
    _emit(std::move(event));
}

// Only the feature's name is compared, not its fields, so the first report of a feature in a scene
// is the one that stands.
void StagingWatch::_once(const std::string& feature, RoadEvent::Fields fields) {
    if (std::find(_seenThisScene.begin(), _seenThisScene.end(), feature) != _seenThisScene.end()) return;
    _seenThisScene.push_back(feature);
    _emit({RoadEvent::Kind::Staging, _scene, feature, std::move(fields)});
}

void StagingWatch::_emit(RoadEvent event) {
    // Only events of the current scene wait for it to be shown. A motion begun in an earlier scene
    // reports at once.
    if (event.id == _scene && !_sceneShown)
        _held.push_back(std::move(event));
    else
        _observer.emit(std::move(event));
}

} // namespace host
