#include "generic/dates/four_char_code.h"

#include <cstdio>

#include "generic/core/unicode.h"

namespace vhcore {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

FOUR_CHAR_CODE string_to_four_char_code(STRING_LITERAL literal, bool* valid) {
    const char* s = literal.text ? literal.text : "";
    const int32_t n = literal.resolved_length();

    // Numbers wrap to 32 bits as they are read: the value truncated.
    const int32_t first_digit = (n > 1 && s[0] == '-') ? 1 : 0;
    bool decimal = n > first_digit;
    for (int32_t i = first_digit; decimal && i < n; ++i) decimal = is_digit(s[i]);
    if (decimal) {
        uint32_t v = 0;
        for (int32_t i = first_digit; i < n; ++i) v = v * 10u + static_cast<uint32_t>(s[i] - '0');
        if (valid) *valid = true;
        return first_digit ? 0u - v : v;
    }

    bool hex = n > 2 && s[0] == '0' && s[1] == 'x';
    for (int32_t i = 2; hex && i < n; ++i) hex = hex_value(s[i]) >= 0;
    if (hex) {
        uint32_t v = 0;
        for (int32_t i = 2; i < n; ++i) v = (v << 4) | static_cast<uint32_t>(hex_value(s[i]));
        if (valid) *valid = true;
        return v;
    }

    // Characters, not bytes: each code point keeps its low 8 bits, so "é"
    // (U+00E9) is one character and packs as 0xE9.
    uint32_t code = 0;
    int32_t characters = 0;
    int32_t offset = 0;
    while (offset < n) {
        const char32_t c = utf8_decode_code_point(s, offset);
        utf8_next_character(s, offset, n);
        if (characters < 4) code = (code << 8) | (static_cast<uint32_t>(c) & 0xFF);
        ++characters;
    }
    if (valid) *valid = characters >= 1 && characters <= 4;
    if (characters == 0) return 0;
    for (int32_t i = characters; i < 4; ++i) code = (code << 8) | 0x20;
    return code;
}

void code_to_string(FOUR_CHAR_CODE code, STRING& out) {
    bool printable = code >= 0x20000000u;
    for (int shift = 0; printable && shift < 32; shift += 8) {
        const uint32_t b = (code >> shift) & 0xFF;
        printable = b >= 0x20 && b <= 0x7F;
    }
    if (printable) {
        const char text[4] = {static_cast<char>(code >> 24), static_cast<char>(code >> 16),
                              static_cast<char>(code >> 8), static_cast<char>(code)};
        out.assign(text, 4);
        return;
    }
    char text[16];
    const int len = std::snprintf(text, sizeof text, "%u", code);
    out.assign(text, len);
}

STRING make_code_string(FOUR_CHAR_CODE code) {
    STRING s;
    code_to_string(code, s);
    return s;
}

}  // namespace vhcore
