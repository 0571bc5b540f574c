/*
 * Builds the title once in init and turns taps into delegate calls. The content layer is filled
 * first, then starts transparent and fades in as a whole, and the buttons and the full-screen
 * listener are enabled last. Each button gets its delegate method as a member pointer, while the
 * full-screen tap calls onStartTapped directly. Positions shift with the difference between the
 * layout height and the visible height. The delegate is used without a null check, so it has to be
 * set and outlive any tap.
 */
#include "TitleLayer.h"

#include "BaseClasses/BaseLabel.h"
#include "BaseClasses/BaseSprite.h"
#include "BaseClasses/Buttons/TNXButton.h"
#include "UtilClasses/BaseImage.h"
#include "UtilClasses/FontUtils.h"
#include "UtilClasses/Platform.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/SpriteFrameCache.h"

using engine::Vec2;

namespace {

// The layouts are drawn for this visible height.
constexpr float kLayoutHeight = 1314;

// The anchor is the top left corner, so position names where the text starts and longer text grows
// to the right. Adds nothing and returns null when the label can't be made.
BaseLabel* addLine(engine::Node* parent, const std::string& text, const Vec2& position) {
    BaseLabel* label = BaseLabel::createWithTTF(FontUtils::getConfig(20), text, engine::TextHAlignment::LEFT, 0);
    if (!label) return nullptr;
    label->setColor(engine::Color3B::BLACK);
    label->setAnchorPoint(Vec2::ANCHOR_TOP_LEFT);
    label->setPosition(position);
    parent->addChild(label);
    return label;
}

} // namespace

TitleLayer* TitleLayer::create(const std::string& friendSearchCode, bool hideControls, TitleLayerDelegate* delegate) {
    return engine::createAutoreleased<TitleLayer>(friendSearchCode, hideControls, delegate);
}

TitleLayer::~TitleLayer() {
    // Laid out but never shown: only this layer holds them.
    if (_handoffButton) _handoffButton->release();
    if (_contactButton) _contactButton->release();
}

bool TitleLayer::init(const std::string& friendSearchCode, bool hideControls, TitleLayerDelegate* delegate) {
    if (!engine::Layer::init()) return false;
    _delegate = delegate;
    engine::Node* content = _createUiLayer(friendSearchCode, hideControls);
    // Without the cascade the fade would change only the content layer, which draws nothing
    // itself, and the logo and lines would show at once.
    content->setCascadeOpacityEnabled(true);
    content->setOpacity(0);
    addChild(content, 1);
    content->runAction(engine::FadeIn::create(FADE_IN_SECONDS));
    enableButtons(true);
    return true;
}

// With hideControls no button and no listener was made, so every pointer is null and the call does
// nothing. Otherwise it also covers the two held buttons that are not on the stage.
void TitleLayer::enableButtons(bool enabled) {
    for (TNXButton* button : {_startButton, _handoffButton, _cacheClearButton, _contactButton})
        if (button) button->setIsEnabled(enabled);
    if (_touchListener) _touchListener->setEnabled(enabled);
}

TNXButton* TitleLayer::_createButton(const std::string& frameName, void (TitleLayerDelegate::*tap)(engine::Ref*)) {
    TNXButton* button = TNXButton::createWithSpriteFrameName(frameName, 0);
    if (!button) return nullptr;
    // The delegate is read when the tap arrives, not when the button is made.
    button->setTouchEndCallback([this, tap](engine::Ref* sender) { (_delegate->*tap)(sender); });
    return button;
}

engine::Node* TitleLayer::_createUiLayer(const std::string& friendSearchCode, bool hideControls) {
    // The atlas picture is one of the protected files: decoded before its frames are added.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(ATLAS_PLIST, BaseImage::addTexture(ATLAS_IMAGE));
    engine::Layer* content = engine::Layer::create();
    const engine::Size size = getContentSize();
    const float visibleHeight = engine::Director::getInstance()->getVisibleSize().height;
    // On a visible height of 1136, d is 178: the logo sits 62.3 below the middle at a scale of
    // about 0.86, and the start button's height drops from 180 to 144.4.
    const float d = kLayoutHeight - visibleHeight;

    addLine(content, "Version:" + Platform::getAppVersion() + "(" + Platform::getAppVersionCode() + ")",
            Vec2(0, size.height - 45));
    BaseSprite* logo = BaseSprite::create("logo.png", true);
    logo->setPosition(Vec2(size.width / 2, size.height / 2 - 0.35f * d));
    logo->setScale(visibleHeight / kLayoutHeight);
    content->addChild(logo);
    // Leaves only the version line and the logo; the buttons and _touchListener stay null and the
    // ID line is left out.
    if (hideControls) return content;

    // Below the buttons, a tap anywhere starts the game.
    engine::Layer* tapLayer = engine::Layer::create();
    content->addChild(tapLayer);
    _touchListener = engine::EventListenerTouchOneByOne::create();
    _touchListener->setSwallowTouches(true);
    // Only a claimed touch gets its onTouchEnded, so this has to return true for the tap to start
    // the game.
    _touchListener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    _touchListener->onTouchEnded = [this, tapLayer](engine::Touch*, engine::Event*) {
        _delegate->onStartTapped(tapLayer);
    };
    // The priority follows the drawing order of tapLayer. It is added before the buttons, so they
    // lie above it and are asked first.
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(_touchListener,
                                                                                                  tapLayer);

    if ((_startButton = _createButton("taptostart.png", &TitleLayerDelegate::onStartTapped))) {
        _startButton->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        _startButton->setPosition(Vec2(size.width / 2, 180 - 0.2f * d));
        // The tap layer underneath reports onStartTapped as well, so a touch passed on from the
        // button would start the game twice.
        _startButton->setSwallow(true);
        _startButton->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::FadeTo::create(1, 100), engine::FadeTo::create(1, 255))));
        content->addChild(_startButton);
    }

    _cacheClearButton = _createButton("top_btn_1.png", &TitleLayerDelegate::onCacheClearTapped);
    _handoffButton = _createButton("top_btn_2.png", &TitleLayerDelegate::onHandoffTapped);
    _contactButton = _createButton("top_btn_3.png", &TitleLayerDelegate::onContactUsTapped);
    // These two get no parent, so without a reference of its own the layer would be left with
    // dangling pointers that enableButtons and the getters still use. The destructor gives the
    // references back.
    if (_handoffButton) _handoffButton->retain();
    if (_contactButton) _contactButton->retain();
    if (_cacheClearButton && _handoffButton && _contactButton) {
        const float w1 = _cacheClearButton->getContentSize().width;
        const float w2 = _handoffButton->getContentSize().width;
        // Four equal gaps: at a width of 640 with three buttons 180 wide, the gap is 25 and the
        // left edges fall at 25, 230 and 435. All three widths are needed, so the row is laid out
        // only when every button exists.
        const float gap = (size.width - w1 - w2 - _contactButton->getContentSize().width) / 4;
        const float y = 50 - 0.1f * d;
        const float xs[] = {gap, w1 + 2 * gap, w1 + w2 + 3 * gap};
        TNXButton* row[] = {_cacheClearButton, _handoffButton, _contactButton};
        for (int i = 0; i < 3; ++i) {
            row[i]->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
            row[i]->setPosition(Vec2(xs[i], y));
        }
    }
    // Only the cache clear is offered on this title.
    if (_cacheClearButton) content->addChild(_cacheClearButton);

    addLine(content, "ID:" + friendSearchCode, Vec2(0, size.height - 80));
    return content;
}
