#pragma once
// The generic printers of dates ("date") and time spans ("timespan"). The
// layout of a date lives in the language's templates; these printers pick
// the template and fill in the parts.
#include <cstdint>

#include "generic/translation/basic_translatable.h"
#include "generic/translation/translatable.h"

namespace vhtranslation {

const vhcore::SYMBOL& get_date_type();      // "date"
const vhcore::SYMBOL& get_timespan_type();  // "timespan"

// Milliseconds since 0001-01-01 00:00, proleptic Gregorian.
class DATE_TRANSLATABLE final : public POOLED_TRANSLATABLE {
public:
    explicit DATE_TRANSLATABLE(int64_t milliseconds) : value(milliseconds) {}
    const vhcore::SYMBOL& get_type() const override { return get_date_type(); }

    int64_t value;
};

// A span of days, hours, minutes and seconds, each a real.
class TIME_SPAN_TRANSLATABLE : public POOLED_TRANSLATABLE {
public:
    TIME_SPAN_TRANSLATABLE(double d, double h, double m, double s) : days(d), hours(h), minutes(m), seconds(s) {}
    const vhcore::SYMBOL& get_type() const override { return get_timespan_type(); }

    double days, hours, minutes, seconds;
};

class DATE_FORMATTER : public FORMATTER {
public:
    DATE_FORMATTER(const char* name, const vhcore::SYMBOL& type);
    const vhcore::SYMBOL& get_name() const override { return name_; }
    const vhcore::SYMBOL& get_type() const override { return type_; }

private:
    vhcore::SYMBOL name_;
    vhcore::SYMBOL type_;
};

#define VHTRANSLATION_DATE_FORMATTER(CLASS)                                                         \
    class CLASS final : public DATE_FORMATTER {                                                     \
    public:                                                                                         \
        using DATE_FORMATTER::DATE_FORMATTER;                                                       \
        void format(const TRANSLATABLE_REFERENCE& target, const VARIABLE& placeholder,              \
                    vhcore::STRING_BUILDER& out) const override;                                    \
    }

VHTRANSLATION_DATE_FORMATTER(DEFAULT_DATE_FORMATTER);
VHTRANSLATION_DATE_FORMATTER(DAY_DATE_FORMATTER);
VHTRANSLATION_DATE_FORMATTER(DAY_ONLY_DATE_FORMATTER);
VHTRANSLATION_DATE_FORMATTER(DAY_SHORT_DATE_FORMATTER);
VHTRANSLATION_DATE_FORMATTER(LONG_DATE_FORMATTER);
VHTRANSLATION_DATE_FORMATTER(LONG_NO_DAY_DATE_FORMATTER);
VHTRANSLATION_DATE_FORMATTER(MEDIUM_NO_YEAR_DATE_FORMATTER);
VHTRANSLATION_DATE_FORMATTER(MONTH_DATE_FORMATTER);
VHTRANSLATION_DATE_FORMATTER(MONTH_LONG_DATE_FORMATTER);
VHTRANSLATION_DATE_FORMATTER(MONTH_AND_YEAR_DATE_FORMATTER);
VHTRANSLATION_DATE_FORMATTER(MONTH_DATE_ONLY_DATE_FORMATTER);
VHTRANSLATION_DATE_FORMATTER(MONTH_YEAR_DATE_FORMATTER);
VHTRANSLATION_DATE_FORMATTER(SHORT_DATE_FORMATTER);
VHTRANSLATION_DATE_FORMATTER(SHORT_DAY_DATE_FORMATTER);
VHTRANSLATION_DATE_FORMATTER(SHORT_DAY_MONTH_DATE_FORMATTER);
VHTRANSLATION_DATE_FORMATTER(SHORT_MONTH_AND_YEAR_DATE_FORMATTER);
VHTRANSLATION_DATE_FORMATTER(SHORT_NO_YEAR_DATE_FORMATTER);
VHTRANSLATION_DATE_FORMATTER(REVERSED_SHORT_NO_YEAR_DATE_FORMATTER);
VHTRANSLATION_DATE_FORMATTER(SHORTEST_DATE_FORMATTER);
VHTRANSLATION_DATE_FORMATTER(TIME_DATE_FORMATTER);
VHTRANSLATION_DATE_FORMATTER(TIME_FULL_DATE_FORMATTER);
VHTRANSLATION_DATE_FORMATTER(TIME_AM_PM_DATE_FORMATTER);
VHTRANSLATION_DATE_FORMATTER(YEAR_DATE_FORMATTER);
VHTRANSLATION_DATE_FORMATTER(DEFAULT_TIME_SPAN_FORMATTER);
VHTRANSLATION_DATE_FORMATTER(HOUR_MINUTE_TIME_SPAN_FORMATTER);

#undef VHTRANSLATION_DATE_FORMATTER

// Registers the family with the translation manager in table order,
// replacing earlier entries of the same keys; nothing without a manager.
void register_default_date_formatters();
// Interns the formatter names at start-up.
void register_date_formatter_names();

// Names of the language; the empty text outside 1-7 (1 = Sunday) or 1-12.
vhcore::STRING get_day_name(int32_t day_of_week);
vhcore::STRING get_day_name_variant(int32_t day_of_week);
vhcore::STRING get_calendar_day_name(int32_t day_of_week);
vhcore::STRING get_month_name(int32_t month);
vhcore::STRING get_month_name_variant(int32_t month);

}  // namespace vhtranslation
