#pragma once

// The one-shot effects the story screen puts on itself while a scene plays: shakes, flashes,
// masks, particles, cut-ins and the text window's jitter. Static operations only: each adds
// nodes or actions to the node it is given and keeps nothing. The story screen's clean-up
// between scenes finds what they add by the tags below. Main thread only.

#include "engine/Node.h"

class BaseSprite;

class StoryAction {
public:
    // The colour filter of the whole stage.
    enum ShaderType : int {
        SHADER_TYPE_NONE = 0,
        SHADER_TYPE_GREY_SCALE = 1,
        SHADER_TYPE_SEPIA = 2,
    };

    // The scene's particle id; any other value (the scenes use -1) adds nothing.
    enum ParticleType : int {
        PARTICLE_TYPE_SNOW = 1,
        PARTICLE_TYPE_RAIN = 2,
        PARTICLE_TYPE_KIRA = 3,
        PARTICLE_TYPE_HOSHI = 4,
        PARTICLE_TYPE_HANA = 5,
        PARTICLE_TYPE_HEART = 6,
        PARTICLE_TYPE_TAIYO = 7,
    };

    // Show types bring a cut-in picture in, hide types take it out and remove it.
    enum CutInType : int {
        CUTIN_TYPE_SHOW = 1,
        CUTIN_TYPE_HIDE = 2,
        CUTIN_TYPE_FADE_IN = 3,
        CUTIN_TYPE_FADE_OUT = 4,
        CUTIN_TYPE_SLIDE_IN_FROM_RIGHT = 5,
        CUTIN_TYPE_SLIDE_IN_FROM_LEFT = 6,
        CUTIN_TYPE_SLIDE_IN_FROM_TOP = 7,
        CUTIN_TYPE_SLIDE_IN_FROM_BOTTOM = 8,
        CUTIN_TYPE_SLIDE_OUT_TO_RIGHT = 9,
        CUTIN_TYPE_SLIDE_OUT_TO_LEFT = 10,
        CUTIN_TYPE_SLIDE_OUT_TO_TOP = 11,
        CUTIN_TYPE_SLIDE_OUT_TO_BOTTOM = 12,
    };

    static constexpr int TAG_DARKNESS = 9997;
    static constexpr int TAG_WHITE_MASK = 9998;
    static constexpr int TAG_FIRST_PARTICLE = 10011;
    static constexpr int TAG_SECOND_PARTICLE = 10012;
    static constexpr int TAG_FLASH = 10022;
    static constexpr int Z_MASK = 70;
    static constexpr int Z_PARTICLE = 35;
    static constexpr int Z_FLASH = 77;

    static constexpr const char* WHITE_MASK_IMAGE = "story/memory_white_mask_layer.png";

    StoryAction() = delete;

    static void shake(engine::Node* layer);
    static void bounce(engine::Node* layer);
    // Eight small offsets drawn from lrand48, each undone 0.02 s after it is made: one cycle of
    // 0.32 s, repeated as often as it fits in the time; a negative time repeats it until the
    // node's actions are stopped.
    static void shakeTextwindow(engine::Node* node, int maxWidth, int maxHeight, float time);
    static void flash(engine::Node* layer);
    static void whiteness(engine::Node* layer);
    static void whiteness_mask(engine::Node* layer);
    static void darkness(engine::Node* layer);
    static void removeParticle(engine::Node* layer);
    static void addParticle(engine::Node* layer, ParticleType type);
    // The story screen makes the sprite and adds it; these only move, fade and remove it.
    static void showCutin(engine::Node* layer, CutInType type, BaseSprite* sprite);
    static void hideCutin(engine::Node* layer, CutInType type, BaseSprite* sprite);
    static bool isCategoryCutinShow(CutInType type);
    static bool isCategoryCutinHide(CutInType type);
};
