#include "TimeZone.h"

#include <cstdlib>
#include <ctime>

namespace bnetest {

// setenv is unsafe while another thread reads the environment: the tests that change the zone
// run none beside it.
TimeZone::TimeZone(const std::string& zone) {
    if (const char* tz = std::getenv("TZ")) _previous = tz;
    ::setenv("TZ", zone.c_str(), 1);
    ::tzset();
}

TimeZone::~TimeZone() {
    if (_previous) {
        ::setenv("TZ", _previous->c_str(), 1);
    } else {
        ::unsetenv("TZ");
    }
    ::tzset();
}

} // namespace bnetest
