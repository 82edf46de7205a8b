#pragma once
// A game date as the value of a "date" placeholder, and what every date
// formatter shares: the parts it prints from, the rule for dates without a
// day, the two-digit year text and the grammatical forms it reports.
#include <cstdint>

#include "generic/core/string.h"
#include "generic/core/string_builder.h"
#include "generic/dates/game/game_date.h"
#include "generic/translation/basic_translatable.h"
#include "generic/translation/translatable.h"

namespace cvdate {

class DATE_STRING_CLIENT final : public vhtranslation::POOLED_TRANSLATABLE {
public:
    explicit DATE_STRING_CLIENT(const VH_DATE& value) : date(value) {}
    // A new client holding a copy of the date, for TRANSLATION::set_argument.
    static vhtranslation::TRANSLATABLE_REFERENCE create(const VH_DATE& date);
    // "date", shared with vhtranslation::DATE_TRANSLATABLE.
    const vhcore::SYMBOL& get_type() const override;

    VH_DATE date;
};

struct DATE_PARTS {
    uint16_t year = 0;
    int16_t time = 0;  // hours x 100 + minutes, 0 without a time
    int16_t day = 0;
    uint8_t weekday = 0;  // 1 = Sunday ... 7 = Saturday
    uint8_t month = 0;    // 0 when the date has no day
};

// The parts of a DATE_STRING_CLIENT or a vhtranslation::DATE_TRANSLATABLE;
// all 0 for any other value.
DATE_PARTS get_date_parts(const vhtranslation::TRANSLATABLE_REFERENCE& target);

// For a date without a day: makes `out` the year ("" for 1900) and answers
// true, so the formatter stops. False, nothing written, otherwise.
bool write_year_only_date(const vhtranslation::TRANSLATABLE_REFERENCE& target, vhcore::STRING_BUILDER& out);

// At least two digits, by the language's texts ("00" for 0).
vhcore::STRING get_two_digit_year_text(int32_t number);

// "/": bound as a string argument; the templates decide where it shows.
const vhcore::STRING& date_separator_text();

// The grammatical form a date formatter reports for the following words.
enum class DATE_GRAMMAR_RULE : uint8_t {
    NUMBER,   // the plural form of the day of the month
    WEEKDAY,  // the stored form of the weekday's name
    MONTH,    // the provider's form of the month's name
};
int32_t get_date_grammar_form(const vhtranslation::TRANSLATABLE_REFERENCE& target, DATE_GRAMMAR_RULE rule);

}  // namespace cvdate
