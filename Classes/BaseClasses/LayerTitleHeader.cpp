/*
 * Builds the header from two pictures sharing one centre, with the title label as a child of the
 * bar. createWithTitle runs init() and then initWithTitle, which needs the adjusted size;
 * getInstance runs init() alone, so the shared layer has neither sprite nor label.
 */
#include "LayerTitleHeader.h"

#include "BaseClasses/BaseSprite.h"
#include "UtilClasses/FontUtils.h"
#include "UtilClasses/Print.h"
#include "engine/Label.h"

namespace {

const char* const kTemplateImage = "common/header/header_template.png";
const char* const kTitleBarImage = "common/header/title_bar.png";
constexpr float kDrop = 95;
constexpr int kHeaderZOrder = 50;
constexpr int kTitleBarZOrder = 51;
constexpr int kTitleZOrder = 52;
constexpr int kTitleFontSize = 30;

LayerTitleHeader* s_sharedHeader = nullptr;

} // namespace

LayerTitleHeader* LayerTitleHeader::getInstance() {
    // Made on first use with plain new and not autoreleased, so the reference from its creation
    // keeps it alive.
    if (!s_sharedHeader) {
        s_sharedHeader = new LayerTitleHeader();
        s_sharedHeader->init();
    }
    return s_sharedHeader;
}

LayerTitleHeader* LayerTitleHeader::createWithTitle(const std::string& title) {
    return engine::createAutoreleasedBy<LayerTitleHeader>([&](LayerTitleHeader* header) {
        // The base layer first, for the usable height the parts are placed by; its black would
        // cover the screen, so only the header shows.
        if (!header->init()) return false;
        header->setOpacity(0);
        return header->initWithTitle(title);
    });
}

bool LayerTitleHeader::initWithTitle(const std::string& title) {
    const float height = getAdjustedSize().height;
    _headerSprite = BaseSprite::create(kTemplateImage, false);
    // An empty sprite stands in for a missing picture, so the code below needs no null checks; its
    // width of 0 then puts x at 0.
    if (!_headerSprite) _headerSprite = engine::Sprite::create();
    const float x = _headerSprite->getContentSize().width / 2;
    _headerSprite->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    // Half the template's width as x puts its left edge on the layer's left edge. The y is that of
    // the centre: a usable height of 960 gives 865.
    _headerSprite->setPosition(x, height - kDrop);
    addChild(_headerSprite, kHeaderZOrder);

    engine::Sprite* bar = BaseSprite::create(kTitleBarImage, false);
    if (!bar) bar = engine::Sprite::create();
    bar->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    bar->setPosition(x, height - kDrop);
    addChild(bar, kTitleBarZOrder);

    _titleLabel =
        engine::Label::createWithTTF(FontUtils::getConfig(kTitleFontSize), title, engine::TextHAlignment::CENTER);
    // Without a label the header still counts as made; setTitle then only logs.
    if (_titleLabel) {
        _titleLabel->setPosition(0, 0);
        _titleLabel->setTextColor(FontUtils::getFontColor(FontUtils::WHITE));
        bar->addChild(_titleLabel, kTitleZOrder);
    }
    return true;
}

void LayerTitleHeader::setTitle(const std::string& title) {
    if (!_titleLabel) {
        Print::log("%s / タイトルのラベルがありません: %s", __PRETTY_FUNCTION__, title.c_str());
        return;
    }
    _titleLabel->setString(title);
}
