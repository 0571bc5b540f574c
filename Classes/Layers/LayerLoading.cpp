/*
 * Builds the loading overlay in one of two forms and keeps its progress display up to date. init
 * picks the form: a looping sprite for the first two types, or character pages with a progress
 * bar, a notice and a continue button for the third. Progress passes through stored counts:
 * setProgress only writes them under _mutex, and update, scheduled for the third type, reads them
 * each frame and adjusts the nodes. The continue button is built hidden and waits for
 * showNextSceneButton; its touch ends the voices before the delegate is told.
 */
#include "LayerLoading.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "Animations/TapEffect.h"
#include "BaseClasses/BaseLabel.h"
#include "BaseClasses/BaseSprite.h"
#include "BaseClasses/Buttons/TNXButton.h"
#include "BaseClasses/CustomPageView.h"
#include "Models/ModelManager.h"
#include "Models/UserModel.h"
#include "UtilClasses/BaseImage.h"
#include "UtilClasses/Coord.h"
#include "UtilClasses/FontUtils.h"
#include "UtilClasses/ZVVoiceManager.h"
#include "engine/ActionInterval.h"
#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Layer.h"
#include "engine/RefVector.h"
#include "engine/Scale9Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Touch.h"

using engine::Size;
using engine::Vec2;

namespace {

constexpr const char* kSimpleAtlasImage = "loading/loading_simple_atlas.png";
constexpr const char* kSimpleAtlasPlist = "loading/loading_simple_atlas.plist";
constexpr int kSimpleFrameCount = 15;
constexpr float kSimpleFrameDelay = 0.1f;
constexpr const char* kUiPartsPlist = "loading/loading_ui_parts_atlas.plist";
constexpr const char* kBackgroundImage = "loading/loading_bg.png";
constexpr const char* kButtonImage = "common/button/common_button_bass.png";
constexpr const char* kAllCharactersPicture = "loading/loading_character_all02.png";
constexpr std::array kCharacterPlists = {
    "loading/loading_chara_1_atlas.plist",   "loading/loading_chara_2_atlas.plist",
    "loading/loading_chara_6_atlas.plist",   "loading/loading_chara_9_atlas.plist",
    "loading/loading_chara_all_atlas.plist",
};
// Indexed by page, in step with kVoiceCodes: page 3 is character 6 with voice "6252". A new page
// needs an entry in both arrays and a larger PAGE_COUNT.
constexpr std::array kCharacterIds = {0, 1, 2, 6, 9};
constexpr std::array kVoiceCodes = {"", "1252", "2087", "6252", "9252"};
// The layouts are drawn for this visible height.
constexpr float kLayoutHeight = 1314;

std::string format(const char* pattern, const char* value) {
    char text[96];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

int tutorialId() {
    UserModel* user = ModelManager::getInstance()->getUserModel();
    // Without a user model the id is 0.
    return user ? user->getTutorialId() : 0;
}

} // namespace

LayerLoading* LayerLoading::create(const Size& size, LoadingType type) {
    return engine::createAutoreleased<LayerLoading>(size, type);
}

// The voice handles were prepared with this overlay as their delegate, so they are detached before
// it goes and a voice ending later does not report to it.
LayerLoading::~LayerLoading() { _voices.detachAll(); }

bool LayerLoading::init(const Size& size, LoadingType type) {
    // Held for the whole build. std::mutex is not recursive, so nothing called from here may use
    // showProgress, hideProgress, setProgress or the progress getters, which lock it too.
    std::lock_guard<std::mutex> lock(_mutex);
    if (!BaseLayer::init()) return false;
    _loadingType = type;
    switch (type) {
    case LOADING_TYPE_SIMPLE:
        showLoadingSimple(size);
        // With cascading on, fading the overlay fades its sprite as well; the normal type uses the
        // same sprite without this.
        setCascadeOpacityEnabled(true);
        break;
    case LOADING_TYPE_NORMAL: showLoadingNormal(size); break;
    case LOADING_TYPE_CHARACTER_INTRODUCTION:
        showLoadingCharacterIntroduction(size);
        addListeners();
        // Only this type has a bar to draw, so only here is update scheduled.
        scheduleUpdate();
        break;
    }
    return true;
}

void LayerLoading::onEnterTransitionDidFinish() {
    BaseLayer::onEnterTransitionDidFinish();
    if (_loadingType != LOADING_TYPE_CHARACTER_INTRODUCTION) return;
    std::vector<std::string> codes(kVoiceCodes.begin(), kVoiceCodes.end());
    // The voices are fetched ahead of the first tap on a character. The callback captures nothing,
    // so it does not matter if the fetch ends after the overlay has gone.
    ZVVoiceManager::getInstance()->fetchVoices(codes, [](bool) {});
}

// ---- Simple animation ----

void LayerLoading::showLoadingSimple(const Size& size) {
    _size = size;
    engine::Texture2D* texture = BaseImage::addTexture(kSimpleAtlasImage);
    auto* frames = engine::SpriteFrameCache::getInstance();
    if (texture) frames->addSpriteFramesWithFile(kSimpleAtlasPlist, texture);

    engine::RefVector<engine::SpriteFrame*> sequence;
    for (int number = 1; number <= kSimpleFrameCount; ++number) {
        char name[32];
        std::snprintf(name, sizeof name, "frame_%d.png", number);
        // A missing frame is skipped and the loop just gets shorter; all 15 frames at 0.1 seconds
        // make a round of 1.5 seconds. With none at all the overlay stays without a sprite, and
        // init still succeeds.
        if (engine::SpriteFrame* frame = frames->getSpriteFrameByName(name)) sequence.pushBack(frame);
    }
    if (sequence.empty()) return;
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrame(sequence.at(0));
    if (!sprite) return;
    auto* animation = engine::Animation::createWithSpriteFrames(sequence, kSimpleFrameDelay);
    sprite->runAction(engine::RepeatForever::create(engine::Animate::create(animation)));
    sprite->setAnchorPoint(Vec2::ANCHOR_BOTTOM_RIGHT);
    // With the bottom right corner as anchor, the sprite ends 50 points from the right edge and
    // stands 130 above the bottom.
    sprite->setPosition(Vec2(_size.width - 50, 130));
    addChild(sprite);
}

void LayerLoading::showLoadingNormal(const Size& size) { showLoadingSimple(size); }

// ---- Character introduction ----

float LayerLoading::getAspectRate() { return engine::Director::getInstance()->getVisibleSize().height / kLayoutHeight; }

int LayerLoading::getCharacterIdForLoading(int page) {
    // A page outside the table gives 0, which createContentsList turns into the page of all
    // characters.
    return page >= 0 && page < static_cast<int>(kCharacterIds.size()) ? kCharacterIds[page] : 0;
}

std::string LayerLoading::getVoiceCodeForLoading(int page) {
    return page >= 0 && page < static_cast<int>(kVoiceCodes.size()) ? kVoiceCodes[page] : "";
}

void LayerLoading::showLoadingCharacterIntroduction(const Size& size) {
    _size = size;
    const float height = getContentSize().height;
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kUiPartsPlist);
    // The offset is 0 at a height of 1314; at 1136 it is -89, half of what is missing.
    setBackground(kBackgroundImage, Vec2(0, (height + 20 - 1334) / 2));

    engine::Node* container = engine::Node::create();
    // The container's offset cancels the half height in its children's positions: a child at the
    // layer's centre plus d ends up at 100 + d above the overlay's bottom, whatever the height.
    container->setPosition(Vec2(0, 100 - height / 2));
    // Must be set before the builders below, which all but the notice read it. It is positive on
    // screens shorter than the layout, 178 at a height of 1136, and negative on taller ones.
    _extraHeight = kLayoutHeight - height;
    createLoadingBar(container);
    createNotice(container);
    createNextSceneButton(container);

    // The container has no size of its own, so the pages take the whole overlay.
    _pageSize = Size(_size.width, _size.height - container->getContentSize().height);
    if (CustomPageView* pages = CustomPageView::create(_pageSize, _pageSize, createContentsList(PAGE_COUNT), 0)) {
        // The anchor has to count for the position here, or the middle anchor would not centre the
        // pages on _pageViewPosition.
        pages->setIgnoreAnchorPointForPosition(false);
        pages->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        _pageViewPosition = Vec2(_size.width / 2, _size.height - _pageSize.height / 2);
        pages->setPosition(_pageViewPosition);
        addChild(pages);
    }
    addChild(container);
    setOpacity(255);
}

void LayerLoading::createLoadingBar(engine::Node* container) {
    const Size layerSize = getContentSize();
    _barFrame = engine::Sprite::createWithSpriteFrameName("loading_bar_frame.png");
    if (!_barFrame) return;
    // At a height of 1314 the frame's centre is 175 above the overlay's bottom; at 1136 it is 86,
    // as half of the 178 missing points is taken off.
    _barFrame->setPosition(Coord::centerOf(layerSize) + Vec2(0, 75 - _extraHeight / 2));
    container->addChild(_barFrame);
    const float frameWidth = _barFrame->getContentSize().width;

    _barInset = BAR_INSET;
    _barLeft = engine::Sprite::createWithSpriteFrameName("loading_bar_left.png");
    _barRight = engine::Sprite::createWithSpriteFrameName("loading_bar_right.png");
    _barMiddle = engine::Scale9Sprite::createWithSpriteFrameName("nine_patch_loading_bar.png");
    if (!_barLeft || !_barRight || !_barMiddle) {
        // The three parts are used all together or not at all. Those that were made have no parent
        // yet to keep them, so the pointers are cleared. No label is built either, and update then
        // stops at its label check.
        _barLeft = _barRight = nullptr;
        _barMiddle = nullptr;
        return;
    }
    const Size left = _barLeft->getContentSize();
    _barLeft->setAnchorPoint(Vec2::ANCHOR_MIDDLE_LEFT);
    _barLeft->setPosition(Vec2(_barInset, 42));
    _barLeft->setVisible(false);
    _barRight->setAnchorPoint(Vec2::ANCHOR_MIDDLE_LEFT);
    _barRight->setPosition(Vec2(frameWidth - _barInset - _barRight->getContentSize().width, 42));
    _barRight->setVisible(false);
    _barMiddle->setAnchorPoint(Vec2::ANCHOR_MIDDLE_LEFT);
    // The middle part begins where the left cap ends and starts with width 0; update widens it.
    _barMiddle->setPosition(Vec2(_barInset + left.width, 42));
    _barMiddle->setContentSize(Size(0, left.height));
    _barMiddle->setVisible(false);
    _barFrame->addChild(_barLeft);
    _barFrame->addChild(_barRight);
    _barFrame->addChild(_barMiddle);

    _progressLabel = BaseLabel::createWithTTF(FontUtils::getConfig(30), "", engine::TextHAlignment::RIGHT, 0);
    if (!_progressLabel) return;
    _progressLabel->setColor(engine::Color3B::WHITE);
    _progressLabel->setAnchorPoint(Vec2::ANCHOR_TOP_RIGHT);
    // The label is a sibling of the frame, not its child, so its place is worked out from the
    // frame's: its right edge is 40 points inside the frame's.
    _progressLabel->setPosition(_barFrame->getPosition() + Vec2(frameWidth / 2 - 40, 30));
    // Shown once a download reports progress.
    _progressLabel->setVisible(false);
    container->addChild(_progressLabel);
}

void LayerLoading::createNotice(engine::Node* container) {
    // Shorter screens leave the notice out: a visible height of 1136 gives about 0.86, while 1334
    // gives about 1.02 and shows it.
    if (getAspectRate() < 1) return;
    BaseLabel* notice =
        BaseLabel::createWithTTF(FontUtils::getConfig(22), NOTICE_TEXT, engine::TextHAlignment::CENTER, 0);
    if (!notice) return;
    notice->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    notice->setPosition(Coord::centerOf(getContentSize()) - Vec2(0, 20));
    notice->setClipMarginEnabled(true);
    notice->setColor(engine::Color3B::WHITE);
    notice->setLineHeight(27);
    container->addChild(notice);
}

void LayerLoading::createNextSceneButton(engine::Node* container) {
    _nextSceneButton = TNXButton::create(kButtonImage);
    if (!_nextSceneButton) return;
    _nextSceneButton->setLabel("繼續", 22);
    _nextSceneButton->setPosition(Coord::centerOf(getContentSize()) + Vec2(0, 100 - _extraHeight / 2));
    // Transparent alone would still leave a button that can be pressed, so touch is switched off
    // as well; showNextSceneButton undoes both. Cascading makes the label follow the button's
    // opacity.
    _nextSceneButton->setOpacity(0);
    _nextSceneButton->setCascadeOpacityEnabled(true);
    _nextSceneButton->setTouchEnable(false);
    _nextSceneButton->setTouchEndCallback([this](engine::Ref*) { _onNextSceneButtonTouched(); });
    container->addChild(_nextSceneButton);
}

void LayerLoading::_onNextSceneButtonTouched() {
    // Touch goes off first, so that a second tap cannot run the hand-over twice.
    if (_nextSceneButton->isTouchEnable()) _nextSceneButton->setTouchEnable(false);
    ZVVoiceManager* voices = ZVVoiceManager::getInstance();
    voices->discardAll();
    voices->turnUpPlayingBgmVolume(BGM_TURN_UP_VOLUME);
    // The delegate comes last: no member is used after the call, so it may take the overlay down.
    if (_nextSceneButtonDelegate) _nextSceneButtonDelegate->onNextSceneButtonTouched();
}

std::vector<engine::Node*> LayerLoading::createContentsList(int count) {
    auto* frames = engine::SpriteFrameCache::getInstance();
    // The atlases are loaded before any page is built, because the pages look up their pictures by
    // frame name.
    for (const char* plist : kCharacterPlists) frames->addSpriteFramesWithFile(plist);
    std::vector<engine::Node*> pages;
    for (int page = 0; page < count; ++page) {
        const int characterId = getCharacterIdForLoading(page);
        engine::Node* node =
            characterId == 0 ? createAllCharacterPageNode(page) : createCharacterPageNode(page, characterId);
        if (node) pages.push_back(node);
    }
    return pages;
}

engine::Node* LayerLoading::createCharacterPageNode(int page, int characterId) {
    char cc[16];
    // File names use two digits: character 6 becomes "06", as in "loading_character_06_1.png".
    std::snprintf(cc, sizeof cc, "%02d", characterId);
    engine::Node* node = engine::Node::create();
    node->setAnchorPoint(Vec2::ANCHOR_MIDDLE);

    if (TNXButton* button = TNXButton::createWithSpriteFrameName(format("loading_character_%s_1.png", cc), 0)) {
        button->setScale(1);
        button->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        button->setPosition(Vec2(_pageSize.width / 4, -10 - _extraHeight / 2));
        button->setIsScaleTouchEffectValid(true);
        button->setIsScaleTouchAnimationValid(true);
        button->setIsColorTouchEffectValid(false);
        button->setSwallow(false);
        // The tag carries the page to the callback: page 3 has tag 103, and taking 100 off again
        // gives 3 for the voice lookup.
        button->setTag(CHARACTER_BUTTON_TAG + page);
        button->setTouchEndCallback([this](engine::Ref* sender) {
            _playCharacterVoice(static_cast<engine::Node*>(sender)->getTag() - CHARACTER_BUTTON_TAG);
        });
        _characterButtonRect = engine::Rect(button->getPosition(), button->getContentSize());
        node->addChild(button, CHARACTER_BUTTON_TAG + page);
    }
    if (BaseSprite* name = BaseSprite::create(format("loading_character_name_%s.png", cc), true)) {
        name->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        // Positions count from the page's centre. With page and layer both 1136 high, 363.5 less
        // 32 puts the name about 331 above it; at 1314 it is about 420.
        name->setPosition(Vec2(0, 0.32f * _pageSize.height - 0.18f * _extraHeight));
        node->addChild(name, 50 + page);
    }
    if (BaseSprite* introduction = BaseSprite::create(format("loading_character_introduce_%s.png", cc), true)) {
        introduction->setPosition(Vec2(0, -0.15f * _pageSize.height - 0.2f * _extraHeight));
        node->addChild(introduction, 150 + page);
    }
    return node;
}

engine::Node* LayerLoading::createAllCharacterPageNode(int page) {
    engine::Node* node = engine::Node::create();
    node->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    // Once the tutorial is finished the page shows the atlas picture with an introduction; before
    // that, a single picture file without one. Neither has a button, so this page plays no voice.
    if (tutorialId() == UserModel::TUTORIAL_FINISHED_ID) {
        if (BaseSprite* picture = BaseSprite::create("loading_character_all.png", true)) {
            picture->setScale(1);
            picture->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
            picture->setPosition(Vec2(0, -10 - _extraHeight / 2));
            node->addChild(picture);
        }
        if (BaseSprite* introduction = BaseSprite::create(format("loading_character_introduce_%s.png", "all"), true)) {
            introduction->setPosition(Vec2(0, -0.15f * _pageSize.height - 0.2f * _extraHeight));
            node->addChild(introduction, 150 + page);
        }
    } else if (BaseSprite* picture = BaseSprite::create(kAllCharactersPicture, false)) {
        picture->setScale(1);
        picture->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        node->addChild(picture);
    }
    return node;
}

void LayerLoading::_playCharacterVoice(int page) {
    // Passing this as delegate brings the end of the voice back to voicePlayerDidFinishPlaying,
    // where the player is released.
    ZVVoicePlayer* player = _voices.prepare(getVoiceCodeForLoading(page), this);
    ZVVoiceManager::getInstance()->play(player, true);
}

void LayerLoading::addListeners() {
    engine::Layer* layer = engine::Layer::create();
    if (!layer) return;
    // The listener's priority follows this layer's place in the scene graph, and the high z-order
    // puts it above the pages and buttons.
    addChild(layer, TOUCH_LAYER_Z_ORDER);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        const Vec2 location = convertToNodeSpace(touch->getLocation());
        const auto type =
            _characterButtonRect.containsPoint(location) ? TapEffect::LOADING_CHARACTER : TapEffect::COMMON;
        if (TapEffect* effect = TapEffect::create(type)) {
            effect->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
            effect->setPosition(location);
            addChild(effect);
        }
        // Returning false declines the touch, and with swallowing off it goes on to the buttons
        // and pages below; the listener only adds the tap effect.
        return false;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, layer);
}

// ---- Progress ----

void LayerLoading::showProgress(bool withDetail) {
    (void)withDetail; // the detail is never built
    std::lock_guard<std::mutex> lock(_mutex);
    _isProgressShown = true;
    if (_progressLabel && !_progressLabel->isVisible()) _progressLabel->setVisible(true);
}

void LayerLoading::hideProgress() {
    std::lock_guard<std::mutex> lock(_mutex);
    _isProgressFinished = true;
    _isProgressShown = false;
    // Hiding the frame hides the caps and the middle part with it, since they are its children.
    // The label hangs on the container and needs its own call.
    if (_barFrame) _barFrame->setVisible(false);
    if (_progressLabel) _progressLabel->setVisible(false);
}

void LayerLoading::setProgress(int current, int total) {
    std::lock_guard<std::mutex> lock(_mutex);
    // Only the numbers are stored: nodes belong to the main thread, and update carries the counts
    // over to them there.
    _current = current;
    _total = total;
}

bool LayerLoading::isProgressShown() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _isProgressShown;
}

bool LayerLoading::isProgressFinished() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _isProgressFinished;
}

std::pair<double, double> LayerLoading::getProgress() const {
    std::lock_guard<std::mutex> lock(_mutex);
    // Both counts are read under one lock, so they come from the same setProgress call.
    return {_current, _total};
}

void LayerLoading::update(float dt) {
    (void)dt;
    std::lock_guard<std::mutex> lock(_mutex);
    // A total of 0 or 1 (a single file) is never drawn.
    if (_isProgressFinished || !_progressLabel || _total <= 1) return;
    // Only the bar is capped at full; the text shows the counts as given, so 12 of 10 reads
    // "12/10".
    const double ratio = std::min(_current / _total, 1.0);
    char text[48];
    std::snprintf(text, sizeof text, "%d/%d", static_cast<int>(_current), static_cast<int>(_total));
    _progressLabel->setString(text);
    if (!_barMiddle) return;

    // The bar's room is the frame less the inset on both sides: a frame 600 wide leaves 530, and 5
    // of 10 fills 265.
    const float width = _barFrame->getContentSize().width - 2 * _barInset;
    const float fill = width * static_cast<float>(ratio);
    const float left = _barLeft->getContentSize().width;
    const float right = _barRight->getContentSize().width;
    const float capHeight = _barLeft->getContentSize().height;
    auto showLeftOnce = [this] {
        if (_isLeftShown) return;
        _barLeft->setVisible(true);
        _isLeftShown = true;
    };
    // Take a room of 530 and caps of 20. A fill of 265 lies between 20 and 510, so the middle part
    // becomes 267 wide; a fill of 15.9, for 3 of 100, shows the left cap alone.
    if (left < fill && width - right > fill) {
        _barMiddle->setContentSize(Size(fill + 2, capHeight));
        _barMiddle->setVisible(true);
        showLeftOnce();
    } else if (fill <= left) {
        showLeftOnce();
    } else {
        // Reached when the fill touches the right cap's place, from 510 in that example. The flag
        // spares a repeated setVisible each frame, and the middle part is widened to at least 490,
        // never narrowed.
        if (!_isRightShown) {
            _barRight->setVisible(true);
            _isRightShown = true;
        }
        if (_barMiddle->getContentSize().width < width - right - left)
            _barMiddle->setContentSize(Size(width - right - left, capHeight));
    }
}

// ---- Continue button and voices ----

void LayerLoading::showNextSceneButton() {
    // The button is null when its image could not be loaded or the overlay is of another type; the
    // call then does nothing.
    if (!_nextSceneButton) return;
    _nextSceneButton->setOpacity(255);
    _nextSceneButton->setTouchEnable(true);
}

void LayerLoading::voicePlayerDidFinishPlaying(ZVVoicePlayer* player) {
    VoiceHandleList::releaseWhenFinished(player, BGM_TURN_UP_VOLUME);
}
