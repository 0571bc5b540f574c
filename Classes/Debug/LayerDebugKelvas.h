#pragma once

// The staging-effect check: one button that opens the fixed effect test ticket in the story
// player, with the saved story position cleared first.

#if defined(BNE_DEBUG_TOOLS)

#include "Debug/LayerDebugBase.h"

class LayerDebugKelvas : public LayerDebugBase {
public:
    static constexpr int CHAPTER_ID = 197;
    static constexpr int TICKET_ID = 645;
    static constexpr int STORY_TYPE = 4;
    static constexpr int FONT_SIZE = 50;
    static constexpr float PADDING = 10;

    static LayerDebugKelvas* create();
    bool init() override;
};

#endif
