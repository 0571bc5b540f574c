/*
 * Plays a list of steps, each rebuilding the window, stencil, mask and arrow from its JSON map.
 * setupByTutorialData does that work for the first step, for stepNext and for a cancelled skip.
 * Touches enter through one listener: a touch in the open rectangle advances the step and passes
 * through, while others are claimed and may be handed to the window as a tap. Running past the
 * last step or confirming the skip ends in finished, which reopens the touch gate and menu that
 * show closed and takes the layer out.
 */
#include "TutorialBaseLayer.h"

#include "BaseClasses/BaseScene.h"
#include "BaseClasses/BaseSprite.h"
#include "BaseClasses/EventControl.h"
#include "Layers/GlobalMenu.h"
#include "Layers/SceneMain.h"
#include "TutorialModalWindow.h"
#include "UtilClasses/JsonUtils.h"
#include "UtilClasses/NodeUtils.h"
#include "UtilClasses/Print.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/ClippingNode.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/LayerColor.h"
#include "engine/Log.h"
#include "engine/Scale9Sprite.h"
#include "engine/Touch.h"

using engine::Rect;
using engine::Size;
using engine::Value;
using engine::ValueMap;
using engine::Vec2;

namespace {

// The alpha of 163 lasts only until the first setMaskLayerVisible call, which replaces it with 110
// or 0.
const engine::Color4B kMaskColor(108, 74, 47, TutorialBaseLayer::MASK_OPACITY);
constexpr float kStencilAlphaThreshold = 0.5f;
constexpr float kFlashingFadeTime = 0.7f;
constexpr float kArrowMoveTime = 0.3f;

struct ArrowRow {
    float rotation;
    Vec2 bounce;
};

// Indexed by arrowType, where 2 is left and 3 is right. TutorialArrow numbers those two the other
// way round, so values can't be passed between the two enums.
const ArrowRow kArrows[] = {
    {180, Vec2(0, 20)},
    {0, Vec2(0, -20)},
    {90, Vec2(20, 0)},
    {-90, Vec2(-20, 0)},
};

const ArrowRow* arrowRowOf(int type) { return type >= 0 && type < 4 ? &kArrows[type] : nullptr; }

// Reads [x, y]; the array must hold at least two numbers. Callers add the result to the middle of
// the visible area.
Vec2 offsetOf(const Value& position) {
    const engine::ValueVector& xy = position.asValueVector();
    return Vec2(xy.at(size_t(0)).asFloat(), xy.at(size_t(1)).asFloat());
}

TutorialBaseLayer::arrowType arrowTypeOf(const std::string& direct) {
    if (direct == "up") return TutorialBaseLayer::ARROW_UP;
    if (direct == "left") return TutorialBaseLayer::ARROW_LEFT;
    if (direct == "right") return TutorialBaseLayer::ARROW_RIGHT;
    if (direct == "down") return TutorialBaseLayer::ARROW_DOWN;
    // Names no direction, so the rotation stays.
    return static_cast<TutorialBaseLayer::arrowType>(-1);
}

} // namespace

TutorialBaseLayer* TutorialBaseLayer::createWithJson(const std::string& name) {
    TutorialBaseLayer* layer =
        engine::createAutoreleasedBy<TutorialBaseLayer>([](TutorialBaseLayer* made) { return made->initWithEmpty(); });
    // Loading sets up the first step at once, which uses the clipping node and the arrow, so
    // initWithEmpty has to succeed first.
    if (layer) layer->loadTutorialDataFromJson(name);
    return layer;
}

TutorialBaseLayer::~TutorialBaseLayer() {
    // The layer can go while a touch is still down, with the reference from onTouchBegan not yet
    // given back.
    if (_pressedTouchable) _pressedTouchable->release();
}

bool TutorialBaseLayer::initWithEmpty() {
    if (!BaseLayer::init()) return false;
    setOpacity(0);
    engine::Director* director = engine::Director::getInstance();
    const Size visible = director->getVisibleSize();

    _maskLayer = engine::LayerColor::create(kMaskColor, visible.width, visible.height);
    _clippingNode = engine::ClippingNode::create();
    if (!_maskLayer || !_clippingNode) return false;
    // Inverted, the mask is drawn everywhere except where the stencil is, which makes the stencil
    // a hole.
    _clippingNode->setInverted(true);
    _clippingNode->addChild(_maskLayer);
    addChild(_clippingNode);

    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) { return onTouchBegan(touch, event); };
    listener->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) { _onTouchEnded(touch, event); };
    // A cancelled touch gives its reference back without tapping.
    listener->onTouchCancelled = [this](engine::Touch*, engine::Event*) {
        if (_pressedTouchable) _pressedTouchable->release();
        _pressedTouchable = nullptr;
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);

    _arrow = BaseSprite::create(ARROW_IMAGE, false);
    if (!_arrow) return false;
    _arrow->setVisible(false);
    addChild(_arrow, ARROW_Z_ORDER);
    return true;
}

// With no steps the count is 0: nothing is set up, and the first stepNext goes straight to
// finished.
void TutorialBaseLayer::loadTutorialDataFromJson(const std::string& name) {
    _steps = JsonUtils::getVectorFromFilePath(engine::format(STEP_FILE_FORMAT, name.c_str()));
    _stepCount = static_cast<int>(_steps.size());
    _currentStep = 0;
    setupByTutorialData(_currentStep);
}

Vec2 TutorialBaseLayer::_middle() const {
    engine::Director* director = engine::Director::getInstance();
    const Size visible = director->getVisibleSize();
    return director->getVisibleOrigin() + Vec2(visible.width / 2, visible.height / 2);
}

void TutorialBaseLayer::_removeSoon(engine::Node* node) {
    if (!node) return;
    // Has to come before removeFromParent, which drops the parent's reference and could otherwise
    // delete the node on the spot.
    node->retain();
    node->autorelease();
    node->removeFromParent();
}

// A null window only clears the present one. _currentWindow is overwritten together with the
// removal, so it doesn't keep pointing at the old window.
void TutorialBaseLayer::_replaceWindow(TutorialModalWindow* window, const Vec2& position) {
    _removeSoon(_currentWindow);
    _currentWindow = window;
    if (!window) return;
    window->setPosition(position);
    addChild(window, WINDOW_Z_ORDER);
}

void TutorialBaseLayer::setupByTutorialData(int index) {
    if (index < 0 || index >= _stepCount) return;
    const ValueMap& step = _steps.at(static_cast<size_t>(index)).asValueMap();
    const Vec2 middle = _middle();

    // Clears the last step's window or an open skip question, so a step without a window map shows
    // none.
    _replaceWindow(nullptr, middle);
    if (step.at("window").getType() == Value::Type::MAP) {
        const ValueMap& arguments = step.at("window").asValueMap();
        const Value& position = arguments.at("position");
        _replaceWindow(TutorialModalWindow::createWithArguments(arguments, this),
                       position.isNull() ? middle : middle + offsetOf(position));
        if (_currentWindow) _currentWindow->playVoice();
    }

    const ValueMap& stencil = step.at("stencil").asValueMap();
    Rect rect;
    if (!stencil.at("rect").isNull()) {
        const engine::ValueVector& r = stencil.at("rect").asValueVector();
        // With the middle at (320, 568), a rect of [-100, -50, 200, 100] becomes origin (220, 518)
        // and size 200 by 100.
        rect = Rect(middle.x + r.at(size_t(0)).asFloat(), middle.y + r.at(size_t(1)).asFloat(),
                    r.at(size_t(2)).asFloat(), r.at(size_t(3)).asFloat());
    }
    setStencilRect(rect);
    _touchable = stencil.at("touchable").asBool();

    // A "mask" without "visible" leaves the mask as it is.
    const Value& mask = step.at("mask");
    if (mask.isNull()) {
        setMaskLayerVisible(true);
    } else if (const Value& visible = mask.asValueMap().at("visible"); !visible.isNull()) {
        setMaskLayerVisible(visible.asBool());
    }

    if (step.at("arrow").getType() == Value::Type::MAP) {
        const ValueMap& arrow = step.at("arrow").asValueMap();
        const Value& position = arrow.at("position");
        // The position and type must be set before playArrowAnimation, which builds the bounce
        // from both. A step without "direct" keeps the direction of the arrow before it.
        setArrowPosition(position.isNull() ? middle : middle + offsetOf(position));
        if (!arrow.at("direct").isNull()) {
            setArrowType(arrowTypeOf(arrow.at("direct").asString()));
        }
        setArrowVisible(true);
        playArrowAnimation(true);
    } else {
        setArrowVisible(false);
    }

    if (!step.at("delay").isNull()) {
        // The step is already fully set up here, its voice included; the delay only holds back its
        // appearance.
        setVisible(false);
        runAction(engine::Sequence::create(engine::DelayTime::create(step.at("delay").asFloat()),
                                           engine::CallFunc::create([this] { setVisible(true); })));
    }
}

// The delegate hears of the new index before its step is set up. Step 0 is set up by the loader,
// so it is not reported here.
void TutorialBaseLayer::stepNext() {
    ++_currentStep;
    if (_currentStep < _stepCount) {
        if (_delegate) _delegate->didChangeTutorialStep(_currentStep);
        setupByTutorialData(_currentStep);
    } else {
        finished();
    }
}

// The delegate is told while the gate and the menu are still closed. The layer is taken out last
// and lives on until the end of the frame, so callers further up the stack can still return
// through it.
void TutorialBaseLayer::finished() {
    if (_delegate) _delegate->didFinishTutorial();
    GlobalMenu::getInstance()->changeEnableOfAllButtons(true);
    EventControl::touchEnabled = true;
    EventControl::backButtonEnabled = true;
    stopFlashingAnimation();
    _removeSoon(this);
}

// Closes the gate and the menu for as long as the guide runs; within this class only finished
// opens them again.
void TutorialBaseLayer::show(int zOrder) {
    setLocalZOrder(zOrder);
    BaseScene::addToRunningScene(this);
    GlobalMenu::getInstance()->changeEnableOfAllButtons(false);
    EventControl::touchEnabled = false;
    EventControl::backButtonEnabled = false;
}

// Replaces just the window. The stencil, arrow and _currentStep stay, which lets onCancelSkip
// return to the same step.
void TutorialBaseLayer::openSkipModal(const std::string& text) {
    _replaceWindow(TutorialModalWindow::createSkipModal(text, this), _middle());
}

void TutorialBaseLayer::onEnterSkip() {
    // Puts the index past the last step, where stepNext also leaves it at a normal end.
    _currentStep = _stepCount;
    finished();
}

// Sets the whole step up again, so its voice and any delay start over.
void TutorialBaseLayer::onCancelSkip() { setupByTutorialData(_currentStep); }

void TutorialBaseLayer::setMaskLayerVisible(bool visible) {
    // Changes only the darkening; touches are still held back by the listener.
    _maskLayer->setOpacity(visible ? MASK_VISIBLE_OPACITY : 0);
}

// Stores the rectangle without the margin, and onTouchBegan tests against that one. An origin of
// (220, 518) with size 200 by 100 is drawn as (200, 498) with 240 by 140, but a touch in the outer
// 20 points doesn't advance the step.
void TutorialBaseLayer::setStencilRect(const Rect& rect) {
    _stencilRect = rect;
    const Size size(rect.size.width + STENCIL_MARGIN * 2, rect.size.height + STENCIL_MARGIN * 2);
    const Vec2 origin = rect.origin - Vec2(STENCIL_MARGIN, STENCIL_MARGIN);

    engine::Scale9Sprite* stencil = engine::Scale9Sprite::create(STENCIL_IMAGE);
    if (stencil) {
        stencil->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        stencil->setContentSize(size);
        stencil->setPosition(origin);
    } else {
        Print::error("%s / ステンシルを読み込めませんでした: %s", __PRETTY_FUNCTION__, STENCIL_IMAGE);
    }
    // The old stencil exits as the new one takes its place.
    _clippingNode->setStencil(stencil);
    // Only stencil pixels with an alpha above the threshold count, so the hole takes the shape of
    // the picture and not of its whole rectangle.
    _clippingNode->setAlphaThreshold(kStencilAlphaThreshold);

    // The frame is made once and then only moved and resized.
    if (!_highlightFrame) {
        _highlightFrame = engine::Scale9Sprite::create(HIGHLIGHT_IMAGE);
        if (!_highlightFrame) return;
        _highlightFrame->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        addChild(_highlightFrame);
    }
    _highlightFrame->setContentSize(size);
    _highlightFrame->setPosition(origin);
    startFlashingAnimation();
}

void TutorialBaseLayer::setStencilRectByNode(engine::Node* node) { setStencilRect(makeAbsoluteRect(node)); }

void TutorialBaseLayer::setStencilRectByNodeOriginAndSize(engine::Node* node, const Size& size) {
    setStencilRect(Rect(makeAbsoluteRect(node).origin, size));
}

// Converting the world's zero point gives the shift from world to screen coordinates. For a screen
// at world (0, 100) that is (0, -100), so a node at world height 300 comes out at 200. Only the
// origin changes, the size stays in world units. A null node gives an empty rectangle.
Rect TutorialBaseLayer::makeAbsoluteRect(engine::Node* node) const {
    if (!node) return Rect();
    Rect rect = NodeUtils::worldRectOf(node);
    SceneMain* scene = SceneMain::getRunningSceneMain();
    if (engine::Node* screen = scene ? scene->getCurrentMainLayer() : nullptr)
        rect.origin += screen->convertToNodeSpace(Vec2::ZERO);
    return rect;
}

void TutorialBaseLayer::setArrowType(arrowType type) {
    // An unknown type leaves _arrowType alone too, so the bounce still belongs to the rotation
    // shown.
    if (const ArrowRow* row = arrowRowOf(type)) {
        _arrow->setRotation(row->rotation);
        _arrowType = type;
    }
    _arrow->setVisible(true);
}

void TutorialBaseLayer::setArrowPosition(const Vec2& position) {
    // The running bounce moves to absolute points and would pull the arrow back to its old place.
    // Call playArrowAnimation afterwards to bounce at the new one.
    _arrow->stopAllActions();
    _arrowPosition = position;
    _arrow->setPosition(position);
}

void TutorialBaseLayer::setArrowVisible(bool visible) {
    _arrow->setVisible(visible);
    if (!visible) _arrow->stopAllActions();
}

void TutorialBaseLayer::playArrowAnimation(bool play) {
    _arrow->stopAllActions();
    if (!play) return;
    const ArrowRow* row = arrowRowOf(_arrowType);
    const Vec2 bounce = row ? row->bounce : Vec2::ZERO;
    // The stopped bounce may have left the arrow partway, so it goes back to its base first.
    _arrow->setPosition(_arrowPosition);
    _arrow->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::MoveTo::create(kArrowMoveTime, _arrowPosition + bounce),
                                 engine::MoveTo::create(kArrowMoveTime, _arrowPosition))));
}

engine::ActionInterval* TutorialBaseLayer::genFlashingAnimation() {
    engine::ActionInterval* flashing = engine::RepeatForever::create(engine::Sequence::create(
        engine::FadeOut::create(kFlashingFadeTime), engine::FadeIn::create(kFlashingFadeTime)));
    // The tag lets start and stop end the flashing without touching other actions on the frame.
    flashing->setTag(FLASHING_ACTION_TAG);
    return flashing;
}

void TutorialBaseLayer::startFlashingAnimation() {
    if (!_highlightFrame) return;
    // Ends the earlier loop, or two would fade the frame at once. The opacity is then reset
    // because that loop may have stopped half faded.
    _highlightFrame->stopActionByTag(FLASHING_ACTION_TAG);
    _highlightFrame->setOpacity(255);
    _highlightFrame->runAction(genFlashingAnimation());
}

void TutorialBaseLayer::stopFlashingAnimation() {
    if (_highlightFrame) _highlightFrame->stopActionByTag(FLASHING_ACTION_TAG);
}

bool TutorialBaseLayer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    const Vec2 location = touch->getLocation();
    // The rectangle is in layer coordinates, so the touch is converted first; getTouchableAt below
    // is given the location as it came.
    if (_touchable && _stencilRect.containsPoint(convertToNodeSpace(location))) {
        stepNext();
        // Not claimed: the screen below takes it too.
        return false;
    }
    // The window's own touchables find the gate closed while the overlay is shown: the overlay
    // takes their taps for them.
    if (_pressedTouchable) _pressedTouchable->release();
    _pressedTouchable = nullptr;
    // While the gate is open this hand-over is skipped. The touchable is retained because its
    // window may be replaced before the finger lifts.
    if (!EventControl::touchEnabled && _currentWindow) {
        _pressedTouchable = _currentWindow->getTouchableAt(location);
        if (_pressedTouchable) _pressedTouchable->retain();
    }
    return true;
}

void TutorialBaseLayer::_onTouchEnded(engine::Touch* touch, engine::Event* event) {
    engine::Node* pressed = _pressedTouchable;
    // Cleared before the tap, leaving the local pointer as sole holder of the reference. Whatever
    // the tap sets off, the destructor included, can't release it a second time.
    _pressedTouchable = nullptr;
    if (pressed) {
        // Only a tap that ends on the same touchable of the window still shown counts.
        if (_currentWindow && _currentWindow->getTouchableAt(touch->getLocation()) == pressed) {
            // Kept alive through the frame: the tap may take its window away, this overlay too.
            retain();
            autorelease();
            _currentWindow->tap(pressed);
        }
        pressed->release();
    }
    // Runs for every claimed touch that ends, tapped or not. After a tap that finished the guide,
    // the layer is still alive here only through the retain above.
    onTouchEnd(touch, event);
}

// Empty hook for subclasses.
void TutorialBaseLayer::onTouchEnd(engine::Touch*, engine::Event*) {}
