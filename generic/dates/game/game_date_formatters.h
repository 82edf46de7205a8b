#pragma once
// The formatters of "date" placeholders, one per format name, and the hook
// that registers them in place of the translation manager's own date
// formatters. Numeric formats fill built-in templates in the date display
// order; worded ones take the language's templates by id with month and
// weekday values. Every one prints a date without a day as its year alone.
#include <cstdint>

#include "generic/dates/game/date_translatable.h"
#include "generic/translation/translatable.h"

namespace cvdate {

class DATE_FORMATTER_BASE : public vhtranslation::FORMATTER {
public:
    DATE_FORMATTER_BASE(const char* name, DATE_GRAMMAR_RULE rule);
    const vhcore::SYMBOL& get_name() const override { return name_; }
    // "date".
    const vhcore::SYMBOL& get_type() const override;
    int32_t get_grammar_form(const vhtranslation::TRANSLATABLE_REFERENCE& target) const override {
        return get_date_grammar_form(target, rule_);
    }

private:
    vhcore::SYMBOL name_;
    DATE_GRAMMAR_RULE rule_;
};

#define CVDATE_DATE_FORMATTER(CLASS, RULE)                                                              \
    class CLASS : public DATE_FORMATTER_BASE {                                                          \
    public:                                                                                             \
        explicit CLASS(const char* name) : DATE_FORMATTER_BASE(name, DATE_GRAMMAR_RULE::RULE) {}       \
        void format(const vhtranslation::TRANSLATABLE_REFERENCE& target,                                \
                    const vhtranslation::VARIABLE& placeholder, vhcore::STRING_BUILDER& out) const override; \
    }

// "default", "short", "short_leading_zero" and "short_time_leading_zero"
// by the placeholder's format name; any other name gives the empty text.
CVDATE_DATE_FORMATTER(DATE_DEFAULT_FORMATTER, NUMBER);
CVDATE_DATE_FORMATTER(DATE_SHORT_REVERSED_FORMATTER, NUMBER);
CVDATE_DATE_FORMATTER(DATE_TIME_FORMATTER, NUMBER);
CVDATE_DATE_FORMATTER(DATE_TIME_AM_PM_FORMATTER, NUMBER);
CVDATE_DATE_FORMATTER(DATE_SHORT_TIME_REVERSE_LEADING_ZERO_FORMATTER, NUMBER);
CVDATE_DATE_FORMATTER(DATE_SHORT_TIME_LEADING_ZERO_FORMATTER, NUMBER);
CVDATE_DATE_FORMATTER(DATE_DATE_SHORT_MONTH_FORMATTER, NUMBER);
CVDATE_DATE_FORMATTER(DATE_SHORT_MONTH_YEAR_FORMATTER, NUMBER);
CVDATE_DATE_FORMATTER(DATE_SHORT_MONTH_SHORT_YEAR_FORMATTER, NUMBER);
CVDATE_DATE_FORMATTER(DATE_ABBR_DAY_FORMATTER, WEEKDAY);
CVDATE_DATE_FORMATTER(DATE_SHORT_DAY_MONTH_FORMATTER, WEEKDAY);
CVDATE_DATE_FORMATTER(DATE_MONTH_DATE_ONLY_FORMATTER, NUMBER);
CVDATE_DATE_FORMATTER(DATE_SHORTEST_NO_YEAR_LEADING_ZERO_FORMATTER, NUMBER);
CVDATE_DATE_FORMATTER(DATE_SHORTEST_NO_DAY_FORMATTER, NUMBER);
CVDATE_DATE_FORMATTER(DATE_SHORTEST_NO_YEAR_FORMATTER, NUMBER);
CVDATE_DATE_FORMATTER(DATE_SHORT_NO_YEAR_FORMATTER, NUMBER);
CVDATE_DATE_FORMATTER(DATE_MEDIUM_NO_YEAR_FORMATTER, WEEKDAY);
CVDATE_DATE_FORMATTER(DATE_LONG_FORMATTER, WEEKDAY);
CVDATE_DATE_FORMATTER(DATE_LONG_NO_DAY_FORMATTER, NUMBER);
CVDATE_DATE_FORMATTER(DATE_SHORT_NO_DAY_FORMATTER, NUMBER);
CVDATE_DATE_FORMATTER(DATE_MONTH_AND_YEAR_FORMATTER, NUMBER);
CVDATE_DATE_FORMATTER(DATE_SHORT_MONTH_AND_SHORT_YEAR_FORMATTER, NUMBER);
CVDATE_DATE_FORMATTER(DATE_SHORT_MONTH_AND_YEAR_FORMATTER, NUMBER);
CVDATE_DATE_FORMATTER(DATE_SHORT_MONTH_FORMATTER, NUMBER);
CVDATE_DATE_FORMATTER(DATE_MONTH_FORMATTER, MONTH);
CVDATE_DATE_FORMATTER(DATE_DAY_FORMATTER, WEEKDAY);
CVDATE_DATE_FORMATTER(DATE_SHORT_DAY_FORMATTER, WEEKDAY);
CVDATE_DATE_FORMATTER(DATE_SHORTEST_FORMATTER, NUMBER);
CVDATE_DATE_FORMATTER(DATE_SHORT_REVERSED_LEADING_ZERO_FORMATTER, NUMBER);
CVDATE_DATE_FORMATTER(DATE_SHORT_REVERSED_LEADING_ZERO_FULL_STOP_SEPARATOR_FORMATTER, NUMBER);
CVDATE_DATE_FORMATTER(DATE_YEAR_FORMATTER, NUMBER);

#undef CVDATE_DATE_FORMATTER

// The default formatter's templates under another name.
class DATE_SHORT_LEADING_ZERO_FORMATTER final : public DATE_DEFAULT_FORMATTER {
public:
    using DATE_DEFAULT_FORMATTER::DATE_DEFAULT_FORMATTER;
};

// "number-time": hours x 100 + minutes through the language's time text.
class NUMBER_TIME_FORMATTER final : public vhtranslation::FORMATTER {
public:
    const vhcore::SYMBOL& get_name() const override;
    const vhcore::SYMBOL& get_type() const override;
    void format(const vhtranslation::TRANSLATABLE_REFERENCE& target, const vhtranslation::VARIABLE& placeholder,
                vhcore::STRING_BUILDER& out) const override;
};

// The date-formatter hook of the translation manager's creation: registers
// one formatter per date format name (and "number-time"), replacing what the
// keys held.
void register_date_formatters();

// How many formatters register_date_formatters enters.
constexpr int32_t DATE_FORMATTER_COUNT = 35;

}  // namespace cvdate
