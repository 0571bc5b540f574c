/*
 * Builds the frame of the calendar's day popups and the parts a subclass puts in it. initWithData
 * has to succeed first: it creates the two layers and stores the models that the other methods use
 * without a check. Labels, icons and the close button go to the main layer unless a parent is
 * given, while the gauge comes back as a loose node for the caller to add. Closing runs through
 * one path, which keeps a result code and then hides the popup.
 */
#include "CalendarTransitionPopup.h"

#include "BaseClasses/BaseSprite.h"
#include "BaseClasses/Buttons/NinePatchTouchableSprite.h"
#include "BaseClasses/UIGenerator.h"
#include "Models/CalendarApiModel.h"
#include "Models/CalendarDateModel.h"
#include "Models/ModelManager.h"
#include "engine/Director.h"
#include "engine/LayerColor.h"
#include "engine/Log.h"
#include "engine/Scale9Sprite.h"

using engine::Vec2;

namespace {

const char* const kCloseButtonImage = "common/nine_patch/nine_patch_button/nine_patch_button_common_2.png";
const char* const kTicketIcon = "calendar/popup/icon_ticket.png";
const char* const kPointIcon = "calendar/popup/icon_masicstone.png";
const char* const kKeyIcon = "calendar/popup/icon_masickey.png";
const char* const kGaugeBar = "calendar/popup/gauge_progress_bar.png";
const char* const kGaugeNow = "calendar/popup/gauge_progress_now.png";
const char* const kGaugeFrame = "calendar/popup/gauge_progress_base_modal.png";

constexpr float kCloseButtonDrop = 230;
const engine::Size kCloseButtonSize(150, 70);
constexpr int kCloseFontSize = 22;

constexpr float kResourceRowRise = 240;
constexpr int kCountFontSize = 22;
const engine::Size kCountBox(150, 30);

// A section is 50 wide, the first 28; the bar starts 113 left of the frame's centre.
constexpr float kGaugeLeft = -113;
constexpr float kGaugeSectionWidth = 50;
constexpr float kGaugeFirstSectionWidth = 28;
constexpr float kGaugeHeight = 30;
constexpr float kGaugeLabelX = 210;
constexpr int kGaugeFontSize = 24;

} // namespace

bool CalendarTransitionPopup::initWithData(CalendarDateModel* model) {
    engine::ValueMap arguments{{"changeableHeight", engine::Value(LAYOUT_HEIGHT)},
                               {"changeableWidth", engine::Value(LAYOUT_WIDTH)}};
    // Both early returns come before the models and layers are set, so after a failure those
    // members are still null.
    if (!initWithJson(LAYOUT, true, arguments, false)) return false;
    engine::Node* content = getContentLayer();
    if (!content) return false;
    _dateModel = model;
    _calendarApiModel = ModelManager::getInstance()->getCalendarApiModel();

    _mainLayer = engine::Node::create();
    content->addChild(_mainLayer);
    // Lets a fade of the layer reach the labels and icons added to it later.
    _mainLayer->setCascadeOpacityEnabled(true);
    _subLayer = engine::Node::create();
    content->addChild(_subLayer);
    _subLayer->setCascadeOpacityEnabled(true);
    _subLayer->setVisible(false);

    // The popup's own backdrop stays clear; this one leaves the message view above it bright.
    setDarkenFlag(false);
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    // The layer grows from the bottom edge up: in a window 1136 high it covers the lower 692 and
    // stops 444 short of the top.
    addChild(
        engine::LayerColor::create(engine::Color4B(0, 0, 0, DIM_OPACITY), window.width, window.height - UNDIMMED_TOP),
        0);

    hideCloseButton();
    getOrigin()->setPositionY(getOrigin()->getPositionY() - LAYOUT_DROP);
    return true;
}

// Needs the content layer, so it is only for use after initWithData has succeeded.
Vec2 CalendarTransitionPopup::_centre() const {
    const engine::Size size = getContentLayer()->getContentSize();
    return Vec2(size.width / 2, size.height / 2);
}

// The code is stored before hide, so that it is in place however soon the popup goes away.
void CalendarTransitionPopup::_closeWith(int callbackType) {
    _callbackType = callbackType;
    hide();
}

void CalendarTransitionPopup::setupCloseButton(const Vec2& centre) {
    _bottomCloseButton = NinePatchTouchableSprite::createWithFile(kCloseButtonImage, 0, SEButtonTypeManager::OK);
    // If the button cannot be made, the popup goes on without one and getBottomCloseButton stays
    // null.
    if (!_bottomCloseButton) return;
    _bottomCloseButton->setTouchEndCallback([this](engine::Ref*) { _closeWith(CLOSE); });
    _bottomCloseButton->setPosition(centre.x, centre.y - kCloseButtonDrop);
    _bottomCloseButton->setContentSize(kCloseButtonSize);
    _bottomCloseButton->setSEButtonType(SEButtonTypeManager::Cancel);
    // Placed in the button's own coordinates: (75, 35) is the middle of its 150 x 70.
    _addLabel("關閉", kCloseFontSize, FontUtils::AMBER, Vec2(kCloseButtonSize.width / 2, kCloseButtonSize.height / 2),
              engine::TextHAlignment::CENTER, 0, _bottomCloseButton);
    _mainLayer->addChild(_bottomCloseButton);
}

void CalendarTransitionPopup::setupUserResourceIcons(const Vec2& centre, bool redTicket, bool redPoint, bool redKey) {
    const float y = centre.y + kResourceRowRise;
    const struct {
        const char* icon;
        float iconX;
        float countX;
        int count;
        bool red;
    } row[] = {
        {kTicketIcon, -240, -130, _calendarApiModel->getTicket(), redTicket},
        {kPointIcon, -40, 60, _calendarApiModel->getPoint(), redPoint},
        {kKeyIcon, 170, 280, _calendarApiModel->getKey(), redKey},
    };
    // An icon that cannot be created is left out, but its count is still shown.
    for (const auto& item : row) {
        if (BaseSprite* icon = BaseSprite::create(item.icon, true)) {
            icon->setPosition(centre.x + item.iconX, y);
            _mainLayer->addChild(icon);
        }
        // Shown as the model holds it: -1 before any answer.
        BaseLabel* count =
            _addLabel(engine::format("× %d", item.count), kCountFontSize, item.red ? FontUtils::RED : FontUtils::WHITE,
                      Vec2(centre.x + item.countX, y), engine::TextHAlignment::LEFT);
        if (count) {
            // The fixed box keeps the left edge of the text in place whatever the number of
            // digits. The label is anchored at its centre, so the ticket count, placed at -130 in
            // a box 150 wide, starts at -205, which is 35 right of the icon's centre.
            count->setDimensions(kCountBox.width, kCountBox.height);
            count->setLineHeight(kCountBox.height);
        }
    }
}

BaseLabel* CalendarTransitionPopup::_addLabel(const std::string& text, int fontSize, FontUtils::FontColor color,
                                              const Vec2& position, engine::TextHAlignment alignment, int width,
                                              engine::Node* parent) {
    BaseLabel* label = BaseLabel::createWithTTF(FontUtils::getConfig(fontSize), text, alignment, width);
    if (!label) return nullptr;
    // The text is aligned inside the whole width.
    if (width > 0) label->setDimensions(static_cast<float>(width), 0);
    label->setTextColor(FontUtils::getFontColor(color));
    label->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    label->setPosition(position);
    (parent ? parent : _mainLayer)->addChild(label);
    return label;
}

engine::Node* CalendarTransitionPopup::_createProgressGauge() const {
    engine::Node* gauge = engine::Node::create();
    // 0 while the chapter is locked, 5 once it is read, else the section reached.
    const int section = _dateModel->getTicketNumMain();
    // Without this test section 0 would give the bar a width of -50 + 28 = -22.
    if (section > 0) {
        if (engine::Scale9Sprite* bar = engine::Scale9Sprite::create(kGaugeBar)) {
            bar->setAnchorPoint(Vec2::ANCHOR_MIDDLE_LEFT);
            bar->setPosition(kGaugeLeft, 0);
            // Section 1 gives 28, section 3 gives 2 * 50 + 28 = 128 and section 5 gives 228, where
            // the bar runs from x = -113 to 115.
            bar->setContentSize(
                engine::Size((section - 1) * kGaugeSectionWidth + kGaugeFirstSectionWidth, kGaugeHeight));
            if (!_dateModel->isReadedMain()) {
                BaseSprite* now = BaseSprite::create(kGaugeNow, false);
                // The marker's centre sits half its own width before the bar's end, so their right
                // edges meet: a marker 20 wide on a bar of 128 is centred at x = 118.
                now->setPosition(bar->getContentSize().width - now->getContentSize().width / 2,
                                 bar->getContentSize().height / 2);
                bar->addChild(now);
            }
            gauge->addChild(bar);
        }
    }
    // After the bar, so that it draws over it.
    gauge->addChild(BaseSprite::create(kGaugeFrame, false));
    for (const auto& [text, x] :
         {std::pair<std::string, float>{engine::format("%d話", _dateModel->getStoryNumber()), -kGaugeLabelX},
          {"讀完", kGaugeLabelX}}) {
        // _addLabel is not const, so this const method cannot call it and makes its labels itself.
        BaseLabel* label =
            BaseLabel::createWithTTF(FontUtils::getConfig(kGaugeFontSize), text, engine::TextHAlignment::CENTER, 0);
        if (!label) continue;
        label->setTextColor(FontUtils::getFontColor(FontUtils::WHITE));
        label->setPosition(x, 0);
        gauge->addChild(label);
    }
    return gauge;
}
