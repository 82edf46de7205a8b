#pragma once
// The printers of plain numbers ("number") and reals ("fraction"): digits,
// words and ordinals from the language, approximate and unit forms with
// scale words, memory sizes and the plain money forms with the pound sign.
#include <cstdint>

#include "generic/translation/basic_translatable.h"
#include "generic/translation/translatable.h"

namespace vhtranslation {

class NUMBER_FORMATTER : public FORMATTER {
public:
    explicit NUMBER_FORMATTER(const char* name);
    const vhcore::SYMBOL& get_name() const override { return name_; }
    const vhcore::SYMBOL& get_type() const override { return number_symbol(); }

private:
    vhcore::SYMBOL name_;
};

#define VHTRANSLATION_NUMBER_FORMATTER(CLASS)                                                       \
    class CLASS final : public NUMBER_FORMATTER {                                                   \
    public:                                                                                         \
        using NUMBER_FORMATTER::NUMBER_FORMATTER;                                                   \
        void format(const TRANSLATABLE_REFERENCE& target, const VARIABLE& placeholder,              \
                    vhcore::STRING_BUILDER& out) const override;                                    \
    }

VHTRANSLATION_NUMBER_FORMATTER(APPROXIMATE_NUMBER_FORMATTER);
VHTRANSLATION_NUMBER_FORMATTER(NUMBER_WORDS_FORMATTER);
VHTRANSLATION_NUMBER_FORMATTER(NUMBER_WORDS_UPPER_FORMATTER);
VHTRANSLATION_NUMBER_FORMATTER(ORDINAL_DIGITS_FORMATTER);
VHTRANSLATION_NUMBER_FORMATTER(ORDINAL_WORDS_FORMATTER);
VHTRANSLATION_NUMBER_FORMATTER(SIGNED_INTEGER_FORMATTER);
VHTRANSLATION_NUMBER_FORMATTER(UNSIGNED_INTEGER_FORMATTER);
VHTRANSLATION_NUMBER_FORMATTER(LONG_NUMBER_FORMATTER);
VHTRANSLATION_NUMBER_FORMATTER(NUMBER_TO_UNIT_FORMATTER);
VHTRANSLATION_NUMBER_FORMATTER(POPULATION_FORMATTER);
VHTRANSLATION_NUMBER_FORMATTER(NUMBER_02_FORMATTER);
VHTRANSLATION_NUMBER_FORMATTER(CASH_FORMATTER);
VHTRANSLATION_NUMBER_FORMATTER(CASH_LONG_FORMATTER);
VHTRANSLATION_NUMBER_FORMATTER(CASH_VALUE_FORMATTER);
VHTRANSLATION_NUMBER_FORMATTER(CASH_MULTIPLIER_STRINGS_FORMATTER);
VHTRANSLATION_NUMBER_FORMATTER(CASH_TWO_DECIMALS_FORMATTER);
VHTRANSLATION_NUMBER_FORMATTER(CASH_SECOND_MULTIPLIER_FORMATTER);
VHTRANSLATION_NUMBER_FORMATTER(MEMORY_NUMBER_FORMATTER);

#undef VHTRANSLATION_NUMBER_FORMATTER

class REAL_NUMBER_FORMATTER final : public NUMBER_FORMATTER {
public:
    REAL_NUMBER_FORMATTER() : NUMBER_FORMATTER("default") {}
    const vhcore::SYMBOL& get_type() const override { return fraction_symbol(); }
    void format(const TRANSLATABLE_REFERENCE& target, const VARIABLE& placeholder,
                vhcore::STRING_BUILDER& out) const override;
};

// Registers the whole family with the translation manager (replacing earlier
// entries of the same keys); does nothing without a manager.
void register_number_formatters();

// With the target's `grouping` set, the digit text in the language's digit
// groups; otherwise the text unchanged.
vhcore::STRING group_number_text(const NUMBER_TRANSLATABLE& target, const vhcore::STRING& text);

// The money text of modes 0-5 ("cash", "cashlong", "cash_multiplier_strings",
// "cash_value", "cash_two_decimals", "cash_second_multiplier").
vhcore::STRING format_cash_number(int64_t value, int32_t mode);

// The text of the "Text" formatter.
vhcore::STRING number_words_upper_text(int64_t value);

}  // namespace vhtranslation
