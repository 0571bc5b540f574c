#pragma once
// The main thread is the engine's frame-loop thread (the GL thread on the phone). Engine
// objects are touched there only; builds with the debug tools assert it.

#include "engine/Log.h"

namespace engine {

// Makes the calling thread the main thread. The director does this when it is created.
void setMainThreadToCurrent();
bool isMainThread();

} // namespace engine

#define ENGINE_ASSERT_MAIN_THREAD() ENGINE_ASSERT(::engine::isMainThread(), "not on the main thread")
