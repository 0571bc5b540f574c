/*
 * Loads a fixed layout, writes the nickname into its text and wires its button to hide().
 */
#include "PopupNicknameDecided.h"

#include "BaseClasses/Buttons/TNXButton.h"
#include "engine/Label.h"

PopupNicknameDecided* PopupNicknameDecided::createWithNickname(const std::string& nickname) {
    return engine::createAutoreleasedBy<PopupNicknameDecided>(
        [&](PopupNicknameDecided* popup) { return popup->initWithNickname(nickname); });
}

bool PopupNicknameDecided::initWithNickname(const std::string& nickname) {
    if (!initWithJson(LAYOUT, true, {}, false)) return false;
    engine::Node* content = getContentLayer();
    // A missing child, or one of another type, gives null here, and the popup then opens with its
    // text as laid out.
    if (auto* label = dynamic_cast<engine::Label*>(content ? content->getChildByTag(NAME_LABEL_TAG) : nullptr)) {
        std::string text = label->getString();
        const size_t mark = text.find(NAME_MARK);
        // Replaces the first mark only: "Hi %NAME%!" with the nickname Mia becomes "Hi Mia!".
        if (mark != std::string::npos) text.replace(mark, std::char_traits<char>::length(NAME_MARK), nickname);
        label->setString(text);
    }
    if (auto* button = dynamic_cast<TNXButton*>(content ? content->getChildByTag(CLOSE_BUTTON_TAG) : nullptr))
        button->setTouchEndCallback([this](engine::Ref*) { hide(); });
    return true;
}
