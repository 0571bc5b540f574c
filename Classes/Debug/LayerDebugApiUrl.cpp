#include "LayerDebugApiUrl.h"

#if defined(BNE_DEBUG_TOOLS)

#include "UtilClasses/UrlConfig.h"

LayerDebugApiUrl* LayerDebugApiUrl::create() {
    auto* layer = new LayerDebugApiUrl();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

std::string LayerDebugApiUrl::currentBase() { return UrlConfig::getInstance()->getApiUrl(); }

void LayerDebugApiUrl::setBase(const std::string& url) { UrlConfig::getInstance()->setApiUrl(url); }

void LayerDebugApiUrl::restoreBase() { UrlConfig::getInstance()->apiUrlReset(); }

std::string LayerDebugApiUrl::presetKey(int preset) const { return SETTING_PRESET_PREFIX + std::to_string(preset); }

#endif
