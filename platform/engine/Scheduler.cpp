/*
 * Runs per-frame updates in priority order, then keyed timers, and separately holds functions
 * posted for the main thread. The entry lists own the entries, while the two maps hold plain
 * pointers to the live ones for lookup. Because callbacks may schedule and unschedule during
 * update(), new entries wait in pending lists until the next update() and removed ones are only
 * marked dead until sweep(). Only the posted queue is guarded by a mutex; update() does not drain
 * it.
 */
#include "engine/Scheduler.h"

#include <algorithm>

#include "engine/MainThread.h"

namespace engine {

struct Scheduler::UpdateEntry {
    const void* target;
    int priority;
    Callback callback;
    bool dead = false;
};

struct Scheduler::Timer {
    const void* target;
    std::string key;
    Callback callback;
    double interval;
    double delay;
    // Counts the runs after the first, so 0 fires once and 2 fires three times; REPEAT_FOREVER has
    // no limit.
    unsigned int repeat;
    bool useDelay;
    double elapsed = 0;
    unsigned int timesExecuted = 0;
    bool dead = false;
};

size_t Scheduler::TimerKeyHash::operator()(const TimerKey& k) const noexcept {
    return std::hash<const void*>()(k.first) ^ (std::hash<std::string>()(k.second) * 31);
}

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

void Scheduler::scheduleUpdate(const void* target, int priority, bool paused, Callback update) {
    ENGINE_ASSERT_MAIN_THREAD();
    // A target has at most one live update, so scheduling again replaces the old one.
    unscheduleUpdate(target);
    auto entry = std::make_unique<UpdateEntry>(UpdateEntry{target, priority, std::move(update)});
    _updateByTarget[target] = entry.get();
    _pendingUpdates.push_back(std::move(entry));
    // Passing false does not resume a target that is already paused.
    if (paused) _pausedTargets.insert(target);
}

void Scheduler::unscheduleUpdate(const void* target) {
    auto it = _updateByTarget.find(target);
    if (it == _updateByTarget.end()) return;
    // Marked rather than destroyed, because update() may be inside this very entry's callback.
    it->second->dead = true;
    _updateByTarget.erase(it);
    _needsSweep = true;
}

void Scheduler::schedule(Callback callback, const void* target, float interval, unsigned int repeat, float delay,
                         bool paused, const std::string& key) {
    ENGINE_ASSERT_MAIN_THREAD();
    // Replaces a timer with the same key and target; the new one starts counting from zero.
    unschedule(key, target);
    auto timer = std::make_unique<Timer>(
        Timer{target, key, std::move(callback), std::max(0.0f, interval), std::max(0.0f, delay), repeat, delay > 0});
    _timerByKey[{target, key}] = timer.get();
    _pendingTimers.push_back(std::move(timer));
    if (paused) _pausedTargets.insert(target);
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    auto it = _timerByKey.find({target, key});
    if (it == _timerByKey.end()) return;
    it->second->dead = true;
    _timerByKey.erase(it);
    _needsSweep = true;
}

// Walking the lists while unscheduling works because unschedule() only marks timers and erases map
// entries; the key passed by reference stays alive for the same reason.
void Scheduler::unscheduleAllForTarget(const void* target) {
    unscheduleUpdate(target);
    for (auto* list : {&_timers, &_pendingTimers})
        for (auto& timer : *list)
            if (timer->target == target && !timer->dead) unschedule(timer->key, target);
    // Pauses are remembered by address, so without this a new object at the same address would
    // start out paused.
    _pausedTargets.erase(target);
}

// Functions already posted for the main thread stay queued.
void Scheduler::unscheduleAll() {
    for (auto* list : {&_updates, &_pendingUpdates})
        for (auto& entry : *list) entry->dead = true;
    for (auto* list : {&_timers, &_pendingTimers})
        for (auto& timer : *list) timer->dead = true;
    _updateByTarget.clear();
    _timerByKey.clear();
    _pausedTargets.clear();
    _needsSweep = true;
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return _timerByKey.count({target, key}) != 0;
}

bool Scheduler::isUpdateScheduled(const void* target) const { return _updateByTarget.count(target) != 0; }

void Scheduler::pauseTarget(const void* target) { _pausedTargets.insert(target); }
void Scheduler::resumeTarget(const void* target) { _pausedTargets.erase(target); }
bool Scheduler::isTargetPaused(const void* target) const { return _pausedTargets.count(target) != 0; }

void Scheduler::performOnMainThread(std::function<void()> function) {
    std::lock_guard<std::mutex> lock(_queueMutex);
    _queue.push_back(std::move(function));
    // Under the lock: once it is released the poster no longer touches the scheduler, which
    // the main thread may then destroy.
    _queueCondition.notify_all();
}

// Returns true as soon as something is queued, false on timeout, and runs nothing itself.
bool Scheduler::waitForMainThreadFunctions(std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(_queueMutex);
    return _queueCondition.wait_for(lock, timeout, [this] { return !_queue.empty(); });
}

size_t Scheduler::pendingMainThreadFunctions() const {
    std::lock_guard<std::mutex> lock(_queueMutex);
    return _queue.size();
}

void Scheduler::mergePending() {
    for (auto& entry : _pendingUpdates) {
        if (entry->dead) continue;
        // Lower priorities run first and equal ones in the order they were scheduled: a new 0
        // among 0, 0, 5 goes in at index 2.
        auto pos = std::upper_bound(_updates.begin(), _updates.end(), entry->priority,
                                    [](int p, const std::unique_ptr<UpdateEntry>& e) { return p < e->priority; });
        _updates.insert(pos, std::move(entry));
    }
    _pendingUpdates.clear();
    for (auto& timer : _pendingTimers)
        if (!timer->dead) _timers.push_back(std::move(timer));
    _pendingTimers.clear();
}

// Must not run during the loops in update(), since erasing shifts the indices and destroys entries
// still referred to.
void Scheduler::sweep() {
    std::erase_if(_updates, [](const std::unique_ptr<UpdateEntry>& e) { return e->dead; });
    std::erase_if(_timers, [](const std::unique_ptr<Timer>& t) { return t->dead; });
    _needsSweep = false;
}

void Scheduler::runTimer(Timer& timer, double dt) {
    auto finish = [&] {
        // If the callback rescheduled the same key, this timer is already dead and the map holds
        // its replacement, which unschedule() would remove.
        if (!timer.dead) unschedule(timer.key, timer.target);
    };
    auto fire = [&](double elapsed) {
        ++timer.timesExecuted;
        // The callback may unschedule or replace this timer; a copy keeps its closure alive.
        Callback callback = timer.callback;
        callback(static_cast<float>(elapsed));
        return !timer.dead && (timer.repeat == REPEAT_FOREVER || timer.timesExecuted <= timer.repeat);
    };

    timer.elapsed += dt;
    if (timer.useDelay) {
        if (timer.elapsed + TIME_EPSILON < timer.delay) return;
        timer.useDelay = false;
        // Time beyond the delay counts towards the interval. With a delay of 1, an interval of 0.5
        // and a first step of 1.6, the timer fires for the delay, then once for the interval, and
        // keeps 0.1.
        timer.elapsed = std::max(0.0, timer.elapsed - timer.delay);
        if (!fire(timer.delay)) return finish();
        if (timer.interval <= 0) return; // an interval of 0 fires at most once per frame
    }
    if (timer.interval <= 0) {
        double elapsed = timer.elapsed;
        timer.elapsed = 0;
        if (!fire(elapsed)) finish();
        return;
    }
    // A long frame is made up with several calls, each given the interval rather than the frame
    // time: 1.2 at an interval of 0.5 fires twice and keeps 0.2.
    while (timer.elapsed + TIME_EPSILON >= timer.interval) {
        timer.elapsed = std::max(0.0, timer.elapsed - timer.interval);
        if (!fire(timer.interval)) return finish();
    }
}

void Scheduler::update(float dt) {
    ENGINE_ASSERT_MAIN_THREAD();
    const double scaled = static_cast<double>(dt) * _timeScale;
    mergePending();

    // Entries added from callbacks land in the pending lists, so these loops never see them.
    for (size_t i = 0; i < _updates.size(); ++i) {
        UpdateEntry& entry = *_updates[i];
        // Checked for each entry in turn, since an earlier callback in this frame may have
        // unscheduled or paused the target.
        if (entry.dead || _pausedTargets.count(entry.target)) continue;
        Callback callback = entry.callback;
        callback(static_cast<float>(scaled));
    }
    for (size_t i = 0; i < _timers.size(); ++i) {
        Timer& timer = *_timers[i];
        // A paused timer is not advanced at all, so it resumes with the time it had left.
        if (timer.dead || _pausedTargets.count(timer.target)) continue;
        runTimer(timer, scaled);
    }
    if (_needsSweep) sweep();
}

void Scheduler::drainMainThreadQueue() {
    std::vector<std::function<void()>> queue;
    {
        std::lock_guard<std::mutex> lock(_queueMutex);
        // The functions run after the lock is released, so they can post more without deadlocking;
        // those wait for the next drain.
        queue.swap(_queue);
    }
    for (auto& function : queue) function();
}

} // namespace engine
