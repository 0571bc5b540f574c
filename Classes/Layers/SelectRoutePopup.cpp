/*
 * Lays out one of three popup bodies: read with tickets, read with magic stones, or go and buy
 * stones. initWithData picks the body by comparing the player's holdings with what the date needs,
 * adds the matching resource icons and then the close button. The body's single button ends the
 * popup through _closeWith, with SELECT_ROUTE or BUY_POINT. The base class's initWithData has to
 * succeed first, because everything after it reads models and a layer that this class only
 * inherits.
 */
#include "SelectRoutePopup.h"

#include "BaseClasses/Buttons/TNXButton.h"
#include "Models/CalendarApiModel.h"
#include "Models/CalendarDateModel.h"
#include "Models/Story/Story.h"
#include "engine/Log.h"

using engine::TextHAlignment;
using engine::Vec2;

namespace {

const char* const kButtonImage = "common/button/common_button_bass.png";
const char* const kOrangeButtonImage = "common/button/common_button_bass_orange.png";

constexpr int kTitleFontSize = 30;
constexpr int kMessageFontSize = 26;
constexpr int kButtonFontSize = 22;
constexpr int kMessageWidth = 560;

} // namespace

SelectRoutePopup* SelectRoutePopup::createWithData(CalendarDateModel* model) {
    return engine::createAutoreleasedBy<SelectRoutePopup>(
        [&](SelectRoutePopup* popup) { return popup->initWithData(model); });
}

// Letters are compared exactly, so "A" gives an empty string too, and the ticket title then shows
// no ending's name.
std::string SelectRoutePopup::getRouteLabel(const std::string& route) {
    if (route == "a") return ROUTE_A_LABEL;
    if (route == "b") return ROUTE_B_LABEL;
    return "";
}

bool SelectRoutePopup::initWithData(CalendarDateModel* model) {
    if (!CalendarTransitionPopup::initWithData(model)) return false;
    const Vec2 c = _centre();
    _storyType = Story::TYPE_NORMAL;
    const int freeTickets = _calendarApiModel->getTicketFree();
    // Free tickets and the others count together, and tickets come before stones. With a need of
    // 2, one of each is enough; with only one in all, the stones are compared next. Holding
    // exactly the needed number passes either test.
    if (freeTickets + _calendarApiModel->getTicket() >= _dateModel->getNeedTicketNum()) {
        setupReadStoryByTicketPopup(c);
        setupUserResourceIcons(c, freeTickets <= 0, false, false);
    } else if (_calendarApiModel->getPoint() >= _dateModel->getNeedPointForTicketNum()) {
        // Both reading bodies close with the same SELECT_ROUTE, so within this class the flag
        // alone marks a payment in stones. setupReadStoryByPointPopup does not set it itself.
        _payPoint = true;
        setupReadStoryByPointPopup(c);
        setupUserResourceIcons(c, false, true, false);
    } else {
        setupEmptyPointPopup(c);
        setupUserResourceIcons(c, false, true, false);
    }
    setupCloseButton(c);
    return true;
}

void SelectRoutePopup::_addWarning(const Vec2& c) {
    const std::string route = _dateModel->getRouteType();
    std::string warning;
    if (route == "a" || route == "b") {
        // Route "a" names ROUTE_A_LABEL as the ending entered and ROUTE_B_LABEL as the one closed;
        // "b" swaps them. For other routes the text stays empty, and the label is added all the
        // same.
        const bool a = route == "a";
        warning = engine::format("※一旦進入 %s結局之後\n將不會再進入 %s結局", a ? ROUTE_A_LABEL : ROUTE_B_LABEL,
                                 a ? ROUTE_B_LABEL : ROUTE_A_LABEL);
    }
    _addLabel(warning, 22, FontUtils::RED, c + Vec2(0, -15));
}

void SelectRoutePopup::setupReadStoryByTicketPopup(const Vec2& c) {
    // The string from getRouteLabel is a temporary that lives until this whole statement ends, so
    // its c_str pointer is still valid while format reads it. Kept in a variable for later, the
    // pointer would dangle.
    _addLabel(engine::format("閱讀 %s路線 1節", getRouteLabel(_dateModel->getRouteType()).c_str()), kTitleFontSize,
              FontUtils::WHITE, c + Vec2(0, 110), TextHAlignment::CENTER, kMessageWidth);
    _addLabel("消耗數:", kTitleFontSize, FontUtils::WHITE, c + Vec2(-30, 60));
    _addLabel(engine::format("%d張", _dateModel->getNeedTicketNum()), kTitleFontSize, FontUtils::RED, c + Vec2(50, 60),
              TextHAlignment::LEFT);
    _addWarning(c);

    TNXButton* button = TNXButton::create(kButtonImage);
    button->setPosition(c + Vec2(0, -110));
    // The middle of the button in the button's own coordinates, because the labels below become
    // its children and not the main layer's. With free tickets the caption moves up 20 to leave
    // room for the count at -15; without them it stays centred.
    const Vec2 b(button->getContentSize().width / 2, button->getContentSize().height / 2);
    const int freeTickets = _calendarApiModel->getTicketFree();
    _addLabel("閱讀故事", kButtonFontSize, FontUtils::WHITE, freeTickets > 0 ? b + Vec2(0, 20) : b,
              TextHAlignment::CENTER, 0, button);
    if (freeTickets > 0)
        _addLabel(engine::format("免費票券:%d", freeTickets), 20, FontUtils::WHITE, b + Vec2(0, -15),
                  TextHAlignment::CENTER, 0, button);
    button->setTouchEndCallback([this](engine::Ref*) { _closeWith(SELECT_ROUTE); });
    _mainLayer->addChild(button);
}

void SelectRoutePopup::setupReadStoryByPointPopup(const Vec2& c) {
    // The red word lies over the run of blanks.
    _addLabel("持有的故事券不足。              要使用嗎？", kMessageFontSize, FontUtils::WHITE, c + Vec2(0, 110),
              TextHAlignment::CENTER, kMessageWidth);
    // The offset of 55 fits the blanks of the centred sentence at this font size; a change to the
    // text, its blanks or the size needs a new offset.
    _addLabel("魔寶石", kMessageFontSize, FontUtils::RED, c + Vec2(55, 110));
    _addLabel("消耗數:", kMessageFontSize, FontUtils::WHITE, c + Vec2(-40, 60));
    _addLabel(engine::format("%d個", _dateModel->getNeedPointForTicketNum()), kMessageFontSize, FontUtils::RED,
              c + Vec2(50, 60), TextHAlignment::LEFT);
    _addWarning(c);

    TNXButton* button = TNXButton::create(kOrangeButtonImage);
    button->setLabel("用魔寶石閱讀", kButtonFontSize);
    button->setPosition(c + Vec2(0, -110));
    button->setTouchEndCallback([this](engine::Ref*) { _closeWith(SELECT_ROUTE); });
    _mainLayer->addChild(button);
}

// Adds no route warning, since nothing can be read from here. The number shown is the full price
// in stones, not how many are still lacking.
void SelectRoutePopup::setupEmptyPointPopup(const Vec2& c) {
    _addLabel("用來閱讀故事的            數量不足。", kMessageFontSize, FontUtils::WHITE, c + Vec2(0, 100),
              TextHAlignment::CENTER, kMessageWidth);
    _addLabel("魔寶石", kMessageFontSize, FontUtils::RED, c + Vec2(31, 100));
    _addLabel("必要數:", kMessageFontSize, FontUtils::WHITE, c + Vec2(-30, 50));
    _addLabel(engine::format("%d個", _dateModel->getNeedPointForTicketNum()), kMessageFontSize, FontUtils::RED,
              c + Vec2(50, 50), TextHAlignment::LEFT);

    TNXButton* button = TNXButton::create(kOrangeButtonImage);
    button->setLabel("購買魔寶石", kButtonFontSize);
    button->setPosition(c + Vec2(0, -80));
    button->setTouchEndCallback([this](engine::Ref*) { _closeWith(BUY_POINT); });
    _mainLayer->addChild(button);
}
