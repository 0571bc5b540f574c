/*
 * Wraps an engine scroll view and keeps two optional decorations, arrows and edge gradients, in
 * step with its content offset. create runs init, which builds the scroll view and makes this
 * layer its delegate; addArrow and addGradient may follow. From then on scrollViewDidScroll
 * reports movement, and the two check methods show or hide the decorations. An arrow tap goes the
 * other way: it works out a clamped target offset and hands it to _step, which starts the scroll.
 * The horizontal offset is 0 at the left end and falls to view width minus content width at the
 * right end.
 */
#include "CustomScrollView.h"

#include "BaseClasses/Buttons/TNXButton.h"
#include "UtilClasses/Print.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Sprite.h"

namespace {

constexpr float kArrowScale = 0.5f;
// Seconds for one leg of the swing; a full cycle of two legs takes 1.5 s.
constexpr float kSwingDuration = 0.75f;

// A missing picture leaves an empty gradient rather than none.
engine::Sprite* createGradient() {
    engine::Sprite* sprite = engine::Sprite::create(CustomScrollView::GRADIENT_IMAGE);
    return sprite ? sprite : engine::Sprite::create();
}

// Both legs are absolute moves, so the first one starts from wherever the node stands and the
// endless swing then runs between a and b, whatever the starting position was.
engine::ActionInterval* swingBetween(engine::Vec2 a, engine::Vec2 b) {
    return engine::RepeatForever::create(
        engine::Sequence::create(engine::EaseInOut::create(engine::MoveTo::create(kSwingDuration, a), 2.0f),
                                 engine::EaseInOut::create(engine::MoveTo::create(kSwingDuration, b), 2.0f), nullptr));
}

} // namespace

CustomScrollView* CustomScrollView::create(engine::Size viewSize, engine::Size contentSize, engine::Node* container,
                                           bool horizontal) {
    auto* view = new (std::nothrow) CustomScrollView();
    if (view && view->init(viewSize, contentSize, container, horizontal)) {
        view->autorelease();
        return view;
    }
    // Reached when init fails or the allocation gave null. Deleting a view whose init stopped
    // early works because the destructor checks _scrollView first.
    delete view;
    return nullptr;
}

CustomScrollView::~CustomScrollView() {
    // The scroll view may outlive this layer if someone holds it.
    if (_scrollView) {
        // Ends scheduled work such as a running deceleration. The delegate is a bare pointer to
        // this layer, so it has to be cleared before the layer is gone.
        _scrollView->unscheduleAllCallbacks();
        _scrollView->setDelegate(nullptr);
    }
}

bool CustomScrollView::init(engine::Size viewSize, engine::Size contentSize, engine::Node* container, bool horizontal) {
    if (!engine::Layer::init()) return false;
    // checkGradient compares against this copy, while the arrow code reads the content size from
    // the scroll view itself.
    _scrollContentSize = contentSize;
    // One tap scrolls a full view width unless setMoveDistance changes it after creation. The
    // default place of the right arrow is derived from it too, so a change meant to shift that
    // arrow has to come before addArrow.
    _moveDistance = viewSize.width;
    setContentSize(viewSize);
    _scrollView = engine::ScrollView::create(viewSize, container);
    _scrollView->setDirection(horizontal ? engine::ScrollView::Direction::HORIZONTAL
                                         : engine::ScrollView::Direction::VERTICAL);
    _scrollView->setBounceable(true);
    _scrollView->setContentSize(contentSize);
    _scrollView->setDelegate(this);
    addChild(_scrollView);
    return true;
}

// ---- arrows ----

void CustomScrollView::addArrow() {
    const engine::Size size = getContentSize();
    _leftArrow = TNXButton::create(ARROW_LEFT_IMAGE, ARROW_LEFT_IMAGE, "", 0, SEButtonTypeManager::OK);
    _leftArrow->setPosition(_leftArrowPosition == engine::Vec2::ZERO ? engine::Vec2(20, size.height / 2)
                                                                     : _leftArrowPosition);
    _leftArrow->setScale(kArrowScale);
    _leftArrow->setTouchEndCallback([this](engine::Ref*) { didTapLeftArrow(); });
    addChild(_leftArrow);

    _rightArrow = TNXButton::create(ARROW_RIGHT_IMAGE, ARROW_RIGHT_IMAGE, "", 0, SEButtonTypeManager::OK);
    _rightArrow->setPosition(_rightArrowPosition == engine::Vec2::ZERO
                                 ? engine::Vec2(_moveDistance + 80, size.height / 2)
                                 : _rightArrowPosition);
    _rightArrow->setScale(kArrowScale);
    _rightArrow->setTouchEndCallback([this](engine::Ref*) { didTapRightArrow(); });
    addChild(_rightArrow);

    // The swings are built from the placed positions. The left arrow moves between its place and
    // 30 to the right of it. The right one swings 130 to 100 left of its place, also when that
    // place was set by the caller: with a move distance of 600 it is put at x 680, then swings
    // between 550 and 580.
    const engine::Vec2 left = _leftArrow->getPosition(), right = _rightArrow->getPosition();
    _leftArrow->runAction(swingBetween(left + engine::Vec2(30, 0), left));
    _rightArrow->runAction(swingBetween(right - engine::Vec2(130, 0), right - engine::Vec2(100, 0)));
    // Sets the right visibility at once, since no scroll event has to come before the first
    // display.
    checkArrowBtnAllowDisplay();
}

// With a view 600 wide and content 1500 wide, rightEnd is -900. At offset 0 just the right arrow
// shows, at -900 just the left one, and in between both do. A bounce beyond an end keeps that
// end's arrow hidden, and content narrower than the view hides both when it rests at 0.
void CustomScrollView::checkArrowBtnAllowDisplay() {
    if (!_leftArrow || !_rightArrow) return;
    const float x = _scrollView->getContentOffset().x;
    const float rightEnd = _scrollView->getViewSize().width - _scrollView->getContentSize().width;
    if (x >= 0 && _leftArrow->isVisible())
        _leftArrow->setVisible(false);
    else if (!_leftArrow->isVisible() && x < 0)
        _leftArrow->setVisible(true);
    if (x <= rightEnd && _rightArrow->isVisible())
        _rightArrow->setVisible(false);
    else if (!_rightArrow->isVisible() && x > rightEnd)
        _rightArrow->setVisible(true);
}

// Scrolls horizontally to the offset and reports back after the same duration. The delay runs as
// an action on this layer, not on the container, so it does not count as a running scroll in the
// tap checks. The lambda keeps its own copy of the callback, so setting another one meanwhile does
// not affect this step.
void CustomScrollView::_step(float to, float duration, const TapCallback& callback) {
    _scrollView->unscheduleAllCallbacks(); // the deceleration of a drag
    _scrollView->setContentOffsetInDuration(engine::Vec2(to, 0), duration);
    if (callback)
        runAction(engine::Sequence::create(engine::DelayTime::create(duration),
                                           engine::CallFunc::create([callback] { callback(); }), nullptr));
}

void CustomScrollView::didTapLeftArrow() {
    if (!_leftArrow || !_leftArrow->isVisible()) return;
    // A second tap during an animated scroll would measure its step from a half-way offset, so it
    // is dropped. A deceleration after a drag is let through here and stopped in _step.
    if (_scrollView->getContainer()->getNumberOfRunningActions() > 0 || _scrollView->isDragging()) return;
    const float x = _scrollView->getContentOffset().x;
    if (x >= 0) return;
    float step = _moveDistance, duration = STEP_DURATION;
    // Less than a full step is left: go exactly to 0 and shorten the time in proportion, which
    // keeps the speed equal. With a move distance of 600 and x at -150, the step is 150 and takes
    // 0.075 s.
    if (x > -_moveDistance) {
        step = -x;
        duration = (-x / _moveDistance) * STEP_DURATION;
    }
    _step(x + step, duration, _didTapLeftArrowCallback);
}

void CustomScrollView::didTapRightArrow() {
    if (!_rightArrow || !_rightArrow->isVisible()) return;
    if (_scrollView->getContainer()->getNumberOfRunningActions() > 0 || _scrollView->isDragging()) return;
    const float x = _scrollView->getContentOffset().x;
    const float rightEnd = _scrollView->getViewSize().width - _scrollView->getContentSize().width;
    if (x <= rightEnd) return;
    float step = _moveDistance, duration = STEP_DURATION;
    // The mirror of the left case, measured from the right end. With view 600, content 1500 and x
    // at -600, 300 remain, so the view moves to -900 in 0.15 s.
    if (x - rightEnd < _moveDistance) {
        step = x - rightEnd;
        duration = ((x - rightEnd) / _moveDistance) * STEP_DURATION;
    }
    _step(x - step, duration, _didTapRightArrowCallback);
}

// ---- gradients ----

void CustomScrollView::addGradient(gradientType type) {
    if (type == GRADIENT_NONE) Print::error("%s / type err", __PRETTY_FUNCTION__);
    _gradientType = type;
    const engine::Size size = getContentSize();
    _firstGradient = createGradient();
    _secondGradient = createGradient();
    const float width = _firstGradient->getBoundingBox().size.width;
    if (type == GRADIENT_HORIZONTAL) {
        // The scale is applied along the picture's own width, which the rotation then turns
        // upright, so it has to match the view height. An empty sprite without a width keeps scale
        // 1 instead of dividing by zero.
        const float scale = width > 0 ? size.height / width : 1;
        _firstGradient->setScaleX(scale);
        _firstGradient->setRotation(90);
        // The bounding box must be read after scaling and rotating, because it then gives the
        // turned size. A 100 by 40 picture in a 600 by 300 view gets scale 3, covers 40 by 300 and
        // is centred at x 20; its counterpart sits at x 580.
        _firstGradient->setPosition(_firstGradient->getBoundingBox().size.width / 2, size.height / 2);
        _secondGradient->setScaleX(scale);
        _secondGradient->setRotation(-90);
        _secondGradient->setPosition(size.width - _secondGradient->getBoundingBox().size.width / 2, size.height / 2);
    } else {
        const float scale = width > 0 ? size.width / width : 1;
        _secondGradient->setScaleX(scale);
        _secondGradient->setRotation(180);
        _secondGradient->setPosition(size.width / 2, size.height - _secondGradient->getBoundingBox().size.height / 2);
        _firstGradient->setScaleX(scale);
        _firstGradient->setPosition(size.width / 2, _firstGradient->getBoundingBox().size.height / 2);
    }
    addChild(_firstGradient);
    addChild(_secondGradient);
    checkGradient();
}

// The first gradient stands for content before the left or bottom edge, the second for content
// past the right or top one. With view 600 and content 1500, offset -300 gives 900 < 1500, so both
// show; at -900 the second test is 1500 < 1500 and that gradient goes out.
void CustomScrollView::checkGradient() {
    if (!_firstGradient || !_secondGradient) return;
    const engine::Vec2 offset = _scrollView->getContentOffset();
    const engine::Size size = getContentSize();
    bool first, second;
    if (_gradientType == GRADIENT_HORIZONTAL) {
        first = offset.x < 0;
        second = size.width - offset.x < _scrollContentSize.width;
    } else {
        first = offset.y < 0;
        second = size.height - offset.y < _scrollContentSize.height;
    }
    first ? displayGradient(_firstGradient) : hideGradient(_firstGradient);
    second ? displayGradient(_secondGradient) : hideGradient(_secondGradient);
}

void CustomScrollView::displayGradient(engine::Sprite* gradient) {
    if (gradient->getOpacity() != 255) gradient->setOpacity(255);
}

void CustomScrollView::hideGradient(engine::Sprite* gradient) {
    if (gradient->getOpacity() != 0) gradient->setOpacity(0);
}

// ---- scrolling ----

void CustomScrollView::scrollViewDidScroll(engine::ScrollView*) {
    if (_gradientType != GRADIENT_NONE) checkGradient();
    if (_leftArrow && _rightArrow) checkArrowBtnAllowDisplay();
}

void CustomScrollView::scrollViewDidZoom(engine::ScrollView*) {}
