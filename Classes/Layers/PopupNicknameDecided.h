#pragma once

// Announces the nickname the server accepted; its button closes it. Main thread.

#include <string>

#include "BaseClasses/Popup.h"

class PopupNicknameDecided : public Popup {
public:
    static constexpr const char* LAYOUT = "popups/tutorial/nickname_decided.json";
    static constexpr int NAME_LABEL_TAG = 1101;
    static constexpr int CLOSE_BUTTON_TAG = 1102;
    static constexpr const char* NAME_MARK = "%NAME%";

    static PopupNicknameDecided* createWithNickname(const std::string& nickname);
    bool initWithNickname(const std::string& nickname);
};
