#pragma once
// Reference counting in the engine's model: an object starts with one reference held by its
// creator; create functions hand that reference to the autorelease pool, which gives it up
// at the end of the frame unless someone retained the object.

#include <atomic>
#include <new>
#include <utility>

namespace engine {

class Ref {
public:
    void retain();
    void release();
    // Hands one reference to the autorelease pool. Callable from any thread.
    Ref* autorelease();
    unsigned int getReferenceCount() const { return _referenceCount.load(std::memory_order_relaxed); }

    virtual ~Ref();

protected:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

private:
    std::atomic<unsigned int> _referenceCount{1};
};

// Two-phase construction: allocate, run init with the arguments, autorelease; null when the
// allocation or init fails.
template <class T, class... Args> T* createAutoreleased(Args&&... args) {
    T* object = new (std::nothrow) T();
    if (object && object->init(std::forward<Args>(args)...)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

// The same for an init of another name or shape: `init(object)` says whether it worked.
template <class T, class Init> T* createAutoreleasedBy(Init&& init) {
    T* object = new (std::nothrow) T();
    if (object && std::forward<Init>(init)(object)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

// The same, but the one reference stays with the caller, who releases it. For objects made off
// the main thread: the pool is drained there at any moment, so an autoreleased object could be
// freed before its maker holds it.
template <class T, class... Args> T* createRetained(Args&&... args) {
    T* object = new (std::nothrow) T();
    if (object && object->init(std::forward<Args>(args)...)) return object;
    delete object;
    return nullptr;
}

} // namespace engine

// The usual `static T* create()` for a class whose init takes no arguments.
#define ENGINE_CREATE_FUNC(T)                                                                                          \
    static T* create() { return ::engine::createAutoreleased<T>(); }
