// Equality ignoring case. Names and paths are nearly always plain ASCII, and
// for such text the root collator at secondary strength says "equal" exactly
// when the texts are equal after ASCII lower-casing: every printable ASCII
// character and the five white-space controls carry a primary weight of their
// own, and none expands or contracts. Text with any other byte (other controls
// are ignorable to the collator; non-ASCII needs Unicode rules) goes to ICU.
//
// The texts are read 16 bytes at a time (two overlapping words for shorter
// ones). A first pass asks only "printable and equal ignoring case"; when
// that fails, a second pass tells a difference from a byte ICU must judge.
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define HAVE_AVX2_PATH 1
#endif

#include "generic/core/string.h"
#include "generic/core/unicode.h"

namespace vhcore {

namespace {

#define ALWAYS_INLINE [[gnu::always_inline]] inline

inline bool is_plain_byte(unsigned char c) { return (c >= 0x20 && c < 0x7F) || (c >= 0x09 && c <= 0x0D); }

// The rare bytes outside 0x20-0x7E: plain only when they are white space.
[[gnu::noinline]] bool are_plain_bytes(const char* p, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (!is_plain_byte(static_cast<unsigned char>(p[i]))) return false;
    return true;
}

ALWAYS_INLINE uint64_t load8(const char* p) {
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

ALWAYS_INLINE uint64_t load4(const char* p) {
    uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

#if defined(__SSE2__)
// 16 bytes; each comparison gives all bits set in a byte where it holds.
struct BLOCK {
    __m128i v;
};
ALWAYS_INLINE BLOCK load16(const char* p) { return {_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))}; }
ALWAYS_INLINE BLOCK from_words(uint64_t w0, uint64_t w1) {
    return {_mm_set_epi64x(static_cast<int64_t>(w1), static_cast<int64_t>(w0))};
}
ALWAYS_INLINE __m128i bytes(int c) { return _mm_set1_epi8(static_cast<char>(c)); }
// 0x20-0x7E: v + 1 is then 0x21-0x7F, any other byte gives 0x80-0xFF or 0x00-0x20.
ALWAYS_INLINE __m128i printable(__m128i v) { return _mm_cmpgt_epi8(_mm_add_epi8(v, bytes(1)), bytes(0x20)); }
// v - first below 26 as an unsigned byte, tested as a signed one.
ALWAYS_INLINE __m128i in_alphabet(__m128i v, int first) {
    return _mm_cmplt_epi8(_mm_add_epi8(v, bytes(0x80 - first)), bytes(-0x80 + 26));
}
ALWAYS_INLINE __m128i lower(__m128i v) { return _mm_or_si128(v, _mm_and_si128(in_alphabet(v, 'A'), bytes(0x20))); }

struct MASK {
    __m128i v = _mm_set1_epi8(-1);
    bool all() const { return _mm_movemask_epi8(v) == 0xFFFF; }
};

// Printable and equal ignoring case: equal bytes, or bytes that differ in
// the case bit only where x is a letter (then y is one too).
ALWAYS_INLINE void quick(BLOCK x, BLOCK y, MASK& ok) {
    const __m128i d = _mm_xor_si128(x.v, y.v);
    const __m128i case_only =
        _mm_and_si128(_mm_cmpeq_epi8(d, bytes(0x20)), in_alphabet(_mm_or_si128(x.v, bytes(0x20)), 'a'));
    const __m128i equal = _mm_or_si128(_mm_cmpeq_epi8(d, _mm_setzero_si128()), case_only);
    ok.v = _mm_and_si128(ok.v, _mm_and_si128(printable(x.v), equal));
}
ALWAYS_INLINE void full(BLOCK x, BLOCK y, MASK& good, MASK& same) {
    good.v = _mm_and_si128(good.v, _mm_and_si128(printable(x.v), printable(y.v)));
    same.v = _mm_and_si128(same.v, _mm_cmpeq_epi8(lower(x.v), lower(y.v)));
}
#else
constexpr uint64_t ONES = 0x0101010101010101ULL;
constexpr uint64_t HIGHS = 0x8080808080808080ULL;

struct BLOCK {
    uint64_t w0, w1;
};
ALWAYS_INLINE BLOCK load16(const char* p) { return {load8(p), load8(p + 8)}; }
ALWAYS_INLINE BLOCK from_words(uint64_t w0, uint64_t w1) { return {w0, w1}; }
// With the high bits clear, (w - 0x20 per byte) flags a byte below 0x20 and
// (w + 1 per byte) flags 0x7F; a borrow only flags a byte above a flagged one.
ALWAYS_INLINE bool printable(uint64_t w) { return ((w | (w - 0x20 * ONES) | (w + ONES)) & HIGHS) == 0; }
ALWAYS_INLINE uint64_t lower(uint64_t w) {
    const uint64_t from_a = w + (0x80 - 'A') * ONES;       // high bit: byte >= 'A'
    const uint64_t above_z = w + (0x80 - 'Z' - 1) * ONES;  // high bit: byte > 'Z'
    return w | (((from_a ^ above_z) & HIGHS) >> 2);
}

struct MASK {
    bool ok = true;
    bool all() const { return ok; }
};

ALWAYS_INLINE void full(BLOCK x, BLOCK y, MASK& good, MASK& same) {
    good.ok = good.ok && printable(x.w0) && printable(x.w1) && printable(y.w0) && printable(y.w1);
    same.ok = same.ok && lower(x.w0) == lower(y.w0) && lower(x.w1) == lower(y.w1);
}
ALWAYS_INLINE void quick(BLOCK x, BLOCK y, MASK& ok) {
    MASK good, same;
    full(x, y, good, same);
    ok.ok = ok.ok && good.ok && same.ok;
}
#endif

// Calls step(x, y) for 16-byte blocks covering the n bytes of both texts:
// whole blocks and then the last 16 bytes (overlapping the block before), or
// for a short text two words that between them hold every byte.
template <class STEP>
ALWAYS_INLINE void for_blocks(const char* a, const char* b, size_t n, STEP step) {
    if (n >= 16) {
        for (size_t i = 0; i + 16 < n; i += 16) step(load16(a + i), load16(b + i));
        step(load16(a + n - 16), load16(b + n - 16));
        return;
    }
    const auto words = [n](const char* p) {
        if (n >= 8) return from_words(load8(p), load8(p + n - 8));
        if (n >= 4) {
            const uint64_t w = load4(p) | load4(p + n - 4) << 32;
            return from_words(w, w);
        }
        // 1 to 3 bytes; spaces fill the rest.
        const auto byte = [p](size_t i) { return static_cast<uint64_t>(static_cast<unsigned char>(p[i])); };
        const uint64_t w = byte(0) | byte(n / 2) << 8 | byte(n - 1) << 16 | 0x2020202020000000ULL;
        return from_words(w, w);
    };
    if (n) step(words(a), words(b));
}

#if defined(HAVE_AVX2_PATH)
// Long texts on processors with AVX2: the quick pass 32 bytes at a time.
const bool g_avx2 = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));

// Printable and equal ignoring case, as `quick` below, for 32 bytes.
[[gnu::target("avx2")]] inline __m256i quick32(const char* a, const char* b) {
    const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a));
    const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b));
    const __m256i d = _mm256_xor_si256(x, y);
    const __m256i case_bit = _mm256_set1_epi8(0x20);
    const __m256i letter = _mm256_cmpgt_epi8(_mm256_set1_epi8(-0x80 + 26),
                                             _mm256_add_epi8(_mm256_or_si256(x, case_bit), _mm256_set1_epi8(0x80 - 'a')));
    const __m256i equal = _mm256_or_si256(_mm256_cmpeq_epi8(d, _mm256_setzero_si256()),
                                          _mm256_and_si256(_mm256_cmpeq_epi8(d, case_bit), letter));
    const __m256i printable = _mm256_cmpgt_epi8(_mm256_add_epi8(x, _mm256_set1_epi8(1)), case_bit);
    return _mm256_and_si256(printable, equal);
}

[[gnu::target("avx2")]] bool quick_avx2(const char* a, const char* b, size_t n) {
    __m256i ok = quick32(a + n - 32, b + n - 32);
    for (size_t i = 0; i + 32 < n; i += 32) ok = _mm256_and_si256(ok, quick32(a + i, b + i));
    return _mm256_movemask_epi8(ok) == -1;
}
#endif

// 1 equal, 0 different, -1 a byte only ICU can judge; the slow pass.
[[gnu::noinline]] int32_t plain_equality_in_full(const char* a, size_t na, const char* b, size_t nb) {
    MASK good, same;
    if (na == nb) {
        for_blocks(a, b, na, [&](BLOCK x, BLOCK y) { full(x, y, good, same); });
        if (!good.all() && !(are_plain_bytes(a, na) && are_plain_bytes(b, nb))) return -1;
        return same.all() ? 1 : 0;
    }
    // Texts of different lengths differ unless a byte is not plain.
    for_blocks(a, a, na, [&](BLOCK x, BLOCK y) { full(x, y, good, same); });
    for_blocks(b, b, nb, [&](BLOCK x, BLOCK y) { full(x, y, good, same); });
    if (!good.all() && !(are_plain_bytes(a, na) && are_plain_bytes(b, nb))) return -1;
    return 0;
}

ALWAYS_INLINE int32_t plain_equality(const char* a, int32_t length_a, const char* b, int32_t length_b) {
    const size_t na = static_cast<size_t>(length_a < 0 ? 0 : length_a);
    const size_t nb = static_cast<size_t>(length_b < 0 ? 0 : length_b);
    if (na == nb) {
#if defined(HAVE_AVX2_PATH)
        if (na >= 32 && g_avx2) {
            if (quick_avx2(a, b, na)) return 1;
            return plain_equality_in_full(a, na, b, nb);
        }
#endif
        MASK ok;
        for_blocks(a, b, na, [&](BLOCK x, BLOCK y) { quick(x, y, ok); });
        if (ok.all()) return 1;
    }
    return plain_equality_in_full(a, na, b, nb);
}

}  // namespace

int32_t ascii_equals_ignore_case(const char* a, int32_t length_a, const char* b, int32_t length_b) {
    return plain_equality(a, length_a, b, length_b);
}

bool utf8_equals_ignore_case(const char* a, int32_t length_a, const char* b, int32_t length_b) {
    const int32_t plain = plain_equality(a, length_a, b, length_b);
    if (plain >= 0) return plain == 1;
    return compare_utf8_ignore_case(a, b, -1, length_a, length_b) == 0;
}

bool STRING::equals(const STRING& a, const STRING& b) {
    if (a.handle() == b.handle()) return true;
    return utf8_equals_ignore_case(a.c_str(), a.length(), b.c_str(), b.length());
}

}  // namespace vhcore
