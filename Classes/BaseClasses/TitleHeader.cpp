/*
 * Builds the header once in init, with all its pieces under one header node, so that showing or
 * hiding that node affects the whole bar. The later calls only change the label, the visibility
 * and the button's touches. A tap on the back button passes through touchedOnBackButton to the
 * delegate, if one is set.
 */
#include "TitleHeader.h"

#include "BaseClasses/BaseSprite.h"
#include "BaseClasses/Buttons/TNXButton.h"
#include "BaseClasses/TitleHeaderDelegate.h"
#include "UtilClasses/FontUtils.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Sprite.h"

namespace {

const char* const kTemplateImage = "common/header/header_template.png";
const char* const kTitleBarImage = "common/header/title_bar.png";
const char* const kBackButtonImage = "common/header/back_button.png";
// For a visible height of 1136 the working height ends at 1116, which puts the template's centre
// at y 1026 and the centres of bar, title and back button at 1041.
constexpr float kTopInset = 20;
constexpr float kStripHeight = 100;
// Below the top of the working height.
constexpr float kTemplateDrop = 90;
constexpr float kBarDrop = 75;
constexpr float kBackButtonX = 90;
constexpr int kTitleFontSize = 30;

} // namespace

TitleHeader* TitleHeader::create(const std::string& title, TitleHeaderDelegate* delegate) {
    return engine::createAutoreleasedBy<TitleHeader>(
        [&](TitleHeader* header) { return header->init(title, delegate); });
}

TitleHeader::~TitleHeader() { _delegate = nullptr; }

// Positions are worked out from the visible size at this moment and are not updated afterwards.
bool TitleHeader::init(const std::string& title, TitleHeaderDelegate* delegate) {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const float top = visible.height - kTopInset;
    _headerNode = engine::Node::create();

    engine::Sprite* strip = engine::Sprite::create();
    strip->setTextureRect(engine::Rect(0, 0, visible.width, kStripHeight));
    strip->setAnchorPoint(engine::Vec2::ANCHOR_TOP_LEFT);
    // The anchor is the top left corner, so the strip hangs down from the upper edge of the
    // visible area.
    strip->setPosition(0, visible.height);
    strip->setColor(engine::Color3B::BLACK);
    _headerNode->addChild(strip);

    // The title bar is centred over the template, whatever its own width.
    float centreX = 0;
    if (BaseSprite* headerTemplate = BaseSprite::create(kTemplateImage, false)) {
        // Kept for getTitleHeaderSize. Without the template picture it isn't set and centreX stays
        // 0, which also moves the title bar and the label to x 0.
        _headerSize = headerTemplate->getContentSize();
        centreX = _headerSize.width / 2;
        headerTemplate->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
        headerTemplate->setPosition(centreX, top - kTemplateDrop);
        _headerNode->addChild(headerTemplate);
    }
    const engine::Vec2 barPosition(centreX, top - kBarDrop);
    if (BaseSprite* bar = BaseSprite::create(kTitleBarImage, false)) {
        bar->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
        bar->setPosition(barPosition);
        _headerNode->addChild(bar);
    }
    _titleLabel =
        engine::Label::createWithTTF(FontUtils::getConfig(kTitleFontSize), title, engine::TextHAlignment::CENTER);
    if (_titleLabel) {
        _titleLabel->setPosition(barPosition);
        _titleLabel->setTextColor(FontUtils::getFontColor(FontUtils::WHITE));
        _headerNode->addChild(_titleLabel);
    }
    _backButton = TNXButton::create(kBackButtonImage, kBackButtonImage, "", 0, SEButtonTypeManager::OK);
    if (_backButton) {
        _backButton->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
        _backButton->setPosition(kBackButtonX, top - kBarDrop);
        // The callback goes through the member function and reads _delegate at the time of the
        // tap, so setDelegate takes effect on a button that already exists.
        _backButton->setTouchEndCallback([this](engine::Ref*) { touchedOnBackButton(); });
        // Replaces the OK type given on creation.
        _backButton->setSEButtonType(SEButtonTypeManager::Cancel);
        _headerNode->addChild(_backButton);
    }
    addChild(_headerNode);
    setDelegate(delegate);
    return true;
}

void TitleHeader::showBackButton() {
    if (!_backButton) return;
    _backButton->setVisible(true);
    _backButton->setTouchEnable(true);
}

void TitleHeader::hideBackButton() {
    if (!_backButton) return;
    _backButton->setVisible(false);
    _backButton->setTouchEnable(false);
}

void TitleHeader::showTitleHeader() {
    _headerNode->setVisible(true);
    if (_backButton) _backButton->setTouchEnable(true);
}

// The button's own visible flag isn't touched, so its touches are switched off separately.
void TitleHeader::hideTitleHeader() {
    _headerNode->setVisible(false);
    if (_backButton) _backButton->setTouchEnable(false);
}

void TitleHeader::setTitle(const std::string& title) {
    if (_titleLabel) _titleLabel->setString(title);
}

// Without a delegate the tap has no effect.
void TitleHeader::touchedOnBackButton() {
    if (_delegate) _delegate->touchedOnBackButtonForTitleHeader();
}
