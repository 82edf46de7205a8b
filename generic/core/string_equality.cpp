// Equality ignoring case. Names and paths are nearly always plain ASCII, and
// for such text the root collator at secondary strength says "equal" exactly
// when the texts are equal after ASCII lower-casing: every printable ASCII
// character and the five white-space controls carry a primary weight of their
// own, and none expands or contracts. Text with any other byte (other controls
// are ignorable to the collator; non-ASCII needs Unicode rules) goes to ICU.
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "generic/core/string.h"
#include "generic/core/unicode.h"

namespace vhcore {

namespace {

constexpr uint64_t ONES = 0x0101010101010101ULL;
constexpr uint64_t HIGHS = 0x8080808080808080ULL;

inline bool is_plain_byte(unsigned char c) { return (c >= 0x20 && c < 0x7F) || (c >= 0x09 && c <= 0x0D); }

// The rare case of a word with a byte outside 0x20-0x7E: plain only when
// every such byte is white space.
[[gnu::noinline]] bool are_plain_bytes(const char* a, const char* b, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (!is_plain_byte(static_cast<unsigned char>(a[i])) || !is_plain_byte(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

inline uint64_t load8(const char* p) {
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline uint64_t load4(const char* p) {
    uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Every byte of both words in 0x20-0x7E. With the high bits clear,
// (w - 0x20 per byte) flags a byte below 0x20 and (w + 1 per byte) flags
// 0x7F; a borrow can only flag a byte above one that is flagged rightly.
inline bool printable_words(uint64_t x, uint64_t y) {
    return ((x | y | (x - 0x20 * ONES) | (x + ONES) | (y - 0x20 * ONES) | (y + ONES)) & HIGHS) == 0;
}

// 'A'-'Z' to 'a'-'z' in each byte of an ASCII word.
inline uint64_t lower_word(uint64_t w) {
    const uint64_t from_a = w + (0x80 - 'A') * ONES;       // high bit: byte >= 'A'
    const uint64_t above_z = w + (0x80 - 'Z' - 1) * ONES;  // high bit: byte > 'Z'
    return w | (((from_a ^ above_z) & HIGHS) >> 2);
}

// Compares n (1-15) bytes as one or two words; same answers as the main loop.
int32_t compare_short(const char* a, const char* b, size_t n) {
    uint64_t x0, y0, x1, y1;
    if (n >= 8) {
        x0 = load8(a), y0 = load8(b), x1 = load8(a + n - 8), y1 = load8(b + n - 8);
    } else if (n >= 4) {
        x0 = load4(a) | load4(a + n - 4) << 32, y0 = load4(b) | load4(b + n - 4) << 32, x1 = x0, y1 = y0;
    } else {
        // Three bytes cover 1 to 3; spaces fill the rest of the word.
        constexpr uint64_t SPACES = 0x2020202020000000ULL;
        const auto byte = [](const char* p, size_t i) { return static_cast<uint64_t>(static_cast<unsigned char>(p[i])); };
        x0 = byte(a, 0) | byte(a, n / 2) << 8 | byte(a, n - 1) << 16 | SPACES;
        y0 = byte(b, 0) | byte(b, n / 2) << 8 | byte(b, n - 1) << 16 | SPACES;
        x1 = x0, y1 = y0;
    }
    if (!(printable_words(x0, y0) && printable_words(x1, y1)) && !are_plain_bytes(a, b, n)) return -1;
    return (x0 == y0 || lower_word(x0) == lower_word(y0)) && (x1 == y1 || lower_word(x1) == lower_word(y1)) ? 1 : 0;
}

#if defined(__SSE2__)
// 16 bytes of each text: bit set in `bad` for a byte outside 0x20-0x7E (the
// signed compare also catches 0x80 and above), in `same` for equal bytes
// after lower-casing.
inline void compare16(const char* a, const char* b, int& bad, int& same) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
    const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
    const __m128i space = _mm_set1_epi8(0x20);
    const __m128i del = _mm_set1_epi8(0x7F);
    bad = _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(_mm_cmplt_epi8(x, space), _mm_cmplt_epi8(y, space)),
                                         _mm_or_si128(_mm_cmpeq_epi8(x, del), _mm_cmpeq_epi8(y, del))));
    const __m128i before_a = _mm_set1_epi8('A' - 1);
    const __m128i after_z = _mm_set1_epi8('Z' + 1);
    const auto lower = [&](__m128i v) {
        const __m128i upper = _mm_and_si128(_mm_cmpgt_epi8(v, before_a), _mm_cmplt_epi8(v, after_z));
        return _mm_or_si128(v, _mm_and_si128(upper, space));
    };
    same = _mm_movemask_epi8(_mm_cmpeq_epi8(lower(x), lower(y)));
}
#else
inline void compare16(const char* a, const char* b, int& bad, int& same) {
    const uint64_t x0 = load8(a), y0 = load8(b), x1 = load8(a + 8), y1 = load8(b + 8);
    bad = printable_words(x0, y0) && printable_words(x1, y1) ? 0 : 1;
    same = lower_word(x0) == lower_word(y0) && lower_word(x1) == lower_word(y1) ? 0xFFFF : 0;
}
#endif

// Both texts plain: printable ASCII or white space.
bool is_plain_text(const char* p, size_t n) {
    size_t i = 0;
    int bad, same;
    for (; i + 16 <= n; i += 16) {
        compare16(p + i, p + i, bad, same);
        if (bad && !are_plain_bytes(p + i, p + i, 16)) return false;
    }
    return i == n || compare_short(p + i, p + i, n - i) >= 0;
}

}  // namespace

int32_t ascii_equals_ignore_case(const char* a, int32_t length_a, const char* b, int32_t length_b) {
    const size_t n = static_cast<size_t>(length_a < 0 ? 0 : length_a);
    if (n != static_cast<size_t>(length_b < 0 ? 0 : length_b)) {
        return is_plain_text(a, n) && is_plain_text(b, static_cast<size_t>(length_b)) ? 0 : -1;
    }
    if (n < 16) return n == 0 ? 1 : compare_short(a, b, n);
    // Whole blocks, then the last 16 bytes (overlapping the block before).
    bool equal = true;
    int bad, same;
    for (size_t i = 0;; i += 16) {
        const size_t at = i + 16 <= n ? i : n - 16;
        compare16(a + at, b + at, bad, same);
        if (bad && !are_plain_bytes(a + at, b + at, 16)) return -1;
        equal = equal && same == 0xFFFF;
        if (at == n - 16) break;
    }
    return equal ? 1 : 0;
}

bool utf8_equals_ignore_case(const char* a, int32_t length_a, const char* b, int32_t length_b) {
    const int32_t plain = ascii_equals_ignore_case(a, length_a, b, length_b);
    if (plain >= 0) return plain == 1;
    return compare_utf8_ignore_case(a, b, -1, length_a, length_b) == 0;
}

bool STRING::equals(const STRING& a, const STRING& b) {
    if (a.handle() == b.handle()) return true;
    return utf8_equals_ignore_case(a.c_str(), a.length(), b.c_str(), b.length());
}

}  // namespace vhcore
