#include "generic/dates/game/calendar_texts.h"

#include <atomic>
#include <cmath>

#include "generic/core/unicode.h"
#include "generic/translation/date_formatters.h"
#include "generic/translation/translation_manager.h"

namespace cvdate {

using vhtranslation::FORMATTER_REFERENCE;
using vhtranslation::TRANSLATABLE_REFERENCE;
using vhtranslation::TRANSLATION_MANAGER;
using vhtranslation::VARIABLE;

namespace {

std::atomic<int8_t> g_weekday_forms[7];
std::atomic<bool> g_weekday_forms_loaded{false};

[[maybe_unused]] const bool g_symbols_interned = [] {
    month_type_symbol();
    short_formatter_symbol();
    day_of_week_type_symbol();
    season_year_type_symbol();
    return true;
}();

TRANSLATABLE_REFERENCE number(int64_t value) { return vhtranslation::make_integer_translatable_64(value); }

template <class CLIENT>
const CLIENT* as_client(const TRANSLATABLE_REFERENCE& target) {
    return dynamic_cast<const CLIENT*>(target.get());
}

void register_month_formatters(TRANSLATION_MANAGER& manager) {
    manager.register_formatter(FORMATTER_REFERENCE(new MONTH_DEFAULT_FORMATTER()));
    manager.register_formatter(FORMATTER_REFERENCE(new MONTH_SHORT_FORMATTER()));
}

void register_day_of_week_formatters(TRANSLATION_MANAGER& manager) {
    manager.register_formatter(FORMATTER_REFERENCE(new DAY_OF_WEEK_DEFAULT_FORMATTER()));
    manager.register_formatter(FORMATTER_REFERENCE(new DAY_OF_WEEK_SHORT_FORMATTER()));
}

void register_season_formatter(TRANSLATION_MANAGER& manager) {
    manager.register_formatter(FORMATTER_REFERENCE(new RODADUZO_SEASON_DEFAULT_FORMATTER()));
}

vhcore::SYMBOL formatter_key(const vhcore::SYMBOL& type) {
    return vhtranslation::make_formatter_key(type.get_name(), vhtranslation::default_symbol().get_name());
}

// Rendered with number #1 bound, appended after one space when the text
// already holds something (the days piece takes no space).
void append_piece(vhcore::STRING& text, uint32_t id, int64_t value, bool spaced) {
    if (spaced && !text.is_empty()) text.append_char(' ');
    text.append_string(vhtranslation::render_translation_id(id, {{1, number(value)}}));
}

// Half up, in single precision.
int16_t rounded_count(int32_t days, float divisor) {
    const float value = static_cast<float>(days) / divisor;
    return static_cast<int16_t>(std::floor(value + 0.5f));
}

}  // namespace

const vhcore::SYMBOL& month_type_symbol() {
    static const vhcore::SYMBOL symbol = vhcore::SYMBOL::intern("month");
    return symbol;
}
const vhcore::SYMBOL& day_of_week_type_symbol() {
    static const vhcore::SYMBOL symbol = vhcore::SYMBOL::intern("day_of_week");
    return symbol;
}
const vhcore::SYMBOL& season_year_type_symbol() {
    static const vhcore::SYMBOL symbol = vhcore::SYMBOL::intern("season_year");
    return symbol;
}
const vhcore::SYMBOL& short_formatter_symbol() {
    static const vhcore::SYMBOL symbol = vhcore::SYMBOL::intern("short");
    return symbol;
}

void set_weekday_grammar_form(uint8_t weekday, int8_t form) {
    if (weekday < 1 || weekday > 7) return;
    g_weekday_forms[weekday - 1].store(form, std::memory_order_relaxed);
    g_weekday_forms_loaded.store(true, std::memory_order_release);
}

void clear_weekday_grammar_forms() {
    for (auto& form : g_weekday_forms) form.store(0, std::memory_order_relaxed);
    g_weekday_forms_loaded.store(false, std::memory_order_release);
}

bool are_weekday_grammar_forms_loaded() { return g_weekday_forms_loaded.load(std::memory_order_acquire); }

int32_t get_weekday_grammar_form(uint8_t weekday) {
    if (!are_weekday_grammar_forms_loaded() || weekday < 1 || weekday > 7) return 0;
    return g_weekday_forms[weekday - 1].load(std::memory_order_relaxed);
}

bool get_month_name(vhcore::STRING& out, int32_t month, bool short_form) {
    if (month < 1 || month > 12) return false;
    out = short_form ? vhtranslation::get_month_name_variant(month) : vhtranslation::get_month_name(month);
    return true;
}

bool get_day_of_week_name(vhcore::STRING& out, int32_t weekday, bool short_form) {
    if (weekday < 1 || weekday > 7) return false;
    out = short_form ? vhtranslation::get_day_name_variant(weekday) : vhtranslation::get_day_name(weekday);
    return true;
}

uint8_t parse_month(const vhcore::STRING& text) {
    const std::string_view view = text.view();
    const size_t first_digit = (view.size() >= 2 && view[0] == '-') ? 1 : 0;
    bool integer = view.size() > first_digit;
    for (size_t i = first_digit; integer && i < view.size(); ++i) integer = view[i] >= '0' && view[i] <= '9';
    const int64_t value = integer ? text.to_int64() : 0;

    for (int32_t month = 1; month <= 12; ++month) {
        if (value == month) return static_cast<uint8_t>(month);
        for (const bool short_form : {true, false}) {
            vhcore::STRING name;
            get_month_name(name, month, short_form);
            // A name the language lacks matches nothing, the empty text included.
            if (!name.is_empty() &&
                vhcore::compare_utf8_ignore_case(text.c_str(), name.c_str(), -1, text.length(), name.length()) == 0)
                return static_cast<uint8_t>(month);
        }
    }
    return 0;
}

// ---------------------------------------------------------------------------
// Months

MONTH_STRING_CLIENT::MONTH_STRING_CLIENT(uint8_t value, int32_t variant) : month(value), variant_override(variant) {
    vhtranslation::register_formatter_family_once(formatter_key(month_type_symbol()), &register_month_formatters);
}

int32_t MONTH_DEFAULT_FORMATTER::get_grammar_form(const TRANSLATABLE_REFERENCE& target) const {
    const MONTH_STRING_CLIENT* client = as_client<MONTH_STRING_CLIENT>(target);
    const VH_DATE_STRINGS* provider = VH_DATE_STRINGS::get_instance_pointer();
    return client && provider ? provider->get_month_grammar_form(client->month) : 0;
}

void MONTH_DEFAULT_FORMATTER::format(const TRANSLATABLE_REFERENCE& target, const VARIABLE& placeholder,
                                     vhcore::STRING_BUILDER& out) const {
    const MONTH_STRING_CLIENT* client = as_client<MONTH_STRING_CLIENT>(target);
    if (!client) return;
    if (const VH_DATE_STRINGS* provider = VH_DATE_STRINGS::get_instance_pointer()) {
        if (client->variant_override == NO_VARIANT_OVERRIDE) {
            provider->get_month_name_text(client->month, out, placeholder);
        } else {
            VARIABLE overridden(placeholder);
            overridden.parameter = client->variant_override;
            provider->get_month_name_text(client->month, out, overridden);
        }
        if (!out.is_empty()) return;
    }
    vhcore::STRING name;
    if (get_month_name(name, client->month, false)) out.append_string(name);
}

void MONTH_SHORT_FORMATTER::format(const TRANSLATABLE_REFERENCE& target, const VARIABLE&,
                                   vhcore::STRING_BUILDER& out) const {
    const MONTH_STRING_CLIENT* client = as_client<MONTH_STRING_CLIENT>(target);
    vhcore::STRING name;
    if (client && get_month_name(name, client->month, true)) out.append_string(name);
}

// ---------------------------------------------------------------------------
// Weekdays

DAY_OF_WEEK_STRING_CLIENT::DAY_OF_WEEK_STRING_CLIENT(uint8_t value) : weekday(value) {
    vhtranslation::register_formatter_family_once(formatter_key(day_of_week_type_symbol()),
                                                  &register_day_of_week_formatters);
}

int32_t DAY_OF_WEEK_DEFAULT_FORMATTER::get_grammar_form(const TRANSLATABLE_REFERENCE& target) const {
    const DAY_OF_WEEK_STRING_CLIENT* client = as_client<DAY_OF_WEEK_STRING_CLIENT>(target);
    const VH_DATE_STRINGS* provider = VH_DATE_STRINGS::get_instance_pointer();
    return client && provider ? provider->get_day_grammar_form(client->weekday) : 0;
}

void DAY_OF_WEEK_DEFAULT_FORMATTER::format(const TRANSLATABLE_REFERENCE& target, const VARIABLE& placeholder,
                                           vhcore::STRING_BUILDER& out) const {
    const DAY_OF_WEEK_STRING_CLIENT* client = as_client<DAY_OF_WEEK_STRING_CLIENT>(target);
    if (!client) return;
    if (const VH_DATE_STRINGS* provider = VH_DATE_STRINGS::get_instance_pointer()) {
        provider->get_day_name_text(client->weekday, out, placeholder);
        if (!out.is_empty()) return;
    }
    vhcore::STRING name;
    if (get_day_of_week_name(name, client->weekday, false)) out.append_string(name);
}

void DAY_OF_WEEK_SHORT_FORMATTER::format(const TRANSLATABLE_REFERENCE& target, const VARIABLE&,
                                         vhcore::STRING_BUILDER& out) const {
    const DAY_OF_WEEK_STRING_CLIENT* client = as_client<DAY_OF_WEEK_STRING_CLIENT>(target);
    vhcore::STRING name;
    if (client && get_day_of_week_name(name, client->weekday, true)) out.append_string(name);
}

// ---------------------------------------------------------------------------
// Seasons

RODADUZO_SEASON_STRING_CLIENT::RODADUZO_SEASON_STRING_CLIENT(uint16_t first, bool across_year_end,
                                                             bool short_first, bool hyphen)
    : first_year(first),
      second_year(static_cast<uint16_t>(across_year_end ? first + 1 : first)),
      short_first_year(short_first ? 1 : 0),
      hyphen_separator(hyphen ? 1 : 0) {
    vhtranslation::register_formatter_family_once(formatter_key(season_year_type_symbol()),
                                                  &register_season_formatter);
}

void RODADUZO_SEASON_DEFAULT_FORMATTER::format(const TRANSLATABLE_REFERENCE& target, const VARIABLE&,
                                               vhcore::STRING_BUILDER& out) const {
    const RODADUZO_SEASON_STRING_CLIENT* season = as_client<RODADUZO_SEASON_STRING_CLIENT>(target);
    if (!season) return;
    vhcore::STRING text;
    if (season->first_year < season->second_year) {
        static const char* const kTemplates[2][2] = {
            {"[%number#1]/[%number#2-zero_two]", "[%number#1]-[%number#2-zero_two]"},
            {"[%number#1-zero_two]/[%number#2-zero_two]", "[%number#1-zero_two]-[%number#2-zero_two]"},
        };
        const int64_t first = season->short_first_year ? season->first_year % 100 : season->first_year;
        text = vhtranslation::render_template(kTemplates[season->short_first_year ? 1 : 0][season->hyphen_separator ? 1 : 0],
                                              {{1, number(first)}, {2, number(season->second_year % 100)}});
    } else {
        text = vhtranslation::render_template("[%number#1-zero_two]", {{1, number(season->first_year)}});
    }
    out.reset();
    out.append_string(text);
}

// ---------------------------------------------------------------------------
// Durations

void get_duration_text(vhcore::STRING& text, int32_t minutes, bool short_form) {
    if (minutes < 0) return;
    if (minutes == 0) {
        text = vhcore::STRING("<").concatenate(
            vhtranslation::render_translation_id(short_form ? 340243 : 340502, {{1, number(1)}}));
        return;
    }
    const int32_t days = minutes / 1440;
    const int32_t hours = minutes % 1440 / 60;
    const int32_t rest = minutes % 60;
    if (days > 0) append_piece(text, short_form ? 338685 : (days == 1 ? 322140 : 322141), days, false);
    if (days > 0 || hours > 0) append_piece(text, short_form ? 338686 : (hours == 1 ? 322142 : 322143), hours, true);
    if (rest > 0) append_piece(text, short_form ? 338687 : (rest == 1 ? 493772 : 322144), rest, true);
}

int16_t get_time_span_text(int32_t days, vhcore::STRING& out, bool show_number, uint8_t unit) {
    if (days < 0) return -1;
    if (unit & TIME_SPAN_AUTOMATIC) {
        unit = days > 719 ? TIME_SPAN_YEARS : days > 53 ? TIME_SPAN_MONTHS : days > 12 ? TIME_SPAN_WEEKS : TIME_SPAN_DAYS;
    }
    // {plural, singular with the number, singular without}
    static constexpr uint32_t kWords[6][3] = {
        {0, 0, 0},
        {249921, 249922, 249923},  // days
        {249918, 249919, 249920},  // weeks
        {249915, 249916, 249917},  // months
        {249912, 249913, 249914},  // years
        {451256, 451257, 451258},  // whole weeks
    };
    int16_t count = 0;
    switch (unit) {
        case TIME_SPAN_DAYS: count = static_cast<int16_t>(days); break;
        case TIME_SPAN_WEEKS: count = rounded_count(days, 7.0f); break;
        case TIME_SPAN_MONTHS: count = rounded_count(days, 30.0f); break;
        case TIME_SPAN_YEARS: count = rounded_count(days, 360.0f); break;
        case TIME_SPAN_WHOLE_WEEKS: count = static_cast<int16_t>(days / 7); break;
        default: unit = 0; break;
    }
    vhcore::STRING word;
    if (unit != 0) {
        const uint32_t id = count != 1 ? kWords[unit][0] : kWords[unit][show_number ? 1 : 2];
        word = vhtranslation::render_translation_id(id);
    }
    const char* template_text = (count < 2 && !show_number) ? "[%string#1]" : "[%number#1] [%string#1]";
    out = vhtranslation::render_template(template_text,
                                         {{1, number(count)}, {1, vhtranslation::make_string_translatable(word)}});
    return count;
}

}  // namespace cvdate
