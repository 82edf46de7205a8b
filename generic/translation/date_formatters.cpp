#include "generic/translation/date_formatters.h"

#include <cmath>
#include <initializer_list>
#include <utility>

#include "generic/translation/basic_translatable_calendar.h"
#include "generic/translation/translation_manager.h"

namespace vhtranslation {

namespace {

constexpr int64_t kMillisecondsPerDay = 86400000;

struct DATE_VIEW {
    DATE_PARTS parts;
    int64_t milliseconds_of_day;
};

bool read_date(const TRANSLATABLE_REFERENCE& target, DATE_VIEW& view) {
    const auto* date = dynamic_cast<const DATE_TRANSLATABLE*>(target.get());
    if (!date) return false;
    // Floor division, written so the extreme values cannot overflow.
    int64_t day = date->value / kMillisecondsPerDay;
    int64_t rest = date->value % kMillisecondsPerDay;
    if (rest < 0) {
        --day;
        rest += kMillisecondsPerDay;
    }
    view.milliseconds_of_day = rest;
    // Day numbers beyond 32 bits are far outside any calendar the game shows.
    if (day > INT32_MAX) day = INT32_MAX;
    if (day < INT32_MIN) day = INT32_MIN;
    view.parts = date_parts_from_day_number(static_cast<int32_t>(day));
    return true;
}

TRANSLATABLE_REFERENCE number(int64_t value) { return TRANSLATABLE_REFERENCE(new INTEGER_TRANSLATABLE(value)); }

vhcore::STRING render(TRANSLATION t, std::initializer_list<TRANSLATION_ARGUMENT> arguments) {
    return render_translation(std::move(t), arguments);
}

vhcore::STRING render_id(uint32_t id, std::initializer_list<TRANSLATION_ARGUMENT> arguments = {}) {
    return render_translation_id(id, arguments);
}

vhcore::STRING name_from_list(const uint32_t* ids, int32_t count, int32_t index) {
    return index >= 1 && index <= count ? render_id(ids[index - 1]) : vhcore::STRING();
}

TRANSLATABLE_REFERENCE text(const vhcore::STRING& value) { return make_string_translatable(value); }

vhcore::STRING two_digit_year(int32_t year) {
    const int32_t y = year % 100;
    if (y >= 10 && y <= 99)
        return render(TRANSLATION_MANAGER::make_translation(vhcore::STRING("[%number#1]")), {{1, number(y)}});
    if (y >= 1 && y <= 9) return render_id(249892, {{1, number(y)}});
    return render(TRANSLATION_MANAGER::make_translation(vhcore::STRING("00")), {});
}

uint32_t three_part_template(bool hours_two, bool minutes_two, bool seconds_two) {
    static const uint32_t kIds[8] = {434076, 434077, 434078, 434079, 326216, 326217, 327623, 326218};
    return kIds[(hours_two ? 4 : 0) + (minutes_two ? 2 : 0) + (seconds_two ? 1 : 0)];
}

void format_month_and_year(const TRANSLATABLE_REFERENCE& target, vhcore::STRING_BUILDER& out) {
    DATE_VIEW view;
    if (!read_date(target, view)) return;
    const auto* date = static_cast<const DATE_TRANSLATABLE*>(target.get());
    out.append_string(render_id(400717, {{1, TRANSLATABLE_REFERENCE(new DATE_TRANSLATABLE(date->value))},
                                         {1, number(view.parts.year)}}));
}

void format_medium_no_year(const TRANSLATABLE_REFERENCE& target, vhcore::STRING_BUILDER& out) {
    DATE_VIEW view;
    if (!read_date(target, view)) return;
    out.append_string(render_id(249880, {{1, text(get_day_name_variant(view.parts.weekday))},
                                         {1, number(view.parts.day)},
                                         {2, text(get_month_name_variant(view.parts.month))}}));
}

void format_short_no_year(uint32_t id, const TRANSLATABLE_REFERENCE& target, vhcore::STRING_BUILDER& out) {
    DATE_VIEW view;
    if (!read_date(target, view)) return;
    out.append_string(
        render_id(id, {{1, number(view.parts.day)}, {2, text(get_month_name_variant(view.parts.month))}}));
}

struct SPAN_VIEW {
    int64_t total_hours;
    int64_t minutes;
    int64_t seconds;
    bool hours_two_digits;
};

// Cut toward zero; a NaN or a value outside the 64-bit range would make the
// plain conversion undefined, so those are pinned.
int64_t whole(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 9.2e18) return INT64_C(9200000000000000000);
    if (value <= -9.2e18) return -INT64_C(9200000000000000000);
    return static_cast<int64_t>(value);
}

bool read_span(const TRANSLATABLE_REFERENCE& target, SPAN_VIEW& view) {
    const auto* span = dynamic_cast<const TIME_SPAN_TRANSLATABLE*>(target.get());
    if (!span) return false;
    const double whole_days = std::trunc(span->days);
    view.total_hours = whole(whole_days * 24 + std::trunc(span->hours));
    view.minutes = whole(span->minutes);
    view.seconds = whole(span->seconds);
    view.hours_two_digits = whole_days * 24 + span->hours >= 10;
    return true;
}

}  // namespace

const vhcore::SYMBOL& get_date_type() {
    static const vhcore::SYMBOL symbol = vhcore::SYMBOL::intern("date");
    return symbol;
}

const vhcore::SYMBOL& get_timespan_type() {
    static const vhcore::SYMBOL symbol = vhcore::SYMBOL::intern("timespan");
    return symbol;
}

DATE_FORMATTER::DATE_FORMATTER(const char* name, const vhcore::SYMBOL& type)
    : name_(vhcore::SYMBOL::intern(name)), type_(type) {}

vhcore::STRING get_day_name(int32_t day_of_week) {
    static const uint32_t kIds[7] = {229566, 229573, 229574, 229575, 229576, 229577, 229578};
    return name_from_list(kIds, 7, day_of_week);
}

vhcore::STRING get_day_name_variant(int32_t day_of_week) {
    static const uint32_t kIds[7] = {249899, 249893, 249894, 249895, 249896, 249897, 249898};
    return name_from_list(kIds, 7, day_of_week);
}

vhcore::STRING get_calendar_day_name(int32_t day_of_week) {
    static const uint32_t kIds[7] = {249786, 249787, 249788, 249789, 249790, 249791, 249792};
    return name_from_list(kIds, 7, day_of_week);
}

vhcore::STRING get_month_name(int32_t month) {
    return month >= 1 && month <= 12 ? render_id(static_cast<uint32_t>(249617 + month)) : vhcore::STRING();
}

vhcore::STRING get_month_name_variant(int32_t month) {
    return month >= 1 && month <= 12 ? render_id(static_cast<uint32_t>(249899 + month)) : vhcore::STRING();
}

void DEFAULT_DATE_FORMATTER::format(const TRANSLATABLE_REFERENCE& target, const VARIABLE&,
                                    vhcore::STRING_BUILDER& out) const {
    DATE_VIEW view;
    if (!read_date(target, view)) return;
    out.append_string(render_id(306634, {{1, number(view.parts.day)}, {2, number(view.parts.month)},
                                         {3, number(view.parts.year)}, {1, text(vhcore::STRING("-"))}}));
}

void DAY_DATE_FORMATTER::format(const TRANSLATABLE_REFERENCE& target, const VARIABLE&,
                                vhcore::STRING_BUILDER& out) const {
    DATE_VIEW view;
    if (read_date(target, view)) out.append_string(get_day_name(view.parts.weekday));
}

void DAY_ONLY_DATE_FORMATTER::format(const TRANSLATABLE_REFERENCE& target, const VARIABLE&,
                                     vhcore::STRING_BUILDER& out) const {
    DATE_VIEW view;
    if (read_date(target, view)) out.append_string(render_id(424821, {{1, number(view.parts.day)}}));
}

void DAY_SHORT_DATE_FORMATTER::format(const TRANSLATABLE_REFERENCE& target, const VARIABLE&,
                                      vhcore::STRING_BUILDER& out) const {
    DATE_VIEW view;
    if (read_date(target, view)) out.append_string(get_day_name_variant(view.parts.weekday));
}

void LONG_DATE_FORMATTER::format(const TRANSLATABLE_REFERENCE& target, const VARIABLE&,
                                 vhcore::STRING_BUILDER& out) const {
    DATE_VIEW view;
    if (!read_date(target, view)) return;
    out.append_string(render_id(249878, {{1, text(get_day_name(view.parts.weekday))},
                                         {1, number(view.parts.day)},
                                         {2, text(get_month_name(view.parts.month))},
                                         {2, number(view.parts.year)}}));
}

void LONG_NO_DAY_DATE_FORMATTER::format(const TRANSLATABLE_REFERENCE& target, const VARIABLE&,
                                        vhcore::STRING_BUILDER& out) const {
    DATE_VIEW view;
    if (!read_date(target, view)) return;
    out.append_string(render_id(249876, {{1, number(view.parts.day)},
                                         {2, text(get_month_name(view.parts.month))},
                                         {2, number(view.parts.year)}}));
}

void MEDIUM_NO_YEAR_DATE_FORMATTER::format(const TRANSLATABLE_REFERENCE& target, const VARIABLE&,
                                           vhcore::STRING_BUILDER& out) const {
    format_medium_no_year(target, out);
}

void MONTH_DATE_FORMATTER::format(const TRANSLATABLE_REFERENCE& target, const VARIABLE&,
                                  vhcore::STRING_BUILDER& out) const {
    DATE_VIEW view;
    if (read_date(target, view)) out.append_string(get_month_name(view.parts.month));
}

void MONTH_LONG_DATE_FORMATTER::format(const TRANSLATABLE_REFERENCE& target, const VARIABLE&,
                                       vhcore::STRING_BUILDER& out) const {
    DATE_VIEW view;
    if (read_date(target, view)) out.append_string(get_month_name_variant(view.parts.month));
}

void MONTH_AND_YEAR_DATE_FORMATTER::format(const TRANSLATABLE_REFERENCE& target, const VARIABLE&,
                                           vhcore::STRING_BUILDER& out) const {
    format_month_and_year(target, out);
}

void MONTH_DATE_ONLY_DATE_FORMATTER::format(const TRANSLATABLE_REFERENCE& target, const VARIABLE&,
                                            vhcore::STRING_BUILDER& out) const {
    DATE_VIEW view;
    if (!read_date(target, view)) return;
    out.append_string(
        render_id(249889, {{1, number(view.parts.day)}, {1, text(get_month_name(view.parts.month))}}));
}

void MONTH_YEAR_DATE_FORMATTER::format(const TRANSLATABLE_REFERENCE& target, const VARIABLE&,
                                       vhcore::STRING_BUILDER& out) const {
    format_month_and_year(target, out);
}

void SHORT_DATE_FORMATTER::format(const TRANSLATABLE_REFERENCE& target, const VARIABLE& placeholder,
                                  vhcore::STRING_BUILDER& out) const {
    TRANSLATION_MANAGER* manager = TRANSLATION_MANAGER::get_instance_pointer();
    if (!manager) return;
    const FORMATTER_REFERENCE plain =
        manager->find_formatter(make_formatter_key(get_date_type().get_name(), default_symbol().get_name()));
    // Without a plain date printer nothing is written.
    if (plain && plain.get() != this) plain->format(target, placeholder, out);
}

void SHORT_DAY_DATE_FORMATTER::format(const TRANSLATABLE_REFERENCE& target, const VARIABLE&,
                                      vhcore::STRING_BUILDER& out) const {
    DATE_VIEW view;
    if (!read_date(target, view)) return;
    out.append_string(render_id(306636, {{1, text(get_day_name_variant(view.parts.weekday))},
                                         {1, number(view.parts.day)},
                                         {2, number(view.parts.month)},
                                         {3, number(view.parts.year)},
                                         {2, text(vhcore::STRING("-"))}}));
}

void SHORT_DAY_MONTH_DATE_FORMATTER::format(const TRANSLATABLE_REFERENCE& target, const VARIABLE&,
                                            vhcore::STRING_BUILDER& out) const {
    format_medium_no_year(target, out);
}

void SHORT_MONTH_AND_YEAR_DATE_FORMATTER::format(const TRANSLATABLE_REFERENCE& target, const VARIABLE&,
                                                 vhcore::STRING_BUILDER& out) const {
    DATE_VIEW view;
    if (!read_date(target, view)) return;
    out.append_string(render_id(
        249873, {{1, text(get_month_name_variant(view.parts.month))}, {1, number(view.parts.year)}}));
}

void SHORT_NO_YEAR_DATE_FORMATTER::format(const TRANSLATABLE_REFERENCE& target, const VARIABLE&,
                                          vhcore::STRING_BUILDER& out) const {
    format_short_no_year(249882, target, out);
}

void REVERSED_SHORT_NO_YEAR_DATE_FORMATTER::format(const TRANSLATABLE_REFERENCE& target, const VARIABLE&,
                                                   vhcore::STRING_BUILDER& out) const {
    format_short_no_year(249881, target, out);
}

void SHORTEST_DATE_FORMATTER::format(const TRANSLATABLE_REFERENCE& target, const VARIABLE&,
                                     vhcore::STRING_BUILDER& out) const {
    DATE_VIEW view;
    if (!read_date(target, view)) return;
    out.append_string(render_id(306635, {{1, number(view.parts.day)},
                                         {2, number(view.parts.month)},
                                         {1, text(two_digit_year(view.parts.year))},
                                         {2, text(vhcore::STRING("-"))}}));
}

void TIME_DATE_FORMATTER::format(const TRANSLATABLE_REFERENCE& target, const VARIABLE&,
                                 vhcore::STRING_BUILDER& out) const {
    DATE_VIEW view;
    if (!read_date(target, view)) return;
    const int64_t hours = view.milliseconds_of_day / 3600000;
    const int64_t minutes = view.milliseconds_of_day % 3600000 / 60000;
    static const uint32_t kIds[4] = {434074, 434075, 326215, 319728};
    const uint32_t id = kIds[(hours >= 10 ? 2 : 0) + (minutes >= 10 ? 1 : 0)];
    out.append_string(render_id(id, {{1, number(hours)}, {2, number(minutes)}}));
}

void TIME_FULL_DATE_FORMATTER::format(const TRANSLATABLE_REFERENCE& target, const VARIABLE&,
                                      vhcore::STRING_BUILDER& out) const {
    DATE_VIEW view;
    if (!read_date(target, view)) return;
    const int64_t hours = view.milliseconds_of_day / 3600000;
    const int64_t minutes = view.milliseconds_of_day % 3600000 / 60000;
    const int64_t seconds = view.milliseconds_of_day % 60000 / 1000;
    const uint32_t id = three_part_template(hours >= 10, minutes >= 10, seconds >= 10);
    out.append_string(render_id(id, {{1, number(hours)}, {2, number(minutes)}, {3, number(seconds)}}));
}

void TIME_AM_PM_DATE_FORMATTER::format(const TRANSLATABLE_REFERENCE& target, const VARIABLE&,
                                       vhcore::STRING_BUILDER& out) const {
    DATE_VIEW view;
    if (read_date(target, view)) out.append_string(render_id(view.milliseconds_of_day < 43200000 ? 249860 : 249861));
}

void YEAR_DATE_FORMATTER::format(const TRANSLATABLE_REFERENCE& target, const VARIABLE&,
                                 vhcore::STRING_BUILDER& out) const {
    DATE_VIEW view;
    if (read_date(target, view)) out.append_string(vhcore::STRING::from_int64(view.parts.year));
}

void DEFAULT_TIME_SPAN_FORMATTER::format(const TRANSLATABLE_REFERENCE& target, const VARIABLE&,
                                         vhcore::STRING_BUILDER& out) const {
    SPAN_VIEW view;
    if (!read_span(target, view)) return;
    const uint32_t id = three_part_template(view.hours_two_digits, view.minutes >= 10, view.seconds >= 10);
    out.append_string(
        render_id(id, {{1, number(view.total_hours)}, {2, number(view.minutes)}, {3, number(view.seconds)}}));
}

void HOUR_MINUTE_TIME_SPAN_FORMATTER::format(const TRANSLATABLE_REFERENCE& target, const VARIABLE&,
                                             vhcore::STRING_BUILDER& out) const {
    SPAN_VIEW view;
    if (!read_span(target, view)) return;
    const bool short_parts = view.minutes < 10 && view.seconds < 10;
    const uint32_t id = view.hours_two_digits ? (short_parts ? 396714 : 396715) : (short_parts ? 434080 : 434081);
    out.append_string(render_id(id, {{1, number(view.total_hours)}, {2, number(view.minutes)}}));
}

void register_date_formatter_names() {
    static const char* const kNames[] = {
        "day", "day_only", "day_short", "long", "long_no_day", "medium_no_year", "month", "month_long",
        "month_and_year", "month_date_only", "month_year", "short", "short_day", "short_day_month",
        "short_month_and_year", "short_no_year", "reversed_short_no_year", "shortest", "time", "time_full",
        "time_am_pm", "year", "hour_minute"};
    for (const char* name : kNames) vhcore::SYMBOL::intern(name);
    (void)default_symbol();
}

void register_default_date_formatters() {
    TRANSLATION_MANAGER* manager = TRANSLATION_MANAGER::get_instance_pointer();
    if (!manager) return;
    const vhcore::SYMBOL& date = get_date_type();
    const vhcore::SYMBOL& span = get_timespan_type();
    const FORMATTER_REFERENCE formatters[] = {
        FORMATTER_REFERENCE(new DEFAULT_DATE_FORMATTER("default", date)),
        FORMATTER_REFERENCE(new DAY_DATE_FORMATTER("day", date)),
        FORMATTER_REFERENCE(new DAY_ONLY_DATE_FORMATTER("day_only", date)),
        FORMATTER_REFERENCE(new DAY_SHORT_DATE_FORMATTER("day_short", date)),
        FORMATTER_REFERENCE(new LONG_DATE_FORMATTER("long", date)),
        FORMATTER_REFERENCE(new LONG_NO_DAY_DATE_FORMATTER("long_no_day", date)),
        FORMATTER_REFERENCE(new MEDIUM_NO_YEAR_DATE_FORMATTER("medium_no_year", date)),
        FORMATTER_REFERENCE(new MONTH_DATE_FORMATTER("month", date)),
        FORMATTER_REFERENCE(new MONTH_LONG_DATE_FORMATTER("month_long", date)),
        FORMATTER_REFERENCE(new MONTH_AND_YEAR_DATE_FORMATTER("month_and_year", date)),
        FORMATTER_REFERENCE(new MONTH_DATE_ONLY_DATE_FORMATTER("month_date_only", date)),
        FORMATTER_REFERENCE(new MONTH_YEAR_DATE_FORMATTER("month_year", date)),
        FORMATTER_REFERENCE(new SHORT_DATE_FORMATTER("short", date)),
        FORMATTER_REFERENCE(new SHORT_DAY_DATE_FORMATTER("short_day", date)),
        FORMATTER_REFERENCE(new SHORT_DAY_MONTH_DATE_FORMATTER("short_day_month", date)),
        FORMATTER_REFERENCE(new SHORT_MONTH_AND_YEAR_DATE_FORMATTER("short_month_and_year", date)),
        FORMATTER_REFERENCE(new SHORT_NO_YEAR_DATE_FORMATTER("short_no_year", date)),
        FORMATTER_REFERENCE(new REVERSED_SHORT_NO_YEAR_DATE_FORMATTER("reversed_short_no_year", date)),
        FORMATTER_REFERENCE(new SHORTEST_DATE_FORMATTER("shortest", date)),
        FORMATTER_REFERENCE(new TIME_DATE_FORMATTER("time", date)),
        FORMATTER_REFERENCE(new TIME_FULL_DATE_FORMATTER("time_full", date)),
        FORMATTER_REFERENCE(new TIME_AM_PM_DATE_FORMATTER("time_am_pm", date)),
        FORMATTER_REFERENCE(new YEAR_DATE_FORMATTER("year", date)),
        FORMATTER_REFERENCE(new DEFAULT_TIME_SPAN_FORMATTER("default", span)),
        FORMATTER_REFERENCE(new HOUR_MINUTE_TIME_SPAN_FORMATTER("hour_minute", span)),
    };
    for (const FORMATTER_REFERENCE& formatter : formatters) manager->register_formatter(formatter);
}

}  // namespace vhtranslation
