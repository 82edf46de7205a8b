#pragma once
// The words of the calendar in the current language and the translatables
// that carry them into texts: month and weekday names, the month ("month")
// and weekday ("day_of_week") values with their formatters, the football
// season ("season_year"), month names read back, and durations.
//
// While a database is loaded its own month and weekday names come from the
// installed date-strings provider; otherwise, and whenever the provider
// writes nothing, the language file's names are used.
#include <cstdint>

#include "generic/core/singleton.h"
#include "generic/core/string.h"
#include "generic/core/string_builder.h"
#include "generic/translation/basic_translatable.h"
#include "generic/translation/translatable.h"
#include "generic/translation/variant.h"

namespace cvdate {

// The installed provider of month and weekday names (null while none is):
// the database installs its own with install() and removes it with
// destroy_instance().
class VH_DATE_STRINGS : public vhcore::MANUAL_SINGLETON<VH_DATE_STRINGS> {
public:
    virtual ~VH_DATE_STRINGS() = default;
    // Writes the name of month 1-12 for the placeholder (its variant number)
    // into `out`, or leaves `out` untouched when it has none.
    virtual void get_month_name_text(uint8_t month, vhcore::STRING_BUILDER& out,
                                     const vhtranslation::VARIABLE& placeholder) const = 0;
    virtual int32_t get_month_grammar_form(uint8_t month) const = 0;
    virtual void get_day_name_text(uint8_t weekday, vhcore::STRING_BUILDER& out,
                                   const vhtranslation::VARIABLE& placeholder) const = 0;
    virtual int32_t get_day_grammar_form(uint8_t weekday) const = 0;

    static void install(VH_DATE_STRINGS* provider) { set_instance(provider); }
};

// The grammatical forms of the weekday names (weekday 1 = Sunday ... 7),
// stored by the database's reader of weekday-name records. Until one is
// stored every form reads 0.
void set_weekday_grammar_form(uint8_t weekday, int8_t form);
void clear_weekday_grammar_forms();
bool are_weekday_grammar_forms_loaded();
// The stored form; 0 outside 1-7 or while none is loaded.
int32_t get_weekday_grammar_form(uint8_t weekday);

// The language file's names; false (text unchanged) outside 1-12 or 1-7.
bool get_month_name(vhcore::STRING& out, int32_t month, bool short_form);
bool get_day_of_week_name(vhcore::STRING& out, int32_t weekday, bool short_form);

// A month from its number or its long or short name in any letter case; 0
// when the text names none.
uint8_t parse_month(const vhcore::STRING& text);

const vhcore::SYMBOL& month_type_symbol();        // "month"
const vhcore::SYMBOL& day_of_week_type_symbol();  // "day_of_week"
const vhcore::SYMBOL& season_year_type_symbol();  // "season_year"
const vhcore::SYMBOL& short_formatter_symbol();   // "short"

// No variant number of the outer placeholder to pass on.
constexpr int32_t NO_VARIANT_OVERRIDE = INT32_MIN;

class MONTH_STRING_CLIENT final : public vhtranslation::POOLED_TRANSLATABLE {
public:
    // Makes sure the two month formatters are registered. A variant
    // override replaces the variant number of the placeholders it fills.
    explicit MONTH_STRING_CLIENT(uint8_t month, int32_t variant_override = NO_VARIANT_OVERRIDE);
    const vhcore::SYMBOL& get_type() const override { return month_type_symbol(); }

    uint8_t month;
    int32_t variant_override;
};

// Provider's name, else the long name. Form: the provider's, else 0.
class MONTH_DEFAULT_FORMATTER final : public vhtranslation::FORMATTER {
public:
    const vhcore::SYMBOL& get_name() const override { return vhtranslation::default_symbol(); }
    const vhcore::SYMBOL& get_type() const override { return month_type_symbol(); }
    int32_t get_grammar_form(const vhtranslation::TRANSLATABLE_REFERENCE& target) const override;
    void format(const vhtranslation::TRANSLATABLE_REFERENCE& target, const vhtranslation::VARIABLE& placeholder,
                vhcore::STRING_BUILDER& out) const override;
};

// Always the language's short name; form 0.
class MONTH_SHORT_FORMATTER final : public vhtranslation::FORMATTER {
public:
    const vhcore::SYMBOL& get_name() const override { return short_formatter_symbol(); }
    const vhcore::SYMBOL& get_type() const override { return month_type_symbol(); }
    int32_t get_grammar_form(const vhtranslation::TRANSLATABLE_REFERENCE&) const override { return 0; }
    void format(const vhtranslation::TRANSLATABLE_REFERENCE& target, const vhtranslation::VARIABLE& placeholder,
                vhcore::STRING_BUILDER& out) const override;
};

class DAY_OF_WEEK_STRING_CLIENT final : public vhtranslation::POOLED_TRANSLATABLE {
public:
    // Makes sure the two weekday formatters are registered.
    explicit DAY_OF_WEEK_STRING_CLIENT(uint8_t weekday);
    const vhcore::SYMBOL& get_type() const override { return day_of_week_type_symbol(); }

    uint8_t weekday;  // 1 = Sunday ... 7 = Saturday
};

class DAY_OF_WEEK_DEFAULT_FORMATTER final : public vhtranslation::FORMATTER {
public:
    const vhcore::SYMBOL& get_name() const override { return vhtranslation::default_symbol(); }
    const vhcore::SYMBOL& get_type() const override { return day_of_week_type_symbol(); }
    int32_t get_grammar_form(const vhtranslation::TRANSLATABLE_REFERENCE& target) const override;
    void format(const vhtranslation::TRANSLATABLE_REFERENCE& target, const vhtranslation::VARIABLE& placeholder,
                vhcore::STRING_BUILDER& out) const override;
};

class DAY_OF_WEEK_SHORT_FORMATTER final : public vhtranslation::FORMATTER {
public:
    const vhcore::SYMBOL& get_name() const override { return short_formatter_symbol(); }
    const vhcore::SYMBOL& get_type() const override { return day_of_week_type_symbol(); }
    int32_t get_grammar_form(const vhtranslation::TRANSLATABLE_REFERENCE&) const override { return 0; }
    void format(const vhtranslation::TRANSLATABLE_REFERENCE& target, const vhtranslation::VARIABLE& placeholder,
                vhcore::STRING_BUILDER& out) const override;
};

// A football season: "2022/23" across the year end ("22/23" with the short
// first year, "2022-23" with the hyphen), "2023" inside one year.
class RODADUZO_SEASON_STRING_CLIENT final : public vhtranslation::POOLED_TRANSLATABLE {
public:
    // Makes sure the season formatter is registered.
    RODADUZO_SEASON_STRING_CLIENT(uint16_t first_year, bool across_year_end, bool short_first_year,
                                  bool hyphen_separator);
    const vhcore::SYMBOL& get_type() const override { return season_year_type_symbol(); }

    uint16_t first_year;
    uint16_t second_year;
    uint8_t short_first_year;
    uint8_t hyphen_separator;
};

class RODADUZO_SEASON_DEFAULT_FORMATTER final : public vhtranslation::FORMATTER {
public:
    const vhcore::SYMBOL& get_name() const override { return vhtranslation::default_symbol(); }
    const vhcore::SYMBOL& get_type() const override { return season_year_type_symbol(); }
    void format(const vhtranslation::TRANSLATABLE_REFERENCE& target, const vhtranslation::VARIABLE& placeholder,
                vhcore::STRING_BUILDER& out) const override;
};

// Appends days, hours and minutes words for a count of minutes to `text`; 0
// gives "<" and one minute; a negative count writes nothing.
void get_duration_text(vhcore::STRING& text, int32_t minutes, bool short_form);

// Units of get_time_span_text; the top bit chooses automatically.
enum TIME_SPAN_UNIT : uint8_t {
    TIME_SPAN_DAYS = 1,
    TIME_SPAN_WEEKS = 2,
    TIME_SPAN_MONTHS = 3,
    TIME_SPAN_YEARS = 4,
    TIME_SPAN_WHOLE_WEEKS = 5,
    TIME_SPAN_AUTOMATIC = 0x80,
};

// A count of days as days, weeks, months (30 days) or years (360 days),
// rounded half up (whole weeks are cut). Answers the count shown, or -1
// (text unchanged) for a negative count of days.
int16_t get_time_span_text(int32_t days, vhcore::STRING& out, bool show_number, uint8_t unit);

}  // namespace cvdate
