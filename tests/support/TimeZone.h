#pragma once
// Sets the process's time zone (TZ, then tzset) for as long as it lives and restores the one
// before. POSIX zone texts ("TST-8" is UTC+8) need no zone database.

#include <optional>
#include <string>

namespace bnetest {

class TimeZone {
public:
    explicit TimeZone(const std::string& zone);
    ~TimeZone();
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;

private:
    std::optional<std::string> _previous;
};

} // namespace bnetest
