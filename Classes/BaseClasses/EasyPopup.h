#pragma once

// Simple popups built in code on the template popup (632 wide, with a title): message labels,
// images, white backgrounds and a row of up to three buttons along the bottom from a fixed set
// of button pictures. Parts placed with addUI go into the frame and fade with it; the button row
// takes the bottom 100 points, and getCentralY is the middle of what lies above it. Main thread.

#include <string>

#include "BaseClasses/Buttons/SEButtonTypeManager.h"
#include "BaseClasses/Popup.h"
#include "engine/Color.h"
#include "engine/Label.h"

class BaseLabel;

namespace engine {
class Scale9Sprite;
}

class EasyPopup : public Popup {
public:
    // The pictures of makeButton; any other value has none.
    enum PopupButton : int {
        BACK = 0,
        STATUS_CONFIRM = 1,
        OK = 2,
        MODIFY = 3,
        SEND = 4,
        GREETING = 5,
        CANCEL = 6,
        REQUEST_CANCEL = 7,
        REFUSE = 8,
        APPROVAL = 9,
        MESSAGE_CONFIRM = 10,
        CANCEL_1 = 11,
        MESSAGE_DELETE = 12,
        CLOSE_POPUP = 13,
    };

    static constexpr int LEFT_BUTTON_TAG = 8888;
    // Shared with the OK button of addOKBtn.
    static constexpr int CENTER_BUTTON_TAG = 9999;
    static constexpr int RIGHT_BUTTON_TAG = 9999;
    static constexpr int BUTTON_ROW_HEIGHT = 100;

    // Size (632, height); an empty title gives none.
    static EasyPopup* createByTemplate(int height, const std::string& title, CloseButtonType closeButtonType);
    // 220 + 40 per line high, titled with the message and showing it, with an OK button.
    static EasyPopup* createPrompt(const std::string& message, int lines, engine::TextHAlignment alignment);
    // The notice after messages were deleted, closed only by its OK button.
    static EasyPopup* createMsgDeleted();
    // A nine-patch input background of that size, for the caller to place.
    static engine::Scale9Sprite* drawTextInputBG(const engine::Size& size);

    // Into the frame at the position; without a frame it is reported and not added.
    void addUI(engine::Node* node, const engine::Vec2& position);
    // A 22-point label anchored at its top centre, at x 316; the flag has no effect.
    BaseLabel* addLabel(const std::string& text, int y, bool flag, engine::TextHAlignment alignment,
                        const engine::Color3B& color, int width);
    // Note the order: y before x.
    void addImage(const std::string& path, float scale, int y, int x);
    void addWhiteBG(const engine::Size& size, int y, int x);

    // Anchored at its bottom centre, with the cancel sound for the back, modify and cancel_1
    // pictures and the OK sound for the others. Null, with a line, for a kind without picture.
    TNXButton* makeButton(PopupButton kind);
    TNXButton* makeButton(const std::string& path);
    // Only the left back button closes the popup by itself; the others wait for a callback.
    TNXButton* addLeftBtn(PopupButton kind);
    TNXButton* addLeftBtn(const std::string& path);
    TNXButton* addCenterBtn(PopupButton kind);
    TNXButton* addCenterBtn(const std::string& path);
    TNXButton* addRightBtn(PopupButton kind);
    TNXButton* addRightBtn(const std::string& path);
    // The content layer's child of the slot's tag: centre, right and OK are the first of 9999.
    engine::Node* getLeftBtn() const;
    engine::Node* getCenterBtn() const;
    engine::Node* getRightBtn() const;
    engine::Node* getOKBtn() const;
    void addOKBtn();
    void remove();
    void playBtnSound(PopupButton kind);

    int getCentralY() const;
    engine::Vec2 getTopLeftCorner() const;
    engine::Vec2 getTopRightCorner() const;
    engine::Vec2 getBottomLeftCorner() const;
    engine::Vec2 getBottomRightCorner() const;

    static const char* imageOf(PopupButton kind);
    // The sound kind of a button with that picture.
    static SEButtonTypeManager::SEButtonType findSEName(const std::string& path);

private:
    TNXButton* _addButton(TNXButton* button, int tag, const engine::Vec2& position);
    engine::Size _contentSize() const;
};
