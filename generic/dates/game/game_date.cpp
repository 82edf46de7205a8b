#include "generic/dates/game/game_date.h"

#include <algorithm>

#include "generic/streams/stream_values.h"

namespace cvdate {

std::atomic<uint8_t> date_display_order{0};

const int16_t days_before_month_minus_one[2][12] = {
    {-1, 30, 58, 89, 119, 150, 180, 211, 242, 272, 303, 333},
    {-1, 30, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334},
};

namespace {

constexpr int32_t kStepsPerDay = 73;

const int16_t* month_table(uint16_t year) { return days_before_month_minus_one[is_leap_year(year) ? 1 : 0]; }

int32_t days_in_year(uint16_t year) { return is_leap_year(year) ? 366 : 365; }

// Days of the years 0 .. year - 1 (year 0 is a leap year).
int64_t days_before_year(uint16_t year) {
    const int64_t y = year;
    return 365 * y + (y + 3) / 4 - (y + 99) / 100 + (y + 399) / 400;
}

// The last month whose first day is at or before day `d` of the year; days
// past the year's end fall into December.
int32_t month_index_of_day(int32_t d, uint16_t year) {
    const int16_t* table = month_table(year);
    int32_t m = 11;
    while (m > 0 && d <= table[m] + 1) --m;
    return m;
}

int32_t floor_divide(int32_t a, int32_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// The time of day of a counted slot; 2400 for no time.
int32_t slot_time_or_midnight(uint8_t slot) {
    if (slot == 0) return 2400;
    return 600 + 100 * ((slot - 1) / 4) + 15 * ((slot - 1) % 4);
}

// A decimal token as a 64-bit value, saturating.
int64_t token_value(const vhcore::STRING& token) {
    int64_t value = 0;
    for (const char c : token.view()) {
        if (c < '0' || c > '9') break;
        if (value > (INT64_MAX - 9) / 10) return INT64_MAX;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

bool is_leap_year(uint16_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

VH_DATE VH_DATE::today() { return date_from_timestamp(vhcore::current_date_time()); }

bool VH_DATE::set(int16_t day, uint8_t month, uint16_t new_year, uint8_t day_of_week) {
    const bool month_valid = month >= 1 && month <= 12;
    // An invalid month is computed as January.
    const int32_t month_index = month_valid ? month - 1 : 0;
    bool valid = month_valid;
    int32_t d = day;
    if (d <= 0) {
        d = 1;
        valid = false;
    } else if (!month_valid) {
        d = std::min(d, 31);
    } else if (d > days_in_month(month, new_year)) {
        d = days_in_month(month, new_year);
        valid = false;
    }
    year = new_year;
    set_day_of_year(month_table(new_year)[month_index] + d + 1);

    if (day_of_week != 0) {
        const int32_t current = get_day_of_week();
        if (current != day_of_week) {
            int32_t shift = current - day_of_week;
            if (shift >= 4) shift -= 7;
            if (shift < -3) shift += 7;
            *this = minus_days(static_cast<int16_t>(shift));
        }
    }
    return valid;
}

bool VH_DATE::set_with_time(int16_t time, int16_t day, uint8_t month, uint16_t new_year, uint8_t day_of_week) {
    set_time(time);
    return set(day, month, new_year, day_of_week);
}

void VH_DATE::set_time(int16_t time) {
    const int32_t c = time < 2400 ? time : 2345;
    if (c < 600) {
        set_raw_time_slot(0);
    } else if (c == SPECIAL_TIME) {
        set_raw_time_slot(SPECIAL_TIME_SLOT);
    } else {
        set_raw_time_slot(static_cast<uint8_t>(4 * (c / 100) + (c % 100) / 15 - 23));
    }
}

void VH_DATE::set_year(uint16_t new_year) {
    year = new_year;
    if (get_day_of_year() == 366 && !is_leap_year(new_year)) set_day_of_year(365);
}

uint8_t VH_DATE::get_time_slot() const {
    const uint8_t slot = get_raw_time_slot();
    if (slot == SPECIAL_TIME_SLOT) return 49;
    if (slot >= 80) return 0;
    return slot;
}

int16_t VH_DATE::get_time_hhmm() const {
    const uint8_t slot = get_raw_time_slot();
    if (slot == 0) return 0;
    if (slot == SPECIAL_TIME_SLOT) return SPECIAL_TIME;
    return static_cast<int16_t>(600 + 100 * ((slot - 1) / 4) + 15 * ((slot - 1) % 4));
}

int32_t VH_DATE::get_day_of_month() const {
    const int32_t d = get_day_of_year();
    if (d == 0) return 0;
    return d - (month_table(year)[month_index_of_day(d, year)] + 1);
}

uint8_t VH_DATE::get_month() const {
    const int32_t d = get_day_of_year();
    return d == 0 ? 0 : static_cast<uint8_t>(month_index_of_day(d, year) + 1);
}

uint8_t VH_DATE::get_day_of_week() const {
    // Days from 2 January 1600, a Sunday.
    const int64_t y = static_cast<int64_t>(year) - 1600;
    const int64_t n = 365 * y + y / 4 - y / 100 + y / 400 + (get_day_of_year() - 1) - (is_leap_year(year) ? 1 : 0);
    return static_cast<uint8_t>((n % 7 + 7) % 7 + 1);
}

bool VH_DATE::is_weekend() const {
    const uint8_t w = get_day_of_week();
    return w == 1 || w == 7;
}

int32_t VH_DATE::days_in_month(uint8_t month, uint16_t year) {
    if (month < 1 || month > 11) return 31;
    const int16_t* table = month_table(year);
    return table[month] - table[month - 1];
}

void VH_DATE::add_days(int16_t count) {
    int32_t n = count == INT16_MIN ? -INT16_MAX : count;
    if (n >= 0) {
        int32_t i = get_day_of_year() - 1 + n;
        while (i >= days_in_year(year)) {
            i -= days_in_year(year);
            ++year;
        }
        set_day_of_year(i + 1);
    } else {
        int32_t i = get_day_of_year() - 1 + n;
        while (i < 0) {
            --year;
            i += days_in_year(year);
        }
        set_day_of_year(i + 1);
    }
}

VH_DATE VH_DATE::plus_days(int16_t count) const {
    VH_DATE result = *this;
    result.add_days(count);
    return result;
}

VH_DATE VH_DATE::minus_days(int16_t count) const {
    VH_DATE result = *this;
    result.add_days(count == INT16_MIN ? INT16_MAX : static_cast<int16_t>(-count));
    return result;
}

void VH_DATE::add_months(int32_t count) {
    const int32_t d = get_day_of_month();
    int32_t m = get_month() + count % 12;
    uint16_t y = static_cast<uint16_t>(year + count / 12);
    if (m > 12) {
        m -= 12;
        ++y;
    }
    set(static_cast<int16_t>(d), static_cast<uint8_t>(m), y, 0);
}

void VH_DATE::subtract_months(int32_t count) {
    const int32_t d = get_day_of_month();
    int32_t m = get_month() - count % 12;
    uint16_t y = static_cast<uint16_t>(year - count / 12);
    if (m <= 0) {
        m += 12;
        --y;
    }
    set(static_cast<int16_t>(d), static_cast<uint8_t>(m), y, 0);
}

void VH_DATE::move_to_nearest_day_of_week(uint8_t day_of_week) {
    int32_t shift = day_of_week - get_day_of_week();
    if (shift > 3) shift -= 7;
    if (shift < -3) shift += 7;
    if (shift != 0) add_days(static_cast<int16_t>(shift));
}

void VH_DATE::advance_to_day_of_week(uint8_t day_of_week) {
    const int32_t shift = ((day_of_week - get_day_of_week()) % 7 + 7) % 7;
    add_days(static_cast<int16_t>(shift));
}

void VH_DATE::retreat_to_day_of_week(uint8_t day_of_week) {
    const int32_t shift = ((get_day_of_week() - day_of_week) % 7 + 7) % 7;
    add_days(static_cast<int16_t>(-shift));
}

void VH_DATE::next_time_slot() {
    const uint8_t raw = get_raw_time_slot();
    const int32_t slot = raw == SPECIAL_TIME_SLOT ? 49 : raw;
    if (slot >= 80) {
        set_raw_time_slot(1);
    } else if (slot >= LAST_TIME_SLOT) {
        // 72, and the malformed 73-79, end the day.
        add_days(1);
        set_raw_time_slot(0);
    } else {
        set_raw_time_slot(static_cast<uint8_t>(slot + 1));
    }
}

void VH_DATE::previous_time_slot() {
    const uint8_t slot = get_time_slot();
    if (slot == 0) {
        add_days(-1);
        set_raw_time_slot(LAST_TIME_SLOT);
    } else {
        set_raw_time_slot(static_cast<uint8_t>(slot - 1));
    }
}

void VH_DATE::add_minutes(int32_t minutes) {
    const int32_t k = get_time_slot() + minutes / 15;
    int32_t days = floor_divide(k, kStepsPerDay);
    set_raw_time_slot(static_cast<uint8_t>(k - days * kStepsPerDay));
    while (days != 0) {
        const int32_t step = std::clamp<int32_t>(days, -INT16_MAX, INT16_MAX);
        add_days(static_cast<int16_t>(step));
        days -= step;
    }
}

int32_t VH_DATE::days_between(const VH_DATE& other) const {
    return static_cast<int32_t>(days_before_year(year) - days_before_year(other.year)) + get_day_of_year() -
           other.get_day_of_year();
}

int32_t VH_DATE::days_between_365(const VH_DATE& other) const {
    return (static_cast<int32_t>(year) - other.year) * 365 + get_day_of_year() - other.get_day_of_year();
}

void VH_DATE::years_between(const VH_DATE& other, int16_t& years, int16_t& days) const {
    if (get_day_of_year() == 0 || other.get_day_of_year() == 0) {
        years = 0;
        days = -1;
        return;
    }
    const bool this_first =
        year < other.year || (year == other.year && get_day_of_year() <= other.get_day_of_year());
    const VH_DATE& earlier = this_first ? *this : other;
    const VH_DATE& later = this_first ? other : *this;
    const int32_t early_day = earlier.get_day_of_month();
    const int32_t early_month = earlier.get_month();
    const int32_t late_day = later.get_day_of_month();
    const int32_t late_month = later.get_month();
    if (early_day == late_day && early_month == late_month) {
        years = static_cast<int16_t>(later.year - earlier.year);
        days = 0;
        return;
    }
    VH_DATE anniversary;
    if (late_month < early_month || (late_month == early_month && late_day < early_day)) {
        years = static_cast<int16_t>(later.year - earlier.year - 1);
        anniversary.set(static_cast<int16_t>(early_day), static_cast<uint8_t>(early_month),
                        static_cast<uint16_t>(later.year - 1), 0);
    } else {
        years = static_cast<int16_t>(later.year - earlier.year);
        anniversary.set(static_cast<int16_t>(early_day), static_cast<uint8_t>(early_month), later.year, 0);
    }
    days = static_cast<int16_t>(later.days_between(anniversary));
}

int32_t VH_DATE::months_between(const VH_DATE& later, bool rounded, bool at_least_one) const {
    const int32_t length = later.days_between_365(*this);
    if (length <= 0) return 0;
    const float months = (length < 30 && at_least_one) ? 0.98554534f : static_cast<float>(length) / 30.44f;
    return rounded ? static_cast<int32_t>(months + 0.5f) : static_cast<int32_t>(months);
}

int32_t VH_DATE::minutes_between(const VH_DATE& other) const {
    const int32_t d = other.days_between(*this);
    const int32_t start = slot_time_or_midnight(get_time_slot());
    const int32_t end = slot_time_or_midnight(other.get_time_slot());
    int32_t r = 0;
    if (start != end) {
        const int32_t lo = std::min(start, end);
        const int32_t hi = std::max(start, end);
        const int32_t lo_minutes = lo % 100;
        if (lo / 100 == hi / 100) {
            r = hi % 100 - lo_minutes;
        } else {
            r = (lo_minutes > 0 ? 60 - lo_minutes : 0) + hi % 100 +
                (hi / 100 - lo / 100 - (lo_minutes > 0 ? 1 : 0)) * 60;
        }
        if (start > end) r = 1440 - r;
    }
    const int32_t whole_days = d - ((d > 0 && other.get_time_slot() == 0) ? 1 : 0) - (start > end ? 1 : 0);
    return whole_days > 0 ? whole_days * 1440 + r : r;
}

bool VH_DATE::read(vhcore::INPUT_STREAM& stream) {
    uint8_t bytes[4] = {static_cast<uint8_t>(day_word), static_cast<uint8_t>(day_word >> 8),
                        static_cast<uint8_t>(year), static_cast<uint8_t>(year >> 8)};
    stream.read(bytes, 4);
    day_word = static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
    year = static_cast<uint16_t>(bytes[2] | (bytes[3] << 8));
    return stream.status == vhcore::STREAM_STATUS_GOOD;
}

bool VH_DATE::write(vhcore::OUTPUT_STREAM& stream) const {
    const uint8_t day_bytes[2] = {static_cast<uint8_t>(day_word), static_cast<uint8_t>(day_word >> 8)};
    stream.write(day_bytes, 2);
    if (stream.status != vhcore::STREAM_STATUS_GOOD) return false;
    const uint8_t year_bytes[2] = {static_cast<uint8_t>(year), static_cast<uint8_t>(year >> 8)};
    stream.write(year_bytes, 2);
    return stream.status == vhcore::STREAM_STATUS_GOOD;
}

bool VH_DATE::parse(const vhcore::STRING& text, bool year_first, bool with_time) {
    vhcore::TOKENISER tokeniser(text);
    VH_DATE_PARSER parser;
    int64_t tokens[3] = {};
    for (int i = 0; i < 2; ++i) {
        if (!tokeniser.next_token(parser)) return false;
        tokens[i] = token_value(parser.current_token);
    }
    // The month's low byte must be a month before the year is looked for.
    const uint8_t month = static_cast<uint8_t>(tokens[1]);
    if (month < 1 || month > 12) return false;
    if (!tokeniser.next_token(parser)) return false;
    tokens[2] = token_value(parser.current_token);
    uint16_t new_year = static_cast<uint16_t>(year_first ? tokens[0] : tokens[2]);
    if (new_year < 100) new_year = static_cast<uint16_t>(new_year + (new_year >= 40 ? 1900 : 2000));
    int64_t day = year_first ? tokens[2] : tokens[0];
    if (day <= 0 || day > days_in_month(month, new_year)) day = 1;
    set(static_cast<int16_t>(day), month, new_year, 0);

    if (with_time && tokeniser.next_token(parser)) {
        const int8_t hours = static_cast<int8_t>(token_value(parser.current_token));
        if (!tokeniser.next_token(parser)) return false;
        const int8_t minutes = static_cast<int8_t>(token_value(parser.current_token));
        set_time(static_cast<int16_t>(hours * 100 + minutes));
    }
    return true;
}

bool VH_DATE::parse_in_date_order(const vhcore::STRING& text) {
    enum ROLE { DAY, MONTH, YEAR };
    static constexpr ROLE kRoles[3][3] = {{DAY, MONTH, YEAR}, {MONTH, DAY, YEAR}, {YEAR, MONTH, DAY}};
    const uint8_t order = date_display_order.load(std::memory_order_relaxed);
    const ROLE* roles = kRoles[order == 0 ? 0 : order == 1 ? 1 : 2];

    int16_t day = -1;
    uint8_t month = 0;
    uint16_t new_year = 1900;
    vhcore::TOKENISER tokeniser(text);
    VH_DATE_PARSER parser;
    int32_t read = 0;
    while (read < 3 && tokeniser.next_token(parser)) {
        const int64_t value = token_value(parser.current_token);
        switch (roles[read]) {
            case DAY: day = static_cast<int16_t>(value); break;
            case MONTH: month = static_cast<uint8_t>(value); break;
            case YEAR:
                new_year = static_cast<uint16_t>(value);
                if (new_year < 30)
                    new_year = static_cast<uint16_t>(new_year + 2000);
                else if (new_year < 100)
                    new_year = static_cast<uint16_t>(new_year + 1900);
                break;
        }
        ++read;
    }
    const bool valid = set(day, month, new_year, 0);
    return read == 3 && valid;
}

VH_DATE date_from_timestamp(vhcore::DATE_TIME milliseconds) {
    VH_DATE date;
    if (milliseconds == 0) return date;
    const int64_t day_number = milliseconds / vhcore::MILLISECONDS_PER_DAY -
                               ((milliseconds % vhcore::MILLISECONDS_PER_DAY) < 0 ? 1 : 0);
    int32_t y = 0, m = 0, d = 0;
    vhcore::civil_from_day_number(day_number, y, m, d);
    int32_t hours = 0, minutes = 0, seconds = 0, rest = 0;
    vhcore::split_time_of_day(milliseconds, hours, minutes, seconds, rest);
    date.set_time(static_cast<int16_t>(hours * 100 + minutes));
    date.set(static_cast<int16_t>(d), static_cast<uint8_t>(m), static_cast<uint16_t>(y), 0);
    return date;
}

vhcore::DATE_TIME timestamp_from_date(const VH_DATE& date) {
    if (date.is_unset()) return 0;
    const int16_t time = date.get_time_hhmm();
    return vhcore::day_number_from_civil(date.get_year(), date.get_month(), date.get_day_of_month()) *
               vhcore::MILLISECONDS_PER_DAY +
           vhcore::time_of_day_to_milliseconds(time / 100, time % 100, 0, 0);
}

}  // namespace cvdate
