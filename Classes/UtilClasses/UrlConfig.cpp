/*
 * Reads the web and API bases from CommonUtility on each request, so a platform change shows at
 * the next call. The two reset functions also store the fresh value in the settings.
 */
#include "UrlConfig.h"

#include "CommonUtility.h"
#include "engine/Settings.h"

namespace {
// The last bases read from the platform.
std::string s_webUrl;
std::string s_apiUrl;
} // namespace

UrlConfig* UrlConfig::getInstance() {
    static UrlConfig instance;
    return &instance;
}

std::string UrlConfig::getJsUrl() {
    s_webUrl = CommonUtility::getWebUrl();
    return s_webUrl;
}

std::string UrlConfig::getApiUrl() {
    s_apiUrl = CommonUtility::getApiUrl();
    return s_apiUrl;
}

// Ignores its argument, as setApiUrl does: the platform alone decides the bases.
void UrlConfig::setJsUrl(const std::string&) {}

void UrlConfig::setApiUrl(const std::string&) {}

std::string UrlConfig::reset() {
    _jsUrl = getJsUrl();
    auto* settings = engine::Settings::getInstance();
    settings->setStringForKey(KEY_USER_JS_URL, _jsUrl);
    // Writes the settings out now instead of leaving the new value pending.
    settings->flush();
    return _jsUrl;
}

std::string UrlConfig::apiUrlReset() {
    _apiUrl = getApiUrl();
    auto* settings = engine::Settings::getInstance();
    settings->setStringForKey(KEY_USER_API_URL, _apiUrl);
    settings->flush();
    return _apiUrl;
}
