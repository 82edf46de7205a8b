#pragma once
// Four-character codes: up to four characters in a 32-bit value, the first in
// the highest byte ('pspr' is 0x70737072), and their text forms.
#include <cstdint>

#include "generic/core/string.h"

namespace vhcore {

using FOUR_CHAR_CODE = uint32_t;

// The code of four characters, e.g. make_four_char_code("pspr").
constexpr FOUR_CHAR_CODE make_four_char_code(const char (&text)[5]) {
    return (static_cast<uint32_t>(static_cast<uint8_t>(text[0])) << 24) |
           (static_cast<uint32_t>(static_cast<uint8_t>(text[1])) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(text[2])) << 8) |
           static_cast<uint32_t>(static_cast<uint8_t>(text[3]));
}

// 'NULL': no code.
inline constexpr FOUR_CHAR_CODE NULL_FOUR_CHAR_CODE = make_four_char_code("NULL");

// Decimal text ("-" allowed before digits) and "0x" hexadecimal text give
// their value in 32 bits; other text is packed as up to four characters (UTF-8
// code points, each cut to its low 8 bits), one to three of them padded with
// spaces; "" gives 0. `valid` (when given) is set for numbers and for one to
// four characters, cleared otherwise.
FOUR_CHAR_CODE string_to_four_char_code(STRING_LITERAL text, bool* valid = nullptr);
inline FOUR_CHAR_CODE string_to_four_char_code(const char* text, bool* valid = nullptr) {
    return string_to_four_char_code(STRING_LITERAL(text), valid);
}
inline FOUR_CHAR_CODE string_to_four_char_code(const STRING& text, bool* valid = nullptr) {
    return string_to_four_char_code(text.literal(), valid);
}

// The code's four characters when every byte is printable ASCII (0x20-0x7F),
// otherwise the code in unsigned decimal. Replaces `out`.
void code_to_string(FOUR_CHAR_CODE code, STRING& out);
STRING make_code_string(FOUR_CHAR_CODE code);

}  // namespace vhcore
