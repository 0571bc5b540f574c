#pragma once

// The two server bases, the API base (game-server requests) and the web base (the pages of the
// web view), asked of the platform on every call: a change there shows at the next call. Used
// on the main thread.

#include <string>

class UrlConfig {
public:
    static constexpr const char* KEY_USER_JS_URL = "UserJsUrlKey";
    static constexpr const char* KEY_USER_API_URL = "UserApiUrlKey";

    // Made on first use, destroyed at process exit.
    static UrlConfig* getInstance();

    std::string getJsUrl();
    std::string getApiUrl();
    // Do nothing: the bases come only from the platform.
    void setJsUrl(const std::string& url);
    void setApiUrl(const std::string& url);
    // Read the base again, keep it and record it in the settings store; return it.
    std::string reset();
    std::string apiUrlReset();

private:
    UrlConfig() = default;
    UrlConfig(const UrlConfig&) = delete;
    UrlConfig& operator=(const UrlConfig&) = delete;

    std::string _jsUrl;
    std::string _apiUrl;
};
