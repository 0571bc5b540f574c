/*
 * Scrolls a container node behind a fixed window: the offset is the container's position, so
 * dragging, coasting and animated moves all come down to moving that node. A touch sets _dragging,
 * its moves go through setContentOffset, and its end either schedules deaccelerateScrolling or
 * calls relocateContainer to bring the content back into range. Both per-frame callbacks check
 * _dragging and unschedule themselves when a finger is down. _container has to be set before it is
 * added, because addChild sends other nodes into it.
 */
#include "engine/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/RectClip.h"
#include "engine/Touch.h"

namespace engine {

namespace {

const char* const kDecelerateKey = "ScrollView::deaccelerateScrolling";
const char* const kAnimatedScrollKey = "ScrollView::performedAnimatedScroll";
constexpr int kAnimatedScrollTag = 0x5c011;

// The value kept between lo and hi; when the range is inverted (content smaller than the
// view) the chosen end wins.
float clampAxis(float value, float lo, float hi, bool inverted) {
    // std::clamp is undefined when lo exceeds hi, so this case leaves first. With a view of 200
    // and content of 100, lo is 100 and hi is 0: x takes 0, while y takes 100, which puts the
    // content's top at 200, the view's top.
    if (lo > hi) return inverted ? lo : hi;
    return std::clamp(value, lo, hi);
}

} // namespace

ScrollView* ScrollView::create() { return create(Size(200, 200), nullptr); }

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    return createAutoreleasedBy<ScrollView>(
        [&](ScrollView* view) { return view->initWithViewSize(viewSize, container); });
}

bool ScrollView::init() { return initWithViewSize(Size(200, 200), nullptr); }

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!Layer::init()) return false;
    _container = container ? container : Node::create();
    _container->setIgnoreAnchorPointForPosition(false);
    _container->setAnchorPoint(Vec2::ZERO);
    _container->setPosition(Vec2::ZERO);
    addChild(_container, 0);
    setViewSize(viewSize);
    setTouchEnabled(true);
    return true;
}

void ScrollView::setViewSize(const Size& size) {
    _viewSize = size;
    // Node's version is called by name because this class's own setContentSize resizes the
    // container, not the view.
    Node::setContentSize(size);
}

void ScrollView::setContentSize(const Size& size) {
    if (_container) _container->setContentSize(size);
}

const Size& ScrollView::getContentSize() const { return _container ? _container->getContentSize() : Size::ZERO; }

void ScrollView::setContainer(Node* container) {
    if (!container || container == _container) return;
    container->retain(); // it may be one of the children removed now
    removeAllChildrenWithCleanup(true);
    // Set before addChild, which would otherwise put the new container inside the old one. Unlike
    // initWithViewSize, this keeps the new container's own position as the offset.
    _container = container;
    _container->setIgnoreAnchorPointForPosition(false);
    _container->setAnchorPoint(Vec2::ZERO);
    addChild(_container, 0);
    container->release();
    setViewSize(_viewSize);
}

void ScrollView::addChild(Node* child, int localZOrder) {
    if (child && child != _container && _container)
        _container->addChild(child, localZOrder);
    else
        Layer::addChild(child, localZOrder);
}

// ---- offsets ----

Vec2 ScrollView::getContentOffset() const { return _container->getPosition(); }

Vec2 ScrollView::minContainerOffset() const {
    const Vec2 anchor = _container->isIgnoreAnchorPointForPosition() ? Vec2::ZERO : _container->getAnchorPoint();
    const Size& content = _container->getContentSize();
    // Scale counts toward the content's size: a view 200 wide over content 500 wide, anchored at
    // 0, gives a minimum of -300, and at scale 2 it gives -800.
    const float w = content.width * _container->getScaleX(), h = content.height * _container->getScaleY();
    return Vec2(_viewSize.width - (1 - anchor.x) * w, _viewSize.height - (1 - anchor.y) * h);
}

Vec2 ScrollView::maxContainerOffset() const {
    const Vec2 anchor = _container->isIgnoreAnchorPointForPosition() ? Vec2::ZERO : _container->getAnchorPoint();
    const Size& content = _container->getContentSize();
    return Vec2(anchor.x * content.width * _container->getScaleX(),
                anchor.y * content.height * _container->getScaleY());
}

Vec2 ScrollView::clampedOffset(const Vec2& offset, bool horizontal, bool vertical) const {
    const Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    Vec2 out = offset;
    // Small content keeps to the top-left: x at the max end (0), y at the min end.
    if (horizontal) out.x = clampAxis(offset.x, lo.x, hi.x, false);
    if (vertical) out.y = clampAxis(offset.y, lo.y, hi.y, true);
    return out;
}

void ScrollView::setContentOffset(Vec2 offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, BOUNCE_DURATION);
        return;
    }
    // Clamps both axes whatever the direction, whereas relocateContainer clamps only the scrolling
    // ones. Animated targets have already left above, unclamped.
    if (!_bounceable) offset = clampedOffset(offset, true, true);
    _container->setPosition(offset);
    notifyScroll();
}

void ScrollView::setContentOffsetInDuration(const Vec2& offset, float duration) {
    // An earlier move left running would compete for the position, and its closing callback would
    // end the new move's reports.
    stopAnimatedScroll();
    auto* move = MoveTo::create(duration, offset);
    // Reached through the container's parent, so a container that outlives its view calls nothing.
    auto* done = CallFuncN::create([](Node* container) {
        if (auto* view = dynamic_cast<ScrollView*>(container->getParent())) view->stoppedAnimatedScroll(container);
    });
    auto* sequence = Sequence::create(move, done, nullptr);
    sequence->setTag(kAnimatedScrollTag);
    _container->runAction(sequence);
    schedule([this](float dt) { performedAnimatedScroll(dt); }, 0, kAnimatedScrollKey);
}

void ScrollView::stopAnimatedScroll() {
    _container->stopActionByTag(kAnimatedScrollTag);
    unschedule(kAnimatedScrollKey);
}

void ScrollView::performedAnimatedScroll(float) {
    if (_dragging) {
        unschedule(kAnimatedScrollKey);
        return;
    }
    notifyScroll();
}

void ScrollView::stoppedAnimatedScroll(Node*) {
    // Actions step before timers within a frame, so unscheduling first keeps the timer from
    // reporting the final offset a second time.
    unschedule(kAnimatedScrollKey);
    notifyScroll();
}

void ScrollView::relocateContainer(bool animated) {
    const Vec2 old = getContentOffset();
    const bool horizontal = _direction == Direction::HORIZONTAL || _direction == Direction::BOTH;
    const bool vertical = _direction == Direction::VERTICAL || _direction == Direction::BOTH;
    const Vec2 target = clampedOffset(old, horizontal, vertical);
    // Content already in range starts no animation and sends no report. With Direction::NONE no
    // axis is clamped, so nothing moves.
    if (target != old) setContentOffset(target, animated);
}

void ScrollView::notifyScroll() {
    // The delegate is a plain pointer: it has to outlive the view or be cleared through
    // setDelegate.
    if (_delegate) _delegate->scrollViewDidScroll(this);
}

// ---- touches ----

void ScrollView::setTouchEnabled(bool enabled) {
    if (enabled == isTouchEnabled()) return;
    if (enabled) {
        _touchListener = EventListenerTouchOneByOne::createFor(this, true);
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(_touchListener, this);
    } else {
        getEventDispatcher()->removeEventListener(_touchListener);
        _touchListener = nullptr;
        _touch = nullptr;
        _dragging = false;
        _touchMoved = false;
    }
}

Rect ScrollView::getViewRect() const { return getNodeToWorldTransform().apply(Rect(Vec2::ZERO, _viewSize)); }

bool ScrollView::hasVisibleParents() const {
    for (const Node* p = _parent; p; p = p->getParent())
        if (!p->isVisible()) return false;
    return true;
}

bool ScrollView::onTouchBegan(Touch* touch, Event*) {
    if (!isVisible() || !hasVisibleParents()) return false;
    if (!getViewRect().containsPoint(touch->getLocation())) return false;
    // A second finger takes the drag over from the first.
    _touch = touch;
    _touchPoint = convertTouchToNodeSpace(touch);
    _touchMoved = false;
    _dragging = true;
    // _dragging makes a running deceleration unschedule itself at its next frame. If the finger
    // lifts before that frame, the zero distance counts as slow, so deaccelerateScrolling still
    // stops and relocates.
    _scrollDistance = Vec2::ZERO;
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event*) {
    if (touch != _touch || !_dragging || !isVisible() || _direction == Direction::NONE) return;
    const Vec2 point = convertTouchToNodeSpace(touch);
    Vec2 move = point - _touchPoint;
    const float along = _direction == Direction::VERTICAL     ? move.y
                        : _direction == Direction::HORIZONTAL ? move.x
                                                              : move.length();
    if (!_touchMoved) {
        // _touchPoint stays put until the threshold is crossed, so small moves add up: steps of 3
        // points along the axis give 3, 6 and 9, and the third starts the drag. After that each
        // move is measured from the previous one.
        if (std::fabs(along) < MOVE_THRESHOLD) return;
        // The drag starts here: the content has not moved yet, and the finger takes it over.
        move = Vec2::ZERO;
        stopAnimatedScroll();
    }
    _touchPoint = point;
    _touchMoved = true;
    if (_direction == Direction::VERTICAL) move.x = 0;
    if (_direction == Direction::HORIZONTAL) move.y = 0;
    // Stored after the off-axis part is zeroed, so the coasting keeps to the scroll direction.
    _scrollDistance = move;
    setContentOffset(getContentOffset() + move);
}

void ScrollView::onTouchEnded(Touch* touch, Event*) {
    if (touch != _touch) return;
    if (_touchMoved)
        schedule([this](float dt) { deaccelerateScrolling(dt); }, 0, kDecelerateKey);
    else
        relocateContainer(true); // a tap during a deceleration must not leave the content outside
    _touch = nullptr;
    _dragging = false;
    _touchMoved = false;
}

void ScrollView::onTouchCancelled(Touch* touch, Event*) {
    if (touch != _touch) return;
    _touch = nullptr;
    _dragging = false;
    _touchMoved = false;
    relocateContainer(true);
}

void ScrollView::deaccelerateScrolling(float dt) {
    if (_dragging) {
        unschedule(kDecelerateKey);
        return;
    }
    // The travel is kept per 1/60 s, so frames of another length go as far in the same time.
    const float frames = dt * 60.0f;
    const Vec2 next = getContentOffset() + _scrollDistance * frames;
    // A distance of 10 at dt 1/60 moves 10 points and leaves 9.5; at dt 1/30 it moves 20 and
    // leaves 9.025. At 60 frames a second it takes 45 frames to fall to 1 or less.
    _scrollDistance *= std::pow(DECELERATION_RATE, frames);
    setContentOffset(next);

    Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    // For a view of 200 over content of 500, the range -300 to 0 widens to -340 to 40.
    if (_bounceable) {
        lo -= Vec2(_viewSize.width, _viewSize.height) * BOUNCE_INSET;
        hi += Vec2(_viewSize.width, _viewSize.height) * BOUNCE_INSET;
    }
    // Read back because setContentOffset may have clamped the value. Without bounce the content
    // then rests exactly on the edge, so the tests below include equality. An edge reached on one
    // axis ends the travel on both.
    const Vec2 now = getContentOffset();
    const bool horizontal = _direction == Direction::HORIZONTAL || _direction == Direction::BOTH;
    const bool vertical = _direction == Direction::VERTICAL || _direction == Direction::BOTH;
    const bool slow =
        std::fabs(_scrollDistance.x) <= DECELERATION_STOP && std::fabs(_scrollDistance.y) <= DECELERATION_STOP;
    const bool pastX = horizontal && (now.x >= hi.x || now.x <= lo.x);
    const bool pastY = vertical && (now.y >= hi.y || now.y <= lo.y);
    if (slow || pastX || pastY) {
        unschedule(kDecelerateKey);
        relocateContainer(true);
    }
}

void ScrollView::onExit() {
    _touch = nullptr;
    _dragging = false;
    _touchMoved = false;
    Layer::onExit();
}

// ---- drawing ----

void ScrollView::visit(Renderer* renderer, const AffineTransform& parentTransform) {
    if (!_visible) return;
    if (!_clippingToBounds) return Layer::visit(renderer, parentTransform);
    // Uses the view's own transform, so the clip follows the view, and stays in scope while the
    // children are visited.
    RectClip clip(*renderer, parentTransform.concat(getNodeToParentTransform()), Rect(Vec2::ZERO, _viewSize));
    Layer::visit(renderer, parentTransform);
}

} // namespace engine
