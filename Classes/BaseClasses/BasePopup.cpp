/*
 * Runs a modal panel over a dimmed screen. The popup itself is the black layer whose opacity does
 * the dimming; its child, the content layer, is the panel that carries the parts. Popups built in
 * code take the default panel from init and then resize it, while the description-file kind
 * bypasses init and builds its panel and parts in initWithJson. onEnter reads the panel's size to
 * place the close button and the menu items, connects the touches and starts the pop-in, so size,
 * background and callbacks should be settled before the popup enters a scene. remove plays the
 * closing animation and then detaches the popup.
 */
#include "BasePopup.h"

#include <rapidjson/document.h>

#include "BaseClasses/BaseSprite.h"
#include "BaseClasses/Buttons/ButtonToggle.h"
#include "BaseClasses/Buttons/TNXButton.h"
#include "UtilClasses/FontUtils.h"
#include "UtilClasses/JsonUtils.h"
#include "UtilClasses/Print.h"
#include "UtilClasses/StrUtils.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"

using engine::ValueMap;

namespace {

const char* const kCloseButtonImage = "common/button/common_button_close.png";
const engine::Size kDefaultPanelSize(540, 300);
constexpr float kPopInTime = 0.2f;
constexpr float kSquashTime = 0.15f;
constexpr float kFadeOutTime = 0.14f;
constexpr int kMessageFontSize = 25;
constexpr float kMessageSideMargin = 20;

// A missing key gives the fallback, which is what makes the entries of a description optional; a
// present one goes through the value's own conversion.
int intOf(const ValueMap& map, const char* key, int fallback) {
    auto it = map.find(key);
    return it == map.end() ? fallback : it->second.asInt();
}

float floatOf(const ValueMap& map, const char* key, float fallback) {
    auto it = map.find(key);
    return it == map.end() ? fallback : it->second.asFloat();
}

std::string stringOf(const ValueMap& map, const char* key) {
    auto it = map.find(key);
    return it == map.end() ? std::string() : it->second.asString();
}

// Any code other than 0 and 2 centres the text, so an unknown number in a description still gives
// a label.
engine::TextHAlignment alignmentOf(int value) {
    switch (value) {
    case 0: return engine::TextHAlignment::LEFT;
    case 2: return engine::TextHAlignment::RIGHT;
    default: return engine::TextHAlignment::CENTER;
    }
}

engine::Label* gameFontLabel(int fontSize, const std::string& text, engine::TextHAlignment alignment) {
    return engine::Label::createWithTTF(FontUtils::getConfig(fontSize), text, alignment);
}

// A button's label: centred on it for "lblAlignment" 1 (and any unknown value), against its
// left or right edge for 0 and 2.
void addButtonLabel(engine::Node* button, const ValueMap& part, int tag) {
    // The anchor and the position move together: on a 200 x 60 button, alignment 2 anchors the
    // label's right edge at (200, 30), so longer text grows to the left, into the button.
    const int alignment = intOf(part, "lblAlignment", 1);
    engine::Label* label = gameFontLabel(intOf(part, "lblSize", -1), stringOf(part, "lblText"), alignmentOf(alignment));
    // Without a label the button is still used, just with no text on it.
    if (!label) return;
    const engine::Size size = button->getContentSize();
    switch (alignment) {
    case 0:
        label->setAnchorPoint(engine::Vec2(0, 0.5f));
        label->setPosition(0, size.height / 2);
        break;
    case 2:
        label->setAnchorPoint(engine::Vec2(1, 0.5f));
        label->setPosition(size.width, size.height / 2);
        break;
    default:
        label->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
        label->setPosition(size.width / 2, size.height / 2);
        break;
    }
    // The caller's tag lets code that holds the button find its label again; buttons and toggles
    // use different tags.
    label->setTag(tag);
    button->addChild(label);
}

} // namespace

BasePopup* BasePopup::create() { return engine::createAutoreleased<BasePopup>(); }

BasePopup* BasePopup::createFromJsonFile(const std::string& path) {
    const std::string text = engine::FileUtils::getInstance()->getStringFromFile(path);
    rapidjson::Document document;
    // The iterative parser keeps its state on the heap instead of recursing, so a deeply nested
    // file cannot exhaust the call stack. Empty text counts as a parse error and ends in the null
    // return below.
    document.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
    ValueMap json;
    if (!document.HasParseError() && document.IsObject()) JsonUtils::convertJsonToMap(&document, &json);
    // An empty object is a description too, of an empty panel.
    if (document.HasParseError() || !document.IsObject() || (json.empty() && document.MemberCount() > 0)) {
        Print::error("%s / missing json fileまたjsonファイルが不正 path: %s", __PRETTY_FUNCTION__, path.c_str());
        return nullptr;
    }
    return engine::createAutoreleasedBy<BasePopup>([&](BasePopup* popup) { return popup->initWithJson(json); });
}

// create has already run init, so the default panel exists and initEmpty only has to resize it.
BasePopup* BasePopup::createEmpty(const engine::Size& size) {
    BasePopup* popup = create();
    if (!popup) return nullptr;
    popup->initEmpty(size);
    popup->setPosition(0, 0);
    return popup;
}

BasePopup* BasePopup::createWithOneButton(const engine::Size& size, const std::string& imagePath) {
    BasePopup* popup = create();
    if (popup) popup->initWithOneButton(imagePath, size);
    return popup;
}

engine::Scene* BasePopup::wrapInScene() {
    engine::Scene* scene = engine::Scene::create();
    if (scene) scene->addChild(create());
    return scene;
}

BasePopup::BasePopup() = default;

// Balances the retains of setBackground and _makeCloseButton. The panel and the menu items are
// held by the node tree alone and must not be released here.
BasePopup::~BasePopup() {
    if (_background) _background->release();
    if (_closeButton) _closeButton->release();
}

// The popup starts transparent because onEnter fades it up to DIM_OPACITY. _showCloseButton stays
// false, so onEnter neither places the close button nor gives it a callback; that the button
// exists is enough for onTouchBegan to close on outside taps.
bool BasePopup::init() {
    if (!BaseLayer::init()) return false;
    setColor(engine::Color3B::BLACK);
    setOpacity(0);
    _makeContentLayer(engine::Color4B(255, 255, 255, 255), kDefaultPanelSize);
    // Placement is not said for this panel: centred, as every other one.
    _contentLayer->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    _contentLayer->setOpacity(0);
    _makeCloseButton();
    addChild(_contentLayer);
    return true;
}

// Calls the base layer's init, not this class's own, so no default panel or close button is made
// first. The panel must exist before the close button and the parts, which are added to it.
bool BasePopup::initWithJson(const ValueMap& json) {
    if (!BaseLayer::init()) return false;
    setColor(engine::Color3B::BLACK);
    setOpacity(0);
    // Keeps onEnter from arranging menu items: the parts carry their own positions.
    _isLayouted = 1;
    const engine::Size size(static_cast<float>(intOf(json, "width", -1)),
                            static_cast<float>(intOf(json, "height", -1)));
    const std::string color = stringOf(json, "backgroundColor");
    _makeContentLayer(color.empty() ? engine::Color4B(255, 255, 255, 255) : StrUtils::getColorFromString(color), size);
    _contentLayer->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    // Applied after the colour, so this opacity replaces the alpha of "backgroundColor". The
    // default -1 becomes 255 in the cast, which is opaque.
    _contentLayer->setOpacity(static_cast<uint8_t>(intOf(json, "opacity", -1)));
    if (intOf(json, "showCloseButton", -1) == 1) {
        _makeCloseButton();
        _showCloseButton = true;
    }
    addChild(_contentLayer);
    auto parts = json.find("parts");
    // A "parts" entry that is not an array is ignored and the panel stays without parts.
    if (parts != json.end() && parts->second.getType() == engine::Value::Type::VECTOR) {
        drawParts(parts->second.asValueVector());
    }
    return true;
}

// Only creates the panel: the caller has to add it to the popup, since until then nothing but the
// autorelease pool holds it.
void BasePopup::_makeContentLayer(const engine::Color4B& color, const engine::Size& size) {
    if (_contentLayer) _contentLayer->removeFromParent();
    _contentLayer = engine::LayerColor::create(color, size.width, size.height);
    // A layer ignores its anchor when positioned unless told otherwise; with this off, setting the
    // position to the popup's middle centres the panel.
    _contentLayer->setIgnoreAnchorPointForPosition(false);
    _contentLayer->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
}

void BasePopup::_makeCloseButton() {
    if (_closeButton) return;
    _closeButton = TNXButton::create(kCloseButtonImage, kCloseButtonImage, "", 0, SEButtonTypeManager::Cancel);
    if (!_closeButton) return;
    // hideCloseButton takes it off the panel, and outside taps still need it.
    _closeButton->retain();
    _contentLayer->addChild(_closeButton, CLOSE_BUTTON_Z_ORDER);
}

// Parts are handled in array order, so a parent has to come before its children. Entries that are
// not objects, or whose type _makePart does not know, are skipped without a report.
void BasePopup::drawParts(const engine::ValueVector& parts) {
    for (const engine::Value& element : parts) {
        if (element.getType() != engine::Value::Type::MAP) continue;
        const ValueMap& part = element.asValueMap();
        engine::Node* node = _makePart(part);
        if (!node) continue;
        node->setAnchorPoint(engine::Vec2(floatOf(part, "ax", 0), floatOf(part, "ay", 0)));
        node->setPosition(static_cast<float>(intOf(part, "x", -1)), static_cast<float>(intOf(part, "y", -1)));
        const int tag = intOf(part, "tag", -1);
        if (tag != -1) node->setTag(tag);
        const int parentTag = intOf(part, "parent", -1);
        // The search covers the panel's direct children only, so a part that was itself put inside
        // another part cannot serve as a parent. The position set above counts from the parent's
        // bottom left corner.
        engine::Node* parent = parentTag == -1 ? _contentLayer : _contentLayer->getChildByTag(parentTag);
        if (!parent) {
            Print::error("%s / popupの中に定義された親を探しませんでした", __PRETTY_FUNCTION__);
            continue;
        }
        parent->addChild(node);
    }
}

// Returns an autoreleased node without placing it; drawParts sets anchor, position, tag and
// parent. A part with no "type" reads as 0 and gives null.
engine::Node* BasePopup::_makePart(const ValueMap& part) const {
    switch (intOf(part, "type", 0)) {
    case 1: return BaseSprite::create(stringOf(part, "imageName"), true);
    case 2: {
        engine::Label* label = gameFontLabel(intOf(part, "fontSize", -1), stringOf(part, "text"),
                                             alignmentOf(intOf(part, "textAlignment", 1)));
        if (!label) return nullptr;
        // Without a colour the text is black, to be read on the white panel.
        const std::string color = stringOf(part, "fontColor");
        // Sets the text colour, not the node colour, so a later tint of the node is separate from
        // it.
        label->setTextColor(color.empty() ? engine::Color4B(0, 0, 0, 255) : StrUtils::getColorFromString(color));
        return label;
    }
    case 3: {
        TNXButton* button = TNXButton::create(stringOf(part, "imgNormal"), stringOf(part, "imgClicked"),
                                              stringOf(part, "imgDisabled"), 0, SEButtonTypeManager::OK);
        if (button) addButtonLabel(button, part, BUTTON_LABEL_TAG);
        return button;
    }
    case 4: {
        ButtonToggle* toggle =
            ButtonToggle::create(stringOf(part, "imgOFF"), stringOf(part, "imgOn"), stringOf(part, "imgDisabled"),
                                 intOf(part, "status", -1) == 1, 0, SEButtonTypeManager::OK);
        if (toggle) addButtonLabel(toggle, part, TOGGLE_LABEL_TAG);
        return toggle;
    }
    default: return nullptr;
    }
}

// Changes the panel that init made, so it must run after init. Marking the popup as laid out makes
// onEnter leave any menu items where they are.
void BasePopup::initEmpty(const engine::Size& size) {
    _isLayouted = 1;
    _contentLayer->setContentSize(size);
    _contentLayer->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    _contentLayer->setPosition(getContentSize().width / 2, getContentSize().height / 2);
}

// Needs the panel from init. The item is only created here; onEnter places it, using the size set
// at the end, and attaches the centre callback.
void BasePopup::initWithOneButton(const std::string& imagePath, const engine::Size& size) {
    _isOneButton = true;
    _centerItem = engine::MenuItemImage::create(imagePath, imagePath);
    engine::Menu* menu = engine::Menu::create();
    // A menu starts at the middle of the window by default; at (0, 0) its items share the panel's
    // coordinates, which onEnter relies on.
    menu->setPosition(0, 0);
    if (_centerItem) menu->addChild(_centerItem);
    _contentLayer->addChild(menu);
    _contentLayer->setContentSize(size);
}

// Measures the panel and the button at the time of the call, so the size and the button must be
// set first. Each call adds another label and does not replace an earlier one.
void BasePopup::setMessage(const std::string& text) {
    const engine::Size panel = _contentLayer->getContentSize();
    // No operation makes the left and right items, so a missing one measures nothing.
    const engine::MenuItem* item = _isOneButton ? _centerItem : _rightItem;
    const float itemHeight = item ? item->getContentSize().height : 0;
    const float margin = static_cast<float>(_bottomMargin);
    // The width is fixed and the height 0, so the text wraps and the label grows as tall as it
    // needs: a 540 wide panel gives lines of up to 520.
    engine::Label* label = engine::Label::createWithSystemFont(
        text, "", kMessageFontSize, engine::Size(panel.width - kMessageSideMargin, 0), engine::TextHAlignment::CENTER);
    label->setTextColor(engine::Color4B(0, 0, 0, 255));
    label->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    // Half of the free height, raised by the button and its margin. With a panel 300 high, a
    // button of 60 and the margin of 15: 225 / 2 + 75 = 187.5, cut to 187 so that the label sits
    // on a whole coordinate.
    label->setPosition(panel.width / 2, static_cast<float>(static_cast<int>((panel.height - itemHeight - margin) / 2 +
                                                                            itemHeight + margin)));
    _contentLayer->addChild(label);
}

void BasePopup::setBackground(engine::Sprite* background) {
    // Retained before the old one is released, so passing the current background again cannot
    // destroy it in between.
    if (background) background->retain();
    if (_background) _background->release();
    _background = background;
}

// Does not move the close button or the menu items; they follow the size only when onEnter runs.
void BasePopup::setRealSize(const engine::Size& size) { _contentLayer->setContentSize(size); }

void BasePopup::addPart(engine::Node* node) { _contentLayer->addChild(node); }

void BasePopup::hideCloseButton() {
    if (_closeButton) _closeButton->removeFromParent();
    _showCloseButton = false;
}

// Runs at every entry, so the flattened panel, the placement and both animations start afresh each
// time the popup is shown in a scene.
void BasePopup::onEnter() {
    BaseLayer::onEnter();
    _contentLayer->setScale(1, 0);
    // The parent check keeps a second entry from adding the sprite twice. It goes in at z-order
    // -1, below the parts, and the panel's own fill is made transparent so that only the sprite
    // shows.
    if (_background && !_background->getParent()) {
        _contentLayer->addChild(_background, -1);
        _contentLayer->setColor(engine::Color3B::BLACK);
        _contentLayer->setOpacity(0);
        _background->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
    }
    const engine::Size panel = _contentLayer->getContentSize();
    if (_showCloseButton && _closeButton) {
        _closeButton->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
        // Centred on the panel's top right corner, so half of the button's width and height
        // reaches beyond the panel.
        _closeButton->setPosition(panel.width, panel.height);
    }
    // On a 540 wide panel the single button stands at x = 270, a pair at 135 and 405, all with
    // their bottom edge 15 above the panel's.
    if (_isLayouted != 1) {
        const float margin = static_cast<float>(_bottomMargin);
        auto place = [&](engine::MenuItem* item, float x) {
            if (!item) return;
            item->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE_BOTTOM);
            item->setPosition(x, margin);
        };
        if (_isOneButton) {
            place(_centerItem, panel.width / 2);
        } else {
            place(_leftItem, panel.width / 4);
            place(_rightItem, 3 * panel.width / 4);
        }
    }
    _addListeners();
    _contentLayer->runAction(engine::ScaleTo::create(kPopInTime, 1, 1));
    runAction(engine::FadeTo::create(kPopInTime, DIM_OPACITY));
}

void BasePopup::onExit() { BaseLayer::onExit(); }

// Called by both onEnter and show. The listener is made once, but the callbacks are attached on
// each call, so one stored after entry takes effect at the next show.
void BasePopup::_addListeners() {
    // Once: a popup shown again keeps the listener it entered with.
    if (!_touchListener) {
        _touchListener = engine::EventListenerTouchOneByOne::create();
        // Together with the true from onTouchBegan this keeps touches from reaching whatever lies
        // below the popup.
        _touchListener->setSwallowTouches(true);
        _touchListener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
            return onTouchBegan(touch, event);
        };
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(_touchListener, this);
    }
    if (_showCloseButton && _closeButton) _closeButton->setTouchEndCallback([this](engine::Ref*) { remove(); });
    if (_leftCallback && _leftItem) _leftItem->setCallback(_leftCallback);
    if (_rightCallback && _rightItem) _rightItem->setCallback(_rightCallback);
    if (_centerCallback && _centerItem) _centerItem->setCallback(_centerCallback);
}

void BasePopup::show() {
    setVisible(true);
    _addListeners();
}

void BasePopup::hide() { setVisible(false); }

// The squash runs on the panel and the fade on the popup. The fade takes 0.14 s and the squash
// 0.15 s, so the dimming is gone just before the callback at the end of the squash detaches the
// popup.
void BasePopup::remove() {
    _contentLayer->runAction(engine::Sequence::create(engine::ScaleTo::create(kSquashTime, 1, 0),
                                                      engine::CallFunc::create([this] { removeFromParent(); })));
    runAction(engine::FadeOut::create(kFadeOutTime));
}

bool BasePopup::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // The panel's bounding box is in its parent's coordinates, so the touch is converted to the
    // popup's space and not to the panel's.
    const engine::Vec2 point = convertToNodeSpace(touch->getLocation());
    // Tests the button's existence, not _showCloseButton; a popup made without a close button
    // ignores outside taps.
    if (_closeButton && !_contentLayer->getBoundingBox().containsPoint(point)) remove();
    return true;
}
