/*
 * Shows one route's picture on the frame shared with RouteSelectApealPopup and lets the player go
 * back or choose that route. Both buttons record their result in _callbackType and then hide the
 * popup, so the caller learns the outcome from the getters.
 */
#include "RouteSelectApealImagePopup.h"

#include "BaseClasses/BaseLabel.h"
#include "BaseClasses/BaseSprite.h"
#include "BaseClasses/Buttons/TNXButton.h"
#include "RouteSelectApealPopup.h"
#include "UtilClasses/FontUtils.h"
#include "engine/Log.h"

using engine::Vec2;

namespace {

const char* const kButtonImage = "common/button/common_button_bass.png";

} // namespace

RouteSelectApealImagePopup* RouteSelectApealImagePopup::create(const std::string& charaCd, const std::string& route) {
    return engine::createAutoreleasedBy<RouteSelectApealImagePopup>(
        [&](RouteSelectApealImagePopup* popup) { return popup->init(charaCd, route); });
}

bool RouteSelectApealImagePopup::init(const std::string& charaCd, const std::string& route) {
    engine::ValueMap arguments{{"changeableHeight", engine::Value(RouteSelectApealPopup::LAYOUT_HEIGHT)},
                               {"changeableWidth", engine::Value(RouteSelectApealPopup::LAYOUT_WIDTH)}};
    if (!initWithJson(RouteSelectApealPopup::LAYOUT, true, arguments, false)) return false;
    engine::Node* content = getContentLayer();
    // Everything below is placed on the content layer, relative to its middle, so without that
    // layer the popup cannot be built.
    if (!content) return false;
    const Vec2 c(content->getContentSize().width / 2, content->getContentSize().height / 2);

    BaseSprite* picture = BaseSprite::create(
        engine::format("calendar/calendar/apealView/%s_%s_apeal.png", charaCd.c_str(), route.c_str()), true);
    picture->setPosition(c);
    content->addChild(picture);

    _backButton = TNXButton::create(kButtonImage);
    _backButton->setPosition(c + Vec2(-150, -370));
    _backButton->setLabel("返回", 22);
    _backButton->setSEButtonType(SEButtonTypeManager::Cancel);
    _backButton->setTouchEndCallback([this](engine::Ref*) {
        // The result is set before hide(), so that code run by the closing already reads BACK; a
        // popup closed in another way keeps NONE.
        _callbackType = BACK;
        hide();
    });
    content->addChild(_backButton);

    _selectButton = TNXButton::create(kButtonImage);
    _selectButton->setPosition(c + Vec2(150, -370));
    _selectButton->setSEButtonType(SEButtonTypeManager::OK);
    if (BaseLabel* caption =
            BaseLabel::createWithTTF(FontUtils::getConfig(22), "選擇\n這個路線", engine::TextHAlignment::CENTER, 0)) {
        // The caption has two lines, so it is a label of its own, anchored at its middle and put
        // at the middle of the button, with a fixed line height.
        caption->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        caption->setLineHeight(25);
        caption->setPosition(_selectButton->getContentSize().width / 2, _selectButton->getContentSize().height / 2);
        _selectButton->addChild(caption);
    }
    _selectButton->setTouchEndCallback([this](engine::Ref*) {
        _callbackType = SELECT;
        hide();
    });
    content->addChild(_selectButton);

    // Only the exact text "a" gives 1; "b", "A" and an empty route all give 2.
    _selectedRoot = route == "a" ? 1 : 2;
    return true;
}
