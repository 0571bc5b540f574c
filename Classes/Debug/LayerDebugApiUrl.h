#pragma once

// The debug screen of the API base, the game server's address.

#if defined(BNE_DEBUG_TOOLS)

#include "Debug/LayerDebugUrl.h"

class LayerDebugApiUrl : public LayerDebugUrl {
public:
    // Followed by the preset's number, 1 to 4 (test, production, staging, review).
    static constexpr const char* SETTING_PRESET_PREFIX = "BNE_DEBUG_API_URL_";

    static LayerDebugApiUrl* create();

protected:
    std::string currentBase() override;
    void setBase(const std::string& url) override;
    void restoreBase() override;
    std::string presetKey(int preset) const override;
};

#endif
