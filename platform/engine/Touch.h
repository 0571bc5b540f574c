#pragma once
// One finger on the screen, in design coordinates (the running scene's space).

#include "engine/Geometry.h"
#include "engine/Ref.h"

namespace engine {

class Touch : public Ref {
public:
    Touch() = default;
    Touch(int id, const Vec2& location) : _id(id), _start(location), _previous(location), _location(location) {}

    int getID() const { return _id; }
    const Vec2& getLocation() const { return _location; }
    const Vec2& getPreviousLocation() const { return _previous; }
    const Vec2& getStartLocation() const { return _start; }
    Vec2 getDelta() const { return _location - _previous; }

    // The finger moved: the old location becomes the previous one.
    void moveTo(const Vec2& location) {
        _previous = _location;
        _location = location;
    }

private:
    int _id = 0;
    Vec2 _start, _previous, _location;
};

} // namespace engine
