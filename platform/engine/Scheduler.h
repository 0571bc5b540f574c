#pragma once
// Per-frame updates, interval timers, keyed one-shots and the main-thread queue.
//
// Frame model (Director::mainLoop calls update, then drainMainThreadQueue):
//   - updates run by priority, lowest first (the action manager holds the system priority,
//     so actions step before every other update), then timers in the order they were made,
//     then the main-thread queue;
//   - anything scheduled during frame N, or between frames N and N+1, first runs in N+1;
//   - a timer fires when its accumulated time reaches its interval (within 1 microsecond, so
//     that 60 frames of 1/60 s make one second); a tick longer than several intervals fires
//     it once per interval, in order;
//   - scheduling again under a target's key replaces the first timer, which then never fires;
//   - unscheduling from inside a callback is safe;
//   - a closure posted to the main-thread queue while the queue drains runs in the next frame.
// Everything but performOnMainThread is for the main thread only.

#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

class Scheduler {
public:
    using Callback = std::function<void(float)>;

    static constexpr unsigned int REPEAT_FOREVER = UINT_MAX - 1;
    static constexpr int PRIORITY_SYSTEM = INT_MIN;
    static constexpr double TIME_EPSILON = 1e-6;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // One per-frame update per target; scheduling again replaces it.
    void scheduleUpdate(const void* target, int priority, bool paused, Callback update);
    template <class T> void scheduleUpdate(T* target, int priority, bool paused) {
        scheduleUpdate(target, priority, paused, [target](float dt) { target->update(dt); });
    }
    void unscheduleUpdate(const void* target);

    // Fires after `delay`, then every `interval`, `repeat` more times (REPEAT_FOREVER: endless).
    void schedule(Callback callback, const void* target, float interval, unsigned int repeat, float delay, bool paused,
                  const std::string& key);
    void schedule(Callback callback, const void* target, float interval, bool paused, const std::string& key) {
        schedule(std::move(callback), target, interval, REPEAT_FOREVER, 0.0f, paused, key);
    }
    void scheduleOnce(Callback callback, const void* target, float delay, const std::string& key) {
        schedule(std::move(callback), target, 0.0f, 0, delay, false, key);
    }
    void unschedule(const std::string& key, const void* target);
    void unscheduleAllForTarget(const void* target);
    void unscheduleAll();
    bool isScheduled(const std::string& key, const void* target) const;
    bool isUpdateScheduled(const void* target) const;

    // A paused target's updates and timers do not run (and its timers gather no time).
    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    // Thread-safe: runs the closure on the main thread in a coming frame, in posting order.
    void performOnMainThread(std::function<void()> function);
    size_t pendingMainThreadFunctions() const;
    // Thread-safe: blocks until a closure is queued for the main thread or the timeout passes;
    // true when one is queued. For loops that idle between frames while other threads work.
    bool waitForMainThreadFunctions(std::chrono::milliseconds timeout) const;

    void setTimeScale(float scale) { _timeScale = scale; }
    float getTimeScale() const { return _timeScale; }

    // One frame's updates and timers.
    void update(float dt);
    // Runs the closures posted so far; the director calls it every frame, paused or not.
    void drainMainThreadQueue();

private:
    struct UpdateEntry;
    struct Timer;
    using TimerKey = std::pair<const void*, std::string>;
    struct TimerKeyHash {
        size_t operator()(const TimerKey& k) const noexcept;
    };

    void runTimer(Timer& timer, double dt);
    void mergePending();
    void sweep();

    std::vector<std::unique_ptr<UpdateEntry>> _updates; // sorted by priority, then arrival
    std::vector<std::unique_ptr<UpdateEntry>> _pendingUpdates;
    std::unordered_map<const void*, UpdateEntry*> _updateByTarget;

    std::vector<std::unique_ptr<Timer>> _timers; // arrival order
    std::vector<std::unique_ptr<Timer>> _pendingTimers;
    std::unordered_map<TimerKey, Timer*, TimerKeyHash> _timerByKey;

    std::unordered_set<const void*> _pausedTargets;
    float _timeScale = 1.0f;
    bool _needsSweep = false;

    mutable std::mutex _queueMutex;
    mutable std::condition_variable _queueCondition;
    std::vector<std::function<void()>> _queue;
};

} // namespace engine
