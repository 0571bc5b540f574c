/*
 * Shows why an entered text was refused, as a popup that its OK button closes. The creator fixes
 * the size, then initWithJson() builds the base popup, hides its close button and fills the
 * message label from the reasons in the arguments.
 */
#include "PopupInputError.h"

#include "BaseClasses/Buttons/TNXButton.h"
#include "UtilClasses/Print.h"
#include "engine/Label.h"

namespace {

const char* const kReasonKeys[] = {"Length", "NgWords", "Emoji", "EmptyName"};
constexpr int kOKFontSize = 22;

} // namespace

PopupInputError* PopupInputError::createFromJsonFile(const std::string& path, bool isCentered,
                                                     engine::ValueMap& arguments, bool isLayoutFromServer) {
    // Both sizes are written into the caller's own map and replace values already there.
    arguments["changeableHeight"] = 410;
    arguments["changeableWidth"] = 632;
    return engine::createAutoreleasedBy<PopupInputError>(
        [&](PopupInputError* popup) { return popup->initWithJson(path, isCentered, arguments, isLayoutFromServer); });
}

// Reasons appear in the order of kReasonKeys, each with a line break, the last one too: "A" for
// Length and "B" for Emoji give "A\nB\n". Missing and empty ones are skipped.
std::string PopupInputError::messageOf(const engine::ValueMap& arguments) {
    std::string message;
    for (const char* key : kReasonKeys) {
        auto it = arguments.find(key);
        if (it == arguments.end()) continue;
        const std::string reason = it->second.asString();
        if (!reason.empty()) message += reason + "\n";
    }
    return message;
}

bool PopupInputError::initWithJson(const std::string& path, bool isCentered, const engine::ValueMap& arguments,
                                   bool isLayoutFromServer) {
    if (!Popup::initWithJson(path, isCentered, arguments, isLayoutFromServer)) return false;
    // Outside taps no longer close the popup either.
    hideCloseButton();
    engine::Node* content = getContentLayer();
    auto* label = content ? dynamic_cast<engine::Label*>(content->getChildByTag(MESSAGE_TAG)) : nullptr;
    if (label) {
        label->setString(messageOf(arguments));
    } else {
        Print::error("%s / メッセージのラベルがありません: %s", __PRETTY_FUNCTION__, path.c_str());
    }
    // A missing label or button is only logged; the popup is still created.
    auto* button = content ? dynamic_cast<TNXButton*>(content->getChildByTag(OK_BUTTON_TAG)) : nullptr;
    if (button) {
        button->setTouchEndCallback([this](engine::Ref* sender) { didTapBtnCancel(sender); });
        button->setLabel("OK", kOKFontSize);
    } else {
        Print::error("%s / OKボタンがありません: %s", __PRETTY_FUNCTION__, path.c_str());
    }
    return true;
}

void PopupInputError::didTapBtnCancel(engine::Ref*) { hide(); }
