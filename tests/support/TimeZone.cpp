#include "TimeZone.h"

#include <cstdlib>
#include <ctime>

namespace bnetest {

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
