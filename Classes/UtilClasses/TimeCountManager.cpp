/*
 * Keeps start ticks by name and turns them into elapsed milliseconds when a counter is finished.
 * Starts and ends both read now(), so they share one clock and one 32-bit wrap.
 */
#include "TimeCountManager.h"

#include <cstdint>
#include <ctime>

namespace {

long processorClock() { return static_cast<long>(std::clock()); }

TimeCountManager::Clock g_clock = processorClock;

// Keeps the low 32 bits: 3,000,000,000 ticks become -1,294,967,296.
int now() { return static_cast<int>(static_cast<int32_t>(static_cast<uint32_t>(g_clock()))); }

} // namespace

TimeCountManager* TimeCountManager::getInstance() {
    static auto* instance = new TimeCountManager();
    return instance;
}

void TimeCountManager::setClock(Clock clock) { g_clock = clock ? clock : processorClock; }

void TimeCountManager::startTimeCounter(std::string name) { _counters.try_emplace(std::move(name), now()); }

int TimeCountManager::getStartTime(const std::string& name) {
    auto it = _counters.find(name);
    return it == _counters.end() ? -1 : it->second;
}

int TimeCountManager::finishTimeCounter(const std::string& name) {
    auto it = _counters.find(name);
    if (it == _counters.end()) return -1;
    // Modulo 2^32, so that a clock that wrapped past the int's range since the start still
    // gives the time elapsed.
    const auto elapsed = static_cast<int32_t>(static_cast<uint32_t>(now()) - static_cast<uint32_t>(it->second));
    _counters.erase(it);
    return elapsed / 1000;
}
