#pragma once
// Sharing through the LINE messenger, when it is installed.

#include "Share.h"

class LINE : public Share {
public:
    ENGINE_CREATE_FUNC(LINE)
    bool init() { return true; }

    // False, opening nothing, without the LINE application.
    bool sendMessage(std::string text) override;
    // "line://msg/text/" + text.
    void wrapURL(std::string& text) override;
};
