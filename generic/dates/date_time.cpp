#include "generic/dates/date_time.h"

#include <ctime>

namespace vhcore {

namespace {

// Days from 1 January 1970 to 1 January of year 1.
constexpr int64_t kUnixDayOffset = 719'162;

int64_t floor_divide(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

int64_t day_number_from_civil(int32_t year, int32_t month, int32_t day) {
    // Years counted from March, so that the leap day ends the year.
    const int64_t y = static_cast<int64_t>(year) - (month <= 2 ? 1 : 0);
    const int64_t era = floor_divide(y, 400);
    const int64_t year_of_era = y - era * 400;
    const int64_t shifted_month = month > 2 ? month - 3 : month + 9;
    const int64_t day_of_year = (153 * shifted_month + 2) / 5 + day - 1;
    const int64_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    // 719,468 days lie between 1 March of year 0 and 1 January 1970.
    return era * 146'097 + day_of_era - 719'468 + kUnixDayOffset;
}

void civil_from_day_number(int64_t day_number, int32_t& year, int32_t& month, int32_t& day) {
    const int64_t z = day_number - kUnixDayOffset + 719'468;
    const int64_t era = floor_divide(z, 146'097);
    const int64_t day_of_era = z - era * 146'097;
    const int64_t year_of_era = (day_of_era - day_of_era / 1'460 + day_of_era / 36'524 - day_of_era / 146'096) / 365;
    const int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    const int64_t shifted_month = (5 * day_of_year + 2) / 153;
    day = static_cast<int32_t>(day_of_year - (153 * shifted_month + 2) / 5 + 1);
    month = static_cast<int32_t>(shifted_month < 10 ? shifted_month + 3 : shifted_month - 9);
    year = static_cast<int32_t>(year_of_era + era * 400 + (month <= 2 ? 1 : 0));
}

DATE_TIME date_time_from_system_time(int64_t seconds, int32_t nanoseconds) {
    const time_t t = static_cast<time_t>(seconds);
    tm local{};
    const int64_t offset = localtime_r(&t, &local) ? local.tm_gmtoff : 0;
    return (seconds + offset) * 1000 + nanoseconds / 1'000'000 + UNIX_ORIGIN_DATE_TIME;
}

bool system_time_from_date_time(DATE_TIME date_time, int64_t& seconds, int32_t& nanoseconds) {
    const int64_t day_number = floor_divide(date_time, MILLISECONDS_PER_DAY);
    const int64_t in_day = date_time - day_number * MILLISECONDS_PER_DAY;
    int32_t year = 0, month = 0, day = 0;
    civil_from_day_number(day_number, year, month, day);
    tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = static_cast<int>(in_day / 3'600'000);
    local.tm_min = static_cast<int>(in_day / 60'000 % 60);
    local.tm_sec = static_cast<int>(in_day / 1'000 % 60);
    local.tm_isdst = -1;
    // mktime answers -1 both for failure and for one second before 1970; only
    // a successful call fills in the weekday.
    local.tm_wday = -1;
    const time_t t = mktime(&local);
    if (t == static_cast<time_t>(-1) && local.tm_wday == -1) return false;
    seconds = static_cast<int64_t>(t);
    nanoseconds = static_cast<int32_t>(in_day % 1'000) * 1'000'000;
    return true;
}

DATE_TIME current_date_time() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return date_time_from_system_time(now.tv_sec, static_cast<int32_t>(now.tv_nsec));
}

}  // namespace vhcore
