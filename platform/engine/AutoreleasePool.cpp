/*
 * Collects objects under a lock and later gives each entry one release. Adding does not retain, so
 * the pool takes over a reference, and an object added twice is released twice.
 */
#include "engine/AutoreleasePool.h"

#include <algorithm>

#include "engine/Ref.h"

namespace engine {

AutoreleasePool* AutoreleasePool::getInstance() {
    static AutoreleasePool pool;
    return &pool;
}

void AutoreleasePool::addObject(Ref* object) {
    std::lock_guard<std::mutex> lock(_mutex);
    _objects.push_back(object);
}

void AutoreleasePool::clear() {
    std::vector<Ref*> drained;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        drained.swap(_objects);
    }
    // Runs outside the lock, because a destructor may add to the pool and would deadlock on this
    // mutex.
    for (Ref* object : drained) object->release();
}

bool AutoreleasePool::contains(const Ref* object) const {
    std::lock_guard<std::mutex> lock(_mutex);
    return std::find(_objects.begin(), _objects.end(), object) != _objects.end();
}

size_t AutoreleasePool::size() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _objects.size();
}

} // namespace engine
