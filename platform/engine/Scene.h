#pragma once
// The root of a node tree run by the director.

#include "engine/Ref.h"

namespace engine {

class Scene : public Ref {
public:
    ENGINE_CREATE_FUNC(Scene)
    virtual bool init() { return true; }

    virtual void onEnter() { _running = true; }
    virtual void onEnterTransitionDidFinish() {}
    virtual void onExit() { _running = false; }
    virtual void cleanup() {}
    bool isRunning() const { return _running; }

private:
    bool _running = false;
};

} // namespace engine
