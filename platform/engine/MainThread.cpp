#include "engine/MainThread.h"

#include <atomic>
#include <thread>

namespace engine {

namespace {
std::atomic<std::thread::id> g_mainThread{std::this_thread::get_id()};
}

void setMainThreadToCurrent() { g_mainThread.store(std::this_thread::get_id()); }

bool isMainThread() { return g_mainThread.load() == std::this_thread::get_id(); }

} // namespace engine
