#pragma once
// The date-time scale: signed 64-bit milliseconds of local time since
// 1 January of year 1, 00:00 (proleptic Gregorian calendar). Log entries,
// file times and date-time values all use it.
#include <cstdint>

namespace vhcore {

using DATE_TIME = int64_t;

constexpr int64_t MILLISECONDS_PER_DAY = 86'400'000;
// Milliseconds from year 1 to 1 January 1601, the origin of Windows file times.
constexpr int64_t FILE_TIME_ORIGIN_DATE_TIME = 50'491'123'200'000;
// Milliseconds from year 1 to 1 January 1970, the origin of POSIX times.
constexpr int64_t UNIX_ORIGIN_DATE_TIME = 62'135'596'800'000;

// Day numbers count days from 1 January of year 1 (day 0); 400-year cycles
// have 146,097 days. Negative day numbers lie before year 1.
int64_t day_number_from_civil(int32_t year, int32_t month, int32_t day);
void civil_from_day_number(int64_t day_number, int32_t& year, int32_t& month, int32_t& day);

// A POSIX time (UTC seconds and nanoseconds) as a local date-time.
DATE_TIME date_time_from_system_time(int64_t seconds, int32_t nanoseconds);
// The local date-time as a POSIX time; false when the C runtime cannot
// represent it.
bool system_time_from_date_time(DATE_TIME date_time, int64_t& seconds, int32_t& nanoseconds);
// Now, as a local date-time.
DATE_TIME current_date_time();

}  // namespace vhcore
