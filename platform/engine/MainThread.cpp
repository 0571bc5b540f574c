/*
 * Remembers one thread id and compares callers against it, so that other threads can hand closures
 * to the director's scheduler, and references back to the frame loop, instead of touching engine
 * objects themselves.
 */
#include "engine/MainThread.h"

#include <atomic>
#include <mutex>
#include <thread>

#include "engine/Director.h"
#include "engine/Ref.h"
#include "engine/Scheduler.h"

namespace engine {

namespace {
std::atomic<std::thread::id> g_mainThread{std::this_thread::get_id()};
}

void setMainThreadToCurrent() { g_mainThread.store(std::this_thread::get_id()); }

bool isMainThread() { return g_mainThread.load() == std::this_thread::get_id(); }

bool postToMainThread(std::function<void()> work) {
    // Held while the closure is queued: the director cannot go between the peek and the push.
    std::lock_guard<std::mutex> lock(Director::lifeMutex());
    Director* director = Director::peekInstance();
    if (!director) {
        log("postToMainThread: no director; the work is dropped");
        return false;
    }
    director->getScheduler()->performOnMainThread(std::move(work));
    return true;
}

void releaseOnMainThread(Ref* ref) {
    if (!ref) return;
    if (isMainThread()) {
        ref->autorelease();
        return;
    }
    // The result can be ignored: the closure holds ref as a raw pointer, so dropping it releases
    // nothing.
    postToMainThread([ref] { ref->release(); });
}

} // namespace engine
