#pragma once

// Shows the chosen nickname and asks "是" / "否". "是" also sends the name with "status" and
// waits for nothing; the registration popup, its delegate, reads the answer on removal.
// Main thread.

#include <string>

#include "BaseClasses/Popup.h"

class PopupConfirmNickname : public Popup {
public:
    static constexpr int POPUP_HEIGHT = 500;
    static constexpr const char* TITLE = "確認名字";
    static constexpr const char* QUESTION = "很不錯的名字呢。\n決定是這個名字了嗎？";
    static constexpr const char* YES_TEXT = "是";
    static constexpr const char* NO_TEXT = "否";
    static constexpr const char* BUTTON_IMAGE = "common/button/common_button_bass.png";

    static PopupConfirmNickname* create(const std::string& nickname);
    using Popup::init;
    bool init(const std::string& nickname);

    // True when the player answered "否" and wants to type again.
    virtual bool getIsRetryInputOfNickname() { return _isRetryInputOfNickname; }
    void setNickNameToServer(const std::string& nickname);
    TNXButton* getYesButton() const { return _yesButton; }
    TNXButton* getNoButton() const { return _noButton; }

private:
    bool _isRetryInputOfNickname = false;
    TNXButton* _yesButton = nullptr; // child of the content layer
    TNXButton* _noButton = nullptr;  // child of the content layer
};
