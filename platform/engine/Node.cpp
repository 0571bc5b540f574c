/*
 * Keeps a tree of reference-counted nodes, each holding its children in ascending local z-order,
 * and derives transforms, displayed colour and displayed opacity down that tree. addChild links a
 * child and enters it if the parent is running; detachChild exits it, optionally cleans it up and
 * unlinks it. Callbacks may change the tree, so lifecycle walks use a retained snapshot and check
 * each child's parent again. Actions, timers and listeners live in the director's managers under
 * the node's address, and are paused and resumed with it. s_treeRevision rises when children are
 * inserted or detached, a global z-order changes or a node dies.
 */
#include "engine/Node.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <typeinfo>

#include "engine/ActionManager.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Touch.h"

namespace engine {

namespace {

// Children retained for the length of a walk, so that callbacks may add or remove children.
class ChildSnapshot {
public:
    // The copy matters as much as the references: an insert or erase in the live vector would
    // invalidate the iterators of a loop running over it.
    explicit ChildSnapshot(const std::vector<Node*>& children) : _nodes(children) {
        for (Node* n : _nodes) n->retain();
    }
    ~ChildSnapshot() {
        for (Node* n : _nodes) n->release();
    }
    ChildSnapshot(const ChildSnapshot&) = delete;
    ChildSnapshot& operator=(const ChildSnapshot&) = delete;
    const std::vector<Node*>& nodes() const { return _nodes; }

private:
    std::vector<Node*> _nodes;
};

// Six significant digits at most, without trailing zeros: 100 gives "100", 0.5 gives "0.5" and
// 123456.7 gives "123457".
void appendNumber(std::string& out, float v) {
    if (v == 0) v = 0; // no "-0"
    out += format("%g", static_cast<double>(v));
}

// Escapes quotes, backslashes and line breaks, so that a value cannot end its field early or split
// the dump line it stands in.
void appendQuoted(std::string& out, const std::string& text) {
    out += '"';
    for (char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: out += c;
        }
    }
    out += '"';
}

} // namespace

Node::Node() = default;

// Withdraws the node from the director's managers, which know it by address. Children get no exit
// or cleanup calls here: they lose their parent pointer and one reference, and live on if someone
// else holds them.
Node::~Node() {
    ++s_treeRevision;
    // The director may be gone already (its destruction releases the last scene).
    if (Director* director = Director::peekInstance()) {
        director->getActionManager()->forgetTarget(this);
        if (_hasTimers) director->getScheduler()->unscheduleAllForTarget(this);
        if (_sceneGraphListeners > 0) director->getEventDispatcher()->removeEventListenersForTarget(this);
    }
    for (Node* child : _children) {
        child->_parent = nullptr;
        child->release();
    }
    if (_userObject) _userObject->release();
}

// These three go through getInstance, which may make a director; the destructor uses peekInstance
// so that a dying node does not bring one back.
Scheduler* Node::getScheduler() const { return Director::getInstance()->getScheduler(); }
ActionManager* Node::getActionManager() const { return Director::getInstance()->getActionManager(); }
EventDispatcher* Node::getEventDispatcher() const { return Director::getInstance()->getEventDispatcher(); }

// ---- children ----

void Node::addChild(Node* child) { addChild(child, child ? child->_localZOrder : 0); }

void Node::addChild(Node* child, int localZOrder, int tag) {
    // Checked before the tag is written, so that a refused child stays unchanged. The overload
    // called below checks again; the name variant works the same way.
    if (!canAdopt(child)) return;
    child->_tag = tag;
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!canAdopt(child)) return;
    child->_name = name;
    addChild(child, localZOrder);
}

bool Node::canAdopt(const Node* child) const {
    if (!child) {
        log("Node::addChild: the child is null");
        return false;
    }
    if (child->_parent) {
        log("Node::addChild: the child already has a parent");
        return false;
    }
    // The walk starts at this node, so adding a node to itself is refused too. A cycle would make
    // every climb to the root endless.
    for (const Node* n = this; n; n = n->_parent) {
        if (n == child) {
            log("Node::addChild: a node cannot be added below itself");
            return false;
        }
    }
    return true;
}

void Node::addChild(Node* child, int localZOrder) {
    ENGINE_ASSERT_MAIN_THREAD();
    if (!canAdopt(child)) return;
    insertChild(child, localZOrder);
    child->setParent(this);
    // 255 and white are the neutral parent values: without a cascade they leave the child's own
    // opacity and colour as they are.
    child->updateDisplayedOpacity(_cascadeOpacityEnabled ? _displayedOpacity : 255);
    child->updateDisplayedColor(_cascadeColorEnabled ? _displayedColor : Color3B::WHITE);
    if (_running && !child->_running) {
        child->onEnter();
        // onEnter may have removed the child again, hence the second look at its parent. If this
        // node's own transition is still under way, the child hears of its end later, with the
        // other children.
        if (_transitionFinished && child->_parent == this) child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(Node* child, int localZOrder) {
    ++s_treeRevision;
    child->retain();
    child->_localZOrder = localZOrder;
    // The newest arrival goes after every child of the same z-order.
    auto pos = std::upper_bound(_children.begin(), _children.end(), localZOrder,
                                [](int z, const Node* n) { return z < n->_localZOrder; });
    // Into children of z-order 0, 0 and 1, a new child of z-order 0 goes at index 2. Drawing and
    // touch order rely on this sorting.
    _children.insert(pos, child);
}

// The children are searched in z-order and the first match wins, so with duplicate tags the lowest
// one is found. INVALID_TAG marks a child without a tag and matches nothing.
Node* Node::getChildByTag(int tag) const {
    if (tag == INVALID_TAG) return nullptr;
    for (Node* child : _children)
        if (child->_tag == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    if (name.empty()) return nullptr;
    for (Node* child : _children)
        if (child->_name == name) return child;
    return nullptr;
}

// The one way out for a child, shared by single and bulk removal. The exit callbacks come while
// the child is still linked, so they can reach its parent and scene. Without cleanup its actions
// and timers are merely paused, and go on when it is added to a running parent again.
void Node::detachChild(Node* child, bool cleanup) {
    child->retain(); // the exit callbacks may remove it from us or release it elsewhere
    if (_running && child->_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    // Looked up only now, because the callbacks above may have removed the child already; the
    // list's reference must be given up just once.
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it != _children.end()) {
        ++s_treeRevision;
        _children.erase(it);
        child->setParent(nullptr);
        child->updateDisplayedOpacity(255);
        child->updateDisplayedColor(Color3B::WHITE);
        child->release();
    }
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    ENGINE_ASSERT_MAIN_THREAD();
    if (!child) return;
    if (child->_parent == this) detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (_parent) _parent->removeChild(this, cleanup);
}

// Detaches each child directly rather than through the virtual removeChild, so a subclass that
// reacts to removals has to override both, as Menu does.
void Node::removeAllChildrenWithCleanup(bool cleanup) {
    ENGINE_ASSERT_MAIN_THREAD();
    ChildSnapshot snapshot(_children);
    for (Node* child : snapshot.nodes())
        if (child->_parent == this) detachChild(child, cleanup);
}

// Moves the child within the list without exit or enter calls. The reference from its first
// insertion keeps it alive between erase and insertChild. Even with an unchanged z-order it ends
// up after its equals.
void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->_parent != this) return;
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it == _children.end()) return;
    _children.erase(it);
    insertChild(child, localZOrder);
    child->release(); // insertChild took a second reference
}

void Node::setGlobalZOrder(float z) {
    // The children's list is sorted by local z-order alone, so only the revision tells that the
    // order changed.
    if (z != _globalZOrder) ++s_treeRevision;
    _globalZOrder = z;
}

void Node::setLocalZOrder(int z) {
    if (_parent)
        _parent->reorderChild(this, z);
    else
        _localZOrder = z;
}

Scene* Node::getScene() const {
    const Node* root = this;
    while (root->_parent) root = root->_parent;
    // Null when the topmost node is not a scene, as in a tree that has not been added to one; a
    // scene finds itself.
    return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

void Node::setUserObject(Ref* object) {
    // The new object is retained before the old one is released, so passing the object already
    // held cannot free it.
    if (object) object->retain();
    if (_userObject) _userObject->release();
    _userObject = object;
}

// ---- geometry ----

void Node::setPosition(const Vec2& position) { _position = position; }

void Node::setAnchorPoint(const Vec2& anchor) { _anchorPoint = anchor; }

Vec2 Node::getAnchorPointInPoints() const {
    return Vec2(_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height);
}

// Scales and rotates about the anchor point, then moves that point to the position. A node of 100
// by 50 at (200, 100), anchored in the middle and not turned, gets the translation (150, 75), its
// lower-left corner. When the anchor is ignored for position, the unscaled corner itself lands on
// the position, but the anchor remains the pivot.
AffineTransform Node::getNodeToParentTransform() const {
    const Vec2 anchor = getAnchorPointInPoints();
    float x = _position.x, y = _position.y;
    if (_ignoreAnchorPointForPosition) {
        x += anchor.x;
        y += anchor.y;
    }
    // Clockwise degrees; quarter turns are exact so that worked cases stay exact.
    float c = 1, s = 0;
    if (_rotation != 0) {
        const float turns = _rotation / 90.0f;
        if (turns == std::floor(turns)) {
            static constexpr float kCos[] = {1, 0, -1, 0}, kSin[] = {0, -1, 0, 1};
            // Maps any whole number of quarter turns to 0 to 3, negative ones included: -90
            // degrees gives -1 and then 3. fmod comes first so that the cast to int stays in range
            // for large angles.
            const int q = ((static_cast<int>(std::fmod(turns, 4.0f)) % 4) + 4) % 4;
            c = kCos[q];
            s = kSin[q];
        } else {
            const double radians = -static_cast<double>(_rotation) * M_PI / 180.0;
            c = static_cast<float>(std::cos(radians));
            s = static_cast<float>(std::sin(radians));
        }
    }
    const float a = c * _scaleX, b = s * _scaleX, cc = -s * _scaleY, d = c * _scaleY;
    return AffineTransform(a, b, cc, d, x - (a * anchor.x + cc * anchor.y), y - (b * anchor.x + d * anchor.y));
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each parent goes on the left, so the node's own transform is applied first and the root's
    // last; visit builds its transforms in the same order.
    for (const Node* p = _parent; p; p = p->_parent) t = p->getNodeToParentTransform().concat(t);
    return t;
}

Rect Node::getBoundingBox() const {
    // In the parent's space, with scale and rotation taken into account, unlike MenuItem::rect.
    return getNodeToParentTransform().apply(Rect(0, 0, _contentSize.width, _contentSize.height));
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }
Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }
// Measures from the anchor point instead of the lower-left corner: in a node of 100 by 50 anchored
// in the middle, the node point (60, 25) becomes (10, 0).
Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}
Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}
Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const { return convertToNodeSpace(touch->getLocation()); }
Vec2 Node::convertTouchToNodeSpaceAR(const Touch* touch) const { return convertToNodeSpaceAR(touch->getLocation()); }

// ---- colour and opacity ----

void Node::setOpacity(uint8_t opacity) {
    _realOpacity = opacity;
    // Uses the parent's displayed value, which already contains what its own ancestors pass down,
    // so no climb to the root is needed.
    updateDisplayedOpacity(_parent && _parent->_cascadeOpacityEnabled ? _parent->_displayedOpacity : 255);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    // The product is formed as an int and rounded down: 128 under a parent at 128 shows as 64,
    // while a parent at 255 changes nothing. Colour channels are multiplied alike.
    _displayedOpacity = static_cast<uint8_t>(_realOpacity * parentOpacity / 255);
    if (_cascadeOpacityEnabled) propagateOpacity();
}

void Node::propagateOpacity() {
    for (Node* child : _children) child->updateDisplayedOpacity(_displayedOpacity);
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (_cascadeOpacityEnabled == enabled) return;
    _cascadeOpacityEnabled = enabled;
    // Switching off hands the children the neutral 255 once; otherwise they would keep the last
    // value the parent passed down.
    if (enabled)
        propagateOpacity();
    else
        for (Node* child : _children) child->updateDisplayedOpacity(255);
}

void Node::setColor(const Color3B& color) {
    _realColor = color;
    updateDisplayedColor(_parent && _parent->_cascadeColorEnabled ? _parent->_displayedColor : Color3B::WHITE);
}

void Node::updateDisplayedColor(const Color3B& parent) {
    _displayedColor = Color3B(static_cast<uint8_t>(_realColor.r * parent.r / 255),
                              static_cast<uint8_t>(_realColor.g * parent.g / 255),
                              static_cast<uint8_t>(_realColor.b * parent.b / 255));
    if (_cascadeColorEnabled) propagateColor();
}

void Node::propagateColor() {
    for (Node* child : _children) child->updateDisplayedColor(_displayedColor);
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (_cascadeColorEnabled == enabled) return;
    _cascadeColorEnabled = enabled;
    if (enabled)
        propagateColor();
    else
        for (Node* child : _children) child->updateDisplayedColor(Color3B::WHITE);
}

// ---- lifecycle ----

void Node::onEnter() {
    _transitionFinished = false;
    // Set before the children are entered: a child that a callback adds meanwhile is entered by
    // addChild, and the test on _running below keeps a child from being entered twice.
    _running = true;
    resume();
    ChildSnapshot snapshot(_children);
    for (Node* child : snapshot.nodes())
        if (child->_parent == this && !child->_running) child->onEnter();
}

void Node::onEnterTransitionDidFinish() {
    // Set before the walk, so that a child added by one of these callbacks, and thus absent from
    // the snapshot, gets its own call from addChild.
    _transitionFinished = true;
    ChildSnapshot snapshot(_children);
    for (Node* child : snapshot.nodes())
        if (child->_parent == this && child->_running) child->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    ChildSnapshot snapshot(_children);
    for (Node* child : snapshot.nodes())
        if (child->_parent == this) child->onExitTransitionDidStart();
}

// The mirror of onEnter: the children exit first, then this node's timers, actions and listeners
// pause.
void Node::onExit() {
    ChildSnapshot snapshot(_children);
    for (Node* child : snapshot.nodes())
        if (child->_parent == this && child->_running) child->onExit();
    pause();
    _running = false;
}

// Ends actions and timers in the whole subtree for good, whereas onExit only pauses them. Event
// listeners are not touched here.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    ChildSnapshot snapshot(_children);
    for (Node* child : snapshot.nodes())
        if (child->_parent == this) child->cleanup();
}

void Node::runDetached() {
    if (_running) return;
    onEnter();
    onEnterTransitionDidFinish();
}

void Node::stopDetached() {
    // A node below a running parent is left alone, since that parent's own exit reaches it.
    if (_running && !(_parent && _parent->_running)) onExit();
}

void Node::pause() {
    // _hasTimers and _sceneGraphListeners spare nodes without timers or listeners the calls to
    // those managers. The flag must therefore be set before a timer is registered for the node, as
    // the schedule methods do.
    if (_hasTimers) getScheduler()->pauseTarget(this);
    getActionManager()->pauseTarget(this);
    if (_sceneGraphListeners > 0) getEventDispatcher()->pauseEventListenersForTarget(this);
}

void Node::resume() {
    if (_hasTimers) getScheduler()->resumeTarget(this);
    getActionManager()->resumeTarget(this);
    if (_sceneGraphListeners > 0) getEventDispatcher()->resumeEventListenersForTarget(this);
}

// ---- actions ----

Action* Node::runAction(Action* action) {
    if (!action) {
        log("Node::runAction: the action is null");
        return nullptr;
    }
    // The last argument starts the action paused while the node is not running; resume, called
    // from onEnter, sets it going. Timers are scheduled the same way.
    getActionManager()->addAction(action, this, !_running);
    return action;
}

void Node::stopAllActions() { getActionManager()->removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { getActionManager()->removeAction(action); }
void Node::stopActionByTag(int tag) { getActionManager()->removeActionByTag(tag, this); }
void Node::stopAllActionsByTag(int tag) { getActionManager()->removeAllActionsByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return getActionManager()->getActionByTag(tag, this); }
size_t Node::getNumberOfRunningActions() const { return getActionManager()->getNumberOfRunningActionsInTarget(this); }

// ---- timers ----

void Node::scheduleUpdateWithPriority(int priority) {
    _hasTimers = true;
    getScheduler()->scheduleUpdate(this, priority, !_running, [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() { getScheduler()->unscheduleUpdate(this); }

void Node::schedule(const Scheduler::Callback& callback, float interval, const std::string& key) {
    schedule(callback, interval, Scheduler::REPEAT_FOREVER, 0, key);
}

void Node::schedule(const Scheduler::Callback& callback, float interval, unsigned int repeat, float delay,
                    const std::string& key) {
    _hasTimers = true;
    getScheduler()->schedule(callback, this, interval, repeat, delay, !_running, key);
}

void Node::scheduleOnce(const Scheduler::Callback& callback, float delay, const std::string& key) {
    // A repeat count of 0 means a single call once the delay has passed.
    schedule(callback, 0, 0, delay, key);
}

void Node::unschedule(const std::string& key) { getScheduler()->unschedule(key, this); }

void Node::unscheduleAllCallbacks() {
    if (_hasTimers) getScheduler()->unscheduleAllForTarget(this);
}

bool Node::isScheduled(const std::string& key) const { return getScheduler()->isScheduled(key, this); }

// ---- drawing ----

void Node::visit() {
    ENGINE_ASSERT_MAIN_THREAD();
    if (Renderer* renderer = Renderer::current()) visit(renderer, AffineTransform::IDENTITY);
}

void Node::visit(Renderer* renderer, const AffineTransform& parentTransform) {
    if (!_visible) return;
    // Children with negative z-order are drawn first, then the node, then the rest. With z-orders
    // -1, 0 and 2 the node is drawn between the first and second child. An invisible node hides
    // its whole subtree.
    AffineTransform transform = parentTransform.concat(getNodeToParentTransform());
    ChildSnapshot children(_children);
    size_t i = 0;
    for (; i < children.nodes().size() && children.nodes()[i]->getLocalZOrder() < 0; ++i)
        children.nodes()[i]->visit(renderer, transform);
    draw(renderer, transform);
    for (; i < children.nodes().size(); ++i) children.nodes()[i]->visit(renderer, transform);
}

// ---- dump ----

std::string Node::getTypeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    // Falls back to the raw name if demangling fails. The text is copied into the string before
    // the buffer, which __cxa_demangle allocates with malloc, is freed; freeing null does nothing.
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    size_t colon = name.rfind("::");
    // Drops the namespaces: engine::MenuItemLabel becomes MenuItemLabel.
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

std::string Node::dumpTree() const {
    std::string out;
    dumpInto(out, 0);
    return out;
}

// Writes one line per node, indented two spaces a level, with the children below in z-order. The
// opacity is the node's own, before any cascade. A child that dumpsChild turns down is left out
// with everything below it.
void Node::dumpInto(std::string& out, int depth) const {
    out.append(static_cast<size_t>(depth) * 2, ' ');
    out += getTypeName();
    out += " tag=" + std::to_string(_tag);
    if (!_name.empty()) {
        out += " name=";
        appendQuoted(out, _name);
    }
    out += " pos=(";
    appendNumber(out, _position.x);
    out += ',';
    appendNumber(out, _position.y);
    out += ") size=(";
    appendNumber(out, _contentSize.width);
    out += ',';
    appendNumber(out, _contentSize.height);
    out += ") visible=";
    out += _visible ? '1' : '0';
    out += " opacity=" + std::to_string(_realOpacity);
    appendDumpFields(out);
    out += '\n';
    for (const Node* child : _children)
        if (dumpsChild(child)) child->dumpInto(out, depth + 1);
}

void Node::appendDumpQuoted(std::string& line, const char* key, const std::string& value) {
    line += ' ';
    line += key;
    line += '=';
    appendQuoted(line, value);
}

} // namespace engine
