#pragma once
// Number texts of the number_grouped values: the digit text, the short form
// with scale words ("1.5 thousand") and the digit-grouped form ("1,234,567").
// Kept free of the translation manager so the rules can be checked alone.
#include <cstdint>

#include "generic/core/string.h"
#include "generic/core/string_builder.h"

namespace vhtranslation {

// The printed digits of a number without its sign: the whole digits, then
// (when there are decimals) the decimal separator and the fraction digits.
struct NUMBER_DIGITS {
    vhcore::STRING text;
    uint16_t fraction_length = 0;  // separator included; 0 without decimals
    bool negative = false;         // a sign goes in front (never for a zero)

    // Characters before the fraction.
    int32_t whole_digit_count() const;
};

// Rounds as printf does; a separator other than '.' replaces the point.
NUMBER_DIGITS make_number_digits(double value, uint8_t decimals, int32_t decimal_separator);

// The six scale words of the loaded language, in the order of their ids:
// thousands, millions, billions, trillions (groups of three digits), then
// the two words of the languages that group digits in fours.
struct SCALE_WORDS {
    static constexpr int COUNT = 6;
    vhcore::STRING words[COUNT];
};

// Digits per group in the scale-word form: 4 for the languages that count in
// ten-thousands, else 3.
inline int32_t scale_word_group_size(bool four_digit_language) { return four_digit_language ? 4 : 3; }

// True when the scale-word form cannot write the number (two digit groups
// and no thousands word) and the grouped form must be used instead.
bool scale_words_need_grouping(const NUMBER_DIGITS& digits, bool four_digit_language, const SCALE_WORDS& words);

// Appends the leading digits, at most two significant decimals (or every
// digit of the second group when `precise_thousands` is set and the number
// has two groups) and the scale word. Writes nothing and answers false when
// scale_words_need_grouping holds.
bool append_scale_word_text(vhcore::STRING_BUILDER& out, const NUMBER_DIGITS& digits, int32_t decimal_separator,
                            bool precise_thousands, bool four_digit_language, const SCALE_WORDS& words);

// Appends the digits with `group_separator` between groups of `group_size`
// whole digits, the fraction unchanged, and the sign in front.
void append_digit_grouped_text(vhcore::STRING_BUILDER& out, const NUMBER_DIGITS& digits, int32_t group_separator,
                               int32_t group_size);

}  // namespace vhtranslation
