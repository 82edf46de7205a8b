// Small text helpers: formatting into buffers, reading numbers, recognising
// number and boolean words, web addresses and seeded hashes.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "generic/core/farmhash.h"
#include "generic/core/unicode.h"

namespace vhcore {

namespace {

int32_t measure(const char* text, int32_t length) {
    if (!text) return 0;
    return length < 0 ? static_cast<int32_t>(std::strlen(text)) : length;
}

bool starts_with_ignoring_ascii_case(const char* text, int32_t length, const char* prefix) {
    const int32_t n = static_cast<int32_t>(std::strlen(prefix));
    if (length < n) return false;
    for (int32_t i = 0; i < n; ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
        if (c != prefix[i]) return false;
    }
    return true;
}

// Texts given with a length need not be zero-terminated; strtol needs one.
struct TERMINATED_TEXT {
    TERMINATED_TEXT(const char* text, int32_t length) {
        const size_t n = static_cast<size_t>(length);
        p = n < sizeof(small) ? small : new char[n + 1];
        std::memcpy(p, text, n);
        p[n] = 0;
    }
    ~TERMINATED_TEXT() {
        if (p != small) delete[] p;
    }
    TERMINATED_TEXT(const TERMINATED_TEXT&) = delete;
    TERMINATED_TEXT& operator=(const TERMINATED_TEXT&) = delete;
    char small[64];
    char* p;
};

bool read_hexadecimal(const char* text, int32_t length, uint32_t& value) {
    if (length < 2 || text[0] != '0' || text[1] != 'x') return false;
    value = 0;
    for (int32_t i = 2; i < length; ++i) {
        const char c = text[i];
        uint32_t digit;
        if (c >= '0' && c <= '9') {
            digit = static_cast<uint32_t>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<uint32_t>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            digit = static_cast<uint32_t>(c - 'A' + 10);
        } else {
            break;
        }
        value = (value << 4) | digit;
    }
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Formatting

int32_t format_to_buffer_va(char* buffer, int32_t size, const char* format, va_list args) {
    if (!buffer || size <= 0) return -1;
    if (!format) {
        buffer[0] = 0;
        return -1;
    }
    const int n = std::vsnprintf(buffer, static_cast<size_t>(size), format, args);
    if (n < 0) {
        buffer[0] = 0;
        return -1;
    }
    if (n >= size) {
        buffer[size - 1] = 0;
        return -1;
    }
    return n;
}

int32_t format_to_buffer(char* buffer, int32_t size, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int32_t n = format_to_buffer_va(buffer, size, format, args);
    va_end(args);
    return n;
}

char* format_to_new_array(const char* format, va_list args, int32_t& out_length) {
    va_list measuring;
    va_copy(measuring, args);
    const int n = format ? std::vsnprintf(nullptr, 0, format, measuring) : -1;
    va_end(measuring);
    if (n < 0 || n >= std::numeric_limits<int32_t>::max()) {
        out_length = -1;
        return new char[1]{0};
    }
    char* array = new char[static_cast<size_t>(n) + 1];
    std::vsnprintf(array, static_cast<size_t>(n) + 1, format, args);
    out_length = n;
    return array;
}

// ---------------------------------------------------------------------------
// Numbers

int32_t parse_int_text(const char* text, int32_t length) {
    length = measure(text, length);
    if (length == 0) return 0;
    uint32_t hex;
    if (read_hexadecimal(text, length, hex)) return static_cast<int32_t>(hex);
    TERMINATED_TEXT t(text, length);
    // Read as a 32-bit long would be: out-of-range values saturate.
    const long long v = std::strtoll(t.p, nullptr, 10);
    if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

uint32_t parse_uint_text(const char* text, int32_t length) {
    length = measure(text, length);
    if (length == 0) return 0;
    uint32_t hex;
    if (read_hexadecimal(text, length, hex)) return hex;
    TERMINATED_TEXT t(text, length);
    // As a 32-bit unsigned long: the magnitude saturates, a minus negates it.
    const char* p = t.p;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    bool negative = false;
    if (*p == '-' || *p == '+') negative = *p++ == '-';
    if (*p < '0' || *p > '9') return 0;
    errno = 0;
    const unsigned long long magnitude = std::strtoull(p, nullptr, 10);
    if (errno == ERANGE || magnitude > std::numeric_limits<uint32_t>::max()) return std::numeric_limits<uint32_t>::max();
    const uint32_t m = static_cast<uint32_t>(magnitude);
    return negative ? 0u - m : m;
}

bool is_number_or_boolean_word(const char* text, int32_t length) {
    length = measure(text, length);
    if (length == 0) return false;
    bool number = true;
    for (int32_t i = 0; i < length && number; ++i) {
        const char c = text[i];
        number = (c >= '0' && c <= '9') || (c == '-' && i == 0 && length > 1);
    }
    if (number) return true;
    static const char* const kWords[] = {"yes", "no", "true", "false", "ok", "on", "off"};
    for (const char* word : kWords) {
        if (compare_utf8_ignore_case(text, word, -1, length, -1, false) == 0) return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Web addresses

STRING complete_web_address(const STRING& address) {
    const char* text = address.c_str();
    int32_t begin = 0;
    int32_t end = address.length();
    while (begin < end) {
        int32_t next = begin;
        utf8_next_character(text, next, end);
        if (!is_white_space_character(utf8_decode_code_point(text, begin))) break;
        begin = next;
    }
    while (end > begin) {
        int32_t previous = end;
        utf8_back_one_character(text, previous, begin);
        if (!is_white_space_character(utf8_decode_code_point(text, previous))) break;
        end = previous;
    }
    const char* trimmed = text + begin;
    const int32_t length = end - begin;
    if (length == 0) return STRING();
    if (!std::memchr(trimmed, ':', static_cast<size_t>(length))) {
        static const char kPrefix[] = "http://";
        char* out = nullptr;
        STRING completed = STRING::make_block(length + 7, out);
        std::memcpy(out, kPrefix, 7);
        std::memcpy(out + 7, trimmed, static_cast<size_t>(length));
        return completed;
    }
    // Anything but a web page (file:, javascript:, a program's own scheme)
    // could make the shell run or open something local.
    if (!starts_with_ignoring_ascii_case(trimmed, length, "http://") &&
        !starts_with_ignoring_ascii_case(trimmed, length, "https://")) {
        return STRING();
    }
    if (begin == 0 && end == address.length()) return address;
    return STRING(trimmed, length);
}

// ---------------------------------------------------------------------------
// Hashing

uint32_t hash32_with_optional_seed(const void* bytes, size_t length, uint32_t seed) {
    return seed == 0 ? farmhash_hash32(bytes, length) : farmhash_hash32_with_seed(bytes, length, seed);
}

uint64_t hash64_with_optional_seed(const void* bytes, size_t length, uint64_t seed) {
    if (seed == 0) return farmhash_hash64(bytes, length);
    // FarmHash's Hash64WithSeed: HashLen16(fingerprint - k2, seed).
    constexpr uint64_t k2 = 0x9AE16A3B2F90404FULL;
    constexpr uint64_t kMul = 0x9DDFEA08EB382D69ULL;
    const uint64_t u = farmhash_fingerprint64(bytes, length) - k2;
    uint64_t a = (u ^ seed) * kMul;
    a ^= a >> 47;
    uint64_t b = (seed ^ a) * kMul;
    b ^= b >> 47;
    return b * kMul;
}

}  // namespace vhcore
