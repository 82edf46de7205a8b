#pragma once
// The date-time scale: signed 64-bit milliseconds of local time since
// 1 January of year 1, 00:00 (proleptic Gregorian calendar). Log entries,
// file times and date-time values all use it.
#include <cstdint>

#include "generic/core/string.h"
#include "generic/core/string_builder.h"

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

// Days in a month of the Gregorian calendar (31 for a month outside 1-12).
int32_t days_in_civil_month(int32_t year, int32_t month);

// The time of day of a date-time's milliseconds, normalised into the day
// first (a negative value counts back from the day's end), and back.
void split_time_of_day(int64_t milliseconds, int32_t& hours, int32_t& minutes, int32_t& seconds,
                       int32_t& milliseconds_out);
int64_t time_of_day_to_milliseconds(int32_t hours, int32_t minutes, int32_t seconds, int32_t milliseconds);

// The same year and month with `day`, clamped down to the month's length; a
// day below 1 is not clamped and moves before the month.
int64_t day_number_with_day_of_month(int64_t day_number, int32_t day);
// The month moved by a signed count, the year carried, the day kept and
// clamped to the new month's length.
int64_t day_number_plus_months(int64_t day_number, int32_t months);

struct DATE_TIME_PARTS {
    int32_t year, month, day, hours, minutes, seconds, milliseconds;
};

// Bits of DATE_TIME_FORMAT::parts.
enum DATE_TIME_PART_BITS : int32_t {
    DATE_TIME_PART_DAY = 1,
    DATE_TIME_PART_MONTH = 2,
    DATE_TIME_PART_YEAR = 4,
    DATE_TIME_PART_HOURS = 8,
    DATE_TIME_PART_MINUTES = 16,
    DATE_TIME_PART_SECONDS = 32,
    DATE_TIME_PART_MILLISECONDS = 64,
};

// Bits of DATE_TIME_FORMAT::separators: "/" between date parts; ":" between
// all time parts; ":" between time parts but "." before the milliseconds
// (the colon bit wins). Without them parts are joined directly.
enum DATE_TIME_SEPARATOR_BITS : int32_t {
    DATE_TIME_SLASHES = 0x02,
    DATE_TIME_COLONS = 0x08,
    DATE_TIME_COLONS_POINT = 0x10,
};

struct DATE_TIME_FORMAT {
    int32_t parts = 0x7F;
    uint8_t order = 1;  // 1: day, month, year; otherwise year, month, day
    int32_t separators = DATE_TIME_SLASHES | DATE_TIME_COLONS;
};

DATE_TIME_PARTS get_date_time_parts(DATE_TIME date_time);
// Appends the selected parts: the date group, a space when both groups are
// there, the time group; every part but the year has two digits, the
// milliseconds three.
void write_date_time_parts(STRING_BUILDER& out, DATE_TIME date_time, const DATE_TIME_FORMAT& format);
STRING format_date_time(DATE_TIME date_time, const DATE_TIME_FORMAT& format);
// dd/mm/yyyy hh:mm:ss:mmm
STRING format_date_time_standard(DATE_TIME date_time);

}  // namespace vhcore
