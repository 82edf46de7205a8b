#include "generic/translation/basic_translatable_calendar.h"

#include <gtest/gtest.h>

namespace vhtranslation {
namespace {

TEST(DayNumbers, KnownDays) {
    const CIVIL_DATE first = civil_from_day_number(0);
    EXPECT_EQ(first.year, 1);
    EXPECT_EQ(first.month, 1);
    EXPECT_EQ(first.day, 1);
    EXPECT_EQ(weekday_from_day_number(0), 2);  // Monday

    const CIVIL_DATE before = civil_from_day_number(-1);
    EXPECT_EQ(before.year, 0);
    EXPECT_EQ(before.month, 12);
    EXPECT_EQ(before.day, 31);
    EXPECT_EQ(weekday_from_day_number(-1), 1);  // Sunday

    EXPECT_EQ(day_number_from_civil({1900, 1, 1}), 693595);
    EXPECT_EQ(year_from_day_number(693595), 1900);
    // 1 January 2000 was a Saturday.
    const int32_t y2k = day_number_from_civil({2000, 1, 1});
    EXPECT_EQ(weekday_from_day_number(y2k), 7);
}

TEST(DayNumbers, RoundTripAcrossCycles) {
    for (int32_t d = -150000; d <= 800000; d += 997) {
        const CIVIL_DATE c = civil_from_day_number(d);
        EXPECT_EQ(day_number_from_civil(c), d);
        EXPECT_EQ(month_from_day_number(d), c.month);
        EXPECT_EQ(day_of_month_from_day_number(d), c.day);
    }
}

TEST(DayNumbers, DaysPastTheMonthEndAreClamped) {
    EXPECT_EQ(day_number_from_civil({1900, 2, 29}), day_number_from_civil({1900, 2, 28}));
    EXPECT_EQ(day_number_from_civil({2023, 2, 31}), day_number_from_civil({2023, 2, 28}));
    const CIVIL_DATE leap = civil_from_day_number(day_number_from_civil({2000, 2, 29}));
    EXPECT_EQ(leap.month, 2);
    EXPECT_EQ(leap.day, 29);
    // A day of 0 is not clamped: the last day of the month before.
    EXPECT_EQ(day_number_from_civil({2001, 3, 0}), day_number_from_civil({2001, 2, 28}));
    EXPECT_EQ(days_in_month_from_day_number(day_number_from_civil({1900, 2, 1})), 28);
    EXPECT_EQ(days_in_month_from_day_number(day_number_from_civil({2000, 2, 10})), 29);
    EXPECT_EQ(days_in_month_from_day_number(day_number_from_civil({2000, 12, 10})), 31);
}

TEST(DayNumbers, DateParts) {
    const DATE_PARTS p = date_parts_from_day_number(day_number_from_civil({2000, 3, 15}));
    EXPECT_EQ(p.year, 2000);
    EXPECT_EQ(p.month, 3);
    EXPECT_EQ(p.day, 15);
    EXPECT_EQ(p.day_of_year, 31 + 29 + 15);
    EXPECT_EQ(p.weekday, 4);  // a Wednesday
    EXPECT_EQ(p.week_of_year, (31 + 29 + 14) / 7 + 1);
    EXPECT_EQ(p.week_of_month, 3);
    EXPECT_EQ(p.leap_year, 1);
    EXPECT_EQ(date_parts_from_day_number(day_number_from_civil({1900, 12, 31})).leap_year, 0);
}

}  // namespace
}  // namespace vhtranslation
