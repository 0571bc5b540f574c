#pragma once
// Delivers touches, keys and custom events to listeners, in priority order:
//   1. fixed-priority listeners below 0, lowest first;
//   2. scene-graph listeners, the node drawn on top first: a child above its parent (unless the
//      child's z-order is negative), a later sibling above an earlier one, a higher global
//      z-order above all of those; listeners of one node in the order they were added;
//   3. fixed-priority listeners above 0, lowest first.
// Among equal fixed priorities the earlier listener comes first. Scene-graph listeners are
// called only while their node runs in the running scene (they are paused otherwise);
// disabled listeners are skipped.
//
// Touches, one by one: a listener that returns true from onTouchBegan claims the touch and gets
// its moves, end or cancel; a claiming listener that swallows ends the walk for that touch, one
// that refuses lets the touch go on to the next listener. Keys and custom events go to every
// listener of their kind until one stops the event.
//
// Listeners added during a dispatch receive nothing of that event; listeners removed during a
// dispatch receive nothing more. Every listener being called is held alive for its call.
// Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/EventListener.h"

namespace engine {

class Event;
class EventCustom;
class Node;
class Scene;
class Touch;

class EventDispatcher {
public:
    EventDispatcher() = default;
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // A listener is registered once, with something to call; other calls are logged and refused.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // The priority must not be 0 (that is the scene graph's place).
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    // A custom listener with fixed priority 1.
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                const std::function<void(EventCustom*)>& callback);

    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeEventListenersForType(EventListener::Type type);
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();

    void pauseEventListenersForTarget(Node* node, bool recursive = false);
    void resumeEventListenersForTarget(Node* node, bool recursive = false);

    // While disabled nothing is dispatched.
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }

    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

    // Registered listeners of a kind (custom ones of a name), including those added this dispatch.
    size_t getListenerCount(EventListener::Type type, const std::string& eventName = "") const;

private:
    friend class InputInjector;

    using Key = std::string;
    static Key keyFor(EventListener::Type type, const std::string& id);

    void addListener(EventListener* listener);
    void insert(EventListener* listener);
    void unregister(EventListener* listener);
    void sweep();
    // The listeners of the key in calling order, each retained.
    std::vector<EventListener*> ordered(const Key& key);
    void walk(const Key& key, Event* event, const std::function<void(EventListener*)>& call);
    void dispatchTouch(class EventTouch* event);
    void visit(Node* node, uint32_t& order);

    std::unordered_map<Key, std::vector<EventListener*>> _lists; // each listener retained
    std::unordered_map<Node*, std::vector<EventListener*>> _byNode;
    std::vector<EventListener*> _toAdd; // retained; added when the outermost dispatch ends
    int _dispatching = 0;
    bool _needsSweep = false;
    bool _enabled = true;
    uint64_t _arrivals = 0;
    uint64_t _visitStamp = 0;
    uint64_t _visitedRevision = UINT64_MAX; // the trees' revision when the stamps were set
    const Scene* _visitedScene = nullptr;

    // Touches in flight from the input injector, by id; retained.
    std::unordered_map<int, Touch*> _injectedTouches;
};

} // namespace engine
