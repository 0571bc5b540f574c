#pragma once

// The parts the character balloons (NarratorSprite, NavigationCharacter) share: the figure
// pictures, the nine-patch balloon and the dialogue label in the balloons' brown.

#include <string>

#include "engine/Label.h"
#include "engine/Scale9Sprite.h"

class SerifBalloon {
public:
    static constexpr const char* BALLOON_DIRECTORY = "common/nine_patch/nine_patch_background/balloon/";

    // "chara/thumbnail/minichara/character_minichara_upper_<id>.png" or, whole,
    // "character_minichara_<id>.png".
    static std::string figurePath(int charaId, bool upperBody);
    static std::string balloonPath(const char* fileName);
    // The nine-patch picture of the balloon directory; an empty one when the file is missing.
    static engine::Scale9Sprite* createBalloon(const char* fileName);
    // The game font at the size, left-aligned, wrapped at the width, RGB 95, 49, 3, anchored at
    // its centre. Without the font file it is an empty label, so the balloon still lays out.
    static engine::Label* createLabel(const std::string& serif, int fontSize, int lineWidth);
};
