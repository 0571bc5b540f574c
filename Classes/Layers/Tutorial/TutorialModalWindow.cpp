/*
 * Builds either form of the window on a background that _initBackground sets up first, then adds
 * elements in a fixed order, because each one is placed against the centre the background has at
 * that moment. Button presses leave through callbacks to the layer, which is skipped when null.
 * Buttons and the character are also listed in _touchables, from which getTouchableAt picks one
 * and tap runs its callback directly. A prepared voice is held by its handle from the init until
 * the destructor gives it back.
 */
#include "TutorialModalWindow.h"

#include "BaseClasses/BaseLabel.h"
#include "BaseClasses/BaseSprite.h"
#include "BaseClasses/Buttons/NinePatchTouchableSprite.h"
#include "BaseClasses/Buttons/TouchableSprite.h"
#include "TutorialBaseLayer.h"
#include "UtilClasses/FontUtils.h"
#include "UtilClasses/NodeUtils.h"
#include "UtilClasses/Print.h"
#include "UtilClasses/ZVVoiceManager.h"
#include "UtilClasses/ZVVoicePlayer.h"
#include "engine/Log.h"
#include "engine/Scale9Sprite.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;

namespace {

const engine::Size kButtonSize(200, 80);
constexpr int kButtonFontSize = 32;
constexpr int kLabelFontSize = 30;
constexpr float kLabelWidth = 380;
constexpr float kSkipLabelWidth = 560;
// Half the growth of one button: what the elements above the buttons move up by, per button.
constexpr float kButtonShift = TutorialModalWindow::BUTTON_GROWTH / 2;
constexpr float kBgmTurnUpVolume = 0.5f;

// The list holds x first, then y.
Vec2 offsetOf(const Value& position) {
    const engine::ValueVector& xy = position.asValueVector();
    return Vec2(xy.at(size_t(0)).asFloat(), xy.at(size_t(1)).asFloat());
}

// Tells whether a node may take a tap. Nodes that are neither kind of touchable sprite are never
// live, so getTouchableAt would pass over one listed in _touchables.
bool isLive(const engine::Node* node) {
    if (!node->isVisible()) return false;
    if (auto* button = dynamic_cast<const NinePatchTouchableSprite*>(node))
        return button->isTouchEnable() && button->getIsEnabled();
    if (auto* sprite = dynamic_cast<const TouchableSprite*>(node))
        return sprite->isTouchEnable() && sprite->getIsEnabled();
    return false;
}

} // namespace

TutorialModalWindow* TutorialModalWindow::createWithArguments(const ValueMap& arguments, TutorialBaseLayer* layer) {
    return engine::createAutoreleasedBy<TutorialModalWindow>(
        [&](TutorialModalWindow* window) { return window->initWithArguments(arguments, layer); });
}

TutorialModalWindow* TutorialModalWindow::createSkipModal(const std::string& text, TutorialBaseLayer* layer) {
    return engine::createAutoreleasedBy<TutorialModalWindow>(
        [&](TutorialModalWindow* window) { return window->initSkipModal(text, layer); });
}

TutorialModalWindow::~TutorialModalWindow() {
    ZVVoicePlayer* player = getVoicePlayer();
    // Without a player there is nothing to give back, and the music volume is left alone.
    if (!player) return;
    ZVVoiceManager* voices = ZVVoiceManager::getInstance();
    voices->stop(player);
    // The voice has no delegate that would release it, and a listed voice keeps the music down.
    voices->releaseHandle(player);
    // Has to follow the release, since the voice counts against the music for as long as it is
    // listed.
    voices->turnUpPlayingBgmVolume(kBgmTurnUpVolume);
}

// The first step of both inits. _center and _grow use _background unchecked, so an init must stop
// when this returns false.
bool TutorialModalWindow::_initBackground(TutorialBaseLayer* layer) {
    if (!Node::init()) return false;
    _layer = layer;
    _background = engine::Scale9Sprite::create(BACKGROUND_IMAGE);
    if (!_background) {
        Print::error("%s / 背景を読み込めませんでした: %s", __PRETTY_FUNCTION__, BACKGROUND_IMAGE);
        return false;
    }
    // Standing on its bottom edge, so that growing moves its centre up; at first the centre is
    // the window's origin.
    _background->setAnchorPoint(Vec2::ANCHOR_MIDDLE_BOTTOM);
    _background->setContentSize(engine::Size(WIDTH, HEIGHT));
    _background->setPosition(0, -HEIGHT / 2);
    addChild(_background);
    return true;
}

// In the window's own coordinates and measured anew at each call: y is 0 for the plain background,
// 40 after one _grow and 80 after two.
Vec2 TutorialModalWindow::_center() const {
    const engine::Rect box = _background->getBoundingBox();
    return Vec2(box.getMidX(), box.getMidY());
}

// A given position is used as it stands; only the default offset carries the caller's shift for
// the buttons. With two buttons the centre is at y = 80, so a position of (10, 20) lands at (10,
// 100).
Vec2 TutorialModalWindow::_place(const ValueMap& element, const Vec2& defaultOffset) const {
    const Value& position = element.at("position");
    return _center() + (position.isNull() ? defaultOffset : offsetOf(position));
}

// Changes the background alone: elements added earlier stay where they are, so the room for a
// button is made before that button is placed.
void TutorialModalWindow::_grow() {
    const engine::Size size = _background->getContentSize();
    _background->setContentSize(engine::Size(size.width, size.height + BUTTON_GROWTH));
}

engine::Node* TutorialModalWindow::_addButton(const std::string& text, const Vec2& position,
                                              const std::function<void()>& action) {
    NinePatchTouchableSprite* button =
        NinePatchTouchableSprite::createWithFile(BUTTON_IMAGE, 0, SEButtonTypeManager::OK);
    if (!button) {
        Print::error("%s / ボタンを作れませんでした: %s", __PRETTY_FUNCTION__, BUTTON_IMAGE);
        return nullptr;
    }
    button->setContentSize(kButtonSize);
    button->addCenterLabel(kButtonFontSize, text, FontUtils::getFontColor(FontUtils::BLACK), false);
    button->setPosition(position);
    // The action is copied into the callback, since the caller's function object may be gone by
    // the time of the touch.
    button->setTouchEndCallback([action](engine::Ref*) { action(); });
    addChild(button);
    // Listed in the order of adding, which getTouchableAt relies on to find the topmost one.
    _touchables.push_back(button);
    return button;
}

// The position is the top left corner of the text, so further lines extend downwards. A fraction
// in lineWidth is cut off.
void TutorialModalWindow::_addLabel(const std::string& text, float lineWidth, const Vec2& position) {
    BaseLabel* label = BaseLabel::createWithTTF(FontUtils::getConfig(kLabelFontSize, FontUtils::REGULAR), text,
                                                engine::TextHAlignment::LEFT, static_cast<int>(lineWidth));
    if (!label) return;
    label->setVerticalAlignment(engine::TextVAlignment::TOP);
    label->setAnchorPoint(Vec2::ANCHOR_TOP_LEFT);
    label->setTextColor(FontUtils::getFontColor(FontUtils::BLACK));
    label->setPosition(position);
    addChild(label);
}

bool TutorialModalWindow::initWithArguments(const ValueMap& arguments, TutorialBaseLayer* layer) {
    if (!_initBackground(layer)) return false;
    const bool hasSkip = arguments.at("skipButton").getType() == Value::Type::MAP;
    const bool hasNext = arguments.at("nextButton").getType() == Value::Type::MAP;
    // Counted before anything is added. The centre already rises 40 per button; this shift adds
    // another 40 to the default offsets, so that they follow the top edge, which rises 80.
    const float shift = kButtonShift * ((hasSkip ? 1 : 0) + (hasNext ? 1 : 0));

    if (hasSkip) {
        const ValueMap& skip = arguments.at("skipButton").asValueMap();
        // Kept in a member because the arguments are only borrowed for the init, while the tap
        // comes later.
        _skipText = skip.at("text").isNull() ? DEFAULT_SKIP_TEXT : skip.at("text").asString();
        _grow();
        // Placed after one growth, whether or not a next button follows: by default y = 40 - 150 =
        // -110.
        _addButton("跳過", _place(skip, Vec2(0, -150)), [this] {
            if (_layer) _layer->openSkipModal(_skipText);
        });
    }
    if (hasNext) {
        const ValueMap& next = arguments.at("nextButton").asValueMap();
        _grow();
        // By default y = 80 - 170 + 80 = -10 with both buttons, 100 above the skip button, and 40
        // - 170 + 40 = -90 when it is the only one.
        _addButton("繼續", _place(next, Vec2(0, -170 + shift)), [this] {
            if (_layer) _layer->stepNext();
        });
    }
    if (arguments.at("label").getType() == Value::Type::MAP) {
        const ValueMap& label = arguments.at("label").asValueMap();
        const float width = label.at("width").isNull() ? kLabelWidth : label.at("width").asFloat();
        // The default keeps the top of the text 50 below the background's top edge: 130 under 180
        // without buttons, 80 + 210 = 290 under 340 with two.
        _addLabel(label.at("text").asString(), width, _place(label, Vec2(-120, 130 + shift)));
    }
    if (arguments.at("minichara").getType() == Value::Type::MAP) {
        const ValueMap& minichara = arguments.at("minichara").asValueMap();
        const std::string path = engine::format(MINICHARA_IMAGE_FORMAT, minichara.at("charaCd").asString().c_str());
        if (TouchableSprite* chara = TouchableSprite::create(path, 0)) {
            chara->setPosition(_place(minichara, Vec2(-220, shift)));
            addChild(chara);
            // Listed with or without a voice; the callback below is set only when there is one.
            _touchables.push_back(chara);
            if (!minichara.at("voice").isNull()) {
                _voiceCode = minichara.at("voice").asString();
                // No delegate is passed, so the destructor has to release this player.
                ZVVoicePlayer* player = ZVVoiceManager::getInstance()->prepare(_voiceCode, "", nullptr);
                _voiceHandle = player ? player->getHandle() : 0;
                chara->setTouchEndCallback([this](engine::Ref*) { playVoice(); });
                engine::Sprite* icon = BaseSprite::create(VOICE_ICON_IMAGE, false);
                const engine::Size size = chara->getContentSize();
                // The top right corner of the character, in the character's own coordinates; as
                // its child the icon moves along with it.
                icon->setPosition(size.width, size.height);
                chara->addChild(icon);
            }
        }
    }
    if (arguments.at("image").getType() == Value::Type::MAP) {
        const ValueMap& image = arguments.at("image").asValueMap();
        if (BaseSprite* picture = BaseSprite::create(image.at("filePath").asString(), false)) {
            // Shares the character's default place and is added later, so it is drawn over it. It
            // is not in _touchables, so getTouchableAt still finds the character beneath.
            picture->setPosition(_place(image, Vec2(-220, shift)));
            addChild(picture);
        }
    }
    return true;
}

bool TutorialModalWindow::initSkipModal(const std::string& text, TutorialBaseLayer* layer) {
    if (!_initBackground(layer)) return false;
    // No button grows this form, so the centre stays at the window's origin. The text runs from x
    // = -280 to 280 inside a background from -316 to 316.
    const Vec2 c = _center();
    _addLabel(text, kSkipLabelWidth, c + Vec2(-280, 120));
    _addButton("否", c + Vec2(-150, -100), [this] {
        if (_layer) _layer->onCancelSkip();
    });
    _addButton("是", c + Vec2(150, -100), [this] {
        if (_layer) _layer->onEnterSkip();
    });
    return true;
}

// Looked up at each call instead of keeping a pointer, so callers must expect null.
ZVVoicePlayer* TutorialModalWindow::getVoicePlayer() const { return ZVVoicePlayer::getPlayerByHandle(_voiceHandle); }

void TutorialModalWindow::playVoice() {
    if (ZVVoicePlayer* player = getVoicePlayer()) ZVVoiceManager::getInstance()->play(player, true);
}

engine::Node* TutorialModalWindow::getTouchableAt(const Vec2& worldPoint) const {
    // The last added lies on top.
    for (auto it = _touchables.rbegin(); it != _touchables.rend(); ++it) {
        // A hidden or disabled element does not block the one beneath it; the search simply goes
        // on.
        if (isLive(*it) && NodeUtils::worldRectOf(*it).containsPoint(worldPoint)) return *it;
    }
    return nullptr;
}

// Runs the callback without testing visibility or enabling again, so pass what getTouchableAt has
// just returned. Null matches neither cast and does nothing.
void TutorialModalWindow::tap(engine::Node* touchable) {
    if (auto* button = dynamic_cast<NinePatchTouchableSprite*>(touchable)) {
        button->executeTouchEndCallback();
    } else if (auto* sprite = dynamic_cast<TouchableSprite*>(touchable)) {
        sprite->executeTouchEndCallback();
    }
}
