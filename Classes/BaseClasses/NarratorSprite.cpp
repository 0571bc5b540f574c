/*
 * Lays out a figure, a balloon and its text in one of two ways. In both the label is made first,
 * because its measured size sets the balloon's size, and the balloon is placed only once the
 * figure's width is known. createWithSerif hangs the parts in a container below the layer's
 * origin, while createWithoutBackground adds figure and balloon straight to the layer.
 */
#include "NarratorSprite.h"

#include <new>

#include "BaseClasses/BaseSprite.h"
#include "BaseClasses/SerifBalloon.h"

using engine::Size;
using engine::Vec2;

NarratorSprite* NarratorSprite::createWithSerif(const std::string& serif, int charaId) {
    auto* layer = new (std::nothrow) NarratorSprite();
    if (layer && layer->initWithSerif(serif, charaId)) {
        // The caller gets an autoreleased layer and must add it to a parent or retain it to keep
        // it.
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

NarratorSprite* NarratorSprite::createWithoutBackground(const std::string& serif, int charaId, int fontSize) {
    auto* layer = new (std::nothrow) NarratorSprite();
    if (layer && layer->initWithoutBackground(serif, charaId, fontSize)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool NarratorSprite::initWithSerif(const std::string& serif, int charaId) {
    if (!engine::Layer::init()) return false;
    float height = 174;
    bool upperBody = true;

    engine::Label* label = SerifBalloon::createLabel(serif, 20, 330);
    label->setClipMarginEnabled(true);
    // Exactly 90 still keeps the 174-point stage and the upper-body picture.
    if (label->getContentSize().height > 90) {
        height = 292;
        upperBody = false;
    }

    auto* container = engine::Sprite::create();
    container->setAnchorPoint(Vec2::ANCHOR_MIDDLE_TOP);
    container->setContentSize(Size(500, height));
    // Anchored at its top middle, the 500-wide stage spans x -240 to 260 and reaches from y 0 down
    // to minus its height.
    container->setPosition(Vec2(10, 0));
    addChild(container);

    BaseSprite* figure = BaseSprite::create(SerifBalloon::figurePath(charaId, upperBody), true);
    figure->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    figure->setPosition(Vec2(-30, -30));
    container->addChild(figure);

    auto* balloon = SerifBalloon::createBalloon("nine_patch_background_balloon_frame_round_25_2.png");
    balloon->setAnchorPoint(Vec2::ANCHOR_MIDDLE_LEFT);
    // Leaves a gap of 20 after the figure: for a figure 150 wide, -30 + 150 + 20 puts the
    // balloon's left edge at 140, at half the stage's height.
    balloon->setPosition(
        Vec2(figure->getPositionX() + figure->getContentSize().width + 20, container->getContentSize().height / 2));
    balloon->setContentSize(label->getContentSize() + Size(30, 60));
    container->addChild(balloon);

    BaseSprite* arrow =
        BaseSprite::create(SerifBalloon::balloonPath("nine_patch_background_balloon_frame_arrow_2.png"), true);
    arrow->setAnchorPoint(Vec2::ANCHOR_MIDDLE_RIGHT);
    // The arrow's right edge lies 6 points inside the balloon, so that the two pictures overlap
    // without a gap.
    arrow->setPosition(Vec2(6, balloon->getContentSize().height / 2));
    balloon->addChild(arrow);

    label->setPosition(Vec2(balloon->getContentSize().width / 2 + 30, balloon->getContentSize().height / 2));
    balloon->addChild(label);

    // The reported height is the figure's, not the stage's 174 or 292.
    setContentSize(Size(510, figure->getContentSize().height));
    return true;
}

bool NarratorSprite::initWithoutBackground(const std::string& serif, int charaId, int fontSize) {
    float height = 185;

    engine::Label* label = SerifBalloon::createLabel(serif, fontSize, 330);

    auto* balloon = SerifBalloon::createBalloon("nine_patch_background_balloon_frame_round_25_1.png");
    balloon->setAnchorPoint(Vec2::ANCHOR_MIDDLE_LEFT);
    balloon->setContentSize(label->getContentSize() + Size(60, 50));
    // A label 160 high makes a balloon of 210, and the layer grows to 210; one 100 high makes 150,
    // and the layer stays at 185.
    if (balloon->getContentSize().height > height) height = balloon->getContentSize().height;
    setContentSize(Size(500, height));

    BaseSprite* arrow =
        BaseSprite::create(SerifBalloon::balloonPath("nine_patch_background_balloon_frame_arrow_1_left.png"), true);
    arrow->setAnchorPoint(Vec2::ANCHOR_MIDDLE_RIGHT);
    arrow->setPosition(Vec2(6, balloon->getContentSize().height / 2));
    balloon->addChild(arrow);

    BaseSprite* figure = BaseSprite::create(SerifBalloon::figurePath(charaId, true), true);
    figure->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    figure->setPosition(Vec2::ZERO);
    addChild(figure);

    // The balloon overlaps the figure's right edge by 5 points and, being added after it, is drawn
    // over it. Half the final height centres it in the layer, so the height must be settled before
    // this.
    balloon->setPosition(Vec2(figure->getPositionX() + figure->getContentSize().width - 5, height / 2));
    addChild(balloon);

    label->setPosition(Vec2(balloon->getContentSize().width / 2, balloon->getContentSize().height / 2));
    balloon->addChild(label);

    // A layer ignores its anchor when it is placed; without this the centre anchor set next would
    // not affect its position.
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}
