#include "generic/dates/date_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace vhcore {
namespace {

TEST(DateTimeTest, DayNumbersFollowTheProlepticGregorianCalendar) {
    struct Case {
        int32_t year, month, day;
        int64_t day_number;
    };
    const Case cases[] = {
        {1, 1, 1, 0},
        {1, 12, 31, 364},
        {4, 3, 1, 365 * 3 + 31 + 29},  // year 4 is a leap year
        {1601, 1, 1, FILE_TIME_ORIGIN_DATE_TIME / MILLISECONDS_PER_DAY},
        {1970, 1, 1, UNIX_ORIGIN_DATE_TIME / MILLISECONDS_PER_DAY},
        {2000, 2, 29, 730'178},
        {2100, 3, 1, 766'703},  // 2100 has no 29 February
        {0, 12, 31, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(day_number_from_civil(c.year, c.month, c.day), c.day_number) << c.year << "-" << c.month;
        int32_t y = 0, m = 0, d = 0;
        civil_from_day_number(c.day_number, y, m, d);
        EXPECT_EQ(y * 10000 + m * 100 + d, c.year * 10000 + c.month * 100 + c.day);
    }
    EXPECT_EQ(day_number_from_civil(2000, 1, 1) + 146'097, day_number_from_civil(2400, 1, 1));
}

TEST(DateTimeTest, SystemTimesBecomeLocalDateTimes) {
    const char* old_zone = std::getenv("TZ");
    const std::string saved = old_zone ? old_zone : "";
    setenv("TZ", "XYZ-5:30", 1);  // 5 h 30 min east of UTC, no daylight saving
    tzset();
    const int64_t seconds = 1'600'000'000;  // 2020-09-13 12:26:40 UTC
    const DATE_TIME local = date_time_from_system_time(seconds, 250'000'000);
    const DATE_TIME expected = day_number_from_civil(2020, 9, 13) * MILLISECONDS_PER_DAY +
                               (17 * 3600 + 56 * 60 + 40) * 1000 + 250;
    int64_t back_seconds = 0;
    int32_t back_nanoseconds = 0;
    const bool converted = system_time_from_date_time(local, back_seconds, back_nanoseconds);
    if (old_zone) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
    EXPECT_EQ(local, expected);
    ASSERT_TRUE(converted);
    EXPECT_EQ(back_seconds, seconds);
    EXPECT_EQ(back_nanoseconds, 250'000'000);
}

}  // namespace
}  // namespace vhcore
