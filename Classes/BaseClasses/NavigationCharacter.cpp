/*
 * Sets the balloon at the left and the figure beside it, then sizes the layer round both. The
 * label is measured first since the balloon takes its size from it, and the balloon gets its final
 * height only after the figure's size is known.
 */
#include "NavigationCharacter.h"

#include <algorithm>
#include <new>

#include "BaseClasses/BaseSprite.h"
#include "BaseClasses/SerifBalloon.h"

using engine::Size;
using engine::Vec2;

NavigationCharacter* NavigationCharacter::createWithSerif(const std::string& serif, int charaId) {
    auto* layer = new (std::nothrow) NavigationCharacter();
    if (layer && layer->initWithSerif(serif, charaId)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool NavigationCharacter::initWithSerif(const std::string& serif, int charaId) {
    if (!engine::Layer::init()) return false;

    engine::Label* label = SerifBalloon::createLabel(serif, 25, 350);

    auto* balloon = SerifBalloon::createBalloon("nine_patch_background_balloon_frame_round_25_1.png");
    balloon->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    balloon->setContentSize(label->getContentSize() + Size(60, 60));
    addChild(balloon);
    // Read after setContentSize, as the arrow, the label, the figure and the layer's width are all
    // worked out from it.
    const Size& balloonSize = balloon->getContentSize();

    BaseSprite* arrow =
        BaseSprite::create(SerifBalloon::balloonPath("nine_patch_background_balloon_frame_arrow_1_right.png"), true);
    arrow->setAnchorPoint(Vec2::ANCHOR_MIDDLE_LEFT);
    arrow->setPosition(Vec2(balloonSize.width - 6, balloonSize.height / 2));
    balloon->addChild(arrow);

    label->setPosition(Vec2(balloonSize.width / 2, balloonSize.height / 2));
    balloon->addChild(label);

    BaseSprite* figure = BaseSprite::create(SerifBalloon::figurePath(charaId, false), true);
    figure->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    figure->setPosition(Vec2(balloonSize.width + 17, 0));
    addChild(figure);
    const Size& figureSize = figure->getContentSize();

    // Puts the balloon's top 80 points below the figure's top: a figure 400 high and a balloon 160
    // high give y 160.
    balloon->setPosition(Vec2(0, figureSize.height - balloonSize.height - 80));

    float height = std::max(figureSize.height, balloonSize.height);
    // The figure starts 17 after the balloon, so 18 points stay free at the right: a balloon of
    // 300 and a figure of 200 make 535, with the figure ending at 517.
    setContentSize(Size(balloonSize.width + 35 + figureSize.width, height));
    setIgnoreAnchorPointForPosition(false);
    return true;
}
