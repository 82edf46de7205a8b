#pragma once
// Four-character tags in reading order (the first character in the first
// byte, as tags travel byte by byte), printf-style std::string formatting
// and a case-ignoring comparison of C strings.
#include <cstdint>
#include <string>

#include "generic/dates/four_char_code.h"

namespace vhcore {
class INPUT_STREAM;
}

namespace vhapplication {

using FOUR_CHAR_TAG = uint32_t;

FOUR_CHAR_TAG make_four_char_tag(char a, char b, char c, char d);
// Reverses the byte order: a code value becomes a tag and back.
uint32_t byte_swap_32(uint32_t code);
bool four_char_tags_equal(FOUR_CHAR_TAG a, FOUR_CHAR_TAG b);
vhcore::FOUR_CHAR_CODE four_char_tag_to_code(FOUR_CHAR_TAG tag);
// Reads the four bytes; true when the stream then reports no error.
bool read_four_char_tag(FOUR_CHAR_TAG& tag, vhcore::INPUT_STREAM& stream);

std::string format_std_string(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Bytes compared after the Unicode lower-case mapping; bytes above 127 only
// match themselves.
bool c_string_equals_ignore_case(const char* a, const char* b);

}  // namespace vhapplication
