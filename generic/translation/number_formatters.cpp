#include "generic/translation/number_formatters.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "generic/dates/money_display.h"
#include "generic/translation/translation_manager.h"
#include "generic/translation/variant.h"

namespace vhtranslation {

namespace {

constexpr uint32_t kScaleWordIds[4] = {249680, 249681, 249682, 249683};
constexpr char kPoundSign[] = "\xC2\xA3";

int32_t decimal_separator() { return cvdate::money_decimal_separator.load(std::memory_order_relaxed); }
int32_t group_separator() { return cvdate::money_group_separator.load(std::memory_order_relaxed); }

const NUMBER_TRANSLATABLE* as_number(const TRANSLATABLE_REFERENCE& target) {
    return dynamic_cast<const NUMBER_TRANSLATABLE*>(target.get());
}

vhcore::STRING render_id(uint32_t id, const TRANSLATABLE_REFERENCE& argument = {}) {
    TRANSLATION_MANAGER* manager = TRANSLATION_MANAGER::get_instance_pointer();
    if (!manager) return {};
    TRANSLATION t = manager->get_translation(id);
    if (argument) t.set_argument(1, argument);
    return t.get_string(false);
}

vhcore::STRING render_template(const vhcore::STRING& text, const TRANSLATABLE_REFERENCE& argument = {}) {
    TRANSLATION t = TRANSLATION_MANAGER::make_translation(text);
    if (argument) t.set_argument(1, argument);
    return t.get_string(false);
}

TRANSLATABLE_REFERENCE integer(int64_t value) { return TRANSLATABLE_REFERENCE(new INTEGER_TRANSLATABLE(value)); }

// Index 1-4: thousands to trillions; 0 has no word.
vhcore::STRING scale_word(int32_t index) {
    return index >= 1 && index <= 4 ? render_id(kScaleWordIds[index - 1]) : vhcore::STRING();
}

// Index of the largest power of 1000 (up to 10^12) not above the value.
int32_t scale_index(uint64_t value) {
    if (value >= 1000000000000ULL) return 4;
    if (value >= 1000000000ULL) return 3;
    if (value >= 1000000ULL) return 2;
    if (value >= 1000ULL) return 1;
    return 0;
}

uint64_t power_of_1000(int32_t index) {
    uint64_t p = 1;
    while (index-- > 0) p *= 1000;
    return p;
}

uint64_t magnitude(int64_t value) {
    return value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
}

// Digits of the value with the separator before every third digit from the right.
void append_grouped(vhcore::STRING_BUILDER& out, uint64_t value, int32_t separator) {
    char digits[255];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (int i = n - 1; i >= 0; --i) {
        out.append_char(digits[i]);
        if (i > 0 && i % 3 == 0) out.append_code_point(static_cast<char32_t>(separator));
    }
}

void append_signed(const TRANSLATABLE_REFERENCE& target, vhcore::STRING_BUILDER& out) {
    const NUMBER_TRANSLATABLE* number = as_number(target);
    if (!number) return;
    out.append_string(group_number_text(*number, vhcore::STRING::from_int64(number->get_integer())));
}

// The word and ordinal forms fall back to digits in a language without words.
bool language_lacks_number_words() {
    TRANSLATION_MANAGER* manager = TRANSLATION_MANAGER::get_instance_pointer();
    if (!manager) return false;
    const auto helper = manager->get_language_helper();
    return helper && !helper->has_number_words();
}

uint32_t ordinal_id(int64_t value) {
    if (value == 1) return 249925;
    const int64_t tens = value % 100;
    switch (value % 10) {
        case 1: return tens != 11 ? 249926 : 249929;
        case 2: return tens != 12 ? 249927 : 249929;
        case 3: return tens != 13 ? 249928 : 249929;
        default: return 249929;
    }
}

// The placeholder's option comes from the language file and becomes part of a
// printf format: only flags, a width and a precision of at most two digits
// each (".1", "08.3") are taken, so no conversion or huge padding gets in.
bool is_safe_precision(const vhcore::STRING& option) {
    const std::string_view text = option.view();
    size_t i = 0;
    while (i < text.size() && (text[i] == '-' || text[i] == '+' || text[i] == ' ' || text[i] == '#' || text[i] == '0'))
        ++i;
    auto digits = [&](size_t most) {
        size_t n = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++n;
        return n <= most;
    };
    if (!digits(2)) return false;
    if (i < text.size() && text[i] == '.') {
        ++i;
        if (!digits(2)) return false;
    }
    return i == text.size() && !text.empty();
}

void append_approximate(vhcore::STRING_BUILDER& out, int64_t value, double billions, bool population) {
    if (value >= 1000000000LL) {
        out.append_string(render_id(289379, TRANSLATABLE_REFERENCE(new REAL_TRANSLATABLE(billions))));
    } else if (value >= 1000000LL) {
        out.append_string(render_id(285876, integer(value / 1000000)));
    } else if (value >= 1000LL) {
        out.append_string(render_id(285877, integer(value / 1000)));
    } else if (population) {
        out.append_string(render_template(vhcore::STRING("[%number#1]"), integer(value)));
    } else {
        out.append_string(vhcore::STRING::from_int64(value));
    }
}

}  // namespace

NUMBER_FORMATTER::NUMBER_FORMATTER(const char* name) : name_(vhcore::SYMBOL::intern(name)) {}

vhcore::STRING group_number_text(const NUMBER_TRANSLATABLE& target, const vhcore::STRING& text) {
    if (target.grouping != 1) return text;
    const int32_t decimal = decimal_separator();
    if (text.length() <= 3) {
        vhcore::STRING_BUILDER out;
        for (char c : text.view()) {
            if (c == '.') out.append_code_point(static_cast<char32_t>(decimal));
            else out.append_char(c);
        }
        return out.to_string();
    }
    const std::string digits(text.view());
    double number = 0.0;
    if (digits.compare(0, 2, "0x") == 0) {
        uint32_t accumulated = 0;
        for (size_t i = 2; i < digits.size(); ++i) {
            const char c = digits[i];
            uint32_t d;
            if (c >= '0' && c <= '9') d = static_cast<uint32_t>(c - '0');
            else if (c >= 'A' && c <= 'F') d = static_cast<uint32_t>(c - 'A' + 10);
            else if (c >= 'a' && c <= 'f') d = static_cast<uint32_t>(c - 'a' + 10);
            else break;
            accumulated = accumulated * 16 + d;
        }
        number = accumulated;
    } else {
        number = std::strtod(digits.c_str(), nullptr);
    }
    const size_t point = digits.find('.');
    const size_t decimals = point == std::string::npos ? 0 : digits.size() - point - 1;
    TRANSLATABLE_REFERENCE grouped(new NUMBER_GROUPED_TRANSLATABLE(
        number, static_cast<uint8_t>(decimals > 255 ? 255 : decimals), decimal, group_separator(), 1));
    return render_template(vhcore::STRING("[%number_grouped#1-long]"), grouped);
}

vhcore::STRING format_cash_number(int64_t value, int32_t mode) {
    vhcore::STRING_BUILDER out(vhcore::STRING(), 1024);
    out.append(kPoundSign);
    if (value < 0) out.append_char('-');
    // The magnitude is unsigned so the most negative amount keeps its digits.
    uint64_t v = magnitude(value);
    if (v == 0) {
        out.append_char('0');
        return out.to_string();
    }
    const int32_t separator = group_separator();
    switch (mode) {
        case 0:
        case 4: {
            const int32_t index = scale_index(v);
            const uint64_t unit = power_of_1000(index);
            append_grouped(out, v / unit, separator);
            const uint64_t r = (v % unit) * (mode == 0 ? 10 : 100) / unit;
            if (r >= 1) {
                out.append_code_point(static_cast<char32_t>(decimal_separator()));
                if (mode == 4 && r < 10) out.append_char('0');
                out.append_uint64(r);
            }
            out.append_string(scale_word(index));
            break;
        }
        case 1:
            append_grouped(out, v, separator);
            break;
        case 2: {
            for (int32_t index = 4; index >= 0; --index) {
                const uint64_t unit = power_of_1000(index);
                if (v < unit) continue;
                append_grouped(out, v / unit, separator);
                out.append_string(scale_word(index));
                v %= unit;
                if (v <= 1) break;
            }
            break;
        }
        case 3: {
            const int32_t index = scale_index(v);
            out.append_uint64(v / power_of_1000(index));
            out.append_string(scale_word(index));
            break;
        }
        case 5: {
            append_grouped(out, v / 1000000, separator);
            const uint64_t rest = v % 1000000;
            const uint64_t d1 = rest / 100000 % 10, d2 = rest / 10000 % 10, d3 = rest / 1000 % 10;
            if (v < 1000000 && (d1 || d2 || d3)) {
                out.append_char('.');
                out.append_uint64(d1);
                if (d2 || d3) out.append_uint64(d2);
                if (d3) out.append_uint64(d3);
            } else if (d1) {
                out.append_char('.');
                out.append_uint64(d1);
            }
            out.append_string(scale_word(2));
            break;
        }
        default:
            break;
    }
    return out.to_string();
}

vhcore::STRING number_words_upper_text(int64_t value) {
    if (static_cast<uint64_t>(value) > 100) return vhcore::STRING::from_int64(value);
    return render_id(static_cast<uint32_t>(250031 + value));
}

void SIGNED_INTEGER_FORMATTER::format(const TRANSLATABLE_REFERENCE& target, const VARIABLE&,
                                      vhcore::STRING_BUILDER& out) const {
    append_signed(target, out);
}

void UNSIGNED_INTEGER_FORMATTER::format(const TRANSLATABLE_REFERENCE& target, const VARIABLE&,
                                        vhcore::STRING_BUILDER& out) const {
    const NUMBER_TRANSLATABLE* number = as_number(target);
    if (!number) return;
    out.append_string(group_number_text(
        *number, vhcore::STRING::from_uint64(static_cast<uint64_t>(number->get_integer()))));
}

void REAL_NUMBER_FORMATTER::format(const TRANSLATABLE_REFERENCE& target, const VARIABLE& placeholder,
                                   vhcore::STRING_BUILDER& out) const {
    const NUMBER_TRANSLATABLE* number = as_number(target);
    if (!number) return;
    char pattern[16] = "%0.2lf";
    if (!placeholder.options.empty() && is_safe_precision(placeholder.options.front())) {
        std::snprintf(pattern, sizeof pattern, "%%%slf", placeholder.options.front().c_str());
    }
    char text[255];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    std::snprintf(text, sizeof text, pattern, number->get_real());
#pragma GCC diagnostic pop
    out.append_string(group_number_text(*number, vhcore::STRING(text)));
}

void NUMBER_02_FORMATTER::format(const TRANSLATABLE_REFERENCE& target, const VARIABLE&,
                                 vhcore::STRING_BUILDER& out) const {
    if (const NUMBER_TRANSLATABLE* number = as_number(target))
        out.append_format("%02" PRId64, number->get_integer());
}

void LONG_NUMBER_FORMATTER::format(const TRANSLATABLE_REFERENCE& target, const VARIABLE&,
                                   vhcore::STRING_BUILDER& out) const {
    const NUMBER_TRANSLATABLE* number = as_number(target);
    if (!number) return;
    const int64_t value = number->get_integer();
    int32_t separator = group_separator();
    if (separator == 0) separator = ',';
    if (value < 0) out.append_char('-');
    append_grouped(out, magnitude(value), separator);
}

void NUMBER_WORDS_FORMATTER::format(const TRANSLATABLE_REFERENCE& target, const VARIABLE&,
                                    vhcore::STRING_BUILDER& out) const {
    if (language_lacks_number_words()) return append_signed(target, out);
    const NUMBER_TRANSLATABLE* number = as_number(target);
    if (!number) return;
    const int64_t value = number->get_integer();
    if (value >= 0 && value <= 100) out.append_string(render_id(static_cast<uint32_t>(249930 + value)));
    else out.append_string(render_template(vhcore::STRING::from_int64(value)));
}

void NUMBER_WORDS_UPPER_FORMATTER::format(const TRANSLATABLE_REFERENCE& target, const VARIABLE&,
                                          vhcore::STRING_BUILDER& out) const {
    if (language_lacks_number_words()) return append_signed(target, out);
    if (const NUMBER_TRANSLATABLE* number = as_number(target))
        out.append_string(number_words_upper_text(number->get_integer()));
}

void ORDINAL_DIGITS_FORMATTER::format(const TRANSLATABLE_REFERENCE& target, const VARIABLE&,
                                      vhcore::STRING_BUILDER& out) const {
    if (language_lacks_number_words()) return append_signed(target, out);
    const NUMBER_TRANSLATABLE* number = as_number(target);
    if (!number) return;
    const int64_t value = number->get_integer();
    out.append_string(render_id(ordinal_id(value), integer(value)));
}

void ORDINAL_WORDS_FORMATTER::format(const TRANSLATABLE_REFERENCE& target, const VARIABLE&,
                                     vhcore::STRING_BUILDER& out) const {
    if (language_lacks_number_words()) return append_signed(target, out);
    const NUMBER_TRANSLATABLE* number = as_number(target);
    if (!number) return;
    const int64_t value = number->get_integer();
    if (value >= 1 && value <= 20) out.append_string(render_id(static_cast<uint32_t>(316878 + value)));
    else out.append_string(render_template(vhcore::STRING("[%number#1-nth]"), integer(value)));
}

void APPROXIMATE_NUMBER_FORMATTER::format(const TRANSLATABLE_REFERENCE& target, const VARIABLE&,
                                          vhcore::STRING_BUILDER& out) const {
    if (const NUMBER_TRANSLATABLE* number = as_number(target))
        append_approximate(out, number->get_integer(), number->get_real() / 1000000000.0, false);
}

void POPULATION_FORMATTER::format(const TRANSLATABLE_REFERENCE& target, const VARIABLE&,
                                  vhcore::STRING_BUILDER& out) const {
    if (const NUMBER_TRANSLATABLE* number = as_number(target)) {
        const float billions = static_cast<float>(number->get_real()) / 1000000000.0f;
        append_approximate(out, number->get_integer(), billions, true);
    }
}

void NUMBER_TO_UNIT_FORMATTER::format(const TRANSLATABLE_REFERENCE& target, const VARIABLE&,
                                      vhcore::STRING_BUILDER& out) const {
    const NUMBER_TRANSLATABLE* number = as_number(target);
    if (!number) return;
    const int64_t value = number->get_integer();
    out.reset();
    if (value <= 999) {
        out.append_format("%" PRId64, value);
        return;
    }
    const uint64_t v = static_cast<uint64_t>(value);
    const int32_t index = scale_index(v);
    const uint64_t unit = power_of_1000(index);
    append_grouped(out, v / unit, group_separator());
    const uint64_t first_decimal = 10 * (v % unit) / unit;
    if (first_decimal > 0) {
        out.append_char('.');
        out.append_uint64(first_decimal);
    }
    out.append_string(scale_word(index));
}

#define VHTRANSLATION_CASH_FORMAT(CLASS, MODE)                                                        \
    void CLASS::format(const TRANSLATABLE_REFERENCE& target, const VARIABLE&,                         \
                       vhcore::STRING_BUILDER& out) const {                                           \
        if (const NUMBER_TRANSLATABLE* number = as_number(target))                                    \
            out.append_string(format_cash_number(number->get_integer(), MODE));                       \
    }
VHTRANSLATION_CASH_FORMAT(CASH_FORMATTER, 0)
VHTRANSLATION_CASH_FORMAT(CASH_LONG_FORMATTER, 1)
VHTRANSLATION_CASH_FORMAT(CASH_MULTIPLIER_STRINGS_FORMATTER, 2)
VHTRANSLATION_CASH_FORMAT(CASH_VALUE_FORMATTER, 3)
VHTRANSLATION_CASH_FORMAT(CASH_TWO_DECIMALS_FORMATTER, 4)
VHTRANSLATION_CASH_FORMAT(CASH_SECOND_MULTIPLIER_FORMATTER, 5)
#undef VHTRANSLATION_CASH_FORMAT

void MEMORY_NUMBER_FORMATTER::format(const TRANSLATABLE_REFERENCE& target, const VARIABLE&,
                                     vhcore::STRING_BUILDER& out) const {
    const NUMBER_TRANSLATABLE* number = as_number(target);
    if (!number) return;
    static const char* const kUnits[6] = {"", " KB", " MB", " GB", " TB", ""};
    double x = number->get_real();
    int count = 0;
    while (x > 1024.0 && count < 5) {
        x /= 1024.0;
        ++count;
    }
    out.append_format("%.1f", x);
    out.append(kUnits[count]);
}

void register_number_formatters() {
    TRANSLATION_MANAGER* manager = TRANSLATION_MANAGER::get_instance_pointer();
    if (!manager) return;
    const FORMATTER_REFERENCE formatters[] = {
        FORMATTER_REFERENCE(new APPROXIMATE_NUMBER_FORMATTER("approx")),
        FORMATTER_REFERENCE(new NUMBER_WORDS_FORMATTER("text")),
        FORMATTER_REFERENCE(new NUMBER_WORDS_UPPER_FORMATTER("Text")),
        FORMATTER_REFERENCE(new ORDINAL_DIGITS_FORMATTER("nth")),
        FORMATTER_REFERENCE(new ORDINAL_WORDS_FORMATTER("nth_words")),
        FORMATTER_REFERENCE(new ORDINAL_WORDS_FORMATTER("nth_text")),
        FORMATTER_REFERENCE(new REAL_NUMBER_FORMATTER()),
        FORMATTER_REFERENCE(new SIGNED_INTEGER_FORMATTER("default")),
        FORMATTER_REFERENCE(new UNSIGNED_INTEGER_FORMATTER("unsigned")),
        FORMATTER_REFERENCE(new LONG_NUMBER_FORMATTER("long")),
        FORMATTER_REFERENCE(new NUMBER_TO_UNIT_FORMATTER("unit")),
        FORMATTER_REFERENCE(new POPULATION_FORMATTER("population")),
        FORMATTER_REFERENCE(new NUMBER_02_FORMATTER("zero_two")),
        FORMATTER_REFERENCE(new CASH_FORMATTER("cash")),
        FORMATTER_REFERENCE(new CASH_LONG_FORMATTER("cashlong")),
        FORMATTER_REFERENCE(new CASH_VALUE_FORMATTER("cash_value")),
        FORMATTER_REFERENCE(new CASH_MULTIPLIER_STRINGS_FORMATTER("cash_multiplier_strings")),
        FORMATTER_REFERENCE(new CASH_TWO_DECIMALS_FORMATTER("cash_two_decimals")),
        FORMATTER_REFERENCE(new CASH_SECOND_MULTIPLIER_FORMATTER("cash_second_multiplier")),
        FORMATTER_REFERENCE(new MEMORY_NUMBER_FORMATTER("memory")),
    };
    for (const FORMATTER_REFERENCE& formatter : formatters) manager->register_formatter(formatter);
}

}  // namespace vhtranslation
