/*
 * Searches an int vector linearly and reads the wall clock, which can jump when the system time is
 * set.
 */
#include "StdUtils.h"

#include <sys/time.h>

#include <algorithm>

bool StdUtils::isInVector(const std::vector<int>& values, int value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

double StdUtils::getTimeOfDay() {
    struct timeval now;
    ::gettimeofday(&now, nullptr);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_usec) * 0.000001;
}
