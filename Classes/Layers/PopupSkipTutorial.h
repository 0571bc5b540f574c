#pragma once

// Asks, during the prologue story, whether to skip the rest of it and go on to choose the
// character to fall in love with. It only records the answer, before it hides, so the story
// screen reads it when it hears the popup went; "是" silences music and effects at once.
// Main thread only.

#include "BaseClasses/Popup.h"

class PopupSkipTutorial : public Popup {
public:
    static constexpr int POPUP_HEIGHT = 600;
    static constexpr const char* TITLE = "跳過";
    static constexpr const char* QUESTION = "確定要跳過序章並選擇相戀對象嗎？";
    static constexpr const char* NOTE = "※將無法再回到序章，但是之後可以重新閱讀";
    static constexpr const char* YES_TEXT = "是";
    static constexpr const char* CANCEL_TEXT = "取消";
    static constexpr const char* BUTTON_IMAGE = "common/button/common_button_bass.png";

    // Null when the template popup cannot be built.
    static PopupSkipTutorial* create();

    bool init() override;
    virtual bool getIsSkipTutorial() const { return _isSkipTutorial; }

    TNXButton* getYesButton() const { return _yesButton; }
    TNXButton* getCancelButton() const { return _cancelButton; }

private:
    bool _build();

    bool _isSkipTutorial = false;
    bool _building = false;
    TNXButton* _yesButton = nullptr;    // child of the content layer
    TNXButton* _cancelButton = nullptr; // child of the content layer
};
