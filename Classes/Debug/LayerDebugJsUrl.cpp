#include "LayerDebugJsUrl.h"

#if defined(BNE_DEBUG_TOOLS)

#include <map>

#include "UtilClasses/CommonUtility.h"
#include "UtilClasses/UrlConfig.h"
#include "engine/Settings.h"

LayerDebugJsUrl* LayerDebugJsUrl::create() {
    auto* layer = new LayerDebugJsUrl();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

std::string LayerDebugJsUrl::currentBase() { return UrlConfig::getInstance()->getJsUrl(); }

void LayerDebugJsUrl::setBase(const std::string& url) { UrlConfig::getInstance()->setJsUrl(url); }

void LayerDebugJsUrl::restoreBase() { UrlConfig::getInstance()->reset(); }

std::string LayerDebugJsUrl::presetKey(int preset) const { return SETTING_PRESET_PREFIX + std::to_string(preset); }

void LayerDebugJsUrl::didSetPreset(int preset) {
    if (preset != STAGING_PRESET) return;
    auto* settings = engine::Settings::getInstance();
    const std::map<std::string, std::string> cookies = {
        {"CloudFront-Key-Pair-Id", settings->getStringForKey(SETTING_CDN_KEY_PAIR_ID, "")},
        {"CloudFront-Policy", settings->getStringForKey(SETTING_CDN_POLICY, "")},
        {"CloudFront-Signature", settings->getStringForKey(SETTING_CDN_SIGNATURE, "")},
    };
    const std::string domain = settings->getStringForKey(SETTING_CDN_DOMAIN, "");
    // Cookies without all their values would only be refused by the CDN.
    if (domain.empty()) return;
    for (const auto& [name, value] : cookies)
        if (value.empty()) return;
    CommonUtility::setCookie(cookies, domain, "/");
}

#endif
