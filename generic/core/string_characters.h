#pragma once
// Internal to the STRING operations: reading one character at a time without
// ever looking past the text's end.
#include <cstdint>

namespace vhcore::string_detail {

struct CHARACTER {
    char32_t code_point;  // U+FFFD when the bytes are malformed
    int32_t next;         // offset just after the character
    bool well_formed;
};

// The character that starts at `offset` (0 <= offset < length).
CHARACTER read_character(const char* text, int32_t length, int32_t offset);

// Offset where the character before `offset` starts (0 at the start).
int32_t previous_character(const char* text, int32_t offset);

}  // namespace vhcore::string_detail
