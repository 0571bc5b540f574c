#pragma once

// The debug screen of the web base, the address of the web view's pages. Its staging preset
// also hands the staging server's signed-CDN cookies to the Java side.

#if defined(BNE_DEBUG_TOOLS)

#include "Debug/LayerDebugUrl.h"

class LayerDebugJsUrl : public LayerDebugUrl {
public:
    static constexpr int STAGING_PRESET = 3;
    // Followed by the preset's number, 1 to 4 (test, production, staging, review).
    static constexpr const char* SETTING_PRESET_PREFIX = "BNE_DEBUG_JS_URL_";
    // The staging cookies are credentials: settings, empty by default, never logged.
    static constexpr const char* SETTING_CDN_POLICY = "BNE_DEBUG_CDN_POLICY";
    static constexpr const char* SETTING_CDN_SIGNATURE = "BNE_DEBUG_CDN_SIGNATURE";
    static constexpr const char* SETTING_CDN_KEY_PAIR_ID = "BNE_DEBUG_CDN_KEY_PAIR_ID";
    static constexpr const char* SETTING_CDN_DOMAIN = "BNE_DEBUG_CDN_DOMAIN";

    static LayerDebugJsUrl* create();

protected:
    std::string currentBase() override;
    void setBase(const std::string& url) override;
    void restoreBase() override;
    std::string presetKey(int preset) const override;
    void didSetPreset(int preset) override;
};

#endif
