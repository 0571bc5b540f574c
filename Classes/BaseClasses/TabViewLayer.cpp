/*
 * Turns pages by moving the layer itself: a touch records where the layer stood, moves shift it
 * within bounds, and the release compares the distance and time of the drag to pick the page that
 * _settle slides to. goToTab makes the same kind of move from code. Both raise _isAnimating for
 * the length of the action, and while it is up new touches are refused and a release is ignored.
 */
#include "TabViewLayer.h"

#include <algorithm>

#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Scene.h"
#include "engine/Touch.h"

TabViewLayer* TabViewLayer::create() {
    auto* view = new (std::nothrow) TabViewLayer();
    if (view && view->init()) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

// The scene is returned even if the view could not be created; it is then empty.
engine::Scene* TabViewLayer::wrapInScene() {
    engine::Scene* scene = engine::Scene::create();
    if (TabViewLayer* view = create()) scene->addChild(view);
    return scene;
}

bool TabViewLayer::init() {
    if (!engine::Layer::init()) return false;
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        engine::EventListenerTouchOneByOne::createFor(this, true), this);
    return true;
}

double TabViewLayer::_now() { return engine::Director::getInstance()->getClockTime(); }

void TabViewLayer::addTab(engine::Layer* tab) {
    if (!tab) return;
    _tabs.pushBack(tab);
    addChild(tab);
}

engine::Layer* TabViewLayer::getTab(int index) const {
    return index >= 0 && index < getTabsCount() ? _tabs.at(size_t(index)) : nullptr;
}

float TabViewLayer::getTabWidth() const { return _tabs.empty() ? 0 : _tabs.front()->getContentSize().width; }

// With 3 tabs of width 640 this is -1280, the position at which the last tab shows.
float TabViewLayer::getMinX() const { return -getTabWidth() * static_cast<float>(std::max(getTabsCount() - 1, 0)); }

// With a minimum x of -1280, an x of -1500 becomes -1280 and an x of 50 becomes 0, so a drag can't
// pull the strip past its first or last page.
engine::Vec2 TabViewLayer::boundLayerPos(engine::Vec2 position) const {
    return engine::Vec2(std::clamp(position.x, getMinX(), 0.0f), getPositionY());
}

// The width is the layer's own content width times the number of tabs. The point is in the layer's
// space, so the area travels with the strip.
bool TabViewLayer::isTouchInSide(engine::Vec2 point) const {
    const engine::Size& size = getContentSize();
    return engine::Rect(0, 0, size.width * static_cast<float>(getTabsCount()), size.height).containsPoint(point);
}

// ---- touches ----

bool TabViewLayer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (_isAnimating) return false;
    _touchBeganPoint = convertTouchToNodeSpace(touch);
    if (!isTouchInSide(_touchBeganPoint)) return false;
    _positionAtTouchBegan = getPosition();
    return true;
}

void TabViewLayer::onTouchMoved(engine::Touch* touch, engine::Event*) {
    if (!_isEnableToScroll) return;
    if (_firstMoveTime == 0) _firstMoveTime = _now();
    // Both points go through the same transform, so the layer's current offset cancels out and
    // only the finger's step remains.
    const engine::Vec2 movement =
        convertToNodeSpace(touch->getLocation()) - convertToNodeSpace(touch->getPreviousLocation());
    setPosition(boundLayerPos(getPosition() + movement));
}

void TabViewLayer::onTouchEnded(engine::Touch*, engine::Event*) {
    // goToTab may have started during the drag; its action then decides the position and no second
    // move is run.
    if (_isAnimating || !isTouchInSide(_touchBeganPoint)) return;
    // Positive when the strip went left, towards the next page. With the default thresholds, 80
    // points within 0.2 s turn the page, 80 points in 1 s slide back, and 250 points turn it at
    // either speed.
    const float moved = _positionAtTouchBegan.x - getPositionX();
    const double elapsed = _now() - _firstMoveTime;
    if (moved == 0 || !_isEnableToScroll) {
        if (_touchEndCallback) _touchEndCallback();
        return;
    }
    const bool quick = elapsed < _timeThresholdForFlick;
    const float width = getTabWidth();
    if ((moved > LONG_DRAG || (moved > _distanceThresholdForFlick && quick)) && getPositionX() > getMinX()) {
        ++_selectedIndex;
        _settle(engine::Vec2(_positionAtTouchBegan.x - width, _positionAtTouchBegan.y), true);
    } else if ((-moved > LONG_DRAG || (-moved > _distanceThresholdForFlick && quick)) && getPositionX() < 0) {
        --_selectedIndex;
        _settle(engine::Vec2(_positionAtTouchBegan.x + width, _positionAtTouchBegan.y), true);
    } else {
        _settle(_positionAtTouchBegan, false);
    }
}

void TabViewLayer::onTouchCancelled(engine::Touch*, engine::Event*) {
    if (_isAnimating || !isTouchInSide(_touchBeganPoint)) return;
    if (getPosition() != _positionAtTouchBegan) _settle(_positionAtTouchBegan, false);
}

void TabViewLayer::_settle(engine::Vec2 target, bool pageChanged) {
    _isAnimating = true;
    std::vector<engine::FiniteTimeAction*> steps{engine::MoveTo::create(SETTLE_DURATION, target),
                                                 engine::CallFunc::create([this] {
                                                     // Cleared before the end callback runs, so that
                                                     // callback can already call goToTab.
                                                     _isAnimating = false;
                                                     _firstMoveTime = 0;
                                                 })};
    if (pageChanged && _endAnimationCallback) {
        Callback callback = _endAnimationCallback;
        steps.push_back(engine::CallFunc::create([callback] { callback(); }));
    }
    runAction(engine::Sequence::create(steps));
}

// ---- programmatic changes ----

void TabViewLayer::goToTab(int index, float duration) {
    if (index < 0 || index >= getTabsCount() || _isAnimating) return;
    const float x = -static_cast<float>(index) * getTabWidth();
    if (getPositionX() == x) return;
    // Runs before the index changes, so getSelectedIndex still gives the old page inside the
    // callback.
    if (_startAnimationCallback) _startAnimationCallback();
    _isAnimating = true;
    _selectedIndex = index;
    auto* move = engine::EaseOut::create(engine::MoveTo::create(duration, engine::Vec2(x, getPositionY())), 1.0f);
    // The callback is looked up when the move ends, and _isAnimating is still up while it runs.
    auto* end = engine::CallFunc::create([this] {
        if (_endAnimationCallback) _endAnimationCallback();
    });
    auto* done = engine::CallFunc::create([this] { _isAnimating = false; });
    runAction(engine::Sequence::create(move, end, done, nullptr));
}

// Jumps without running the start or end callback.
void TabViewLayer::goToTabWithoutAnimation(int index) {
    if (index < 0 || index >= getTabsCount() || index == _selectedIndex) return;
    const float x = -static_cast<float>(index) * getTabWidth();
    if (getPositionX() == x) return;
    setPosition(x, getBoundingBox().origin.y);
    _selectedIndex = index;
}
