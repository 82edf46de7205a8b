// Traits of the scalar built-in kinds: null, booleans, numbers, texts,
// symbols and date-times. These rules decide how loosely typed data from
// text files and the user interface turns into numbers, and when two values
// count as equal; their asymmetries are relied upon by stored data.
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "generic/core/unicode.h"
#include "generic/object/typed_traits.h"

namespace vhcore {
namespace {

SYMBOL intern_text(const STRING& text) { return SYMBOL::intern_string_with_code(text, NULL_FOUR_CHAR_CODE); }

// Truncation toward zero that stays defined for NaN and out-of-range values.
int64_t truncate_to_int64(double d) {
    if (std::isnan(d)) return 0;
    if (d >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
    if (d < -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(d);
}

uint64_t truncate_to_uint64(double d) {
    if (d >= 9223372036854775808.0) {
        return d < 18446744073709551616.0 ? static_cast<uint64_t>(d) : std::numeric_limits<uint64_t>::max();
    }
    return static_cast<uint64_t>(truncate_to_int64(d));
}

STRING double_text(double d) {
    char text[512];
    const int n = std::snprintf(text, sizeof text, "%lf", d);
    return STRING(text, n < 0 ? 0 : (n < static_cast<int>(sizeof text) ? n : static_cast<int>(sizeof text) - 1));
}

}  // namespace

// ---------------------------------------------------------------------------
// RAW_TYPED_TRAITS<T>

template <class T>
T RAW_TYPED_TRAITS<T>::get(const TYPED_VALUE& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return (value.payload & 0xFF) != 0;
    } else if constexpr (std::is_same_v<T, float>) {
        return std::bit_cast<float>(static_cast<uint32_t>(value.payload));
    } else if constexpr (std::is_same_v<T, double>) {
        return std::bit_cast<double>(value.payload);
    } else {
        return static_cast<T>(value.payload);
    }
}

template <class T>
void RAW_TYPED_TRAITS<T>::destroy_value(TYPED_VALUE& value) const {
    value.traits = nullptr;
}

template <class T>
void RAW_TYPED_TRAITS<T>::copy_value(TYPED_VALUE& destination, const TYPED_VALUE& source) const {
    destination.payload = source.payload;
    destination.traits = this;
}

template <class T>
bool RAW_TYPED_TRAITS<T>::equals_same(const TYPED_VALUE& a, const TYPED_VALUE& b) const {
    return get(a) == get(b);
}

template <class T>
bool RAW_TYPED_TRAITS<T>::equals_other(const TYPED_VALUE& a, const TYPED_VALUE& b) const {
    const T n = get(a);
    if constexpr (std::is_same_v<T, bool>) {
        const std::optional<bool> other = b.traits->try_to_bool(b);
        return other && *other == n;
    } else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, long long>) {
        const std::optional<int64_t> other = b.traits->try_to_integer(b);
        return other && *other == static_cast<int64_t>(n);
    } else if constexpr (std::is_same_v<T, unsigned> || std::is_same_v<T, unsigned long long>) {
        const std::optional<uint64_t> other = b.traits->try_to_unsigned(b);
        return other && *other == static_cast<uint64_t>(n);
    } else {
        const std::optional<double> other = b.traits->try_to_double(b);
        return other && *other == static_cast<double>(n);
    }
}

template <class T>
bool RAW_TYPED_TRAITS<T>::to_bool(const TYPED_VALUE& value) const {
    return get(value) != 0;
}

template <class T>
std::optional<bool> RAW_TYPED_TRAITS<T>::try_to_bool(const TYPED_VALUE& value) const {
    return RAW_TYPED_TRAITS<T>::to_bool(value);
}

template <class T>
int64_t RAW_TYPED_TRAITS<T>::to_integer(const TYPED_VALUE& value) const {
    const T n = get(value);
    if constexpr (std::is_floating_point_v<T>) {
        return truncate_to_int64(n);
    } else {
        return static_cast<int64_t>(n);
    }
}

template <class T>
std::optional<int64_t> RAW_TYPED_TRAITS<T>::try_to_integer(const TYPED_VALUE& value) const {
    return RAW_TYPED_TRAITS<T>::to_integer(value);
}

template <class T>
uint64_t RAW_TYPED_TRAITS<T>::to_unsigned(const TYPED_VALUE& value) const {
    const T n = get(value);
    if constexpr (std::is_floating_point_v<T>) {
        return truncate_to_uint64(n);
    } else if constexpr (std::is_signed_v<T>) {
        return static_cast<uint64_t>(static_cast<int64_t>(n));  // sign-extended
    } else {
        return static_cast<uint64_t>(n);
    }
}

template <class T>
std::optional<uint64_t> RAW_TYPED_TRAITS<T>::try_to_unsigned(const TYPED_VALUE& value) const {
    return RAW_TYPED_TRAITS<T>::to_unsigned(value);
}

template <class T>
float RAW_TYPED_TRAITS<T>::to_float(const TYPED_VALUE& value) const {
    return static_cast<float>(get(value));
}

template <class T>
std::optional<float> RAW_TYPED_TRAITS<T>::try_to_float(const TYPED_VALUE& value) const {
    return RAW_TYPED_TRAITS<T>::to_float(value);
}

template <class T>
double RAW_TYPED_TRAITS<T>::to_double(const TYPED_VALUE& value) const {
    return static_cast<double>(get(value));
}

template <class T>
std::optional<double> RAW_TYPED_TRAITS<T>::try_to_double(const TYPED_VALUE& value) const {
    return RAW_TYPED_TRAITS<T>::to_double(value);
}

template <class T>
STRING RAW_TYPED_TRAITS<T>::to_string(const TYPED_VALUE& value) const {
    const T n = get(value);
    if constexpr (std::is_same_v<T, bool>) {
        return STRING::from_bool(n);
    } else if constexpr (std::is_same_v<T, int>) {
        return STRING::from_int32(n);
    } else if constexpr (std::is_same_v<T, unsigned>) {
        return STRING::from_uint32(n);
    } else if constexpr (std::is_same_v<T, long long>) {
        return STRING::from_int64(n);
    } else if constexpr (std::is_same_v<T, unsigned long long>) {
        return STRING::from_uint64(n);
    } else if constexpr (std::is_same_v<T, float>) {
        return STRING::from_float(n);
    } else {
        return double_text(n);
    }
}

template <class T>
std::optional<STRING> RAW_TYPED_TRAITS<T>::try_to_string(const TYPED_VALUE& value) const {
    return RAW_TYPED_TRAITS<T>::to_string(value);
}

template <class T>
SYMBOL RAW_TYPED_TRAITS<T>::to_symbol(const TYPED_VALUE& value) const {
    return intern_text(RAW_TYPED_TRAITS<T>::to_string(value));
}

template <class T>
std::optional<SYMBOL> RAW_TYPED_TRAITS<T>::try_to_symbol(const TYPED_VALUE& value) const {
    return RAW_TYPED_TRAITS<T>::to_symbol(value);
}

template class RAW_TYPED_TRAITS<bool>;
template class RAW_TYPED_TRAITS<int>;
template class RAW_TYPED_TRAITS<unsigned>;
template class RAW_TYPED_TRAITS<long long>;
template class RAW_TYPED_TRAITS<unsigned long long>;
template class RAW_TYPED_TRAITS<float>;
template class RAW_TYPED_TRAITS<double>;

// ---------------------------------------------------------------------------
// DATE_TIME_TYPED_TRAITS: plain conversions answer nothing, try forms answer
// as the 64-bit number.

bool DATE_TIME_TYPED_TRAITS::equals_other(const TYPED_VALUE&, const TYPED_VALUE&) const { return false; }
bool DATE_TIME_TYPED_TRAITS::to_bool(const TYPED_VALUE& v) const { return TYPED_TRAITS::to_bool(v); }
int64_t DATE_TIME_TYPED_TRAITS::to_integer(const TYPED_VALUE& v) const { return TYPED_TRAITS::to_integer(v); }
uint64_t DATE_TIME_TYPED_TRAITS::to_unsigned(const TYPED_VALUE& v) const { return TYPED_TRAITS::to_unsigned(v); }
float DATE_TIME_TYPED_TRAITS::to_float(const TYPED_VALUE& v) const { return TYPED_TRAITS::to_float(v); }
double DATE_TIME_TYPED_TRAITS::to_double(const TYPED_VALUE& v) const { return TYPED_TRAITS::to_double(v); }
STRING DATE_TIME_TYPED_TRAITS::to_string(const TYPED_VALUE& v) const { return TYPED_TRAITS::to_string(v); }
SYMBOL DATE_TIME_TYPED_TRAITS::to_symbol(const TYPED_VALUE& v) const { return TYPED_TRAITS::to_symbol(v); }
DATE_TIME DATE_TIME_TYPED_TRAITS::to_date_time(const TYPED_VALUE& v) const { return get(v); }
std::optional<DATE_TIME> DATE_TIME_TYPED_TRAITS::try_to_date_time(const TYPED_VALUE& v) const { return get(v); }

// ---------------------------------------------------------------------------
// NULL_TYPED_TRAITS

void NULL_TYPED_TRAITS::destroy_value(TYPED_VALUE& value) const { value.traits = nullptr; }

void NULL_TYPED_TRAITS::copy_value(TYPED_VALUE& destination, const TYPED_VALUE& source) const {
    destination.payload = source.payload;
    destination.traits = this;
}

bool NULL_TYPED_TRAITS::equals_same(const TYPED_VALUE&, const TYPED_VALUE&) const { return true; }

bool NULL_TYPED_TRAITS::equals_other(const TYPED_VALUE&, const TYPED_VALUE& b) const {
    switch (b.get_kind()) {
    case TYPED_KIND_BOOL:
        return !b.traits->to_bool(b);
    case TYPED_KIND_INT: case TYPED_KIND_UNSIGNED: case TYPED_KIND_INT64: case TYPED_KIND_UINT64:
    case TYPED_KIND_FLOAT: case TYPED_KIND_DOUBLE:
        return b.traits->to_integer(b) == 0;
    default:
        return false;
    }
}

bool NULL_TYPED_TRAITS::to_bool(const TYPED_VALUE&) const { return false; }
std::optional<bool> NULL_TYPED_TRAITS::try_to_bool(const TYPED_VALUE&) const { return false; }
int64_t NULL_TYPED_TRAITS::to_integer(const TYPED_VALUE&) const { return 0; }
std::optional<int64_t> NULL_TYPED_TRAITS::try_to_integer(const TYPED_VALUE&) const { return 0; }
uint64_t NULL_TYPED_TRAITS::to_unsigned(const TYPED_VALUE&) const { return 0; }
std::optional<uint64_t> NULL_TYPED_TRAITS::try_to_unsigned(const TYPED_VALUE&) const { return 0; }
float NULL_TYPED_TRAITS::to_float(const TYPED_VALUE&) const { return 0.0f; }
std::optional<float> NULL_TYPED_TRAITS::try_to_float(const TYPED_VALUE&) const { return 0.0f; }
double NULL_TYPED_TRAITS::to_double(const TYPED_VALUE&) const { return 0.0; }
std::optional<double> NULL_TYPED_TRAITS::try_to_double(const TYPED_VALUE&) const { return 0.0; }

// ---------------------------------------------------------------------------
// STRING_TYPED_TRAITS

namespace {

bool is_decimal_digit(char c) { return c >= '0' && c <= '9'; }

int hex_digit_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Digits only, with an optional "-" first when there is more than one byte.
bool is_decimal_text(const char* t, int32_t n) {
    if (n == 0) return false;
    for (int32_t i = 0; i < n; ++i) {
        if (!is_decimal_digit(t[i]) && !(i == 0 && t[i] == '-' && n >= 2)) return false;
    }
    return true;
}

// Up to four characters packed as a code: the first in the highest byte, each
// as the low byte of its code point, missing ones as spaces. Counts the
// characters of the whole text in `characters`.
uint32_t pack_characters(const char* t, int32_t n, int32_t& characters) {
    uint32_t code = 0;
    int32_t offset = 0;
    characters = 0;
    while (offset < n) {
        const char32_t c = utf8_decode_code_point(t, offset);
        utf8_next_character(t, offset, n);
        if (characters < 4) code = (code << 8) | static_cast<uint8_t>(c);
        ++characters;
    }
    for (int32_t i = characters; i < 4; ++i) code = (code << 8) | 0x20u;
    return code;
}

struct TEXT_NUMBER {
    uint64_t as_integer;   // the value read as a signed number
    uint64_t as_unsigned;  // the same read as an unsigned one
    bool present;
};

TEXT_NUMBER text_to_number(const STRING& text) {
    const char* t = text.c_str();
    const int32_t n = text.length();
    if (n == 0) return {0, 0, false};
    if (is_decimal_text(t, n)) {
        errno = 0;
        const long long v = std::strtoll(t, nullptr, 10);  // saturates at the limits
        return {static_cast<uint64_t>(v), static_cast<uint64_t>(v), true};
    }
    bool hex = n >= 3 && t[0] == '0' && t[1] == 'x';
    for (int32_t i = 2; hex && i < n; ++i) hex = hex_digit_value(t[i]) >= 0;
    if (hex) {
        uint32_t bits = 0;
        for (int32_t i = 2; i < n; ++i) bits = (bits << 4) | static_cast<uint32_t>(hex_digit_value(t[i]));
        const uint64_t widened = static_cast<uint64_t>(static_cast<int64_t>(static_cast<int32_t>(bits)));
        return {widened, widened, true};
    }
    int32_t characters = 0;
    const uint32_t code = pack_characters(t, n, characters);
    return {static_cast<uint64_t>(static_cast<int64_t>(static_cast<int32_t>(code))), code, characters <= 4};
}

double text_to_double(const STRING& text) {
    const char* t = text.c_str();
    if (t[0] == '0' && t[1] == 'x') {
        uint32_t bits = 0;
        for (int32_t i = 2; hex_digit_value(t[i]) >= 0; ++i) bits = (bits << 4) | static_cast<uint32_t>(hex_digit_value(t[i]));
        return static_cast<double>(static_cast<int32_t>(bits));
    }
    return std::strtod(t, nullptr);
}

// Plain decimal text: digits, at most one ".", a "-" only first (and not
// alone), and neither "." nor "-.".
bool is_plain_real_text(const char* t, int32_t n) {
    if (n == 0) return false;
    if ((n == 1 && t[0] == '.') || (n == 2 && t[0] == '-' && t[1] == '.')) return false;
    bool seen_point = false;
    for (int32_t i = 0; i < n; ++i) {
        if (is_decimal_digit(t[i])) continue;
        if (t[i] == '.' && !seen_point) {
            seen_point = true;
            continue;
        }
        if (t[i] == '-' && i == 0 && n >= 2) continue;
        return false;
    }
    return true;
}

}  // namespace

void STRING_TYPED_TRAITS::destroy_value(TYPED_VALUE& value) const {
    value.payload_string().~STRING();
    value.payload = 0;
    value.traits = nullptr;
}

void STRING_TYPED_TRAITS::copy_value(TYPED_VALUE& destination, const TYPED_VALUE& source) const {
    new (&destination.payload_string()) STRING(source.payload_string());
    destination.traits = this;
}

bool STRING_TYPED_TRAITS::equals_same(const TYPED_VALUE& a, const TYPED_VALUE& b) const {
    return a.payload_string().view() == b.payload_string().view();
}

bool STRING_TYPED_TRAITS::equals_other(const TYPED_VALUE& a, const TYPED_VALUE& b) const {
    const std::optional<STRING> other = b.traits->try_to_string(b);
    return other && other->view() == a.payload_string().view();
}

bool STRING_TYPED_TRAITS::to_bool(const TYPED_VALUE& value) const { return value.payload_string().to_bool(); }

std::optional<bool> STRING_TYPED_TRAITS::try_to_bool(const TYPED_VALUE& value) const {
    const STRING& text = value.payload_string();
    if (!is_number_or_boolean_word(text.c_str(), text.length())) return std::nullopt;
    return text.to_bool();
}

int64_t STRING_TYPED_TRAITS::to_integer(const TYPED_VALUE& value) const {
    return static_cast<int64_t>(text_to_number(value.payload_string()).as_integer);
}

std::optional<int64_t> STRING_TYPED_TRAITS::try_to_integer(const TYPED_VALUE& value) const {
    const TEXT_NUMBER number = text_to_number(value.payload_string());
    if (!number.present) return std::nullopt;
    return static_cast<int64_t>(number.as_integer);
}

uint64_t STRING_TYPED_TRAITS::to_unsigned(const TYPED_VALUE& value) const {
    return text_to_number(value.payload_string()).as_unsigned;
}

std::optional<uint64_t> STRING_TYPED_TRAITS::try_to_unsigned(const TYPED_VALUE& value) const {
    const TEXT_NUMBER number = text_to_number(value.payload_string());
    if (!number.present) return std::nullopt;
    return number.as_unsigned;
}

float STRING_TYPED_TRAITS::to_float(const TYPED_VALUE& value) const {
    return static_cast<float>(text_to_double(value.payload_string()));
}

std::optional<float> STRING_TYPED_TRAITS::try_to_float(const TYPED_VALUE& value) const {
    const STRING& text = value.payload_string();
    if (!is_plain_real_text(text.c_str(), text.length())) return std::nullopt;
    return std::strtof(text.c_str(), nullptr);
}

double STRING_TYPED_TRAITS::to_double(const TYPED_VALUE& value) const {
    return text_to_double(value.payload_string());
}

std::optional<double> STRING_TYPED_TRAITS::try_to_double(const TYPED_VALUE& value) const {
    const STRING& text = value.payload_string();
    if (!is_plain_real_text(text.c_str(), text.length())) return std::nullopt;
    return std::strtod(text.c_str(), nullptr);
}

STRING STRING_TYPED_TRAITS::to_string(const TYPED_VALUE& value) const { return value.payload_string(); }

std::optional<STRING> STRING_TYPED_TRAITS::try_to_string(const TYPED_VALUE& value) const {
    return value.payload_string();
}

SYMBOL STRING_TYPED_TRAITS::to_symbol(const TYPED_VALUE& value) const { return intern_text(value.payload_string()); }

std::optional<SYMBOL> STRING_TYPED_TRAITS::try_to_symbol(const TYPED_VALUE& value) const {
    return intern_text(value.payload_string());
}

// ---------------------------------------------------------------------------
// SYMBOL_TYPED_TRAITS

SYMBOL SYMBOL_TYPED_TRAITS::get(const TYPED_VALUE& value) { return std::bit_cast<SYMBOL>(value.payload); }

void SYMBOL_TYPED_TRAITS::destroy_value(TYPED_VALUE& value) const { value.traits = nullptr; }

void SYMBOL_TYPED_TRAITS::copy_value(TYPED_VALUE& destination, const TYPED_VALUE& source) const {
    destination.payload = source.payload;
    destination.traits = this;
}

bool SYMBOL_TYPED_TRAITS::equals_same(const TYPED_VALUE& a, const TYPED_VALUE& b) const {
    return a.payload == b.payload;
}

bool SYMBOL_TYPED_TRAITS::equals_other(const TYPED_VALUE& a, const TYPED_VALUE& b) const {
    const std::optional<SYMBOL> other = b.traits->try_to_symbol(b);
    return other && *other == get(a);
}

uint64_t SYMBOL_TYPED_TRAITS::to_unsigned(const TYPED_VALUE& value) const { return get(value).get_code(); }

std::optional<uint64_t> SYMBOL_TYPED_TRAITS::try_to_unsigned(const TYPED_VALUE& value) const {
    return static_cast<uint64_t>(get(value).get_code());
}

STRING SYMBOL_TYPED_TRAITS::to_string(const TYPED_VALUE& value) const { return get(value).get_name(); }

std::optional<STRING> SYMBOL_TYPED_TRAITS::try_to_string(const TYPED_VALUE& value) const {
    return get(value).get_name();
}

SYMBOL SYMBOL_TYPED_TRAITS::to_symbol(const TYPED_VALUE& value) const { return get(value); }

std::optional<SYMBOL> SYMBOL_TYPED_TRAITS::try_to_symbol(const TYPED_VALUE& value) const { return get(value); }

}  // namespace vhcore
