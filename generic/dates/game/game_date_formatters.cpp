#include "generic/dates/game/game_date_formatters.h"

#include <initializer_list>
#include <string>

#include "generic/dates/game/calendar_texts.h"
#include "generic/dates/game/date_value.h"
#include "generic/translation/date_formatters.h"
#include "generic/translation/translation_manager.h"

namespace cvdate {

using vhtranslation::FORMATTER_REFERENCE;
using vhtranslation::TRANSLATABLE_REFERENCE;
using vhtranslation::TRANSLATION_ARGUMENT;
using vhtranslation::VARIABLE;

namespace {

using ARGUMENTS = std::initializer_list<TRANSLATION_ARGUMENT>;

// The date formats, interned before main so that rendering threads only read
// the symbol table.
constexpr const char* kFormatNames[] = {
    "default", "short", "short_reversed", "short_leading_zero", "time", "time_am_pm",
    "short_time_reverse_leading_zero", "short_time_leading_zero", "date_short_month", "date_short_month_year",
    "date_short_month_short_year", "abbr_day", "short_day_month", "month_date_only",
    "shortest_no_year_leading_zero", "shortest_no_day", "shortest_no_year", "short_no_year", "medium_no_year",
    "long", "long_no_day", "short_no_day", "month_and_year", "month_year", "short_month_and_short_year",
    "short_month_and_year", "short_month", "month", "day", "short_day", "shortest", "short_reversed_leading_zero",
    "short_reversed_leading_zero_full_stop_separator", "year",
};

const vhcore::SYMBOL& korean_symbol() {
    static const vhcore::SYMBOL symbol = vhcore::SYMBOL::intern("korean");
    return symbol;
}

[[maybe_unused]] const bool g_symbols_interned = [] {
    vhtranslation::get_date_type();
    for (const char* name : kFormatNames) vhcore::SYMBOL::intern(name);
    korean_symbol();
    date_separator_text();
    return true;
}();

// 0, 1, or 2 for any other order.
int order() {
    const uint8_t value = date_display_order.load(std::memory_order_relaxed);
    return value == 0 ? 0 : value == 1 ? 1 : 2;
}

bool is_korean() {
    const vhtranslation::TRANSLATION_MANAGER* manager = vhtranslation::TRANSLATION_MANAGER::get_instance_pointer();
    return manager && manager->get_language() == korean_symbol();
}

TRANSLATABLE_REFERENCE number(int64_t value) { return vhtranslation::make_integer_translatable_64(value); }
TRANSLATABLE_REFERENCE text(const vhcore::STRING& value) { return vhtranslation::make_string_translatable(value); }
TRANSLATABLE_REFERENCE separator() { return text(date_separator_text()); }
TRANSLATABLE_REFERENCE month_value(uint8_t month, int32_t variant = NO_VARIANT_OVERRIDE) {
    return TRANSLATABLE_REFERENCE(new MONTH_STRING_CLIENT(month, variant));
}
TRANSLATABLE_REFERENCE weekday_value(uint8_t weekday) {
    return TRANSLATABLE_REFERENCE(new DAY_OF_WEEK_STRING_CLIENT(weekday));
}

vhcore::STRING short_month_name(uint8_t month) {
    vhcore::STRING name;
    get_month_name(name, month, true);
    return name;
}

void replace(vhcore::STRING_BUILDER& out, const vhcore::STRING& result) {
    out.reset();
    out.append_string(result);
}

void write_template(vhcore::STRING_BUILDER& out, const char* template_text, ARGUMENTS arguments) {
    replace(out, vhtranslation::render_template(template_text, arguments));
}

void write_id(vhcore::STRING_BUILDER& out, uint32_t id, ARGUMENTS arguments) {
    replace(out, vhtranslation::render_translation_id(id, arguments));
}

// "[%<type>#1<prefix>]" or, with a variant number, "[%<type>#1<prefix>-N]".
std::string with_variant(const char* opening, int32_t variant) {
    std::string result(opening);
    if (variant > 0) result += '-' + std::to_string(variant);
    result += ']';
    return result;
}

// The day, month and year in the plain or two-digit templates of the order.
void write_numeric_date(const TRANSLATABLE_REFERENCE& target, const VARIABLE& placeholder,
                        vhcore::STRING_BUILDER& out) {
    static const char* const kTemplates[2][3] = {
        {"[%number#1 day of month][%string#1][%number#2 month][%string#1][%number#3 year]",
         "[%number#2 month][%string#1][%number#1 day of month][%string#1][%number#3 year]",
         "[%number#3 year][%string#1][%number#2 month][%string#1][%number#1 day of month]"},
        {"[%number#1-zero_two][%string#1][%number#2-zero_two][%string#1][%number#3-zero_two]",
         "[%number#2-zero_two month][%string#1][%number#1-zero_two day of month][%string#1][%number#3-zero_two "
         "year]",
         "[%number#3-zero_two][%string#1][%number#2-zero_two][%string#1][%number#1-zero_two]"},
    };
    static const uint32_t kKoreanIds[2][3] = {{342404, 342406, 342408}, {390639, 390641, 390642}};

    if (write_year_only_date(target, out)) return;
    const std::string_view name = placeholder.formatter_name.view();
    int set;
    if (name == "default" || name == "short") {
        set = 0;
    } else if (name == "short_leading_zero" || name == "short_time_leading_zero") {
        set = 1;
    } else {
        out.reset();
        return;
    }
    const DATE_PARTS p = get_date_parts(target);
    const ARGUMENTS arguments = {{1, number(p.day)}, {2, number(p.month)}, {3, number(p.year)}, {1, separator()}};
    if (is_korean())
        write_id(out, kKoreanIds[set][order()], arguments);
    else
        write_template(out, kTemplates[set][order()], arguments);
}

void write_reversed_leading_zero(const TRANSLATABLE_REFERENCE& target, vhcore::STRING_BUILDER& out) {
    if (write_year_only_date(target, out)) return;
    const DATE_PARTS p = get_date_parts(target);
    write_template(out,
                   "[%number#1 year][%string#1][%number#2-zero_two month][%string#1][%number#3-zero_two day]",
                   {{1, number(p.year)}, {2, number(p.month)}, {3, number(p.day)}, {1, separator()}});
}

}  // namespace

DATE_FORMATTER_BASE::DATE_FORMATTER_BASE(const char* name, DATE_GRAMMAR_RULE rule)
    : name_(vhcore::SYMBOL::intern(name)), rule_(rule) {}

const vhcore::SYMBOL& DATE_FORMATTER_BASE::get_type() const { return vhtranslation::get_date_type(); }

#define CVDATE_FORMAT(CLASS)                                                                       \
    void CLASS::format(const TRANSLATABLE_REFERENCE& target, [[maybe_unused]] const VARIABLE& placeholder, \
                       vhcore::STRING_BUILDER& out) const

CVDATE_FORMAT(DATE_DEFAULT_FORMATTER) { write_numeric_date(target, placeholder, out); }

CVDATE_FORMAT(DATE_SHORT_REVERSED_FORMATTER) {
    if (write_year_only_date(target, out)) return;
    const DATE_PARTS p = get_date_parts(target);
    write_template(out, "[%number#1 year][%string#1][%number#2 month][%string#1][%number#3 day]",
                   {{1, number(p.year)}, {2, number(p.month)}, {3, number(p.day)}, {1, separator()}});
}

CVDATE_FORMAT(DATE_SHORT_REVERSED_LEADING_ZERO_FORMATTER) { write_reversed_leading_zero(target, out); }

CVDATE_FORMAT(DATE_SHORT_REVERSED_LEADING_ZERO_FULL_STOP_SEPARATOR_FORMATTER) {
    if (write_year_only_date(target, out)) return;
    const DATE_PARTS p = get_date_parts(target);
    write_template(out, "[%number#1 year].[%number#2-zero_two month].[%number#3-zero_two day]",
                   {{1, number(p.year)}, {2, number(p.month)}, {3, number(p.day)}});
}

CVDATE_FORMAT(DATE_TIME_FORMATTER) {
    if (write_year_only_date(target, out)) return;
    write_template(out, "[%number#1-time]", {{1, number(get_date_parts(target).time)}});
}

CVDATE_FORMAT(DATE_TIME_AM_PM_FORMATTER) {
    if (write_year_only_date(target, out)) return;
    write_id(out, get_date_parts(target).time < 1200 ? 249860 : 249861, {});
}

CVDATE_FORMAT(DATE_SHORT_TIME_LEADING_ZERO_FORMATTER) {
    write_numeric_date(target, placeholder, out);
    const DATE_PARTS p = get_date_parts(target);
    if (p.month == 0) return;
    out.append_string(vhtranslation::render_template(" [%number#1-zero_two]:[%number#2-zero_two]",
                                                     {{1, number(p.time / 100)}, {2, number(p.time % 100)}}));
}

CVDATE_FORMAT(DATE_SHORT_TIME_REVERSE_LEADING_ZERO_FORMATTER) {
    write_reversed_leading_zero(target, out);
    const DATE_PARTS p = get_date_parts(target);
    if (p.month == 0) return;
    out.append_format(" %d", static_cast<int>(p.time));
}

CVDATE_FORMAT(DATE_DATE_SHORT_MONTH_FORMATTER) {
    if (write_year_only_date(target, out)) return;
    const DATE_PARTS p = get_date_parts(target);
    write_id(out, 349283, {{1, number(p.day)}, {1, month_value(p.month)}});
}

CVDATE_FORMAT(DATE_SHORT_MONTH_YEAR_FORMATTER) {
    if (write_year_only_date(target, out)) return;
    const DATE_PARTS p = get_date_parts(target);
    write_id(out, 292894, {{1, number(p.day)}, {1, text(short_month_name(p.month))}, {2, number(p.year)}});
}

CVDATE_FORMAT(DATE_SHORT_MONTH_SHORT_YEAR_FORMATTER) {
    if (write_year_only_date(target, out)) return;
    const DATE_PARTS p = get_date_parts(target);
    write_id(out, 390635, {{1, number(p.day)}, {3, text(short_month_name(p.month))}, {2, number(p.year % 100)}});
}

CVDATE_FORMAT(DATE_ABBR_DAY_FORMATTER) {
    if (write_year_only_date(target, out)) return;
    write_template(out, "[%day_of_week#1-short]", {{1, weekday_value(get_date_parts(target).weekday)}});
}

CVDATE_FORMAT(DATE_SHORT_DAY_MONTH_FORMATTER) {
    if (write_year_only_date(target, out)) return;
    const DATE_PARTS p = get_date_parts(target);
    write_id(out, order() == 1 ? 349250 : 349251,
             {{1, weekday_value(p.weekday)}, {1, number(p.day)}, {2, month_value(p.month)}});
}

CVDATE_FORMAT(DATE_MONTH_DATE_ONLY_FORMATTER) {
    if (write_year_only_date(target, out)) return;
    const DATE_PARTS p = get_date_parts(target);
    write_id(out, order() == 0 ? 357564 : 356364, {{1, number(p.day)}, {1, month_value(p.month)}});
}

CVDATE_FORMAT(DATE_SHORTEST_NO_YEAR_LEADING_ZERO_FORMATTER) {
    if (write_year_only_date(target, out)) return;
    const DATE_PARTS p = get_date_parts(target);
    write_template(out,
                   order() == 0 ? "[%number#1-zero_two day of month][%string#2][%number#2-zero_two month]"
                                : "[%number#2-zero_two month][%string#2][%number#1-zero_two day of month]",
                   {{1, number(p.day)}, {2, number(p.month)}, {2, separator()}});
}

CVDATE_FORMAT(DATE_SHORTEST_NO_DAY_FORMATTER) {
    if (write_year_only_date(target, out)) return;
    const DATE_PARTS p = get_date_parts(target);
    write_template(out, order() == 2 ? "[%string#1][%string#2][%number#1]" : "[%number#1][%string#2][%string#1]",
                   {{1, number(p.month)}, {1, text(get_two_digit_year_text(p.year % 100))}, {2, separator()}});
}

CVDATE_FORMAT(DATE_SHORTEST_NO_YEAR_FORMATTER) {
    if (write_year_only_date(target, out)) return;
    const DATE_PARTS p = get_date_parts(target);
    write_template(out,
                   order() == 0 ? "[%number#1 day of month][%string#2][%number#2 month]"
                                : "[%number#2 month][%string#2][%number#1 day of month]",
                   {{1, number(p.day)}, {2, number(p.month)}, {2, separator()}});
}

CVDATE_FORMAT(DATE_SHORT_NO_YEAR_FORMATTER) {
    if (write_year_only_date(target, out)) return;
    const DATE_PARTS p = get_date_parts(target);
    write_id(out, order() == 1 ? 349274 : 349277, {{1, number(p.day)}, {2, month_value(p.month)}});
}

CVDATE_FORMAT(DATE_MEDIUM_NO_YEAR_FORMATTER) {
    if (write_year_only_date(target, out)) return;
    static const uint32_t kIds[3] = {349255, 349253, 542290};
    const DATE_PARTS p = get_date_parts(target);
    write_id(out, kIds[order()], {{1, weekday_value(p.weekday)}, {1, number(p.day)}, {2, month_value(p.month)}});
}

CVDATE_FORMAT(DATE_LONG_FORMATTER) {
    if (write_year_only_date(target, out)) return;
    const DATE_PARTS p = get_date_parts(target);
    write_id(out, order() == 0 ? 349254 : 349252,
             {{1, weekday_value(p.weekday)}, {1, number(p.day)}, {2, month_value(p.month)}, {2, number(p.year)}});
}

CVDATE_FORMAT(DATE_LONG_NO_DAY_FORMATTER) {
    if (write_year_only_date(target, out)) return;
    const DATE_PARTS p = get_date_parts(target);
    write_id(out, order() == 1 ? 349275 : 349278,
             {{1, number(p.day)}, {2, month_value(p.month)}, {2, number(p.year)}});
}

CVDATE_FORMAT(DATE_SHORT_NO_DAY_FORMATTER) {
    if (write_year_only_date(target, out)) return;
    const DATE_PARTS p = get_date_parts(target);
    write_id(out, order() == 1 ? 349273 : 349276,
             {{1, number(p.day)}, {2, month_value(p.month)}, {2, number(p.year)}});
}

CVDATE_FORMAT(DATE_MONTH_AND_YEAR_FORMATTER) {
    if (write_year_only_date(target, out)) return;
    const DATE_PARTS p = get_date_parts(target);
    // The month's placeholders take over this placeholder's variant number.
    write_id(out, 349272, {{1, month_value(p.month, placeholder.parameter)}, {1, number(p.year)}});
}

CVDATE_FORMAT(DATE_SHORT_MONTH_AND_SHORT_YEAR_FORMATTER) {
    if (write_year_only_date(target, out)) return;
    const DATE_PARTS p = get_date_parts(target);
    write_id(out, 390633, {{1, month_value(p.month)}, {1, number(p.year % 100)}});
}

CVDATE_FORMAT(DATE_SHORT_MONTH_AND_YEAR_FORMATTER) {
    if (write_year_only_date(target, out)) return;
    const DATE_PARTS p = get_date_parts(target);
    write_id(out, 349271, {{1, month_value(p.month)}, {1, number(p.year)}});
}

CVDATE_FORMAT(DATE_SHORT_MONTH_FORMATTER) {
    if (write_year_only_date(target, out)) return;
    const std::string pattern = with_variant("[%month#1-short", placeholder.parameter);
    write_template(out, pattern.c_str(), {{1, month_value(get_date_parts(target).month)}});
}

CVDATE_FORMAT(DATE_MONTH_FORMATTER) {
    if (write_year_only_date(target, out)) return;
    const std::string pattern = with_variant("[%month#1", placeholder.parameter);
    write_template(out, pattern.c_str(), {{1, month_value(get_date_parts(target).month)}});
}

CVDATE_FORMAT(DATE_DAY_FORMATTER) {
    if (write_year_only_date(target, out)) return;
    const std::string pattern = with_variant("[%day_of_week#1", placeholder.parameter);
    write_template(out, pattern.c_str(), {{1, weekday_value(get_date_parts(target).weekday)}});
}

CVDATE_FORMAT(DATE_SHORT_DAY_FORMATTER) {
    if (write_year_only_date(target, out)) return;
    static const char* const kTemplates[3] = {
        "[%day_of_week#1-short], [%number#1 day of month][%string#2][%number#2 month][%string#2][%number#3 year]",
        "[%day_of_week#1-short], [%number#2 month][%string#2][%number#1 day of month][%string#2][%number#3 year]",
        "[%day_of_week#1-short], [%number#3 year][%string#2][%number#2 month][%string#2][%number#1 day of month]",
    };
    const DATE_PARTS p = get_date_parts(target);
    write_template(out, kTemplates[order()],
                   {{1, weekday_value(p.weekday)}, {1, number(p.day)}, {2, number(p.month)}, {3, number(p.year)},
                    {2, separator()}});
}

CVDATE_FORMAT(DATE_SHORTEST_FORMATTER) {
    if (write_year_only_date(target, out)) return;
    static const char* const kTemplates[3] = {
        "[%number#1 day of month][%string#2][%number#2 month][%string#2][%string#1 year]",
        "[%number#2 month][%string#2][%number#1 day of month][%string#2][%string#1 year]",
        "[%string#1 year][%string#2][%number#2 month][%string#2][%number#1 day of month]",
    };
    const DATE_PARTS p = get_date_parts(target);
    write_template(out, kTemplates[order()],
                   {{1, number(p.day)}, {2, number(p.month)}, {1, text(get_two_digit_year_text(p.year % 100))},
                    {2, separator()}});
}

CVDATE_FORMAT(DATE_YEAR_FORMATTER) {
    if (write_year_only_date(target, out)) return;
    out.reset();
    out.append_format("%d", static_cast<int>(get_date_parts(target).year));
}

#undef CVDATE_FORMAT

const vhcore::SYMBOL& NUMBER_TIME_FORMATTER::get_name() const {
    static const vhcore::SYMBOL symbol = vhcore::SYMBOL::intern("time");
    return symbol;
}

const vhcore::SYMBOL& NUMBER_TIME_FORMATTER::get_type() const { return vhtranslation::number_symbol(); }

void NUMBER_TIME_FORMATTER::format(const TRANSLATABLE_REFERENCE& target, const VARIABLE&,
                                   vhcore::STRING_BUILDER& out) const {
    const auto* value = dynamic_cast<const vhtranslation::NUMBER_TRANSLATABLE*>(target.get());
    if (!value) return;
    const int16_t time = static_cast<int16_t>(value->get_integer());
    out.append_string(vhtranslation::render_translation_id(
        390636, {{1, number(static_cast<int8_t>(time / 100))}, {2, number(static_cast<int8_t>(time % 100))}}));
}

void register_date_formatters() {
    get_date_typed_traits();
    vhtranslation::TRANSLATION_MANAGER* manager = vhtranslation::TRANSLATION_MANAGER::get_instance_pointer();
    if (!manager) return;
    const FORMATTER_REFERENCE formatters[] = {
        FORMATTER_REFERENCE(new DATE_DEFAULT_FORMATTER("default")),
        FORMATTER_REFERENCE(new DATE_DEFAULT_FORMATTER("short")),
        FORMATTER_REFERENCE(new DATE_SHORT_REVERSED_FORMATTER("short_reversed")),
        FORMATTER_REFERENCE(new DATE_SHORT_LEADING_ZERO_FORMATTER("short_leading_zero")),
        FORMATTER_REFERENCE(new DATE_TIME_FORMATTER("time")),
        FORMATTER_REFERENCE(new DATE_TIME_AM_PM_FORMATTER("time_am_pm")),
        FORMATTER_REFERENCE(new DATE_SHORT_TIME_REVERSE_LEADING_ZERO_FORMATTER("short_time_reverse_leading_zero")),
        FORMATTER_REFERENCE(new DATE_SHORT_TIME_LEADING_ZERO_FORMATTER("short_time_leading_zero")),
        FORMATTER_REFERENCE(new DATE_DATE_SHORT_MONTH_FORMATTER("date_short_month")),
        FORMATTER_REFERENCE(new DATE_SHORT_MONTH_YEAR_FORMATTER("date_short_month_year")),
        FORMATTER_REFERENCE(new DATE_SHORT_MONTH_SHORT_YEAR_FORMATTER("date_short_month_short_year")),
        FORMATTER_REFERENCE(new DATE_ABBR_DAY_FORMATTER("abbr_day")),
        FORMATTER_REFERENCE(new DATE_SHORT_DAY_MONTH_FORMATTER("short_day_month")),
        FORMATTER_REFERENCE(new DATE_MONTH_DATE_ONLY_FORMATTER("month_date_only")),
        FORMATTER_REFERENCE(new DATE_SHORTEST_NO_YEAR_LEADING_ZERO_FORMATTER("shortest_no_year_leading_zero")),
        FORMATTER_REFERENCE(new DATE_SHORTEST_NO_DAY_FORMATTER("shortest_no_day")),
        FORMATTER_REFERENCE(new DATE_SHORTEST_NO_YEAR_FORMATTER("shortest_no_year")),
        FORMATTER_REFERENCE(new DATE_SHORT_NO_YEAR_FORMATTER("short_no_year")),
        FORMATTER_REFERENCE(new DATE_MEDIUM_NO_YEAR_FORMATTER("medium_no_year")),
        FORMATTER_REFERENCE(new DATE_LONG_FORMATTER("long")),
        FORMATTER_REFERENCE(new DATE_LONG_NO_DAY_FORMATTER("long_no_day")),
        FORMATTER_REFERENCE(new DATE_SHORT_NO_DAY_FORMATTER("short_no_day")),
        FORMATTER_REFERENCE(new DATE_MONTH_AND_YEAR_FORMATTER("month_and_year")),
        FORMATTER_REFERENCE(new DATE_MONTH_AND_YEAR_FORMATTER("month_year")),
        FORMATTER_REFERENCE(new DATE_SHORT_MONTH_AND_SHORT_YEAR_FORMATTER("short_month_and_short_year")),
        FORMATTER_REFERENCE(new DATE_SHORT_MONTH_AND_YEAR_FORMATTER("short_month_and_year")),
        FORMATTER_REFERENCE(new DATE_SHORT_MONTH_FORMATTER("short_month")),
        FORMATTER_REFERENCE(new DATE_MONTH_FORMATTER("month")),
        FORMATTER_REFERENCE(new DATE_DAY_FORMATTER("day")),
        FORMATTER_REFERENCE(new DATE_SHORT_DAY_FORMATTER("short_day")),
        FORMATTER_REFERENCE(new DATE_SHORTEST_FORMATTER("shortest")),
        FORMATTER_REFERENCE(new DATE_SHORT_REVERSED_LEADING_ZERO_FORMATTER("short_reversed_leading_zero")),
        FORMATTER_REFERENCE(new DATE_SHORT_REVERSED_LEADING_ZERO_FULL_STOP_SEPARATOR_FORMATTER(
            "short_reversed_leading_zero_full_stop_separator")),
        FORMATTER_REFERENCE(new DATE_YEAR_FORMATTER("year")),
        FORMATTER_REFERENCE(new NUMBER_TIME_FORMATTER()),
    };
    static_assert(sizeof formatters / sizeof formatters[0] == DATE_FORMATTER_COUNT);
    for (const FORMATTER_REFERENCE& formatter : formatters) manager->register_formatter(formatter);
}

}  // namespace cvdate
