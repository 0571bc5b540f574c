#pragma once

// The small icon of the story screen shown while a voice line plays: three pictures in turn,
// 0.2 s each, forever. Main thread only.

#include "BaseClasses/BaseSprite.h"

class StoryVoiceIcon : public BaseSprite {
public:
    ENGINE_CREATE_FUNC(StoryVoiceIcon)
    using BaseSprite::init;
    bool init() override;

    static constexpr float FRAME_DELAY = 0.2f;
};
