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

TEST(DateTimeTest, FormatsTheSelectedParts) {
    const DATE_TIME march_5 = day_number_from_civil(2024, 3, 5) * MILLISECONDS_PER_DAY;
    const DATE_TIME morning = march_5 + time_of_day_to_milliseconds(9, 5, 7, 45);
    struct Case {
        DATE_TIME value;
        DATE_TIME_FORMAT format;
        const char* text;
    };
    const Case cases[] = {
        {FILE_TIME_ORIGIN_DATE_TIME, DATE_TIME_FORMAT{}, "01/01/1601 00:00:00:000"},
        {march_5, {0x07, 0, 0x02}, "2024/03/05"},
        {march_5, {0x07, 0, 0}, "20240305"},
        {march_5, {0x06, 1, 0x02}, "03/2024"},  // no separator before the first written part
        {morning, {0x78, 0, 0x10}, "09:05:07.045"},
        {morning, {0x78, 0, 0x08}, "09:05:07:045"},
        {morning, {0x78, 0, 0x18}, "09:05:07:045"},  // the colon bit wins
        {morning, {0x18, 0, 0}, "0905"},
        {morning, {0x0C, 1, 0x0A}, "2024 09"},
        {-1, {0x7F, 1, 0x0A}, "31/12/0 23:59:59:999"},
    };
    for (const Case& c : cases) EXPECT_EQ(std::string(format_date_time(c.value, c.format).view()), c.text) << c.text;
    EXPECT_EQ(std::string(format_date_time_standard(FILE_TIME_ORIGIN_DATE_TIME).view()), "01/01/1601 00:00:00:000");
}

TEST(DateTimeTest, TimeOfDaySplitsWithinTheDay) {
    int32_t h = 0, m = 0, s = 0, ms = 0;
    split_time_of_day(MILLISECONDS_PER_DAY * 3 + time_of_day_to_milliseconds(13, 4, 5, 6), h, m, s, ms);
    EXPECT_EQ(h * 1'000'000 + m * 10'000 + s * 100 + ms, 13'040'506);
    split_time_of_day(-60'000, h, m, s, ms);  // one minute before midnight
    EXPECT_EQ(h * 100 + m, 2359);
}

TEST(DateTimeTest, DayNumbersMoveByMonthsAndDays) {
    const int64_t jan31 = day_number_from_civil(2024, 1, 31);
    EXPECT_EQ(day_number_plus_months(jan31, 1), day_number_from_civil(2024, 2, 29));
    EXPECT_EQ(day_number_plus_months(jan31, -1), day_number_from_civil(2023, 12, 31));
    EXPECT_EQ(day_number_plus_months(jan31, -13), day_number_from_civil(2022, 12, 31));
    EXPECT_EQ(day_number_plus_months(jan31, 25), day_number_from_civil(2026, 2, 28));
    for (int32_t day : {1, 14, 28})
        EXPECT_EQ(day_number_with_day_of_month(day_number_from_civil(2023, 2, day), 31), day_number_from_civil(2023, 2, 28));
    EXPECT_EQ(day_number_with_day_of_month(day_number_from_civil(2023, 2, 10), 0), day_number_from_civil(2023, 1, 31));
}

}  // namespace
}  // namespace vhcore
