#pragma once

// The debug top menu: ten text entries, each leaving for a game screen or swapping in a debug
// screen. Built anew at every visit; it keeps nothing between visits.

#if defined(BNE_DEBUG_TOOLS)

#include "Debug/LayerDebugBase.h"

class LayerDebug : public LayerDebugBase {
public:
    static constexpr int FONT_SIZE = 40;
    static constexpr float PADDING = 25;
    // The field lesson's test avatar, percent-encoded (empty by default).
    static constexpr const char* SETTING_AVATAR_URL = "BNE_DEBUG_AVATAR_URL";

    static LayerDebug* create();
    bool init() override;
    void onEnter() override;
};

#endif
