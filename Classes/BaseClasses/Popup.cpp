/*
 * Builds popups and runs them from opening to removal. The creators end in initWithJson(), which
 * lets a generator draw a layout and then adopts its frame in JSONChangedCallback(), or in
 * initEmpty(), which makes a bare frame. show() closes the global touch gate and adds the popup to
 * the scene; onEnter() animates it in and ends in onShown(), and remove() animates it out and ends
 * in onRemoved(). Both end steps open the gate again, so an override has to call the base version.
 * Most methods go through _frameNode and do nothing while it is null.
 */
#include "Popup.h"

#include <cstdlib>

#include "BaseClasses/BaseScene.h"
#include "BaseClasses/Buttons/TNXButton.h"
#include "BaseClasses/EventControl.h"
#include "BaseClasses/UIGenerator.h"
#include "Layers/SceneMain.h"
#include "UtilClasses/Print.h"
#include "UtilClasses/StrUtils.h"
#include "UtilClasses/TextInput.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/LayerColor.h"
#include "engine/Scene.h"
#include "engine/Touch.h"

namespace {

const char* const kTemplateLayout = "layout/common/popup_empty.json";
const char* const kPromptLayout = "layout/common/popup_prompt.json";
const char* const kOKButtonLayout = "layout/common/btn_OK.json";
const char* const kBackButtonImage = "common/header/back_button.png";
const char* const kCloseButtonImage = "common/button/common_button_close.png";

const engine::Color3B kBackdropColor(10, 31, 41);
constexpr int kGeneratorZOrder = 1;
constexpr int kCloseButtonZOrder = 2;
// Compared with kGeneratorZOrder among the popup's children: the blocker has to lie above the
// generator, so that it gets a touch before the frame's buttons do. kCloseButtonZOrder counts
// inside the frame only.
constexpr int kTouchBlockerZOrder = 3;
constexpr float kFrameFadeInTime = 0.3f;
constexpr float kDarkenTime = 0.2f;
constexpr float kFrameFadeOutTime = 0.25f;
constexpr float kPopupFadeOutTime = 0.3f;
constexpr int kPromptHeight = 300;
constexpr int kFrameZOrder = 1;
// The space layer leaves room for the title, or for the frame's top edge alone.
constexpr int kSpaceMarginWithTitle = 176;
constexpr int kSpaceMarginWithoutTitle = 84;
constexpr int kSpaceMarginShort = 112;
constexpr int kSpaceSideMargin = 60;
constexpr int kSpaceBottom = 40;
constexpr int kSpaceBottomShort = 10;
constexpr float kShortTitleRaise = 10;

} // namespace

Popup* Popup::createFromJsonFile(const std::string& path, bool isCentered, const engine::ValueMap& arguments,
                                 bool isLayoutFromServer) {
    Print::log("%s / %s", __PRETTY_FUNCTION__, path.c_str());
    return engine::createAutoreleasedBy<Popup>(
        [&](Popup* popup) { return popup->initWithJson(path, isCentered, arguments, isLayoutFromServer); });
}

Popup* Popup::createByTemplate(const engine::Size& size, const std::string& title, CloseButtonType closeButtonType) {
    return engine::createAutoreleasedBy<Popup>(
        [&](Popup* popup) { return popup->initByTemplate(size, title, closeButtonType); });
}

Popup* Popup::createByTemplate(int height, const std::string& title, CloseButtonType closeButtonType) {
    return engine::createAutoreleasedBy<Popup>(
        [&](Popup* popup) { return popup->initByTemplate(height, title, closeButtonType); });
}

Popup* Popup::createEmpty(const engine::Size& size) {
    return engine::createAutoreleasedBy<Popup>([&](Popup* popup) { return popup->initEmpty(size); });
}

// The empty title makes the template drop its title nodes, and at a height of 300, below
// LOGO_MIN_HEIGHT, the logo goes too. No space layer exists here, so the message and the OK button
// land directly in the frame.
Popup* Popup::createPrompt(const std::string& message) {
    Popup* popup = createByTemplate(kPromptHeight, "", CLOSE);
    if (!popup) return nullptr;
    engine::ValueMap arguments;
    arguments["placeholders"] = engine::ValueVector{engine::Value(message)};
    popup->addByJSON(kPromptLayout, arguments);
    popup->addBtnOK();
    return popup;
}

// The generator of a popup whose layout comes from the layout server. Each version replaces all
// its children, also one that cannot be read and of which the popup hears nothing, so the popup
// forgets the frame of the last version before every drawing.
class PopupServedLayout : public UIGenerator {
public:
    static UIGenerator* create(const std::string& path, const engine::ValueMap& arguments) {
        return engine::createAutoreleasedBy<PopupServedLayout>(
            [&](PopupServedLayout* layout) { return layout->init(path, arguments, true); });
    }

    // The pointers are cleared before the base class replaces the nodes they point to. The cast
    // gives null while no delegate is set, as during init(), because the popup registers itself
    // only afterwards.
    void updateLayoutInfo(engine::ValueMap layout) override {
        if (auto* popup = dynamic_cast<Popup*>(getDelegate())) popup->_forgetFrame();
        UIGenerator::updateLayoutInfo(std::move(layout));
    }
};

Popup::Popup() = default;
Popup::~Popup() {
    // The generator can outlive the popup while a layout download is pending.
    if (_origin && _origin->getDelegate() == this) _origin->setDelegate(nullptr);
}

// Succeeds even when the layout has no frame: only a failed base init or a missing generator gives
// false. A caller that needs the frame must check _frameNode itself, as initByTemplate() does.
bool Popup::initWithJson(const std::string& path, bool isCentered, const engine::ValueMap& arguments,
                         bool isLayoutFromServer) {
    if (!init()) return false;
    setLocalZOrder(POPUP_Z_ORDER);
    setColor(kBackdropColor);
    // The backdrop starts fully transparent; onEnter() fades it to DARKEN_OPACITY when the darken
    // flag is set.
    setOpacity(0);
    _isCentered = isCentered;
#if !defined(BNE_DEBUG_TOOLS)
    // Players' builds carry no layout server: the layout is the local file and the frame is found now.
    isLayoutFromServer = false;
#endif
    _isLayoutFromServer = isLayoutFromServer;
    _origin =
        isLayoutFromServer ? PopupServedLayout::create(path, arguments) : UIGenerator::create(path, arguments, false);
    if (!_origin) return false;
    _origin->setDelegate(this);
    addChild(_origin, kGeneratorZOrder);
    // A local layout is already built at this point, so the frame is adopted at once. The callback
    // ignores its argument, but takes a non-const reference and so needs a named map.
    if (!isLayoutFromServer) {
        engine::ValueMap none;
        JSONChangedCallback(none);
    }
    return true;
}

bool Popup::initByTemplate(const engine::Size& size, const std::string& title, CloseButtonType closeButtonType) {
    engine::ValueMap arguments;
    arguments["changeableHeight"] = size.height;
    arguments["changeableWidth"] = size.width;
    // The frame's close button is built inside initWithJson.
    _closeButtonType = closeButtonType;
    // Always a local layout, so the frame is known as soon as this returns and can be checked and
    // changed below.
    if (!initWithJson(kTemplateLayout, true, arguments, false)) return false;
    if (!_frameNode) {
        Print::error("%s / テンプレートを作れませんでした: %s", __PRETTY_FUNCTION__, kTemplateLayout);
        return false;
    }
    if (title.empty()) {
        _frameNode->removeChildByTag(TITLE_NODE_TAG);
        _frameNode->removeChildByTag(TITLE_LABEL_TAG);
    } else {
        setPopupTitle(title);
    }
    addLOGO(static_cast<int>(size.height));
    // Set on this path only; popups made from another layout or by initEmpty() keep the default
    // size here.
    _popupSize = size;
    return true;
}

// _origin and _closeButton stay null. Without a close button an outside tap never closes such a
// popup, so its owner has to call hide() or remove(). JSONChangedCallback() reads _origin
// unchecked and must not be called on it.
bool Popup::initEmpty(const engine::Size& size) {
    if (!init()) return false;
    setLocalZOrder(POPUP_Z_ORDER);
    setColor(kBackdropColor);
    setOpacity(0);
    _isCentered = true;
    _isLayoutFromServer = false;
    _frameNode = engine::Node::create();
    _frameNode->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    _frameNode->setContentSize(size);
    _frameNode->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    addChild(_frameNode, kFrameZOrder);
    return true;
}

bool Popup::initByTemplate(int height, const std::string& title, CloseButtonType closeButtonType) {
    return initByTemplate(engine::Size(static_cast<float>(TEMPLATE_WIDTH), static_cast<float>(height)), title,
                          closeButtonType);
}

// Runs once for a local layout, from initWithJson(). When no frame is found, _frameNode stays null
// and neither the close button nor the centring is done.
void Popup::JSONChangedCallback(engine::ValueMap&) {
    _frameNode = _origin->getChildByTag(FRAME_TAG);
    if (!_frameNode) {
        Print::log("%s / 背景がなかった", __PRETTY_FUNCTION__);
        return;
    }
    // The bounding box is measured in the generator's space and includes the frame's own scale,
    // unlike the content size.
    const engine::Size frame = _frameNode->getBoundingBox().size;
    _frameNode->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    // With a middle anchor this puts the frame's lower left corner on the generator's origin. The
    // centring below relies on it, since it moves the generator and not the frame.
    _frameNode->setPosition(frame.width / 2, frame.height / 2);

    const bool back = _closeButtonType == BACK;
    // _closeButtonType must be set before this runs, because image and position are chosen once,
    // when the button is made.
    const std::string image = back ? kBackButtonImage : kCloseButtonImage;
    const engine::Vec2 position =
        back ? engine::Vec2(32, (getContentSize().height - frame.height) / 2 + frame.height - 76)
             : engine::Vec2(frame.width - 20, frame.height - 20);
    _closeButton = TNXButton::create(image, image, "", 0, SEButtonTypeManager::OK);
    if (_closeButton) {
        _closeButton->setSEButtonType(SEButtonTypeManager::Cancel);
        _closeButton->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
        _closeButton->setTag(CLOSE_BUTTON_TAG);
        _closeButton->setTouchEndCallback([this](engine::Ref* sender) { onCloseButtonClicked(sender); });
        _closeButton->setPosition(position);
        _frameNode->addChild(_closeButton, kCloseButtonZOrder);
    }
    if (_isCentered) {
        const engine::Size popup = getContentSize();
        // Half of the free space on each side: a popup of 640 x 1136 with a frame of 632 x 300
        // puts the generator at (4, 418).
        _origin->setPosition((popup.width - frame.width) / 2, (popup.height - frame.height) / 2);
    }
}

// Drops the pointers without removing any node, as the nodes belong to the generator's tree. Until
// the next frame is adopted, getContentLayer() gives null and addPart() adds nothing.
void Popup::_forgetFrame() {
    _frameNode = nullptr;
    _closeButton = nullptr;
    _spaceLayer = nullptr;
}

engine::Node* Popup::getContentLayer() const {
    if (_spaceLayer) return _spaceLayer;
    return _frameNode;
}

// The space layer's parent is the frame, so a tap on the title or the margin around the content
// still counts as inside.
engine::Node* Popup::getBoarderNode() const {
    if (_spaceLayer) return _spaceLayer->getParent();
    return _frameNode;
}

void Popup::addPart(engine::Node* node) {
    if (engine::Node* content = getContentLayer()) content->addChild(node);
}

void Popup::addByJSON(const std::string& path) { addByJSON(path, engine::ValueMap()); }

void Popup::addByJSON(const std::string& path, const engine::ValueMap& arguments) {
    UIGenerator::addByJSON(getContentLayer(), path, arguments, false);
}

void Popup::addBtnOK() {
    addByJSON(kOKButtonLayout);
    engine::Node* content = getContentLayer();
    if (!content) return;
    if (auto* button = dynamic_cast<TouchableSprite*>(content->getChildByTag(OK_BUTTON_TAG))) {
        button->setTouchEndCallback([this](engine::Ref*) { hide(); });
    }
}

// A height of 465 removes the logo, 466 keeps it.
void Popup::addLOGO(int height) {
    if (!_frameNode) return;
    engine::Node* logo = _frameNode->getChildByTag(LOGO_TAG);
    if (!logo) return;
    if (height < LOGO_MIN_HEIGHT) {
        _frameNode->removeChild(logo);
    } else {
        // The frame's position is half its size, which for an unscaled frame is also its middle in
        // its own coordinates, the ones the logo is placed in.
        logo->setPosition(_frameNode->getPosition());
    }
}

// The loop overwrites node at every step, so only the last number decides: "1000.1200" gives the
// frame's child 1200. A part that is not a number is read as 0 by atoi.
TNXButton* Popup::_findButton(const std::string& path) const {
    // Every number names a child of the frame; the paths in use start with the frame's own
    // 1000, which names none, so the button is the one of the last number.
    engine::Node* node = nullptr;
    if (_frameNode) {
        for (const std::string& tag : StrUtils::split(path, '.'))
            node = _frameNode->getChildByTag(std::atoi(tag.c_str()));
    }
    if (!node) {
        Print::error("%s / 指定されたタグを持つノードが存在しない。", __PRETTY_FUNCTION__);
        return nullptr;
    }
    auto* button = dynamic_cast<TNXButton*>(node);
    if (!button) Print::error("%s / 指定されたタグの子ノードはボタンとして生成されていない。", __PRETTY_FUNCTION__);
    return button;
}

void Popup::setCallbackOnBtnNode(const std::string& path, const Callback& callback) {
    if (TNXButton* button = _findButton(path)) button->setTouchEndCallback(callback);
}

void Popup::changeToCloseBtn(const std::string& path) {
    if (TNXButton* button = _findButton(path)) {
        button->setSEButtonType(SEButtonTypeManager::Cancel);
        button->setTouchEndCallback([this](engine::Ref* sender) { onCloseButtonClicked(sender); });
    }
}

// The height left after the margins sits 40 above the frame's bottom. For a frame of 632 x 466
// with a title, the area is 572 x 290 around (316, 185), reaching from 40 to 330 and leaving 136
// for the title. Without a title it is 382 high and ends at 422.
void Popup::addSpaceLayer(int height, int width, bool withTitle) {
    if (!_frameNode) return;
    const int spaceHeight = height - (withTitle ? kSpaceMarginWithTitle : kSpaceMarginWithoutTitle);
    _spaceLayer = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0));
    // Makes the anchor set next count for the position, which is given as the area's middle.
    _spaceLayer->setIgnoreAnchorPointForPosition(false);
    _spaceLayer->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    _spaceLayer->setContentSize(
        engine::Size(static_cast<float>(width - kSpaceSideMargin), static_cast<float>(spaceHeight)));
    _spaceLayer->setPosition(static_cast<float>(width / 2), static_cast<float>(spaceHeight / 2 + kSpaceBottom));
    _frameNode->addChild(_spaceLayer);
}

// Needs addSpaceLayer() first and does nothing without it. A height of 300 gives an area 188 high
// around y 104, from 10 to 198.
void Popup::changeSpaceLayerForShort(int height, int width) {
    if (!_spaceLayer) return;
    const int spaceHeight = height - kSpaceMarginShort;
    _spaceLayer->setContentSize(
        engine::Size(static_cast<float>(width - kSpaceSideMargin), static_cast<float>(spaceHeight)));
    _spaceLayer->setPosition(static_cast<float>(width / 2), static_cast<float>(spaceHeight / 2 + kSpaceBottomShort));
    if (!_frameNode) return;
    for (int tag : {TITLE_NODE_TAG, TITLE_LABEL_TAG}) {
        if (engine::Node* node = _frameNode->getChildByTag(tag))
            node->setPositionY(node->getPositionY() + kShortTitleRaise);
    }
}

void Popup::setPopupTitle(const std::string& title) {
    if (engine::Label* label = getTitleLabel()) label->setString(title);
}

engine::Label* Popup::getTitleLabel() const {
    if (!_frameNode) return nullptr;
    return dynamic_cast<engine::Label*>(_frameNode->getChildByTag(TITLE_LABEL_TAG));
}

void Popup::hideCloseButton() {
    if (_closeButton) _closeButton->setVisible(false);
}

// A running action on the popup itself means that it is darkening or closing, which rules out a
// second close. The frame's fade-in is not counted here; the touch blocker covers that time.
bool Popup::isEnableCloseButton() const {
    return _closeButton && _closeButton->isVisible() && getNumberOfRunningActions() == 0 &&
           _willRemoveWhenBackgroundClicked;
}

void Popup::onCloseButtonClicked(engine::Ref*) { remove(); }

void Popup::show() {
    setLocalZOrder(POPUP_Z_ORDER);
    // Only a popup that goes on screen animates, and only its animation opens the gate again.
    if (!engine::Director::getInstance()->getRunningScene() || getParent()) return;
    EventControl::touchEnabled = false;
    BaseScene::addToRunningScene(this);
}

void Popup::onEnter() {
    // Native fields are drawn above the game, so they would cover the popup.
    TextInput::hideAll(true);
    BaseLayer::onEnter();
    // Screens that scale themselves to the display take their popups along.
    if (SceneMain* main = SceneMain::getRunningSceneMain()) {
        if (BaseLayerMain* screen = main->getCurrentMainLayer()) setScale(screen->getScaleX(), screen->getScaleY());
    }
    addListeners();
    // Has to be in place before the fade starts, because onShown() at its end takes the blocker
    // away again.
    inactivateTouchEvents();
    if (_isLayoutFromServer) return;
    auto* shown = engine::CallFunc::create([this] { onShown(); });
    if (_frameNode) {
        // Passes the frame's opacity on to its children, so that the content fades with it.
        _frameNode->setCascadeOpacityEnabled(true);
        _frameNode->setOpacity(0);
        _frameNode->runAction(engine::Sequence::create(engine::FadeIn::create(kFrameFadeInTime), shown));
    } else {
        // Without a frame there is nothing to fade in; the blocker and the gate must still go.
        runAction(engine::Sequence::create(engine::DelayTime::create(kFrameFadeInTime), shown));
    }
    // Runs on the popup while the fade-in runs on the frame. At 0.2 s it is over before the
    // frame's 0.3 s, so it no longer counts as a running action when the blocker goes.
    if (_darkenFlag) runAction(engine::FadeTo::create(kDarkenTime, DARKEN_OPACITY));
}

void Popup::onExit() { BaseLayer::onExit(); }

void Popup::addListeners() {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) { return onTouchBegan(touch, event); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void Popup::inactivateTouchEvents() {
    // One blocker at a time: the pointer is reset in activateTouchEvents(), and until then a
    // further call adds nothing.
    if (_touchBlocker) return;
    _touchBlocker = engine::Layer::create();
    _touchBlocker->setPosition(0, 0);
    addChild(_touchBlocker, kTouchBlockerZOrder);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) {
        Print::log("%s / ポップアップがアニメーションなので、タッチイベントを無視する", __PRETTY_FUNCTION__);
        return true;
    };
    // Bound to the blocker and not to the popup, so that activateTouchEvents() can remove this
    // listener and leave the popup's own in place.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, _touchBlocker);
}

void Popup::activateTouchEvents() {
    if (!_touchBlocker) return;
    getEventDispatcher()->removeEventListenersForTarget(_touchBlocker);
    _touchBlocker->removeFromParent();
    _touchBlocker = nullptr;
}

bool Popup::onTouchBegan(engine::Touch* touch, engine::Event*) {
    engine::Node* border = getBoarderNode();
    bool outside = false;
    // Without a frame there is nothing to measure against; outside stays false and no tap closes
    // the popup.
    if (border) {
        // In the frame's own space its rectangle starts at (0, 0), whatever scale the popup took
        // over from the screen.
        const engine::Vec2 point = border->convertToNodeSpace(touch->getLocation());
        const engine::Size size = border->getContentSize();
        outside = !engine::Rect(0, 0, size.width, size.height).containsPoint(point);
    }
    if (_closeButton && _closeButton->isVisible() && outside && getNumberOfRunningActions() == 0 &&
        _willRemoveWhenBackgroundClicked) {
        remove();
    }
    // After the remove() above, the closing action is already running, so this check fails and the
    // popup is not closed twice by one tap.
    if (!isEnableCloseButton()) {
        Print::log("%s / touch event blocked by Popup", __PRETTY_FUNCTION__);
    } else if (outside) {
        remove();
    }
    // Claims the touch wherever it falls; with swallowing on, nothing below the popup receives it.
    return true;
}

// The delegate is told after the blocker has gone but before the global gate opens.
void Popup::onShown() {
    activateTouchEvents();
    if (_delegate) _delegate->popupShown(this);
    EventControl::touchEnabled = true;
}

void Popup::hide() { remove(); }

void Popup::remove() {
    EventControl::touchEnabled = false;
    if (_delegate) _delegate->popupWillRemove(this);
    if (_frameNode) {
        _frameNode->setCascadeOpacityEnabled(true);
        _frameNode->runAction(engine::FadeOut::create(kFrameFadeOutTime));
    }
    // The popup's fade outlasts the frame's by 0.05 s, so the frame has vanished before
    // onRemoved() takes the popup out of the tree.
    runAction(engine::Sequence::create(engine::FadeOut::create(kPopupFadeOutTime),
                                       engine::CallFunc::create([this] { onRemoved(); })));
}

void Popup::onRemoved() {
    if (_delegate) _delegate->popupRemoved(this);
    EventControl::touchEnabled = true;
    TextInput::showAll();
    // Stays last: leaving the parent can give up the last reference to the popup, so no member may
    // be used after it.
    removeFromParent();
}
