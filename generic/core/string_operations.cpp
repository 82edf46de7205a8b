// Operations of vhcore::STRING that build new text: numbers to text,
// concatenation, insertion, erasure, replacement, case, trimming, reading
// values out of text, hashing, formatting and the UTF-16 adapter.
#include <atomic>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale.h>
#include <stdlib.h>
#include <type_traits>
#include <vector>

#include "generic/core/farmhash.h"
#include "generic/core/string.h"
#include "generic/core/string_cache.h"
#include "generic/core/string_characters.h"
#include "generic/core/unicode.h"

namespace vhcore {

using string_detail::CHARACTER;
using string_detail::previous_character;
using string_detail::read_character;

namespace {

// Memory that cannot be had (a text over 2 GiB never can) ends the process
// with the out-of-memory code, as every allocation of the system does.
[[noreturn]] void out_of_memory(const char* what) {
    std::fprintf(stderr, "out of memory: %s\n", what);
    std::_Exit(0x6F6D656D);  // 'omem'
}

int32_t checked_length(int64_t length) {
    if (length > INT32_MAX - 16) out_of_memory("text longer than 2 GiB");
    return static_cast<int32_t>(length);
}

// Byte length of a (text, length) argument: -1 measures up to the zero; no
// text, or any other negative length, is no text at all.
int32_t measure(const char* text, int32_t length) {
    if (!text || length < -1) return 0;
    return length == -1 ? static_cast<int32_t>(std::strlen(text)) : length;
}

// A new STRING of up to three pieces, allocated once at its final length.
STRING join(const char* a, int32_t a_length, const char* b, int32_t b_length, const char* c = nullptr,
            int32_t c_length = 0) {
    const int32_t total = checked_length(int64_t{a_length} + b_length + c_length);
    char* out;
    STRING made = STRING::make_block(total, out);
    if (total == 0) return made;
    if (a_length > 0) std::memcpy(out, a, static_cast<size_t>(a_length));
    if (b_length > 0) std::memcpy(out + a_length, b, static_cast<size_t>(b_length));
    if (c_length > 0) std::memcpy(out + a_length + b_length, c, static_cast<size_t>(c_length));
    return made;
}

// The UTF-8 bytes of a code point into `buffer`; 0 for U+0000 and for code
// points that UTF-8 cannot carry (they add nothing to a text).
int32_t encode(char buffer[5], char32_t code_point) {
    if (code_point == 0 || utf8_length_of_code_point(code_point) == 0) return 0;
    return encode_utf8(buffer, code_point);
}

bool cached_number(int64_t value, STRING& out) {
    const STRING_CACHE_NUMBERS* cache = STRING_CACHE_NUMBERS::get_instance_pointer();
    if (!cache) return false;
    const STRING* cached = cache->find(value);
    if (!cached) return false;
    out = *cached;
    return true;
}

STRING formatted_number(const char* format, long long value) {
    char text[32];
    const int n = std::snprintf(text, sizeof text, format, value);
    return STRING(text, n);
}

STRING formatted_unsigned(const char* format, unsigned long long value) {
    char text[32];
    const int n = std::snprintf(text, sizeof text, format, value);
    return STRING(text, n);
}

// ---- reading numbers

bool is_c_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool is_hex_prefixed(const char* text, int32_t length) { return length >= 2 && text[0] == '0' && text[1] == 'x'; }

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Hexadecimal digits after "0x", most significant first, wrapping at 64 bits.
struct HEX_NUMBER {
    uint64_t value = 0;
    double real = 0.0;
    bool has_digits = false;
};

HEX_NUMBER read_hex(const char* text, int32_t length) {
    HEX_NUMBER number;
    for (int32_t i = 2; i < length; ++i) {
        const int d = hex_digit(text[i]);
        if (d < 0) break;
        number.value = number.value * 16 + static_cast<uint64_t>(d);
        number.real = number.real * 16 + d;
        number.has_digits = true;
    }
    return number;
}

// Decimal text as the C runtime's strto* functions read it: leading white
// space, an optional sign, digits up to the first other byte.
struct DECIMAL_NUMBER {
    uint64_t magnitude = 0;
    bool negative = false;
    bool has_digits = false;
    bool overflow = false;  // the magnitude does not fit 64 bits
};

DECIMAL_NUMBER read_decimal(const char* text, int32_t length) {
    DECIMAL_NUMBER number;
    int32_t i = 0;
    while (i < length && is_c_space(text[i])) ++i;
    if (i < length && (text[i] == '+' || text[i] == '-')) number.negative = text[i++] == '-';
    for (; i < length && text[i] >= '0' && text[i] <= '9'; ++i) {
        const uint64_t d = static_cast<uint64_t>(text[i] - '0');
        if (number.magnitude > (UINT64_MAX - d) / 10) number.overflow = true;
        else number.magnitude = number.magnitude * 10 + d;
        number.has_digits = true;
    }
    return number;
}

// strtol / strtoll for a signed result of `bits` (the system's long is 32 bits):
// out-of-range values saturate.
template <class T>
T signed_from_decimal(const DECIMAL_NUMBER& n, bool& in_range) {
    constexpr uint64_t max = static_cast<uint64_t>(std::numeric_limits<T>::max());
    in_range = true;
    if (!n.has_digits) return 0;
    if (n.negative) {
        if (n.overflow || n.magnitude > max + 1) {
            in_range = false;
            return std::numeric_limits<T>::min();
        }
        return static_cast<T>(0 - n.magnitude);
    }
    if (n.overflow || n.magnitude > max) {
        in_range = false;
        return std::numeric_limits<T>::max();
    }
    return static_cast<T>(n.magnitude);
}

// strtoul / strtoull: a too large magnitude saturates, a negative one is
// negated in the result's width.
template <class T>
T unsigned_from_decimal(const DECIMAL_NUMBER& n, bool& in_range) {
    constexpr uint64_t max = std::numeric_limits<T>::max();
    in_range = true;
    if (!n.has_digits) return 0;
    if (n.overflow || n.magnitude > max) {
        in_range = false;
        return std::numeric_limits<T>::max();
    }
    return n.negative ? static_cast<T>(0 - n.magnitude) : static_cast<T>(n.magnitude);
}

template <class T>
std::optional<T> read_integer(const STRING& s) {
    const char* t = s.c_str();
    const int32_t length = s.length();
    if (is_hex_prefixed(t, length)) {
        const HEX_NUMBER hex = read_hex(t, length);
        if (!hex.has_digits) return std::nullopt;
        return static_cast<T>(hex.value);  // wraps at the width of T
    }
    const DECIMAL_NUMBER decimal = read_decimal(t, length);
    bool in_range;
    T value;
    if constexpr (std::is_signed_v<T>) value = signed_from_decimal<T>(decimal, in_range);
    else value = unsigned_from_decimal<T>(decimal, in_range);
    if (!decimal.has_digits || !in_range) return std::nullopt;
    return value;
}

template <class T>
T read_integer_or_default(const STRING& s) {
    const char* t = s.c_str();
    const int32_t length = s.length();
    if (is_hex_prefixed(t, length)) return static_cast<T>(read_hex(t, length).value);
    bool in_range;
    if constexpr (std::is_signed_v<T>) return signed_from_decimal<T>(read_decimal(t, length), in_range);
    else return unsigned_from_decimal<T>(read_decimal(t, length), in_range);
}

locale_t c_numeric_locale() {
    static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c_locale;
}

// strtod in the "C" locale; "0x" / "0X" after the sign is no prefix here.
std::optional<double> read_real(const STRING& s, bool strict) {
    const char* t = s.c_str();
    const int32_t length = s.length();
    if (is_hex_prefixed(t, length)) {
        const HEX_NUMBER hex = read_hex(t, length);
        if (!hex.has_digits && strict) return std::nullopt;
        return hex.real;
    }
    int32_t i = 0;
    while (i < length && is_c_space(t[i])) ++i;
    int32_t j = i;
    if (j < length && (t[j] == '+' || t[j] == '-')) ++j;
    if (j + 1 < length && t[j] == '0' && (t[j + 1] == 'x' || t[j + 1] == 'X')) return t[i] == '-' ? -0.0 : 0.0;
    char* end = nullptr;
    errno = 0;
    const locale_t c_locale = c_numeric_locale();
    const double value = c_locale ? strtod_l(t, &end, c_locale) : std::strtod(t, &end);
    if (strict && (end == t || (errno == ERANGE && std::isinf(value)))) return std::nullopt;
    return value;
}

int32_t compare_ignoring_case(const STRING& s, const char* word) {
    return compare_utf8_ignore_case(s.c_str(), word, -1, s.length(), static_cast<int32_t>(std::strlen(word)), false);
}

bool is_ascii_alphanumeric(std::string_view text) {
    for (const char c : text) {
        const char folded = static_cast<char>(c | 0x20);
        if (!((c >= '0' && c <= '9') || (folded >= 'a' && folded <= 'z'))) return false;
    }
    return true;
}

bool equals_word(const STRING& s, const char* word) {
    // Letters and digits of ASCII alone are equal to the collator exactly
    // when they are equal with the case of the letters ignored.
    const std::string_view text = s.view();
    const std::string_view expected(word);
    if (is_ascii_alphanumeric(text) && is_ascii_alphanumeric(expected)) {
        if (text.size() != expected.size()) return false;
        for (size_t i = 0; i < text.size(); ++i)
            if ((text[i] | 0x20) != (expected[i] | 0x20)) return false;
        return true;
    }
    return compare_ignoring_case(s, word) == 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction

void STRING::assign_char(char byte) { assign(&byte, 1); }

void STRING::assign_code_point(char32_t code_point) {
    char buffer[5];
    assign(buffer, encode(buffer, code_point));
}

STRING STRING::from_utf16(const char16_t* text, int32_t length) {
    if (!text || length == 0) return {};
    return utf16_to_string(text, length);
}

const STRING& STRING::dash_string() {
    static const STRING dash("-");
    return dash;
}

// ---------------------------------------------------------------------------
// Numbers to text

STRING STRING::from_bool(bool value) {
    static const STRING true_text("true");
    static const STRING false_text("false");
    return value ? true_text : false_text;
}

STRING STRING::from_int8(int8_t value) { return from_int32(value); }

STRING STRING::from_uint8(uint8_t value) { return from_int32(value); }

STRING STRING::from_int16(int16_t value) { return from_int32(value); }

STRING STRING::from_uint16(uint16_t value) { return from_int32(value); }

STRING STRING::from_int32(int32_t value) {
    STRING s;
    if (cached_number(value, s)) return s;
    return formatted_number("%lld", value);
}

STRING STRING::from_uint32(uint32_t value) {
    STRING s;
    if (cached_number(value, s)) return s;
    return formatted_unsigned("%llu", value);
}

STRING STRING::from_int64(int64_t value) {
    STRING s;
    if (cached_number(value, s)) return s;
    return formatted_number("%lld", value);
}

STRING STRING::from_uint64(uint64_t value) {
    STRING s;
    if (value <= 2050 && cached_number(static_cast<int64_t>(value), s)) return s;
    return formatted_unsigned("%llu", value);
}

STRING STRING::from_float(float value) {
    char text[64];  // "%f" of the largest float is 47 bytes
    const int n = std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
    return STRING(text, n);
}

// ---------------------------------------------------------------------------
// Concatenation and appending

STRING STRING::concatenate(const STRING& right) const {
    if (is_empty()) return right;
    if (right.is_empty()) return *this;
    return join(c_str(), length(), right.c_str(), right.length());
}

STRING STRING::concatenate_literal(const char* text) const {
    const int32_t n = measure(text, -1);
    if (n == 0) return *this;
    return join(c_str(), length(), text, n);
}

STRING STRING::concatenate_char(char byte) const { return join(c_str(), length(), &byte, 1); }

STRING STRING::concatenate_code_point(char32_t code_point) const {
    char buffer[5];
    const int32_t n = encode(buffer, code_point);
    if (n == 0) return *this;
    return join(c_str(), length(), buffer, n);
}

void STRING::append(const char* text, int32_t length) {
    length = measure(text, length);
    if (length <= 0) return;
    STRING made = join(c_str(), this->length(), text, length);
    move_assign(made);
}

void STRING::append_string(const STRING& other) {
    if (other.is_empty()) return;
    if (is_empty()) {
        copy_assign(other);
        return;
    }
    append(other.c_str(), other.length());
}

void STRING::append_char(char byte) { append(&byte, 1); }

void STRING::append_code_point(char32_t code_point) {
    char buffer[5];
    append(buffer, encode(buffer, code_point));
}

// ---------------------------------------------------------------------------
// Insertion, erasure and replacement

STRING STRING::insert(int32_t position, const char* text, int32_t length, bool is_character_index) const {
    length = measure(text, length);
    const int32_t own = this->length();
    if (length <= 0 || position < 0) return *this;
    const char* t = c_str();
    int32_t at = position;
    if (is_character_index) {
        at = utf8_byte_offset_of_character(t, own, position);
        // Past the last character is out of range, as for byte offsets.
        if (at >= own && position > utf8_character_index_of_byte(t, own, own)) return *this;
    }
    if (at > own) return *this;
    return join(t, at, text, length, t + at, own - at);
}

STRING STRING::insert_code_point(int32_t character_index, char32_t code_point) const {
    char buffer[5];
    return insert(character_index, buffer, encode(buffer, code_point), true);
}

STRING STRING::insert_literal(int32_t character_index, STRING_LITERAL text) const {
    return insert(character_index, text.text, text.resolved_length(), true);
}

STRING STRING::erase(int32_t first, int32_t last, bool is_character_index) const {
    const int32_t own = length();
    if (own == 0) return {};
    const char* t = c_str();
    if (is_character_index) {
        // Clamp by whole characters so that no sequence is cut in two.
        first = first < 0 ? 0 : utf8_byte_offset_of_character(t, own, first);
        if (first >= own) first = previous_character(t, own);
        last = utf8_last_byte_of_character(t, own, last < 0 ? 0 : last);
        if (last >= own) last = own - 1;
    } else {
        first = first < 0 ? 0 : (first >= own ? own - 1 : first);
        last = last < 0 ? 0 : (last >= own ? own - 1 : last);
    }
    if (last < first) return {};
    return join(t, first, t + last + 1, own - last - 1);
}

STRING STRING::remove_character_at_iterator(STRING_ITERATOR at) const {
    const int32_t own = length();
    if (at.offset < 0 || at.offset >= own) return *this;
    const CHARACTER c = read_character(c_str(), own, at.offset);
    return erase(at.offset, c.next - 1, false);
}

STRING STRING::remove_last_character() const {
    const int32_t own = length();
    if (own == 0) return {};
    return erase(previous_character(c_str(), own), own - 1, false);
}

void STRING::replace_character_at(int32_t position, const char* text, int32_t length, bool is_character_index) {
    length = measure(text, length);
    const int32_t own = this->length();
    if (position < 0) return;
    const char* t = c_str();
    if (is_character_index) position = utf8_byte_offset_of_character(t, own, position);
    if (position >= own) return;
    // The whole character at the position goes, a malformed byte included.
    const int32_t k = read_character(t, own, position).next - position;
    if (length == k) {
        if (k == 1 && t[position] == text[0]) return;
        if (!is_sole_owner()) {
            // Shared: the other holders keep the old text.
            char* out;
            STRING copy = make_block(own, out);
            std::memcpy(out, t, static_cast<size_t>(own));
            std::memcpy(out + position, text, static_cast<size_t>(k));
            move_assign(copy);
            return;
        }
        std::memmove(handle_ + 4 + position, text, static_cast<size_t>(k));
        return;
    }
    STRING made = join(t, position, text, length, t + position + k, own - position - k);
    move_assign(made);
}

void STRING::set_character(int32_t character_index, char32_t code_point) {
    char buffer[5];
    const int32_t n = encode(buffer, code_point);
    if (n == 0) return;
    replace_character_at(character_index, buffer, n, true);
}

void STRING::upper_case_character_at(int32_t character_index, bool full_unicode) {
    const int32_t own = length();
    if (character_index < 0) return;
    const int32_t at = utf8_byte_offset_of_character(c_str(), own, character_index);
    if (at >= own) return;
    const CHARACTER c = read_character(c_str(), own, at);
    if (!c.well_formed) return;
    const char32_t upper = upper_code_point(c.code_point, !full_unicode);
    if (upper == c.code_point) return;
    char buffer[5];
    const int32_t n = encode(buffer, upper);
    if (n > 0) replace_character_at(at, buffer, n, false);
}

STRING STRING::replace_char(char from, char to) const {
    const int32_t own = length();
    const char* t = c_str();
    const void* first = std::memchr(t, from, static_cast<size_t>(own));
    if (!first || from == to) return *this;
    char* out;
    STRING made = make_block(own, out);
    for (int32_t i = 0; i < own; ++i) out[i] = t[i] == from ? to : t[i];
    return made;
}

STRING STRING::replace_all(const char* from, int32_t from_length, const char* to, int32_t to_length,
                           int32_t case_mode) const {
    from_length = measure(from, from_length);
    to_length = measure(to, to_length);
    const int32_t own = length();
    if (from_length <= 0 || own == 0) return *this;
    // Ignoring case, a match may be shorter than the text sought.
    if (case_mode == CASE_MODE_EXACT && from_length > own) return *this;
    const char* t = c_str();

    struct MATCH {
        int32_t start, end;
    };
    std::vector<MATCH> matches;
    int64_t new_length = own;
    for (int32_t at = 0; at < own;) {
        // Ignoring case, the matched text may differ from `from` in length.
        int32_t matched = 0;
        const int32_t found = utf8_find_text(t, own, at, from, from_length, case_mode, &matched);
        if (found < 0 || matched <= 0) break;
        matches.push_back({found, found + matched});
        new_length += to_length - matched;
        at = found + matched;
    }
    if (matches.empty()) return *this;
    if (new_length <= 0 || new_length > INT32_MAX - 16) return {};

    char* out;
    STRING made = make_block(static_cast<int32_t>(new_length), out);
    int32_t copied = 0;
    for (const MATCH& m : matches) {
        std::memcpy(out, t + copied, static_cast<size_t>(m.start - copied));
        out += m.start - copied;
        if (to_length > 0) std::memcpy(out, to, static_cast<size_t>(to_length));
        out += to_length;
        copied = m.end;
    }
    std::memcpy(out, t + copied, static_cast<size_t>(own - copied));
    return made;
}

STRING STRING::replace_all_literals(STRING_LITERAL from, STRING_LITERAL to, int32_t case_mode) const {
    return replace_all(from.text, from.resolved_length(), to.text, to.resolved_length(), case_mode);
}

// ---------------------------------------------------------------------------
// Case and white space

namespace {

// Simple case mapping character by character. Only characters whose mapping
// differs are rewritten, so malformed bytes stay as they are and the walk
// always moves forward.
STRING map_characters(const STRING& source, char32_t (*map)(char32_t, bool)) {
    STRING result(source);
    for (int32_t at = 0; at < result.length();) {
        const CHARACTER c = read_character(result.c_str(), result.length(), at);
        if (c.well_formed) {
            const char32_t mapped = map(c.code_point, true);
            char buffer[5];
            const int32_t n = mapped != c.code_point ? encode(buffer, mapped) : 0;
            if (n > 0) {
                result.replace_character_at(at, buffer, n, false);
                at += n;
                continue;
            }
        }
        at = c.next;
    }
    return result;
}

bool is_white(const CHARACTER& c) { return c.well_formed && is_white_space_character(c.code_point); }

}  // namespace

STRING STRING::to_upper(bool full_unicode) const {
    if (is_empty()) return {};
    return full_unicode ? to_upper_unicode(*this) : map_characters(*this, &upper_code_point);
}

STRING STRING::to_lower(bool full_unicode) const {
    if (is_empty()) return {};
    return full_unicode ? to_lower_unicode(*this) : map_characters(*this, &lower_code_point);
}

STRING STRING::to_title_case() const {
    if (is_empty()) return {};
    return to_title_unicode(*this);
}

int32_t STRING::count_leading_white_space() const {
    const char* t = c_str();
    const int32_t own = length();
    int32_t count = 0;
    for (int32_t at = 0; at < own; ++count) {
        const CHARACTER c = read_character(t, own, at);
        if (!is_white(c)) break;
        at = c.next;
    }
    return count;
}

int32_t STRING::count_trailing_white_space() const {
    const char* t = c_str();
    const int32_t own = length();
    int32_t count = 0;
    for (int32_t end = own; end > 0; ++count) {
        const int32_t at = previous_character(t, end);
        const CHARACTER c = read_character(t, own, at);
        if (!is_white(c) || c.next != end) break;
        end = at;
    }
    return count;
}

STRING STRING::trim() const {
    const char* t = c_str();
    const int32_t own = length();
    int32_t first = 0;
    while (first < own) {
        const CHARACTER c = read_character(t, own, first);
        if (!is_white(c)) break;
        first = c.next;
    }
    if (first >= own) return empty_string();
    int32_t end = own;
    while (end > first) {
        const int32_t at = previous_character(t, end);
        const CHARACTER c = read_character(t, own, at);
        if (!is_white(c) || c.next != end) break;
        end = at;
    }
    if (first == 0 && end == own) return *this;
    return STRING(t + first, end - first);
}

// ---------------------------------------------------------------------------
// Characters and values

int32_t STRING::character_count() const {
    const unsigned char* t = reinterpret_cast<const unsigned char*>(c_str());
    const int32_t own = length();
    int32_t count = 0;
    for (int32_t i = 0; i < own; ++i) count += (t[i] & 0xC0) != 0x80;
    return count;
}

char32_t STRING::code_point_at(int32_t character_index) const {
    const int32_t own = length();
    if (character_index < 0 || own == 0) return 0;
    const int32_t at = utf8_byte_offset_of_character(c_str(), own, character_index);
    if (at >= own) return 0;
    return read_character(c_str(), own, at).code_point;
}

char32_t STRING::first_code_point() const {
    if (is_empty()) return 0;
    return read_character(c_str(), length(), 0).code_point;
}

char32_t STRING::last_code_point() const {
    const int32_t own = length();
    if (own == 0) return 0;
    return read_character(c_str(), own, previous_character(c_str(), own)).code_point;
}

int32_t STRING::to_int() const { return read_integer_or_default<int32_t>(*this); }
uint32_t STRING::to_uint32() const { return read_integer_or_default<uint32_t>(*this); }
int64_t STRING::to_int64() const { return read_integer_or_default<int64_t>(*this); }
uint64_t STRING::to_uint64() const { return read_integer_or_default<uint64_t>(*this); }
double STRING::to_double() const { return *read_real(*this, false); }

std::optional<int32_t> STRING::try_to_int() const { return read_integer<int32_t>(*this); }
std::optional<uint32_t> STRING::try_to_uint32() const { return read_integer<uint32_t>(*this); }
std::optional<int64_t> STRING::try_to_int64() const { return read_integer<int64_t>(*this); }
std::optional<uint64_t> STRING::try_to_uint64() const { return read_integer<uint64_t>(*this); }
std::optional<double> STRING::try_to_double() const { return read_real(*this, true); }

bool STRING::to_bool() const {
    const int32_t own = length();
    if (own == 5 && equals_word(*this, "false")) return false;
    if (own == 4 && equals_word(*this, "true")) return true;
    if (own == 0) return false;
    const char* t = c_str();
    if (!is_hex_prefixed(t, own) || own == 1) {
        if (read_decimal(t, own).magnitude != 0) return true;
    } else if (own > 2) {
        if (static_cast<uint32_t>(read_hex(t, own).value) != 0) return true;
    }
    return equals_word(*this, "yes") || equals_word(*this, "ok") || equals_word(*this, "on");
}

std::optional<bool> STRING::try_to_bool() const {
    const int32_t own = length();
    if (own == 5 && equals_word(*this, "false")) return false;
    if (own == 4 && equals_word(*this, "true")) return true;
    const char* t = c_str();
    if (is_hex_prefixed(t, own)) {
        const HEX_NUMBER hex = read_hex(t, own);
        if (hex.has_digits) return static_cast<uint32_t>(hex.value) != 0;
    } else {
        const DECIMAL_NUMBER decimal = read_decimal(t, own);
        if (decimal.has_digits) return decimal.magnitude != 0 || decimal.overflow;
    }
    if (equals_word(*this, "yes") || equals_word(*this, "ok") || equals_word(*this, "on")) return true;
    if (equals_word(*this, "no") || equals_word(*this, "off")) return false;
    return std::nullopt;
}

bool STRING::is_integer() const {
    const char* t = c_str();
    const int32_t own = length();
    int32_t i = own > 0 && t[0] == '-' ? 1 : 0;
    if (i >= own) return false;
    for (; i < own; ++i)
        if (t[i] < '0' || t[i] > '9') return false;
    return true;
}

uint32_t STRING::hash() const { return farmhash_hash32(c_str(), static_cast<size_t>(length())); }

uint64_t STRING::hash64() const { return farmhash_hash64(c_str(), static_cast<size_t>(length())); }

// ---------------------------------------------------------------------------
// Formatting

STRING STRING::format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    STRING s = format_va(format, args);
    va_end(args);
    return s;
}

STRING STRING::format_any(const char* format, ...) {
    va_list args;
    va_start(args, format);
    STRING s = format_va(format, args);
    va_end(args);
    return s;
}

STRING STRING::format_va(const char* format, va_list args) {
    if (!format) return {};
    char text[4096];
    va_list first;
    va_copy(first, args);
    const int n = std::vsnprintf(text, sizeof text, format, first);
    va_end(first);
    if (n == 0) return {};
    if (n > 0 && n < static_cast<int>(sizeof text)) return STRING(text, n);
    // Too long for the stack buffer (or an error there): measure and retry.
    int32_t needed = -1;
    char* array = format_to_new_array(format, args, needed);
    STRING s;
    if (array && needed > 0) s.assign(array, needed);
    delete[] array;
    return s;
}

// ---------------------------------------------------------------------------
// UTF-16 adapter

STRING_UTF16_ADAPTER::~STRING_UTF16_ADAPTER() { std::free(utf16_); }

const char16_t* STRING_UTF16_ADAPTER::utf16_text() {
    if (utf16_) return utf16_;
    const int32_t units = text_.is_empty() ? 0 : utf8_utf16_length(text_.c_str(), text_.length());
    utf16_ = static_cast<char16_t*>(std::malloc((static_cast<size_t>(units) + 1) * sizeof(char16_t)));
    if (!utf16_) out_of_memory("UTF-16 copy of a text");
    if (units == 0) {
        utf16_[0] = 0;
        utf16_length_ = 0;
    } else {
        utf16_length_ = utf8_to_utf16_copy(utf16_, units, text_.c_str(), text_.length());
    }
    return utf16_;
}

}  // namespace vhcore
