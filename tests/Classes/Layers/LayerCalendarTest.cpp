// The day change of the calendar comes at the next 05:00:05 local time after the server time.

#include <gtest/gtest.h>

#include "Layers/LayerCalendar.h"
#include "TimeZone.h"

TEST(LayerCalendarTest, TheDayChangeIsTheNextFiveOhFiveLocalTime) {
    const bnetest::TimeZone zone("TST-8");
    // 2026-01-10 at 04:59:00 in UTC+8.
    const long morning = 1767992340;
    const struct {
        const char* name;
        long time;
        long seconds;
    } cases[] = {
        {"a minute before five", morning, 65},
        {"at 05:00:05 itself, the next day's", morning + 65, 86400},
        {"five seconds past, the next day's", morning + 70, 86395},
        {"half past five", morning + 31 * 60, 84605},
        {"just after midnight", morning - 4 * 3600 - 59 * 60 + 1, 5 * 3600 + 5 - 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LayerCalendar::secondsUntilDayChange(c.time), c.seconds);
    }
}
