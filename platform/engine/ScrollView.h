#pragma once
// A window of a given view size onto a container node that the finger drags about.
//
// Offsets: the content offset is the container's position in the view (its lower-left corner,
// the container being anchored there). The range of offsets runs from minContainerOffset()
// (the far end of the content at the view's far edge) to maxContainerOffset() (0, 0). Along an
// axis where the content is smaller than the view the range is one point that keeps the content
// at the view's top (y) and left (x) edge.
//
// Touches: claimed (and swallowed) inside the view's rectangle on screen while the view and its
// ancestors are visible; one finger drags, and a second one takes the drag over. The content follows the finger along
// the scroll direction once the finger has moved more than MOVE_THRESHOLD points from where it began (the move that
// crosses the threshold moves nothing). A move's distance is taken as one frame's travel; on release the last move's
// distance keeps the content going, scaled down by DECELERATION_RATE every 1/60 s, as a per-frame callback
// (unscheduleAllCallbacks stops it). It stops when a frame's travel falls to 1 point or the content passes the edge of
// its range (by BOUNCE_INSET of the view when bounceable, by nothing otherwise); the content then returns into its
// range in BOUNCE_DURATION. A touch that ends without dragging returns it too.
//
// Bounceable, the content may be dragged and set beyond its range; not bounceable, every
// immediate offset is kept within it. Each change of offset tells the delegate; an animated
// change tells it every frame and once more at its end. Drawing is clipped to the view's
// rectangle unless clipping is turned off. Main thread only.

#include <string>
#include <vector>

#include "engine/Layer.h"

namespace engine {

class Event;
class EventListenerTouchOneByOne;
class ScrollView;
class Touch;

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView* view) { (void)view; }
    virtual void scrollViewDidZoom(ScrollView* view) { (void)view; }
};

class ScrollView : public Layer {
public:
    enum class Direction { NONE = -1, HORIZONTAL = 0, VERTICAL, BOTH };

    static constexpr float MOVE_THRESHOLD = 7.0f;
    static constexpr float DECELERATION_RATE = 0.95f;
    static constexpr float DECELERATION_STOP = 1.0f;
    static constexpr float BOUNCE_DURATION = 0.15f;
    static constexpr float BOUNCE_INSET = 0.2f;

    // A view of 200 x 200 over a container of its own.
    static ScrollView* create();
    // A null container: the view makes one.
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);

    bool init() override;
    virtual bool initWithViewSize(const Size& viewSize, Node* container = nullptr);

    // The view's size is the node's own content size.
    void setViewSize(const Size& size);
    const Size& getViewSize() const { return _viewSize; }
    // The container's content size.
    void setContentSize(const Size& size) override;
    const Size& getContentSize() const override;

    Node* getContainer() const { return _container; }
    // Replaces the container (and every child of the view); null is ignored.
    void setContainer(Node* container);
    // Children go into the container, except the container itself.
    using Layer::addChild;
    void addChild(Node* child, int localZOrder) override;

    virtual void setDirection(Direction direction) { _direction = direction; }
    Direction getDirection() const { return _direction; }
    void setBounceable(bool bounceable) { _bounceable = bounceable; }
    bool isBounceable() const { return _bounceable; }
    void setClippingToBounds(bool clipping) { _clippingToBounds = clipping; }
    bool isClippingToBounds() const { return _clippingToBounds; }

    // Animated: reached in BOUNCE_DURATION.
    void setContentOffset(Vec2 offset, bool animated = false);
    Vec2 getContentOffset() const;
    // A move of the content to the offset over the duration (not kept within the range); a
    // second call replaces the first.
    void setContentOffsetInDuration(const Vec2& offset, float duration);
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;
    // Moves the content back into its range along the scroll direction.
    void relocateContainer(bool animated);

    // Registers the view's touch listener, or removes it (and forgets the touch held).
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return _touchListener != nullptr; }
    // A finger is on the view.
    bool isDragging() const { return _dragging; }
    // The finger has moved past the threshold: the touch is a drag, not a tap.
    bool isTouchMoved() const { return _touchMoved; }

    void setDelegate(ScrollViewDelegate* delegate) { _delegate = delegate; }
    ScrollViewDelegate* getDelegate() const { return _delegate; }

    // The view's rectangle on screen.
    Rect getViewRect() const;

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    // A touch held when the view leaves the scene never ends here: it is forgotten.
    void onExit() override;
    void visit(Renderer* renderer, const AffineTransform& parentTransform) override;

protected:
    // One frame of the travel after a release.
    void deaccelerateScrolling(float dt);
    void performedAnimatedScroll(float dt);
    void stoppedAnimatedScroll(Node* node);
    void stopAnimatedScroll();
    // The offset kept within the range along the given axes.
    Vec2 clampedOffset(const Vec2& offset, bool horizontal, bool vertical) const;
    bool hasVisibleParents() const;
    void notifyScroll();

    Node* _container = nullptr; // a child
    Size _viewSize;
    Direction _direction = Direction::BOTH;
    bool _bounceable = true;
    bool _clippingToBounds = true;
    bool _dragging = false;
    bool _touchMoved = false;
    Vec2 _touchPoint;     // where the finger was, in the view's space
    Vec2 _scrollDistance; // the last move, one frame's travel
    Touch* _touch = nullptr;
    ScrollViewDelegate* _delegate = nullptr;
    EventListenerTouchOneByOne* _touchListener = nullptr; // registered, held by the dispatcher
};

} // namespace engine
