#include "engine/EventDispatcher.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Touch.h"

namespace engine {

namespace {
bool callable(const EventListener* listener) { return listener->isRegistered() && listener->isEnabled(); }
} // namespace

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return createAutoreleased<EventListenerTouchOneByOne>();
}

EventListenerKeyboard* EventListenerKeyboard::create() { return createAutoreleased<EventListenerKeyboard>(); }

EventListenerCustom* EventListenerCustom::create(const std::string& eventName,
                                                 const std::function<void(EventCustom*)>& callback) {
    return createAutoreleased<EventListenerCustom>(eventName, callback);
}

bool EventListenerCustom::init(const std::string& eventName, const std::function<void(EventCustom*)>& callback) {
    setListenerID(eventName);
    _callback = callback;
    return true;
}

EventDispatcher::~EventDispatcher() {
    for (auto& [key, list] : _lists)
        for (EventListener* listener : list)
            if (listener) {
                if (listener->_node) listener->_node->_sceneGraphListeners = 0;
                listener->_registered = false;
                listener->release();
            }
    for (EventListener* listener : _toAdd) {
        if (listener->_node) listener->_node->_sceneGraphListeners = 0;
        listener->_registered = false;
        listener->release();
    }
    for (auto& [id, touch] : _injectedTouches) touch->release();
}

EventDispatcher::Key EventDispatcher::keyFor(EventListener::Type type, const std::string& id) {
    return std::to_string(static_cast<int>(type)) + ':' + id;
}

// ---- registration ----

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    ENGINE_ASSERT_MAIN_THREAD();
    if (!listener || !node) {
        log("EventDispatcher: the listener or its node is null");
        return;
    }
    if (listener->_registered) {
        log("EventDispatcher: the listener is registered already");
        return;
    }
    if (!listener->checkAvailable()) {
        log("EventDispatcher: the listener has nothing to call");
        return;
    }
    listener->_node = node;
    listener->_fixedPriority = 0;
    listener->_paused = !node->isRunning();
    ++node->_sceneGraphListeners;
    _byNode[node].push_back(listener);
    addListener(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    ENGINE_ASSERT_MAIN_THREAD();
    if (!listener) {
        log("EventDispatcher: the listener is null");
        return;
    }
    if (listener->_registered) {
        log("EventDispatcher: the listener is registered already");
        return;
    }
    if (fixedPriority == 0) {
        log("EventDispatcher: fixed priority 0 is kept for the scene graph");
        return;
    }
    if (!listener->checkAvailable()) {
        log("EventDispatcher: the listener has nothing to call");
        return;
    }
    listener->_node = nullptr;
    listener->_fixedPriority = fixedPriority;
    listener->_paused = false;
    addListener(listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             const std::function<void(EventCustom*)>& callback) {
    EventListenerCustom* listener = EventListenerCustom::create(eventName, callback);
    if (listener) addEventListenerWithFixedPriority(listener, 1);
    return listener && listener->isRegistered() ? listener : nullptr;
}

void EventDispatcher::addListener(EventListener* listener) {
    listener->retain();
    listener->_registered = true;
    listener->_arrival = ++_arrivals;
    if (_dispatching > 0)
        _toAdd.push_back(listener);
    else
        insert(listener);
}

void EventDispatcher::insert(EventListener* listener) {
    _lists[keyFor(listener->_type, listener->_listenerID)].push_back(listener);
}

void EventDispatcher::unregister(EventListener* listener) {
    if (!listener || !listener->_registered) return;
    listener->_registered = false;
    if (listener->_type == EventListener::Type::TOUCH_ONE_BY_ONE)
        static_cast<EventListenerTouchOneByOne*>(listener)->_claimed.clear();
    if (Node* node = listener->_node) {
        --node->_sceneGraphListeners;
        auto it = _byNode.find(node);
        if (it != _byNode.end()) {
            std::erase(it->second, listener);
            if (it->second.empty()) _byNode.erase(it);
        }
        listener->_node = nullptr;
    }
    auto pending = std::find(_toAdd.begin(), _toAdd.end(), listener);
    if (pending != _toAdd.end()) {
        _toAdd.erase(pending);
        listener->release();
        return;
    }
    auto found = _lists.find(keyFor(listener->_type, listener->_listenerID));
    if (found == _lists.end()) return;
    auto& list = found->second;
    auto slot = std::find(list.begin(), list.end(), listener);
    if (slot == list.end()) return;
    // A dispatch in progress walks its own retained copy; the slot is cleared now and dropped
    // when the dispatch ends.
    if (_dispatching > 0) {
        *slot = nullptr;
        _needsSweep = true;
    } else {
        list.erase(slot);
    }
    listener->release();
}

void EventDispatcher::sweep() {
    if (_needsSweep) {
        for (auto it = _lists.begin(); it != _lists.end();) {
            std::erase(it->second, nullptr);
            it = it->second.empty() ? _lists.erase(it) : std::next(it);
        }
        _needsSweep = false;
    }
    std::vector<EventListener*> added;
    added.swap(_toAdd);
    for (EventListener* listener : added) insert(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    ENGINE_ASSERT_MAIN_THREAD();
    unregister(listener);
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    auto it = _byNode.find(node);
    if (it != _byNode.end()) {
        std::vector<EventListener*> listeners = it->second;
        for (EventListener* listener : listeners) unregister(listener);
    }
    if (recursive)
        for (Node* child : node->getChildren()) removeEventListenersForTarget(child, true);
}

void EventDispatcher::removeEventListenersForType(EventListener::Type type) {
    std::vector<EventListener*> doomed;
    for (auto& [key, list] : _lists)
        for (EventListener* listener : list)
            if (listener && listener->_type == type) doomed.push_back(listener);
    for (EventListener* listener : _toAdd)
        if (listener->_type == type) doomed.push_back(listener);
    for (EventListener* listener : doomed) unregister(listener);
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    std::vector<EventListener*> doomed;
    auto it = _lists.find(keyFor(EventListener::Type::CUSTOM, eventName));
    if (it != _lists.end())
        for (EventListener* listener : it->second)
            if (listener) doomed.push_back(listener);
    for (EventListener* listener : _toAdd)
        if (listener->_type == EventListener::Type::CUSTOM && listener->_listenerID == eventName)
            doomed.push_back(listener);
    for (EventListener* listener : doomed) unregister(listener);
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<EventListener*> doomed(_toAdd);
    for (auto& [key, list] : _lists)
        for (EventListener* listener : list)
            if (listener) doomed.push_back(listener);
    for (EventListener* listener : doomed) unregister(listener);
}

void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    auto it = _byNode.find(node);
    if (it != _byNode.end())
        for (EventListener* listener : it->second) listener->_paused = true;
    if (recursive)
        for (Node* child : node->getChildren()) pauseEventListenersForTarget(child, true);
}

void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    auto it = _byNode.find(node);
    if (it != _byNode.end())
        for (EventListener* listener : it->second) listener->_paused = false;
    if (recursive)
        for (Node* child : node->getChildren()) resumeEventListenersForTarget(child, true);
}

size_t EventDispatcher::getListenerCount(EventListener::Type type, const std::string& eventName) const {
    const std::string& id = type == EventListener::Type::CUSTOM ? eventName : std::string();
    size_t count = 0;
    auto it = _lists.find(keyFor(type, id));
    if (it != _lists.end())
        for (EventListener* listener : it->second)
            if (listener && listener->_registered) ++count;
    for (EventListener* listener : _toAdd)
        if (listener->_type == type && listener->_listenerID == id) ++count;
    return count;
}

// ---- order ----

void EventDispatcher::visit(Node* node, uint32_t& order) {
    const auto& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) visit(children[i], order);
    node->_visitStamp = _visitStamp;
    node->_visitOrder = order++;
    for (; i < children.size(); ++i) visit(children[i], order);
}

std::vector<EventListener*> EventDispatcher::ordered(const Key& key) {
    std::vector<EventListener*> out;
    auto it = _lists.find(key);
    if (it == _lists.end()) return out;
    std::vector<EventListener*> below, graph, above;
    for (EventListener* listener : it->second) {
        if (!listener || !listener->_registered) continue;
        if (listener->_node)
            graph.push_back(listener);
        else if (listener->_fixedPriority < 0)
            below.push_back(listener);
        else
            above.push_back(listener);
    }
    auto byPriority = [](const EventListener* a, const EventListener* b) {
        if (a->_fixedPriority != b->_fixedPriority) return a->_fixedPriority < b->_fixedPriority;
        return a->_arrival < b->_arrival;
    };
    std::sort(below.begin(), below.end(), byPriority);
    std::sort(above.begin(), above.end(), byPriority);
    if (!graph.empty()) {
        // Only nodes of the running scene have a place in the drawing order; it is walked again
        // only after some tree changed.
        Scene* scene = Director::getInstance()->getRunningScene();
        if (Node::s_treeRevision != _visitedRevision || scene != _visitedScene) {
            ++_visitStamp;
            if (scene) {
                uint32_t order = 0;
                visit(scene, order);
            }
            _visitedRevision = Node::s_treeRevision;
            _visitedScene = scene;
        }
        std::erase_if(graph, [this](const EventListener* l) { return l->_node->_visitStamp != _visitStamp; });
        std::sort(graph.begin(), graph.end(), [](const EventListener* a, const EventListener* b) {
            const Node* na = a->_node;
            const Node* nb = b->_node;
            if (na->getGlobalZOrder() != nb->getGlobalZOrder()) return na->getGlobalZOrder() > nb->getGlobalZOrder();
            if (na->_visitOrder != nb->_visitOrder) return na->_visitOrder > nb->_visitOrder;
            return a->_arrival < b->_arrival;
        });
    }
    out.reserve(below.size() + graph.size() + above.size());
    out.insert(out.end(), below.begin(), below.end());
    out.insert(out.end(), graph.begin(), graph.end());
    out.insert(out.end(), above.begin(), above.end());
    for (EventListener* listener : out) listener->retain();
    return out;
}

// ---- dispatch ----

void EventDispatcher::walk(const Key& key, Event* event, const std::function<void(EventListener*)>& call) {
    ++_dispatching;
    std::vector<EventListener*> listeners = ordered(key);
    for (EventListener* listener : listeners) {
        if (!callable(listener) || listener->_paused) continue;
        event->_currentTarget = listener->_node;
        call(listener);
        if (event->isStopped()) break;
    }
    event->_currentTarget = nullptr;
    for (EventListener* listener : listeners) listener->release();
    if (--_dispatching == 0) sweep();
}

void EventDispatcher::dispatchEvent(Event* event) {
    ENGINE_ASSERT_MAIN_THREAD();
    if (!event || !_enabled) return;
    switch (event->getType()) {
    case Event::Type::TOUCH: dispatchTouch(static_cast<EventTouch*>(event)); break;
    case Event::Type::KEYBOARD: {
        auto* key = static_cast<EventKeyboard*>(event);
        walk(keyFor(EventListener::Type::KEYBOARD, ""), event, [key](EventListener* l) {
            auto* listener = static_cast<EventListenerKeyboard*>(l);
            auto callback = key->isPressed() ? listener->onKeyPressed : listener->onKeyReleased;
            if (callback) callback(key->getKeyCode(), key);
        });
        break;
    }
    case Event::Type::CUSTOM: {
        auto* custom = static_cast<EventCustom*>(event);
        walk(keyFor(EventListener::Type::CUSTOM, custom->getEventName()), event, [custom](EventListener* l) {
            auto callback = static_cast<EventListenerCustom*>(l)->_callback;
            if (callback) callback(custom);
        });
        break;
    }
    }
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    EventCustom event(eventName);
    event.setUserData(userData);
    dispatchEvent(&event);
}

void EventDispatcher::dispatchTouch(EventTouch* event) {
    using Code = EventTouch::EventCode;
    const Code code = event->getEventCode();
    const Key key = keyFor(EventListener::Type::TOUCH_ONE_BY_ONE, "");
    auto all = _lists.find(key);
    if (all == _lists.end()) return;
    if (code != Code::BEGAN) {
        // Only claimers hear of a touch after it began; most touches have one or none.
        bool claimed = false;
        for (EventListener* l : all->second) {
            if (!l) continue;
            const auto& mine = static_cast<EventListenerTouchOneByOne*>(l)->_claimed;
            for (Touch* touch : event->getTouches())
                if (std::find(mine.begin(), mine.end(), touch) != mine.end()) claimed = true;
        }
        if (!claimed) return;
    }
    ++_dispatching;
    std::vector<EventListener*> listeners = ordered(key);
    for (Touch* touch : event->getTouches()) {
        if (!touch) continue;
        event->_stopped = false;
        for (EventListener* l : listeners) {
            if (!callable(l) || l->_paused) continue;
            auto* listener = static_cast<EventListenerTouchOneByOne*>(l);
            event->_currentTarget = listener->_node;
            if (code == Code::BEGAN) {
                auto began = listener->onTouchBegan;
                const bool claimed = began && began(touch, event);
                if (claimed && listener->isRegistered()) listener->_claimed.push_back(touch);
                if (claimed && listener->_swallow) break;
            } else {
                auto claim = std::find(listener->_claimed.begin(), listener->_claimed.end(), touch);
                if (claim == listener->_claimed.end()) continue;
                std::function<void(Touch*, Event*)> handler;
                if (code == Code::MOVED) {
                    handler = listener->onTouchMoved;
                } else {
                    listener->_claimed.erase(claim);
                    handler = code == Code::ENDED ? listener->onTouchEnded : listener->onTouchCancelled;
                }
                if (handler) handler(touch, event);
                if (listener->_swallow) break;
            }
            if (event->isStopped()) break;
        }
        // A finished touch belongs to no listener any more, whatever stopped the walk (a paused
        // listener that claimed it does not hear of its end).
        if (code == Code::ENDED || code == Code::CANCELLED) {
            auto current = _lists.find(key);
            if (current != _lists.end())
                for (EventListener* l : current->second)
                    if (l) std::erase(static_cast<EventListenerTouchOneByOne*>(l)->_claimed, touch);
        }
    }
    event->_currentTarget = nullptr;
    for (EventListener* listener : listeners) listener->release();
    if (--_dispatching == 0) sweep();
}

} // namespace engine
