#include "generic/dates/date_time.h"

#include <ctime>

namespace vhcore {

namespace {

// Days from 1 January 1970 to 1 January of year 1.
constexpr int64_t kUnixDayOffset = 719'162;

int64_t floor_divide(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

constexpr int32_t kCumulativeDays[2][13] = {
    {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
    {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366},
};

bool is_leap(int32_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

void append_padded(STRING_BUILDER& out, int32_t value, int32_t width) {
    if (width == 3)
        out.append_format("%03d", value);
    else if (width == 2)
        out.append_format("%02d", value);
    else
        out.append_format("%d", value);
}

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

int32_t days_in_civil_month(int32_t year, int32_t month) {
    if (month < 1 || month > 12) return 31;
    const int32_t* table = kCumulativeDays[is_leap(year) ? 1 : 0];
    return table[month] - table[month - 1];
}

void split_time_of_day(int64_t milliseconds, int32_t& hours, int32_t& minutes, int32_t& seconds,
                       int32_t& milliseconds_out) {
    const int64_t in_day = milliseconds - floor_divide(milliseconds, MILLISECONDS_PER_DAY) * MILLISECONDS_PER_DAY;
    hours = static_cast<int32_t>(in_day / 3'600'000);
    minutes = static_cast<int32_t>(in_day / 60'000 % 60);
    seconds = static_cast<int32_t>(in_day / 1'000 % 60);
    milliseconds_out = static_cast<int32_t>(in_day % 1'000);
}

int64_t time_of_day_to_milliseconds(int32_t hours, int32_t minutes, int32_t seconds, int32_t milliseconds) {
    return static_cast<int64_t>(hours) * 3'600'000 + static_cast<int64_t>(minutes) * 60'000 +
           static_cast<int64_t>(seconds) * 1'000 + milliseconds;
}

int64_t day_number_with_day_of_month(int64_t day_number, int32_t day) {
    int32_t year = 0, month = 0, old_day = 0;
    civil_from_day_number(day_number, year, month, old_day);
    const int32_t length = days_in_civil_month(year, month);
    return day_number_from_civil(year, month, day > length ? length : day);
}

int64_t day_number_plus_months(int64_t day_number, int32_t months) {
    int32_t year = 0, month = 0, day = 0;
    civil_from_day_number(day_number, year, month, day);
    const int64_t total = static_cast<int64_t>(month - 1) + months;
    const int64_t years = floor_divide(total, 12);
    const int32_t new_year = static_cast<int32_t>(year + years);
    const int32_t new_month = static_cast<int32_t>(total - years * 12) + 1;
    const int32_t length = days_in_civil_month(new_year, new_month);
    return day_number_from_civil(new_year, new_month, day > length ? length : day);
}

DATE_TIME_PARTS get_date_time_parts(DATE_TIME date_time) {
    DATE_TIME_PARTS parts{};
    civil_from_day_number(floor_divide(date_time, MILLISECONDS_PER_DAY), parts.year, parts.month, parts.day);
    split_time_of_day(date_time, parts.hours, parts.minutes, parts.seconds, parts.milliseconds);
    return parts;
}

void write_date_time_parts(STRING_BUILDER& out, DATE_TIME date_time, const DATE_TIME_FORMAT& format) {
    const DATE_TIME_PARTS parts = get_date_time_parts(date_time);
    struct PIECE {
        int32_t bit;
        int32_t value;
        int32_t width;
    };
    const PIECE day{DATE_TIME_PART_DAY, parts.day, 2};
    const PIECE month{DATE_TIME_PART_MONTH, parts.month, 2};
    const PIECE year{DATE_TIME_PART_YEAR, parts.year, 0};
    const PIECE date_group[3] = {format.order == 1 ? day : year, month, format.order == 1 ? year : day};
    bool first = true;
    for (const PIECE& piece : date_group) {
        if (!(format.parts & piece.bit)) continue;
        if (!first && (format.separators & DATE_TIME_SLASHES)) out.append_char('/');
        append_padded(out, piece.value, piece.width);
        first = false;
    }
    const bool has_date = (format.parts & (DATE_TIME_PART_DAY | DATE_TIME_PART_MONTH | DATE_TIME_PART_YEAR)) != 0;
    const bool has_time = (format.parts & (DATE_TIME_PART_HOURS | DATE_TIME_PART_MINUTES | DATE_TIME_PART_SECONDS |
                                           DATE_TIME_PART_MILLISECONDS)) != 0;
    if (has_date && has_time) out.append_char(' ');

    const PIECE time_group[4] = {{DATE_TIME_PART_HOURS, parts.hours, 2},
                                 {DATE_TIME_PART_MINUTES, parts.minutes, 2},
                                 {DATE_TIME_PART_SECONDS, parts.seconds, 2},
                                 {DATE_TIME_PART_MILLISECONDS, parts.milliseconds, 3}};
    first = true;
    for (const PIECE& piece : time_group) {
        if (!(format.parts & piece.bit)) continue;
        if (!first) {
            if (format.separators & DATE_TIME_COLONS)
                out.append_char(':');
            else if (format.separators & DATE_TIME_COLONS_POINT)
                out.append_char(piece.bit == DATE_TIME_PART_MILLISECONDS ? '.' : ':');
        }
        append_padded(out, piece.value, piece.width);
        first = false;
    }
}

STRING format_date_time(DATE_TIME date_time, const DATE_TIME_FORMAT& format) {
    STRING_BUILDER out;
    write_date_time_parts(out, date_time, format);
    return out.to_string();
}

STRING format_date_time_standard(DATE_TIME date_time) { return format_date_time(date_time, DATE_TIME_FORMAT{}); }

}  // namespace vhcore
