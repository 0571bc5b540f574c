#pragma once
// Sharing through the Twitter service's web share page.

#include "Share.h"

class Twitter : public Share {
public:
    // The service's web share address.
    static constexpr const char* WEB_SHARE_ADDRESS = "https://twitter.com/";

    ENGINE_CREATE_FUNC(Twitter)
    bool init() { return true; }

    bool sendMessage(std::string text) override;
    // The web share address + "intent/tweet?text=" + text.
    void wrapURL(std::string& text) override;
    // "twitter://" + text, the application's scheme; no sharing uses it.
    void wrapTwitterURL(std::string& text);
};
