/*
 * Tells the player, for two routes, whether each can be chosen or what it still needs, and offers
 * a picture button for each. The message and the buttons' touch state come from the same two
 * flags, so they agree. A press records the route in _callbackType and then hides the popup.
 */
#include "RouteSelectApealPopup.h"

#include "BaseClasses/BaseLabel.h"
#include "BaseClasses/Buttons/TNXButton.h"
#include "SelectRoutePopup.h"
#include "UtilClasses/FontUtils.h"
#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"

using engine::Vec2;

RouteSelectApealPopup* RouteSelectApealPopup::create(bool selectableA, bool selectableB, int needA, int needB) {
    return engine::createAutoreleasedBy<RouteSelectApealPopup>(
        [&](RouteSelectApealPopup* popup) { return popup->init(selectableA, selectableB, needA, needB); });
}

bool RouteSelectApealPopup::init(bool selectableA, bool selectableB, int needA, int needB) {
    engine::ValueMap arguments{{"changeableHeight", engine::Value(LAYOUT_HEIGHT)},
                               {"changeableWidth", engine::Value(LAYOUT_WIDTH)}};
    if (!initWithJson(LAYOUT, true, arguments, false)) return false;
    engine::Node* content = getContentLayer();
    if (!content) return false;
    const Vec2 c(content->getContentSize().width / 2, content->getContentSize().height / 2);
    // The sheet has to be in the cache before the buttons are made, because they look up their
    // pictures by frame name.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(SPRITE_SHEET);

    _routeButtonA = TNXButton::createWithSpriteFrameName("a_apeal_button.png", 0);
    _routeButtonA->setTouchEndCallback([this](engine::Ref*) {
        // Set before hide(), so that the result is in place for whatever the closing sets off.
        _callbackType = ROUTE_A;
        hide();
    });
    _routeButtonA->setPosition(c + Vec2(-140, -120));
    _routeButtonA->setName("route_a");
    // Both buttons start enabled; the message code below turns off the one whose route cannot be
    // chosen.
    _routeButtonA->setTouchEnable(true);
    content->addChild(_routeButtonA);
    _routeButtonB = TNXButton::createWithSpriteFrameName("b_apeal_button.png", 0);
    _routeButtonB->setTouchEndCallback([this](engine::Ref*) {
        _callbackType = ROUTE_B;
        hide();
    });
    _routeButtonB->setPosition(c + Vec2(140, -120));
    _routeButtonB->setName("route_b");
    _routeButtonB->setTouchEnable(true);
    content->addChild(_routeButtonB);

    const char* const a = SelectRoutePopup::ROUTE_A_LABEL;
    const char* const b = SelectRoutePopup::ROUTE_B_LABEL;
    std::string message;
    if (selectableA) {
        message += engine::format("已經可以選擇%s結局了。", a);
    } else {
        // The arguments follow the order label, number, label. With needA at 50 the line names
        // route A's ending, then asks for 50 of route A's degrees.
        message += engine::format("若要選擇%s結局的話需要 %d %s度。", a, needA, a);
        _routeButtonA->setTouchEnable(false);
    }
    if (selectableB) {
        // The second and third parts begin with a line break, so the message has three lines
        // before any wrapping at 560 points.
        message += engine::format("\n已經可以選擇%s結局了。", b);
    } else {
        message += engine::format("\n若要選擇%s結局的話需要 %d %s度。", b, needB, b);
        _routeButtonB->setTouchEnable(false);
    }
    message += "\n若點選下面的按鈕，可以看到故事的內容。";

    if (BaseLabel* label =
            BaseLabel::createWithTTF(FontUtils::getConfig(22), message, engine::TextHAlignment::LEFT, 560)) {
        label->setVerticalAlignment(engine::TextVAlignment::TOP);
        label->setTextColor(FontUtils::getFontColor(FontUtils::BLACK));
        label->setLineHeight(26);
        label->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        label->setPosition(c + Vec2(-10, 220));
        content->addChild(label);
    }
    return true;
}
