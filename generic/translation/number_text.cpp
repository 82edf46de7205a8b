#include "generic/translation/number_text.h"

#include <cmath>

namespace vhtranslation {

namespace {

int32_t group_count(int32_t whole_digits, int32_t group_size) {
    return whole_digits / group_size + (whole_digits % group_size > 0 ? 1 : 0);
}

bool has_non_zero_digit(const vhcore::STRING& text) {
    for (const char c : text.view())
        if (c >= '1' && c <= '9') return true;
    return false;
}

}  // namespace

int32_t NUMBER_DIGITS::whole_digit_count() const {
    return text.character_count() - fraction_length;
}

NUMBER_DIGITS make_number_digits(double value, uint8_t decimals, int32_t decimal_separator) {
    NUMBER_DIGITS digits;
    // Printing the magnitude keeps a negative zero from leaving its sign in
    // the digits.
    const double magnitude = std::fabs(value);
    if (decimals > 0) {
        digits.text = vhcore::STRING::format("%.*f", static_cast<int>(decimals), magnitude);
        digits.fraction_length = static_cast<uint16_t>(decimals + 1);
    } else {
        digits.text = vhcore::STRING::format("%.0f", magnitude);
    }
    if (decimal_separator != '.' && digits.fraction_length > 0) {
        const std::string_view view = digits.text.view();
        const size_t point = view.find('.');
        if (point != std::string_view::npos) {
            vhcore::STRING replaced(view.data(), static_cast<int32_t>(point));
            replaced.append_code_point(static_cast<char32_t>(decimal_separator));
            replaced.append(view.data() + point + 1, static_cast<int32_t>(view.size() - point - 1));
            digits.text = replaced;
        }
    }
    // A value that rounds to zero is shown without a sign.
    digits.negative = value < 0 && has_non_zero_digit(digits.text);
    return digits;
}

bool scale_words_need_grouping(const NUMBER_DIGITS& digits, bool four_digit_language, const SCALE_WORDS& words) {
    const int32_t groups = group_count(digits.whole_digit_count(), scale_word_group_size(four_digit_language));
    return groups == 2 && words.words[0].is_empty();
}

bool append_scale_word_text(vhcore::STRING_BUILDER& out, const NUMBER_DIGITS& digits, int32_t decimal_separator,
                            bool precise_thousands, bool four_digit_language, const SCALE_WORDS& words) {
    const int32_t group_size = scale_word_group_size(four_digit_language);
    const int32_t whole = digits.whole_digit_count();
    const int32_t groups = group_count(whole, group_size);
    const int32_t rest = whole % group_size;
    const char* s = digits.text.c_str();  // the whole digits are single bytes

    if (groups == 2 && words.words[0].is_empty()) return false;
    if (digits.negative) out.append_char('-');
    if (groups <= 1) {
        out.append_string(digits.text);
        return true;
    }

    if (groups == 2 && precise_thousands && rest > 0) {
        out.append(s, rest);
        int32_t kept = 0;
        while (kept < group_size && s[rest + kept] != '0') ++kept;
        if (kept > 0) {
            out.append_code_point(static_cast<char32_t>(decimal_separator));
            out.append(s + rest, kept);
        }
    } else if (rest == 0) {
        out.append(s, group_size);
    } else {
        out.append(s, rest);
        if (s[rest + 1] != '0') {
            out.append_code_point(static_cast<char32_t>(decimal_separator));
            out.append(s + rest, 2);
        } else if (s[rest] != '0') {
            out.append_code_point(static_cast<char32_t>(decimal_separator));
            out.append(s + rest, 1);
        }
    }

    switch (groups) {
    case 2: out.append_string(words.words[four_digit_language ? 4 : 0]); break;
    case 3: out.append_string(words.words[four_digit_language ? 5 : 1]); break;
    case 4: out.append_string(words.words[2]); break;
    case 5: out.append_string(words.words[3]); break;
    default: break;  // too large for a word: the leading digits alone
    }
    return true;
}

void append_digit_grouped_text(vhcore::STRING_BUILDER& out, const NUMBER_DIGITS& digits, int32_t group_separator,
                               int32_t group_size) {
    if (group_size <= 0) group_size = 3;
    const int32_t whole = digits.whole_digit_count();
    const char* s = digits.text.c_str();
    if (digits.negative) out.append_char('-');
    int32_t first = whole % group_size;
    if (first == 0) first = whole < group_size ? whole : group_size;
    out.append(s, first);
    for (int32_t position = first; position < whole; position += group_size) {
        out.append_code_point(static_cast<char32_t>(group_separator));
        out.append(s + position, group_size);
    }
    out.append(s + whole, digits.text.length() - whole);
}

}  // namespace vhtranslation
