#pragma once
// Listeners registered with the event dispatcher: one-by-one touches, keys, custom events.
// A listener is registered once; its callbacks are closures, each optional.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Ref.h"

namespace engine {

class Node;
class Touch;

class EventListener : public Ref {
public:
    enum class Type { TOUCH_ONE_BY_ONE, KEYBOARD, CUSTOM };

    Type getType() const { return _type; }
    // The event name for custom listeners.
    const std::string& getListenerID() const { return _listenerID; }
    // A disabled listener receives nothing.
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    bool isRegistered() const { return _registered; }
    // The node of a scene-graph listener; null for fixed priority.
    Node* getAssociatedNode() const { return _node; }
    int getFixedPriority() const { return _fixedPriority; }
    // Whether the listener has something to call.
    virtual bool checkAvailable() const = 0;

protected:
    EventListener(Type type, std::string listenerID) : _type(type), _listenerID(std::move(listenerID)) {}
    void setListenerID(const std::string& id) { _listenerID = id; }

private:
    friend class EventDispatcher;
    Type _type;
    std::string _listenerID;
    bool _enabled = true;
    bool _registered = false;
    bool _paused = false;
    Node* _node = nullptr;
    int _fixedPriority = 0;
    uint64_t _arrival = 0;
};

class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();
    EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE, "") {}
    bool init() { return true; }

    // Returning true claims the touch: its moves and its end then come to this listener.
    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    // A listener that hands each step of a touch to the handler's onTouchBegan, onTouchMoved,
    // onTouchEnded and onTouchCancelled, as the engine's views take their touches.
    template <class T> static EventListenerTouchOneByOne* createFor(T* handler, bool swallow) {
        auto* listener = create();
        listener->setSwallowTouches(swallow);
        listener->onTouchBegan = [handler](Touch* t, Event* e) { return handler->onTouchBegan(t, e); };
        listener->onTouchMoved = [handler](Touch* t, Event* e) { handler->onTouchMoved(t, e); };
        listener->onTouchEnded = [handler](Touch* t, Event* e) { handler->onTouchEnded(t, e); };
        listener->onTouchCancelled = [handler](Touch* t, Event* e) { handler->onTouchCancelled(t, e); };
        return listener;
    }

    // A claimed touch goes to no listener after this one.
    void setSwallowTouches(bool swallow) { _swallow = swallow; }
    bool isSwallowTouches() const { return _swallow; }
    bool checkAvailable() const override { return static_cast<bool>(onTouchBegan); }

private:
    friend class EventDispatcher;
    bool _swallow = false;
    std::vector<Touch*> _claimed;
};

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();
    EventListenerKeyboard() : EventListener(Type::KEYBOARD, "") {}
    bool init() { return true; }

    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;
    bool checkAvailable() const override { return onKeyPressed || onKeyReleased; }
};

class EventListenerCustom : public EventListener {
public:
    static EventListenerCustom* create(const std::string& eventName, const std::function<void(EventCustom*)>& callback);
    EventListenerCustom() : EventListener(Type::CUSTOM, "") {}
    bool init(const std::string& eventName, const std::function<void(EventCustom*)>& callback);
    bool checkAvailable() const override { return static_cast<bool>(_callback); }

private:
    friend class EventDispatcher;
    std::function<void(EventCustom*)> _callback;
};

} // namespace engine
