#include "TNXButton.h"

#include "UtilClasses/FontUtils.h"
#include "UtilClasses/Print.h"
#include "engine/Label.h"

TNXButton* TNXButton::create(const std::string& path) { return create(path, path, "", 0, SEButtonTypeManager::OK); }

TNXButton* TNXButton::create(const std::string& normalPath, const std::string& pressedPath,
                             const std::string& disabledPath, int priority,
                             SEButtonTypeManager::SEButtonType seButtonType) {
    auto* button = new (std::nothrow) TNXButton();
    if (button && button->init(normalPath, pressedPath, disabledPath, priority, seButtonType)) {
        button->autorelease();
        return button;
    }
    delete button;
    return nullptr;
}

TNXButton::TNXButton() = default;
TNXButton::~TNXButton() = default;

bool TNXButton::init(const std::string& normalPath, const std::string& pressedPath, const std::string& disabledPath,
                     int priority, SEButtonTypeManager::SEButtonType seButtonType) {
    if (!TouchableSprite::init(normalPath, disabledPath, priority)) return false;
    _pressedImagePath = pressedPath;
    _seButtonType = seButtonType;
    setCascadeOpacityEnabled(true);
    return true;
}

void TNXButton::changeSprite(const std::string& normalPath, const std::string& pressedPath,
                             const std::string& disabledPath) {
    TouchableSprite::changeSprite(normalPath, disabledPath);
    _pressedImagePath = pressedPath;
}

void TNXButton::setLabel(const std::string& text, int fontSize) {
    engine::Label* label = engine::Label::createWithTTF(FontUtils::getConfig(fontSize, FontUtils::REGULAR), text,
                                                        engine::TextHAlignment::LEFT);
    if (!label) {
        Print::error("%s / ラベルを作れませんでした / %s", __PRETTY_FUNCTION__, text.c_str());
        return;
    }
    label->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    label->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    addChild(label);
}
