#include "generic/translation/basic_translatable_calendar.h"

#include <algorithm>

#include "generic/dates/date_time.h"

namespace vhtranslation {

namespace {

constexpr int32_t kDaysBeforeMonth[2][13] = {
    {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
    {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366},
};

int32_t floor_mod(int64_t value, int64_t divisor) {
    const int64_t r = value % divisor;
    return static_cast<int32_t>(r < 0 ? r + divisor : r);
}

}  // namespace

bool is_leap_year(int32_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

CIVIL_DATE civil_from_day_number(const int32_t& day_number) {
    CIVIL_DATE date{};
    vhcore::civil_from_day_number(day_number, date.year, date.month, date.day);
    return date;
}

int32_t year_from_day_number(const int32_t& day_number) { return civil_from_day_number(day_number).year; }
int32_t month_from_day_number(const int32_t& day_number) { return civil_from_day_number(day_number).month; }
int32_t day_of_month_from_day_number(const int32_t& day_number) { return civil_from_day_number(day_number).day; }

int32_t weekday_from_day_number(const int32_t& day_number) {
    // Day 0 is a Monday: 2 on the scale that starts with Sunday.
    return floor_mod(static_cast<int64_t>(day_number) + 1, 7) + 1;
}

int32_t days_in_month_from_day_number(const int32_t& day_number) {
    const CIVIL_DATE date = civil_from_day_number(day_number);
    const int32_t* row = kDaysBeforeMonth[is_leap_year(date.year) ? 1 : 0];
    return row[date.month] - row[date.month - 1];
}

DATE_PARTS date_parts_from_day_number(const int32_t& day_number) {
    const CIVIL_DATE date = civil_from_day_number(day_number);
    const bool leap = is_leap_year(date.year);
    const int32_t day_of_year = kDaysBeforeMonth[leap ? 1 : 0][date.month - 1] + date.day - 1;
    DATE_PARTS parts{};
    parts.year = date.year;
    parts.month = date.month;
    parts.day = date.day;
    parts.day_of_year = day_of_year + 1;
    parts.weekday = weekday_from_day_number(day_number);
    parts.week_of_year = day_of_year / 7 + 1;
    parts.week_of_month = (date.day - 1) / 7 + 1;
    parts.leap_year = leap ? 1 : 0;
    return parts;
}

int32_t day_number_from_civil(const CIVIL_DATE& date) {
    // A month outside 1-12 is taken as the nearest one rather than read past
    // the table.
    const int32_t month = std::clamp(date.month, 1, 12);
    const int32_t* row = kDaysBeforeMonth[is_leap_year(date.year) ? 1 : 0];
    const int32_t day = std::min(date.day, row[month] - row[month - 1]);
    return static_cast<int32_t>(vhcore::day_number_from_civil(date.year, month, day));
}

}  // namespace vhtranslation
