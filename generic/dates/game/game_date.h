#pragma once
// The date of the game world: a calendar day (year and day of the year) with
// an optional kick-off time as a quarter-hour slot. Four bytes, copied by
// value; every operation is a pure computation.
//
// Day word: bits 0-8 the day of the year (1 = 1 January, 0 = no day), bits
// 9-15 the time slot. Slot 0 is no time, 1-72 the quarter hours 06:00-23:45,
// 127 the special time 17:55 (counted and ordered as slot 49, 18:00); slots
// 80-126 never arise and read as 0. A day has 73 steps: slot 0, then the 72
// quarter hours.
//
// 1 January 1900 with no time is the default and the unset date (unset
// whatever its slot).
#include <atomic>
#include <cstdint>

#include "generic/core/string.h"
#include "generic/core/token_parser.h"
#include "generic/dates/date_time.h"
#include "generic/streams/stream.h"

namespace vhcore {
class TYPED_VALUE;
}

namespace cvdate {

// The order of day, month and year in date texts and in dates read with
// parse_in_date_order: 0 day-month-year (the initial value), 1 month-day-
// year, any other value year-month-day.
extern std::atomic<uint8_t> date_display_order;

bool is_leap_year(uint16_t year);
// Days before each month minus one, ordinary and leap: day of the year =
// table[month - 1] + day of month + 1.
extern const int16_t days_before_month_minus_one[2][12];

// Slot values.
constexpr uint8_t NO_TIME_SLOT = 0;
constexpr uint8_t LAST_TIME_SLOT = 72;
constexpr uint8_t SPECIAL_TIME_SLOT = 127;  // 17:55
constexpr int16_t SPECIAL_TIME = 1755;

// The prefix increment of a month byte, to walk the twelve months.
inline uint8_t& increment_month(uint8_t& month) { return ++month; }

class VH_DATE {
public:
    constexpr VH_DATE() = default;
    // A date of explicit parts; a day of the year of 0 means no day.
    static constexpr VH_DATE from_parts(uint16_t day_of_year, uint16_t year, uint8_t slot = 0) {
        VH_DATE d;
        d.day_word = static_cast<uint16_t>((day_of_year & 0x1FF) | ((slot & 0x7F) << 9));
        d.year = year;
        return d;
    }
    // The packed form: year << 17 | day of year << 8 | slot.
    static constexpr VH_DATE unpack(uint32_t word) {
        return from_parts(static_cast<uint16_t>((word >> 8) & 0x1FF), static_cast<uint16_t>(word >> 17),
                          static_cast<uint8_t>(word & 0x7F));
    }
    // Today's local date with its time slot.
    static VH_DATE today();
    // A kind-32 value unpacked; a date-time value (kind 27) converted with
    // date_from_timestamp; anything else gives 1 January 1900. (date_value.cpp)
    static VH_DATE from_typed_value(const vhcore::TYPED_VALUE& value);

    // Sets the calendar day and keeps the slot. True when the month is 1-12
    // and the day lies in it; otherwise a clamped day is still stored (a
    // day of 0 or less becomes 1, an invalid month counts as January). A
    // day of week other than 0 then moves the date by -3..+3 days onto it.
    bool set(int16_t day, uint8_t month, uint16_t year, uint8_t day_of_week);
    // The time of day (hours x 100 + minutes), then the day.
    bool set_with_time(int16_t time, int16_t day, uint8_t month, uint16_t year, uint8_t day_of_week);
    // Below 06:00 no time; 1755 the special slot; times from 2400 count as 23:45.
    void set_time(int16_t time);
    // Keeps the day of the year; day 366 becomes 365 in an ordinary year.
    void set_year(uint16_t new_year);

    uint16_t get_year() const { return year; }
    uint16_t get_day_of_year() const { return day_word & 0x1FF; }
    // The slot as stored (0-127).
    uint8_t get_raw_time_slot() const { return static_cast<uint8_t>(day_word >> 9); }
    // The slot as counted: 127 reads 49, 80-126 read 0.
    uint8_t get_time_slot() const;
    // Hours x 100 + minutes: 0 without time, 1755 for slot 127.
    int16_t get_time_hhmm() const;
    // 0 when there is no day.
    int32_t get_day_of_month() const;
    uint8_t get_month() const;
    // 1 = Sunday ... 7 = Saturday.
    uint8_t get_day_of_week() const;
    bool is_weekend() const;
    bool is_unset() const { return year == 1900 && get_day_of_year() == 1; }
    uint32_t pack() const {
        return (static_cast<uint32_t>(year) << 17) | (static_cast<uint32_t>(get_day_of_year()) << 8) |
               get_raw_time_slot();
    }

    // 31 for December and for any month outside 1-12.
    static int32_t days_in_month(uint8_t month, uint16_t year);
    static uint8_t special_slot_for_time(int16_t time) { return time == SPECIAL_TIME ? SPECIAL_TIME_SLOT : 0; }

    // Day and month arithmetic keeps the slot.
    void add_days(int16_t count);
    VH_DATE plus_days(int16_t count) const;
    VH_DATE minus_days(int16_t count) const;
    // The day of the month stays, clamped to the new month. n >= 0.
    void add_months(int32_t count);
    void subtract_months(int32_t count);
    void move_to_nearest_day_of_week(uint8_t day_of_week);
    void advance_to_day_of_week(uint8_t day_of_week);
    void retreat_to_day_of_week(uint8_t day_of_week);

    // One quarter hour forward or back, crossing days.
    void next_time_slot();
    void previous_time_slot();
    // minutes / 15 steps (toward zero) of the 73 a day has.
    void add_minutes(int32_t minutes);

    // This date minus the other, in days (slots ignored).
    int32_t days_between(const VH_DATE& other) const;
    // The same with every year counted as 365 days.
    int32_t days_between_365(const VH_DATE& other) const;
    // Whole years between the two dates in either order and the days after
    // the last anniversary; 0 years and -1 days when either has no day.
    void years_between(const VH_DATE& other, int16_t& years, int16_t& days) const;
    // Months of 30.44 days from this date to a later one.
    int32_t months_between(const VH_DATE& later, bool rounded, bool at_least_one) const;
    // Minutes from this date and kick-off time to the other's.
    int32_t minutes_between(const VH_DATE& other) const;

    // Four bytes: the day word, then the year, each little-endian. True while
    // the stream's status stays 0; a failed read keeps the bytes it read.
    bool read(vhcore::INPUT_STREAM& stream);
    bool write(vhcore::OUTPUT_STREAM& stream) const;

    // Day-month-year text (or year-month-day with year_first), and with
    // with_time a following hour and minute. Leaves the date unchanged when
    // the day, month or year is missing or the month is not 1-12; sets the
    // date before it reads the time.
    bool parse(const vhcore::STRING& text, bool year_first, bool with_time);
    // The three numbers in date_display_order; always stores a date.
    bool parse_in_date_order(const vhcore::STRING& text);

    // By year, day of the year, then counted slot.
    friend bool operator==(const VH_DATE& a, const VH_DATE& b) {
        return a.year == b.year && a.get_day_of_year() == b.get_day_of_year() && a.get_time_slot() == b.get_time_slot();
    }
    friend bool operator!=(const VH_DATE& a, const VH_DATE& b) { return !(a == b); }
    friend bool operator<(const VH_DATE& a, const VH_DATE& b) { return a.order_key() < b.order_key(); }
    friend bool operator>(const VH_DATE& a, const VH_DATE& b) { return b < a; }
    friend bool operator<=(const VH_DATE& a, const VH_DATE& b) { return !(b < a); }
    friend bool operator>=(const VH_DATE& a, const VH_DATE& b) { return !(a < b); }

    uint16_t day_word = 1;
    uint16_t year = 1900;

private:
    uint32_t order_key() const {
        return (static_cast<uint32_t>(year) << 16) | (static_cast<uint32_t>(get_day_of_year()) << 7) | get_time_slot();
    }
    void set_day_of_year(int32_t day_of_year) {
        day_word = static_cast<uint16_t>((day_word & 0xFE00) | (day_of_year & 0x1FF));
    }
    void set_raw_time_slot(uint8_t slot) {
        day_word = static_cast<uint16_t>((day_word & 0x1FF) | ((slot & 0x7F) << 9));
    }
};

static_assert(sizeof(VH_DATE) == 4, "a game date is four bytes");

// A token is a run of decimal digits: everything else separates.
class VH_DATE_PARSER final : public vhcore::TOKEN_PARSER {
public:
    bool is_separator(char32_t code_point) override { return code_point < U'0' || code_point > U'9'; }
};

// Milliseconds since year 1 and back. 0 is the unset date both ways; the
// time of day becomes a slot by the rule of set_time.
VH_DATE date_from_timestamp(vhcore::DATE_TIME milliseconds);
vhcore::DATE_TIME timestamp_from_date(const VH_DATE& date);

}  // namespace cvdate
