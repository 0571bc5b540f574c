#pragma once
// The scene-graph node: a transform, a content size, an ordered list of children it holds one
// reference to, colour and opacity, and the node's timers, actions and event listeners.
//
// Order of children: by local z-order, then by arrival (each add or reorder is a new arrival);
// getChildren() is always in that order. The drawing order of a tree is: children with a
// negative z-order, the node itself, then the other children; the global z-order, when set,
// takes precedence over that.
//
// Transform: position + (the anchor in points when the anchor is ignored for position)
//            + rotate(scale(p - anchor in points)); rotation in degrees, clockwise.
//
// Lifecycle: a node enters when it is added to a running parent (or its tree starts running)
// and exits when it is removed (or its tree stops). While a node is not running its timers,
// actions and scene-graph event listeners are paused; entering resumes them. Cleanup stops its
// actions and timers, for the node and its subtree. runDetached() makes a node outside any
// scene run all the same.
//
// Bad calls (a null child, a child that already has a parent, a node added below itself) are
// logged and ignored. Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "engine/Scheduler.h"

namespace engine {

class Action;
class ActionManager;
class EventDispatcher;
class Renderer;
class Scene;
class Touch;

class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    ENGINE_CREATE_FUNC(Node)
    Node();
    virtual bool init() { return true; }
    ~Node() override;

    // Children. A child has one parent; adding a node that has a parent is refused.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    const std::vector<Node*>& getChildren() const { return _children; }
    size_t getChildrenCount() const { return _children.size(); }
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    virtual void removeFromParentAndCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    virtual void reorderChild(Node* child, int localZOrder);
    Node* getParent() const { return _parent; }
    // Called by the parent when it adopts or lets go of this node; it holds no reference.
    virtual void setParent(Node* parent) { _parent = parent; }
    // The scene at the root of this node's tree, or null.
    Scene* getScene() const;

    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return _localZOrder; }
    virtual void setGlobalZOrder(float z);
    float getGlobalZOrder() const { return _globalZOrder; }

    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }
    void setName(const std::string& name) { _name = name; }
    const std::string& getName() const { return _name; }
    void setUserData(void* data) { _userData = data; }
    void* getUserData() const { return _userData; }
    // Retained.
    void setUserObject(Ref* object);
    Ref* getUserObject() const { return _userObject; }

    // Geometry.
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return _position; }
    void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
    void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    Vec2 getAnchorPointInPoints() const;
    virtual void setIgnoreAnchorPointForPosition(bool ignore) { _ignoreAnchorPointForPosition = ignore; }
    bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchorPointForPosition; }
    virtual void setContentSize(const Size& size) { _contentSize = size; }
    // Virtual because a scroll view's content size is its container's.
    virtual const Size& getContentSize() const { return _contentSize; }
    virtual void setScale(float scale) { _scaleX = _scaleY = scale; }
    virtual void setScale(float scaleX, float scaleY) {
        _scaleX = scaleX;
        _scaleY = scaleY;
    }
    virtual void setScaleX(float scaleX) { _scaleX = scaleX; }
    virtual void setScaleY(float scaleY) { _scaleY = scaleY; }
    // The x scale (the engine's uniform scale getter).
    float getScale() const { return _scaleX; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    virtual void setRotation(float degrees) { _rotation = degrees; }
    float getRotation() const { return _rotation; }

    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
    // The content rectangle in the parent's space, with this node's scale and rotation.
    Rect getBoundingBox() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The same, measured from the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    Vec2 convertTouchToNodeSpaceAR(const Touch* touch) const;

    // Looks.
    virtual void setVisible(bool visible) { _visible = visible; }
    bool isVisible() const { return _visible; }
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return _realOpacity; }
    // The opacity after the cascade from the ancestors.
    uint8_t getDisplayedOpacity() const { return _displayedOpacity; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return _realColor; }
    const Color3B& getDisplayedColor() const { return _displayedColor; }
    virtual void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return _cascadeOpacityEnabled; }
    virtual void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return _cascadeColorEnabled; }
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void updateDisplayedColor(const Color3B& parentColor);

    // Lifecycle.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops the actions and timers of the node and its subtree.
    virtual void cleanup();
    bool isRunning() const { return _running; }
    // Runs (or stops) a node that is in no running tree, as if it had entered one.
    void runDetached();
    void stopDetached();
    // Pause and resume the node's timers, actions and scene-graph listeners.
    virtual void pause();
    virtual void resume();

    // Actions (see ActionManager.h for when they step).
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    // Actions that have not finished, paused or not, including those run this frame.
    size_t getNumberOfRunningActions() const;

    // Timers, paused while the node is not running (those made through these functions; the
    // target is this node).
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt) { (void)dt; }
    void schedule(const Scheduler::Callback& callback, float interval, const std::string& key);
    void schedule(const Scheduler::Callback& callback, float interval, unsigned int repeat, float delay,
                  const std::string& key);
    void scheduleOnce(const Scheduler::Callback& callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;

    Scheduler* getScheduler() const;
    ActionManager* getActionManager() const;
    EventDispatcher* getEventDispatcher() const;

    // Drawing (software, see Renderer.h). visit() draws the subtree into the render texture
    // being drawn, placed by this node's own transform; with none being drawn it does nothing.
    // Children with a negative z-order come first, then the node's own draw, then the others.
    void visit();
    virtual void visit(Renderer* renderer, const AffineTransform& parentTransform);
    virtual void draw(Renderer* renderer, const AffineTransform& transform) { (void)renderer, (void)transform; }

    // One line per node, children indented by two blanks, in child order:
    //   Type tag=1 name="n" pos=(x,y) size=(w,h) visible=1 opacity=255 [text="..."] [texture="..."]
    std::string dumpTree() const;
    // The type name shown in the dump: the class name without namespaces.
    std::string getTypeName() const;

protected:
    // The fields of this node's dump line after the common ones, each starting with a blank.
    virtual void appendDumpFields(std::string& line) const { (void)line; }
    // Whether the dump lists this child (labels keep their letters to themselves).
    virtual bool dumpsChild(const Node* child) const {
        (void)child;
        return true;
    }
    // Appends ` key="value"` with the value escaped as the dump escapes names.
    static void appendDumpQuoted(std::string& line, const char* key, const std::string& value);

    Node* _parent = nullptr;
    std::vector<Node*> _children; // each retained, sorted by (local z-order, arrival)
    int _localZOrder = 0;
    float _globalZOrder = 0;
    int _tag = INVALID_TAG;
    std::string _name;
    void* _userData = nullptr;
    Ref* _userObject = nullptr;

    Vec2 _position;
    Vec2 _anchorPoint;
    Size _contentSize;
    float _scaleX = 1, _scaleY = 1;
    float _rotation = 0;
    bool _ignoreAnchorPointForPosition = false;

    bool _visible = true;
    uint8_t _realOpacity = 255, _displayedOpacity = 255;
    Color3B _realColor = Color3B::WHITE, _displayedColor = Color3B::WHITE;
    bool _cascadeOpacityEnabled = false, _cascadeColorEnabled = false;

    bool _running = false;
    bool _transitionFinished = false;

private:
    friend class EventDispatcher;
    bool canAdopt(const Node* child) const;
    void insertChild(Node* child, int localZOrder);
    void detachChild(Node* child, bool cleanup);
    void propagateOpacity();
    void propagateColor();
    void dumpInto(std::string& out, int depth) const;

    // Bumped by every change of any tree's shape or order, so that the event dispatcher knows
    // when its drawing order is stale.
    inline static uint64_t s_treeRevision = 0;
    bool _hasTimers = false;
    int _sceneGraphListeners = 0; // kept by the event dispatcher
    uint64_t _visitStamp = 0;     // the dispatcher's scratch drawing order
    uint32_t _visitOrder = 0;
};

} // namespace engine
