#include "SerifBalloon.h"

#include "UtilClasses/FontUtils.h"

std::string SerifBalloon::figurePath(int charaId, bool upperBody) {
    return std::string("chara/thumbnail/minichara/character_minichara_") + (upperBody ? "upper_" : "") +
           std::to_string(charaId) + ".png";
}

std::string SerifBalloon::balloonPath(const char* fileName) { return std::string(BALLOON_DIRECTORY) + fileName; }

engine::Scale9Sprite* SerifBalloon::createBalloon(const char* fileName) {
    engine::Scale9Sprite* balloon = engine::Scale9Sprite::create(balloonPath(fileName));
    return balloon ? balloon : engine::Scale9Sprite::create();
}

engine::Label* SerifBalloon::createLabel(const std::string& serif, int fontSize, int lineWidth) {
    engine::Label* label =
        engine::Label::createWithTTF(FontUtils::getConfig(fontSize), serif, engine::TextHAlignment::LEFT, lineWidth);
    if (!label) label = engine::Label::create();
    label->setTextColor(engine::Color4B(95, 49, 3, 255));
    label->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    return label;
}
