#pragma once
// The main thread is the engine's frame-loop thread (the GL thread on the phone). Engine
// objects are touched there only; builds with the debug tools assert it.
//
// Other threads (the HTTP workers, the Java side's threads) reach it through postToMainThread
// and give up their references through releaseOnMainThread: never through
// Director::getInstance, which makes no director off the main thread.

#include <functional>

#include "engine/Log.h"

namespace engine {

class Ref;

// The thread that loaded the engine, unless a platform start names its frame-loop thread
// with setMainThreadToCurrent before it makes the director.
void setMainThreadToCurrent();
bool isMainThread();

// Thread-safe: queues the work for the main thread's coming frame, after what was posted
// before it (the scheduler's main-thread queue). With no director (none made yet, or
// destroyed) the work is dropped, with a log line, and false is returned: the work is then
// destroyed on the calling thread.
bool postToMainThread(std::function<void()> work);

// Thread-safe: gives up one reference on the main thread. There it goes at the end of the
// frame (the caller may still be inside the object); elsewhere it goes through
// postToMainThread. With no director the reference is kept (and logged): freeing engine
// objects on another thread is worse than keeping them.
void releaseOnMainThread(Ref* ref);

} // namespace engine

#define ENGINE_ASSERT_MAIN_THREAD() ENGINE_ASSERT(::engine::isMainThread(), "not on the main thread")
