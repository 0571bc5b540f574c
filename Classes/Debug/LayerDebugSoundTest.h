#pragma once

// The testers' sound check: one button per character, each opening that character's fixed
// sound test ticket in the story player.

#if defined(BNE_DEBUG_TOOLS)

#include "Debug/LayerDebugBase.h"

class LayerDebugSoundTest : public LayerDebugBase {
public:
    static constexpr int CHAPTER_ID = 198;
    static constexpr int STORY_TYPE = 2;
    // The first character's ticket; each next character's is one more.
    static constexpr int FIRST_TICKET_ID = 658;
    static constexpr int CHARACTER_COUNT = 14;
    static constexpr int FONT_SIZE = 30;
    static constexpr float PADDING = 30;

    static LayerDebugSoundTest* create();
    bool init() override;
};

#endif
