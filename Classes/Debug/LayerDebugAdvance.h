#pragma once

// One-press actions on the device's stored state, without confirmation: the user switcher,
// the first-access flags, the caches, the two identifiers to the clipboard, the saved story.

#if defined(BNE_DEBUG_TOOLS)

#include "Debug/LayerDebugBase.h"

class LayerDebugAdvance : public LayerDebugBase {
public:
    static constexpr int FONT_SIZE = 50;
    static constexpr float PADDING = 50;

    static LayerDebugAdvance* create();
    bool init() override;
};

#endif
