/*
 * Keeps an atomic reference count and deletes the object with its last release.
 */
#include "engine/Ref.h"

#include "engine/AutoreleasePool.h"
#include "engine/Log.h"

namespace engine {

Ref::~Ref() = default;

void Ref::retain() {
    ENGINE_ASSERT(_referenceCount.load(std::memory_order_relaxed) > 0, "retain of a released object");
    _referenceCount.fetch_add(1, std::memory_order_relaxed);
}

void Ref::release() {
    // fetch_sub returns the count before, so 1 means this was the last reference. The
    // acquire-release order lets the deleting thread see the others' earlier writes.
    unsigned int before = _referenceCount.fetch_sub(1, std::memory_order_acq_rel);
    ENGINE_ASSERT(before > 0, "release of a released object");
    if (before == 1) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance()->addObject(this);
    return this;
}

} // namespace engine
