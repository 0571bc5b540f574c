#pragma once

// Named stopwatches on the processor clock (clock(): processor time of the process, one
// million ticks a second), started at the beginning of a phase and read once. Main thread.

#include <map>
#include <string>

class TimeCountManager {
public:
    // The processor clock; tests put their own in its place.
    using Clock = long (*)();

    static TimeCountManager* getInstance();

    // A name already running keeps its first start.
    void startTimeCounter(std::string name);
    // The start in clock ticks, or -1 when the name is not running.
    int getStartTime(const std::string& name);
    // Milliseconds of processor time since the start, truncated, and the name stops; -1 when
    // it is not running.
    int finishTimeCounter(const std::string& name);

    // Null puts clock() back.
    static void setClock(Clock clock);

private:
    TimeCountManager() = default;

    // Start ticks by name, kept in a signed 32-bit int as the clock's value wraps there.
    std::map<std::string, int> _counters;
};
