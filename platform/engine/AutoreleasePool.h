#pragma once
// The one autorelease pool. Objects may be added from any thread; the pool is drained on the
// main thread at the end of each frame (Director::mainLoop), after the main-thread queue.

#include <mutex>
#include <vector>

namespace engine {

class Ref;

class AutoreleasePool {
public:
    static AutoreleasePool* getInstance();

    void addObject(Ref* object);
    // Releases every object added so far. Objects added while draining wait for the next drain.
    void clear();
    bool contains(const Ref* object) const;
    size_t size() const;

private:
    mutable std::mutex _mutex;
    std::vector<Ref*> _objects;
};

} // namespace engine
