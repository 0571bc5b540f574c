/*
 * Builds a popup of fixed height from the template, then puts a message label and a back button
 * into its content layer. Construction has two phases: create allocates, init fills, and the
 * caller gets an autoreleased popup or null.
 */
#include "RequestErrorPopup.h"

#include "BaseClasses/BaseLabel.h"
#include "BaseClasses/Buttons/TNXButton.h"
#include "UtilClasses/FontUtils.h"

namespace {

const char* const kTitle = "錯誤";
const char* const kBackButtonImage = "common/header/back_button.png";
constexpr int kHeight = 400;

} // namespace

RequestErrorPopup* RequestErrorPopup::create(const std::string& message) {
    auto* popup = new (std::nothrow) RequestErrorPopup();
    if (popup && popup->init(message)) {
        popup->autorelease();
        return popup;
    }
    // Either the allocation gave null, which delete ignores, or init failed before autorelease, so
    // the popup is still owned here.
    delete popup;
    return nullptr;
}

RequestErrorPopup::RequestErrorPopup() = default;
RequestErrorPopup::~RequestErrorPopup() = default;

bool RequestErrorPopup::init(const std::string& message) {
    if (!initByTemplate(kHeight, kTitle, CLOSE)) return false;
    hideCloseButton();
    engine::Node* content = getContentLayer();

    // A label or button that cannot be created is left out, and init still succeeds.
    if (BaseLabel* label = BaseLabel::createWithTTF(FontUtils::getConfig(28, FontUtils::REGULAR), message,
                                                    engine::TextHAlignment::CENTER, 500)) {
        label->setTextColor(FontUtils::getFontColor(FontUtils::DARK_BROWN));
        label->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
        label->setPosition(285, 160);
        content->addChild(label);
    }
    if (TNXButton* button = TNXButton::create(kBackButtonImage)) {
        button->setPosition(285, 40);
        // The callback holds a bare this and does not retain the popup.
        button->setTouchEndCallback([this](engine::Ref*) { hide(); });
        content->addChild(button);
    }
    return true;
}
