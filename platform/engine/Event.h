#pragma once
// The events the dispatcher delivers: touches, keys and custom events by name. Events live on
// the dispatching caller's stack; listeners see them only during their callback.

#include <string>
#include <vector>

#include "engine/Ref.h"

namespace engine {

class Node;
class Touch;

class Event : public Ref {
public:
    enum class Type { TOUCH, KEYBOARD, CUSTOM };

    explicit Event(Type type) : _type(type) {}
    Type getType() const { return _type; }
    // No further listener receives this event (for a touch event: this touch).
    void stopPropagation() { _stopped = true; }
    bool isStopped() const { return _stopped; }
    // The node of the scene-graph listener being called, null for fixed-priority listeners.
    Node* getCurrentTarget() const { return _currentTarget; }

private:
    friend class EventDispatcher;
    Type _type;
    bool _stopped = false;
    Node* _currentTarget = nullptr;
};

class EventTouch : public Event {
public:
    enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };

    EventTouch(EventCode code, std::vector<Touch*> touches)
        : Event(Type::TOUCH), _code(code), _touches(std::move(touches)) {}
    EventCode getEventCode() const { return _code; }
    const std::vector<Touch*>& getTouches() const { return _touches; }

private:
    EventCode _code;
    std::vector<Touch*> _touches;
};

// Key codes as the engine numbers them; the Android back key arrives as 6.
enum class KeyCode : int {
    KEY_NONE = 0,
    KEY_ESCAPE = 6,
    KEY_BACK = 6,
};

class EventKeyboard : public Event {
public:
    EventKeyboard(KeyCode keyCode, bool pressed) : Event(Type::KEYBOARD), _keyCode(keyCode), _pressed(pressed) {}
    KeyCode getKeyCode() const { return _keyCode; }
    bool isPressed() const { return _pressed; }

private:
    KeyCode _keyCode;
    bool _pressed;
};

class EventCustom : public Event {
public:
    explicit EventCustom(const std::string& eventName) : Event(Type::CUSTOM), _eventName(eventName) {}
    const std::string& getEventName() const { return _eventName; }
    void setUserData(void* data) { _userData = data; }
    void* getUserData() const { return _userData; }

private:
    std::string _eventName;
    void* _userData = nullptr;
};

} // namespace engine
