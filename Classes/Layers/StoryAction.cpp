/*
 * Builds the stage effects out of engine actions and tagged child nodes, without any state of its
 * own. Shakes and bounces only run actions on the node they are given, masks and flashes add a
 * covering child, and particles are looked up in a table of emitter files. Cut-ins move and fade a
 * sprite handed in by the caller, and the hide types also remove it. Positions and sizes of masks,
 * particles and cut-ins come from the content size of the layer at the time of the call, so that
 * has to be set beforehand.
 */
#include "StoryAction.h"

#include <cstdlib>
#include <vector>

#include "BaseClasses/BaseSprite.h"
#include "UtilClasses/Print.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/LayerColor.h"
#include "engine/LayerGradient.h"
#include "engine/ParticleSystem.h"

using engine::Vec2;

namespace {

// Shared by the slides and the fades, so that a cut-in's movement and its change of opacity end
// together.
constexpr float CUTIN_DURATION = 0.4f;
// These three belong together: 8 steps x 2 moves x 0.02 s = 0.32 s. If the step or the count
// changes without the cycle, shakeTextwindow works out a wrong number of repeats.
constexpr float JITTER_STEP = 0.02f;
constexpr int JITTER_STEPS = 8;
constexpr double JITTER_CYCLE = 0.32; // eight steps of two moves

enum class Place { TOP_CENTER, CENTER, TOP_LEFT };

// One particle type with its one or two emitter files. A null second file ends the list, and both
// files of a pair start at the same place.
struct Emitters {
    int type;
    const char* files[2];
    Place place;
};

const Emitters PARTICLES[] = {
    {StoryAction::PARTICLE_TYPE_SNOW, {"story/particle/particle_snow.plist", nullptr}, Place::TOP_CENTER},
    {StoryAction::PARTICLE_TYPE_RAIN, {"story/particle/particle_rain.plist", nullptr}, Place::TOP_CENTER},
    {StoryAction::PARTICLE_TYPE_KIRA, {"story/particle/particle_kira.plist", nullptr}, Place::CENTER},
    {StoryAction::PARTICLE_TYPE_HOSHI, {"story/particle/particle_hoshi.plist", nullptr}, Place::CENTER},
    {StoryAction::PARTICLE_TYPE_HANA, {"story/particle/particle_hana.plist", nullptr}, Place::TOP_CENTER},
    {StoryAction::PARTICLE_TYPE_HEART,
     {"story/particle/heart_kirakira1.plist", "story/particle/heart_kirakira2.plist"},
     Place::CENTER},
    {StoryAction::PARTICLE_TYPE_TAIYO, {"story/particle/taiyo1.plist", "story/particle/taiyo2.plist"}, Place::TOP_LEFT},
};

// The origin is the lower left corner, so the top edge is at y = height: on a 640 x 960 layer
// TOP_CENTER is (320, 960) and TOP_LEFT is (0, 960).
Vec2 placeOn(const engine::Size& size, Place place) {
    switch (place) {
    case Place::TOP_CENTER: return Vec2(size.width / 2, size.height);
    case Place::CENTER: return Vec2(size.width / 2, size.height / 2);
    case Place::TOP_LEFT: return Vec2(0, size.height);
    }
    return Vec2::ZERO;
}

// The cast makes this harmless when no child has the tag and leaves a child of another kind in
// place. At most one node goes per call, as the lookup gives a single child.
void removeParticleByTag(engine::Node* layer, int tag) {
    if (auto* particle = dynamic_cast<engine::ParticleSystem*>(layer->getChildByTag(tag))) particle->removeFromParent();
}

// The removal must come last in the sequence: it takes the node out of its parent, which also ends
// the actions still running on it.
engine::FiniteTimeAction* fadeOutAndRemove() {
    return engine::Sequence::create(engine::FadeOut::create(CUTIN_DURATION), engine::RemoveSelf::create(true), nullptr);
}

} // namespace

// The angles are absolute, so the layer ends upright at 0 whatever its rotation was before. One
// rock takes 4 x 0.05 = 0.2 s, the whole shake 0.4 s.
void StoryAction::shake(engine::Node* layer) {
    auto* rock =
        engine::Sequence::create(engine::RotateTo::create(0.05f, 2), engine::RotateTo::create(0.05f, 0),
                                 engine::RotateTo::create(0.05f, -2), engine::RotateTo::create(0.05f, 0), nullptr);
    layer->runAction(engine::Repeat::create(rock, 2));
}

void StoryAction::bounce(engine::Node* layer) {
    // Both scales are relative and cancel out, 1.3 x 0.7692308 = 1, so a layer that is already
    // scaled comes back to its own scale.
    layer->runAction(engine::Sequence::create(engine::ScaleBy::create(0.13f, 1.3f),
                                              engine::ScaleBy::create(0.1f, 0.7692308f), nullptr));
}

void StoryAction::shakeTextwindow(engine::Node* node, int maxWidth, int maxHeight, float time) {
    if (time == 0) return;
    // With both ranges zero each offset would be zero. A single zero just keeps that axis still,
    // and the tests in the loop below keep the remainder from dividing by zero.
    if (maxWidth == 0 && maxHeight == 0) {
        Print::log("%s / 揺らせません！", __PRETTY_FUNCTION__);
        return;
    }
    std::vector<engine::FiniteTimeAction*> steps;
    // Drawn on the main thread, where every lrand48 of the game runs. NOLINTBEGIN(concurrency-mt-unsafe)
    for (int i = 0; i < JITTER_STEPS; ++i) {
        Vec2 offset;
        // A width of 10 draws 0 to 9 and shifts it by 5, which gives offsets from -5 to 4.
        if (maxWidth != 0) offset.x = float(lrand48() % maxWidth - maxWidth / 2);
        if (maxHeight != 0) offset.y = float(lrand48() % maxHeight - maxHeight / 2);
        steps.push_back(engine::MoveBy::create(JITTER_STEP, offset));
        // Undoing each offset at once brings the node back to its starting place after every pair,
        // so repeated cycles do not make the window drift.
        steps.push_back(engine::MoveBy::create(JITTER_STEP, -offset));
    }
    // NOLINTEND(concurrency-mt-unsafe)
    auto* cycle = engine::Sequence::create(steps);
    // The fraction is cut off: a time of 1 s gives 1 / 0.32 = 3.125, so 3 cycles or 0.96 s.
    if (time > 0) {
        node->runAction(
            engine::Repeat::create(cycle, static_cast<unsigned int>(static_cast<double>(time) / JITTER_CYCLE)));
    } else {
        node->runAction(engine::RepeatForever::create(cycle));
    }
}

void StoryAction::flash(engine::Node* layer) {
    auto* white = engine::LayerColor::create(engine::Color4B(255, 255, 255, 255));
    // Nothing here removes the layer. It stays as a transparent child after the 0.6 s, and the tag
    // is the way to find it.
    white->setTag(TAG_FLASH);
    layer->addChild(white, Z_FLASH);
    // The first fade in starts opaque: white for 0.2 s, then the second flash.
    white->runAction(engine::Sequence::create(engine::FadeIn::create(0.1f), engine::DelayTime::create(0.1f),
                                              engine::FadeOut::create(0.1f), engine::FadeIn::create(0.1f),
                                              engine::DelayTime::create(0.1f), engine::FadeOut::create(0.1f), nullptr));
}

// Whitens the corners and leaves the middle clear with four gradients, one per quarter of the
// layer. Each has the anchor corner that touches the centre and fades from white at the outer
// corner towards it. They share one container, so a single tag removes them together.
void StoryAction::whiteness(engine::Node* layer) {
    const engine::Size size = layer->getContentSize();
    const Vec2 centre(size.width / 2, size.height / 2);
    const struct {
        Vec2 anchor, vector;
    } quadrants[] = {
        {Vec2(0, 0), Vec2(-1, -1)},
        {Vec2(0, 1), Vec2(-1, 1)},
        {Vec2(1, 1), Vec2(1, 1)},
        {Vec2(1, 0), Vec2(1, -1)},
    };
    auto* container = engine::Node::create();
    for (const auto& q : quadrants) {
        auto* gradient =
            engine::LayerGradient::create(engine::Color4B(255, 255, 255, 255), engine::Color4B(0, 0, 0, 0), q.vector);
        gradient->changeWidthAndHeight(size.width / 2, size.height / 2);
        // Layers ignore their anchor point by default; without this all four gradients would start
        // from the centre and cover the same upper right quarter.
        gradient->setIgnoreAnchorPointForPosition(false);
        gradient->setAnchorPoint(q.anchor);
        gradient->setPosition(centre);
        container->addChild(gradient);
    }
    container->setTag(TAG_WHITE_MASK);
    layer->addChild(container, Z_MASK);
}

// A one-picture mask under the same tag and drawing order as whiteness, so a lookup by
// TAG_WHITE_MASK may find either kind.
void StoryAction::whiteness_mask(engine::Node* layer) {
    BaseSprite* mask = BaseSprite::create(WHITE_MASK_IMAGE, true);
    if (!mask) return;
    const engine::Size size = layer->getContentSize();
    const engine::Size picture = mask->getContentSize();
    mask->setAnchorPoint(Vec2(0.5f, 0.5f));
    mask->setPosition(size.width / 2, size.height / 2);
    // A picture that did not load has no size to stretch.
    if (picture.width > 0 && picture.height > 0)
        mask->setScale(size.width / picture.width, size.height / picture.height);
    mask->setTag(TAG_WHITE_MASK);
    layer->addChild(mask, Z_MASK);
}

// Black at 160 of 255, about 63 percent. Z_MASK puts it above the particles and below the flash.
void StoryAction::darkness(engine::Node* layer) {
    auto* dark = engine::LayerColor::create(engine::Color4B(0, 0, 0, 160));
    dark->setTag(TAG_DARKNESS);
    layer->addChild(dark, Z_MASK);
}

void StoryAction::removeParticle(engine::Node* layer) {
    removeParticleByTag(layer, TAG_FIRST_PARTICLE);
    removeParticleByTag(layer, TAG_SECOND_PARTICLE);
}

void StoryAction::addParticle(engine::Node* layer, ParticleType type) {
    for (const Emitters& emitters : PARTICLES) {
        if (emitters.type != type) continue;
        const int tags[] = {TAG_FIRST_PARTICLE, TAG_SECOND_PARTICLE};
        for (int i = 0; i < 2 && emitters.files[i]; ++i) {
            engine::ParticleSystemQuad* particle = engine::ParticleSystemQuad::create(emitters.files[i]);
            // A file that fails to load is skipped, and the other one of a pair still gets its own
            // tag.
            if (!particle) continue;
            particle->setTag(tags[i]);
            particle->setLocalZOrder(Z_PARTICLE);
            particle->setPosition(placeOn(layer->getContentSize(), emitters.place));
            layer->addChild(particle, Z_PARTICLE);
        }
        return;
    }
}

void StoryAction::showCutin(engine::Node* layer, CutInType type, BaseSprite* sprite) {
    if (!sprite) {
        Print::error("%s / You should set valid cutinSprite!", __PRETTY_FUNCTION__);
        return;
    }
    const engine::Size size = layer->getContentSize();
    const int w = int(size.width), h = int(size.height);
    const Vec2 centre(size.width / 2, size.height / 2);
    Vec2 start, move;
    // Each slide starts one full layer size away from the centre and moves back by as much. On a
    // 640 x 960 layer, from the right: start (960, 480), move (-640, 0), end (320, 480). Hide
    // types reach the default and leave the sprite untouched.
    switch (type) {
    case CUTIN_TYPE_SHOW: sprite->setPosition(centre); return;
    case CUTIN_TYPE_FADE_IN:
        sprite->setOpacity(0);
        sprite->setPosition(centre);
        sprite->runAction(engine::FadeIn::create(CUTIN_DURATION));
        return;
    case CUTIN_TYPE_SLIDE_IN_FROM_RIGHT: start = Vec2(1.5f * w, 0.5f * h), move = Vec2(-w, 0); break;
    case CUTIN_TYPE_SLIDE_IN_FROM_LEFT: start = Vec2(-0.5f * w, 0.5f * h), move = Vec2(w, 0); break;
    case CUTIN_TYPE_SLIDE_IN_FROM_TOP: start = Vec2(0.5f * w, 1.5f * h), move = Vec2(0, -h); break;
    case CUTIN_TYPE_SLIDE_IN_FROM_BOTTOM: start = Vec2(w / 2, -0.5f * h), move = Vec2(0, h); break;
    default: return;
    }
    sprite->setOpacity(0);
    sprite->setPosition(start);
    sprite->runAction(engine::Spawn::create(engine::FadeIn::create(CUTIN_DURATION),
                                            engine::MoveBy::create(CUTIN_DURATION, move), nullptr));
}

void StoryAction::hideCutin(engine::Node* layer, CutInType type, BaseSprite* sprite) {
    if (!sprite) {
        Print::error("%s / You should set valid cutinSprite!", __PRETTY_FUNCTION__);
        return;
    }
    const engine::Size size = layer->getContentSize();
    const int w = int(size.width), h = int(size.height);
    Vec2 move;
    switch (type) {
    // Takes effect at once, without an action. The parent lets go of the sprite here, so a caller
    // that has not retained it must not use the pointer afterwards.
    case CUTIN_TYPE_HIDE:
        sprite->setVisible(false);
        sprite->removeFromParent();
        return;
    case CUTIN_TYPE_FADE_OUT: sprite->runAction(fadeOutAndRemove()); return;
    case CUTIN_TYPE_SLIDE_OUT_TO_RIGHT: move = Vec2(w, 0); break;
    case CUTIN_TYPE_SLIDE_OUT_TO_LEFT: move = Vec2(-w, 0); break;
    case CUTIN_TYPE_SLIDE_OUT_TO_TOP: move = Vec2(0, h); break;
    case CUTIN_TYPE_SLIDE_OUT_TO_BOTTOM: move = Vec2(0, -h); break;
    default: return;
    }
    // The move is relative, so it starts wherever the sprite stands. Move and fade last equally
    // long; a shorter fade would remove the sprite in the middle of its slide.
    sprite->runAction(engine::Spawn::create(engine::MoveBy::create(CUTIN_DURATION, move), fadeOutAndRemove(), nullptr));
}

// Not simply the opposite of isCategoryCutinHide: a value outside the enum is false in both. A new
// cut-in type has to be added to one of these two lists as well as to showCutin or hideCutin.
bool StoryAction::isCategoryCutinShow(CutInType type) {
    switch (type) {
    case CUTIN_TYPE_SHOW:
    case CUTIN_TYPE_FADE_IN:
    case CUTIN_TYPE_SLIDE_IN_FROM_RIGHT:
    case CUTIN_TYPE_SLIDE_IN_FROM_LEFT:
    case CUTIN_TYPE_SLIDE_IN_FROM_TOP:
    case CUTIN_TYPE_SLIDE_IN_FROM_BOTTOM: return true;
    default: return false;
    }
}

bool StoryAction::isCategoryCutinHide(CutInType type) {
    switch (type) {
    case CUTIN_TYPE_HIDE:
    case CUTIN_TYPE_FADE_OUT:
    case CUTIN_TYPE_SLIDE_OUT_TO_RIGHT:
    case CUTIN_TYPE_SLIDE_OUT_TO_LEFT:
    case CUTIN_TYPE_SLIDE_OUT_TO_TOP:
    case CUTIN_TYPE_SLIDE_OUT_TO_BOTTOM: return true;
    default: return false;
    }
}
