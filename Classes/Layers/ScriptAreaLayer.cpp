/*
 * Shows a line of story text typed out in a window, with the speaker's name on a plate above it.
 * The plate is a sibling of the window, while the typing layer is the window's child and moves
 * with it. The other methods use these parts without a null check, so init must have succeeded
 * first. Typing control and its finished callback go straight to the typing layer.
 */
#include "ScriptAreaLayer.h"

#include "UtilClasses/FontUtils.h"
#include "UtilClasses/StrUtils.h"
#include "engine/Director.h"

namespace {

// The layout is drawn for a screen 750 wide and 1314 high.
constexpr float kDesignWidth = 750;
constexpr float kDesignHeight = 1314;
constexpr double kLowScreenRaise = 84.5;
constexpr double kNamePlateAbove = 170;
constexpr float kTypingWidth = 520;
constexpr float kTypingHeight = 140;
constexpr float kTypingLeft = 80;
constexpr float kTypingTop = 225;
constexpr float kTypingGap = 10;
constexpr int kTextFontSize = 32;

} // namespace

bool ScriptAreaLayer::init() {
    if (!engine::Node::init()) return false;
    // Opacity is passed down level by level, so the node, the window and the plate each need this
    // for a fade of the node to reach them.
    setCascadeOpacityEnabled(true);
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const float heightRatio = visible.height / kDesignHeight;
    const float widthRatio = visible.width / kDesignWidth;
    // From a height ratio of 1 the window sits at 0 and the plate at 170. Below it both rise by
    // 84.5 times the ratio: at 0.8 the window is at 67.6 and the plate at 237.6, still 170 apart.
    const bool tallScreen = heightRatio >= 1;

    _windowSprite = TouchableSprite::createWithSpriteFrameName(TEXT_WINDOW_IMAGE, 0);
    if (!_windowSprite) return false;
    setContentSize(_windowSprite->getContentSize());
    _windowSprite->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_LEFT);
    _windowSprite->setPosition(0, tallScreen ? 0 : static_cast<float>(heightRatio * kLowScreenRaise));
    _windowSprite->setCascadeOpacityEnabled(true);
    addChild(_windowSprite);

    _nameWindow = BaseSprite::create(NAME_WINDOW_IMAGE, true);
    if (!_nameWindow) return false;
    _nameWindow->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_LEFT);
    _nameWindow->setPosition(
        0, static_cast<float>(tallScreen ? kNamePlateAbove : heightRatio * kLowScreenRaise + kNamePlateAbove));
    _nameWindow->setCascadeOpacityEnabled(true);
    addChild(_nameWindow);

    _typingLayer = AutoTypingLayer::create(FontUtils::getConfig(kTextFontSize, FontUtils::REGULAR));
    if (!_typingLayer) return false;
    _typingLayer->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
    // Set before the position, which reads the height back. Only width and x follow the screen:
    // 1125 wide gives ratio 1.5, so 780 wide at x 120. With a plate 60 high, y is 225 - 30 - 140 -
    // 10 = 45.
    _typingLayer->setContentSize(engine::Size(kTypingWidth * widthRatio, kTypingHeight));
    _typingLayer->setPosition(kTypingLeft * widthRatio, kTypingTop - _nameWindow->getContentSize().height / 2 -
                                                            _typingLayer->getContentSize().height - kTypingGap);
    _windowSprite->addChild(_typingLayer);
    return true;
}

void ScriptAreaLayer::setTouchEndCallback(const TouchableSprite::Callback& callback) {
    // The callback sits on the window sprite, not on this node or the name plate.
    _windowSprite->setTouchEndCallback(callback);
}

void ScriptAreaLayer::setAutoTypingFinishedCallback(const std::function<void()>& callback) {
    _typingLayer->setAutoTypingFinishedCallback(callback);
}

void ScriptAreaLayer::setTypingFinished(bool finished) { _typingLayer->setTypingFinished(finished); }

bool ScriptAreaLayer::isTypingFinished() const { return _typingLayer->isTypingFinished(); }

void ScriptAreaLayer::startTyping(const std::string& speaker, const std::string& text) {
    if (speaker.empty()) {
        _nameWindow->setVisible(false);
    } else {
        _nameWindow->setVisible(true);
        const int fontSize = getSpeakerFontSize(speaker);
        // The font size depends on the name, so each named line gets a new label; the old one must
        // leave the plate first or both names would overlap.
        if (_speakerLabel) {
            _speakerLabel->removeFromParent();
            _speakerLabel = nullptr;
        }
        _speakerLabel = engine::Label::createWithTTF(FontUtils::getConfig(fontSize, FontUtils::REGULAR), speaker,
                                                     engine::TextHAlignment::LEFT, 0);
        if (_speakerLabel) {
            _speakerLabel->setTextColor(engine::Color4B::BLACK);
            _speakerLabel->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
            const engine::Size plate = _nameWindow->getContentSize();
            _speakerLabel->setPosition(plate.width / 2, plate.height / 2);
            _nameWindow->addChild(_speakerLabel);
        }
    }
    _typingLayer->showText(text);
}

void ScriptAreaLayer::pauseTyping() { _typingLayer->stopTyping(); }

void ScriptAreaLayer::resumeTyping() { _typingLayer->resumeTyping(); }

void ScriptAreaLayer::changeTextwindow(StorySceneModel::TextwindowType) {
    _windowSprite->setTexture(TEXT_WINDOW_IMAGE);
    _nameWindow->setTexture(NAME_WINDOW_IMAGE);
    setContentSize(_windowSprite->getContentSize());
}

int ScriptAreaLayer::getSpeakerFontSize(const std::string& speaker) const {
    // Longer names get smaller type to hold their width: at one em per character, 9 at 28 take
    // 252, 10 at 26 take 260, and 11 at 24 or 12 at 22 take 264. Beyond 12 the size stays 22 and
    // the width grows.
    const int characters = StrUtils::wordCount(speaker.c_str());
    if (characters <= 9) return 28;
    if (characters == 10) return 26;
    if (characters == 11) return 24;
    return 22;
}
