#pragma once

// Container and clock chores. Static functions only.

#include <vector>

class StdUtils {
public:
    static bool isInVector(const std::vector<int>& values, int value);
    // Seconds since the epoch, with microseconds, from the system's time of day.
    static double getTimeOfDay();
};
