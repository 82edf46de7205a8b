#include "generic/application/version_tags.h"

#include <unicode/uchar.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "generic/streams/stream.h"
#include "generic/streams/stream_values.h"

namespace vhapplication {

FOUR_CHAR_TAG make_four_char_tag(char a, char b, char c, char d) {
    const unsigned char bytes[4] = {static_cast<unsigned char>(a), static_cast<unsigned char>(b),
                                    static_cast<unsigned char>(c), static_cast<unsigned char>(d)};
    FOUR_CHAR_TAG tag = 0;
    std::memcpy(&tag, bytes, 4);
    return tag;
}

uint32_t byte_swap_32(uint32_t code) { return __builtin_bswap32(code); }

bool four_char_tags_equal(FOUR_CHAR_TAG a, FOUR_CHAR_TAG b) { return std::memcmp(&a, &b, 4) == 0; }

vhcore::FOUR_CHAR_CODE four_char_tag_to_code(FOUR_CHAR_TAG tag) {
    unsigned char bytes[4];
    std::memcpy(bytes, &tag, 4);
    return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | bytes[3];
}

bool read_four_char_tag(FOUR_CHAR_TAG& tag, vhcore::INPUT_STREAM& stream) {
    unsigned char bytes[4] = {};
    for (unsigned char& byte : bytes) vhcore::read_uint8(stream, byte);
    std::memcpy(&tag, bytes, 4);
    return stream.status == 0;
}

std::string format_std_string(const char* format, ...) {
    char buffer[1024];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    if (length <= 0) return std::string();
    if (length < static_cast<int>(sizeof(buffer))) return std::string(buffer, static_cast<size_t>(length));
    std::string result(static_cast<size_t>(length), '\0');
    va_start(args, format);
    std::vsnprintf(result.data(), result.size() + 1, format, args);
    va_end(args);
    return result;
}

bool c_string_equals_ignore_case(const char* a, const char* b) {
    if (!a || !b) return a == b;
    for (;; ++a, ++b) {
        const UChar32 x = u_tolower(static_cast<signed char>(*a));
        const UChar32 y = u_tolower(static_cast<signed char>(*b));
        if (x != y) return false;
        if (*a == 0) return true;
    }
}

}  // namespace vhapplication
