#include "generic/core/farmhash.h"

#include <bit>
#include <cstring>
#include <utility>

// Portable FarmHash: no SIMD paths, every load little-endian. The variants are
// mixed on purpose (xo for hash64, na for the fingerprint, mk for 32 bits);
// stored symbol codes depend on these exact results.

namespace vhcore {
namespace {

constexpr uint64_t k0 = 0xc3a5c85c97cb3127ULL;
constexpr uint64_t k1 = 0xb492b66fbe98f273ULL;
constexpr uint64_t k2 = 0x9ae16a3b2f90404fULL;
constexpr uint32_t c1 = 0xcc9e2d51u;
constexpr uint32_t c2 = 0x1b873593u;

using Pair = std::pair<uint64_t, uint64_t>;

// Unaligned little-endian loads; one instruction each on little-endian hosts.
inline uint64_t fetch64(const unsigned char* p) {
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
    return v;
}

inline uint32_t fetch32(const unsigned char* p) {
    uint32_t v;
    std::memcpy(&v, p, sizeof v);
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap32(v);
    return v;
}

inline uint32_t rotate32(uint32_t v, int s) { return s == 0 ? v : (v >> s) | (v << (32 - s)); }
inline uint64_t rotate64(uint64_t v, int s) { return s == 0 ? v : (v >> s) | (v << (64 - s)); }

inline uint32_t fmix(uint32_t h) {
    h ^= h >> 16;
    h *= 0x85ebca6bu;
    h ^= h >> 13;
    h *= 0xc2b2ae35u;
    h ^= h >> 16;
    return h;
}

inline uint32_t mur(uint32_t a, uint32_t h) {
    a *= c1;
    a = rotate32(a, 17);
    a *= c2;
    h ^= a;
    h = rotate32(h, 19);
    return h * 5 + 0xe6546b64u;
}

inline uint64_t shift_mix(uint64_t v) { return v ^ (v >> 47); }

inline uint64_t hash_len16(uint64_t u, uint64_t v, uint64_t mul) {
    uint64_t a = (u ^ v) * mul;
    a ^= a >> 47;
    uint64_t b = (v ^ a) * mul;
    b ^= b >> 47;
    return b * mul;
}

// ---- 32-bit (mk) ----

uint32_t mk_len0to4(const unsigned char* s, size_t len, uint32_t seed) {
    uint32_t b = seed;
    uint32_t c = 9;
    for (size_t i = 0; i < len; ++i) {
        // Bytes are mixed in as signed chars; high bytes sign-extend.
        const int32_t v = static_cast<signed char>(s[i]);
        b = b * c1 + static_cast<uint32_t>(v);
        c ^= b;
    }
    return fmix(mur(b, mur(static_cast<uint32_t>(len), c)));
}

uint32_t mk_len5to12(const unsigned char* s, size_t len, uint32_t seed) {
    uint32_t a = static_cast<uint32_t>(len), b = a * 5, c = 9, d = b + seed;
    a += fetch32(s);
    b += fetch32(s + len - 4);
    c += fetch32(s + ((len >> 1) & 4));
    return fmix(seed ^ mur(c, mur(b, mur(a, d))));
}

uint32_t mk_len13to24(const unsigned char* s, size_t len, uint32_t seed) {
    uint32_t a = fetch32(s - 4 + (len >> 1));
    const uint32_t b = fetch32(s + 4);
    const uint32_t c = fetch32(s + len - 8);
    const uint32_t d = fetch32(s + (len >> 1));
    const uint32_t e = fetch32(s);
    const uint32_t f = fetch32(s + len - 4);
    uint32_t h = d * c1 + static_cast<uint32_t>(len) + seed;
    a = rotate32(a, 12) + f;
    h = mur(c, h) + a;
    a = rotate32(a, 3) + c;
    h = mur(e, h) + a;
    a = rotate32(a + f, 12) + d;
    h = mur(b ^ seed, h) + a;
    return fmix(h);
}

uint32_t mk_hash32(const unsigned char* s, size_t len) {
    if (len <= 24) {
        if (len <= 4) return mk_len0to4(s, len, 0);
        if (len <= 12) return mk_len5to12(s, len, 0);
        return mk_len13to24(s, len, 0);
    }
    const uint32_t len32 = static_cast<uint32_t>(len);
    uint32_t h = len32, g = c1 * len32, f = g;
    const uint32_t a0 = rotate32(fetch32(s + len - 4) * c1, 17) * c2;
    const uint32_t a1 = rotate32(fetch32(s + len - 8) * c1, 17) * c2;
    const uint32_t a2 = rotate32(fetch32(s + len - 16) * c1, 17) * c2;
    const uint32_t a3 = rotate32(fetch32(s + len - 12) * c1, 17) * c2;
    const uint32_t a4 = rotate32(fetch32(s + len - 20) * c1, 17) * c2;
    h ^= a0;
    h = rotate32(h, 19);
    h = h * 5 + 0xe6546b64u;
    h ^= a2;
    h = rotate32(h, 19);
    h = h * 5 + 0xe6546b64u;
    g ^= a1;
    g = rotate32(g, 19);
    g = g * 5 + 0xe6546b64u;
    g ^= a3;
    g = rotate32(g, 19);
    g = g * 5 + 0xe6546b64u;
    f += a4;
    f = rotate32(f, 19) + 113;
    size_t iters = (len - 1) / 20;
    do {
        const uint32_t a = fetch32(s);
        const uint32_t b = fetch32(s + 4);
        const uint32_t c = fetch32(s + 8);
        const uint32_t d = fetch32(s + 12);
        const uint32_t e = fetch32(s + 16);
        h += a;
        g += b;
        f += c;
        h = mur(d, h) + e;
        g = mur(c, g) + a;
        f = mur(b + e * c1, f) + d;
        f += g;
        g += f;
        s += 20;
    } while (--iters != 0);
    g = rotate32(g, 11) * c1;
    g = rotate32(g, 17) * c1;
    f = rotate32(f, 11) * c1;
    f = rotate32(f, 17) * c1;
    h = rotate32(h + g, 19);
    h = h * 5 + 0xe6546b64u;
    h = rotate32(h, 17) * c1;
    h = rotate32(h + f, 19);
    h = h * 5 + 0xe6546b64u;
    h = rotate32(h, 17) * c1;
    return h;
}

// ---- 64-bit (na) ----

[[gnu::noinline]] uint64_t na_len0to16(const unsigned char* s, size_t len) {
    if (len >= 8) {
        const uint64_t mul = k2 + len * 2;
        const uint64_t a = fetch64(s) + k2;
        const uint64_t b = fetch64(s + len - 8);
        const uint64_t c = rotate64(b, 37) * mul + a;
        const uint64_t d = (rotate64(a, 25) + b) * mul;
        return hash_len16(c, d, mul);
    }
    if (len >= 4) {
        const uint64_t mul = k2 + len * 2;
        const uint64_t a = fetch32(s);
        return hash_len16(len + (a << 3), fetch32(s + len - 4), mul);
    }
    if (len > 0) {
        const uint8_t a = s[0];
        const uint8_t b = s[len >> 1];
        const uint8_t c = s[len - 1];
        const uint32_t y = static_cast<uint32_t>(a) + (static_cast<uint32_t>(b) << 8);
        const uint32_t z = static_cast<uint32_t>(len) + (static_cast<uint32_t>(c) << 2);
        return shift_mix(y * k2 ^ z * k0) * k2;
    }
    return k2;
}

[[gnu::noinline]] uint64_t na_len17to32(const unsigned char* s, size_t len) {
    const uint64_t mul = k2 + len * 2;
    const uint64_t a = fetch64(s) * k1;
    const uint64_t b = fetch64(s + 8);
    const uint64_t c = fetch64(s + len - 8) * mul;
    const uint64_t d = fetch64(s + len - 16) * k2;
    return hash_len16(rotate64(a + b, 43) + rotate64(c, 30) + d, a + rotate64(b + k2, 18) + c, mul);
}

Pair weak_hash_len32_with_seeds(uint64_t w, uint64_t x, uint64_t y, uint64_t z, uint64_t a, uint64_t b) {
    a += w;
    b = rotate64(b + a + z, 21);
    const uint64_t c = a;
    a += x;
    a += y;
    b += rotate64(a, 44);
    return {a + z, b + c};
}

Pair weak_hash_len32_with_seeds(const unsigned char* s, uint64_t a, uint64_t b) {
    return weak_hash_len32_with_seeds(fetch64(s), fetch64(s + 8), fetch64(s + 16), fetch64(s + 24), a, b);
}

uint64_t na_len33to64(const unsigned char* s, size_t len) {
    const uint64_t mul = k2 + len * 2;
    const uint64_t a = fetch64(s) * k2;
    const uint64_t b = fetch64(s + 8);
    const uint64_t c = fetch64(s + len - 8) * mul;
    const uint64_t d = fetch64(s + len - 16) * k2;
    const uint64_t y = rotate64(a + b, 43) + rotate64(c, 30) + d;
    const uint64_t z = hash_len16(y, a + rotate64(b + k2, 18) + c, mul);
    const uint64_t e = fetch64(s + 16) * mul;
    const uint64_t f = fetch64(s + 24);
    const uint64_t g = (y + fetch64(s + len - 32)) * mul;
    const uint64_t h = (z + fetch64(s + len - 24)) * mul;
    return hash_len16(rotate64(e + f, 43) + rotate64(g, 30) + h, e + rotate64(f + a, 18) + g, mul);
}

[[gnu::noinline]] uint64_t na_hash64(const unsigned char* s, size_t len) {
    if (len <= 16) return na_len0to16(s, len);
    if (len <= 32) return na_len17to32(s, len);
    if (len <= 64) return na_len33to64(s, len);

    constexpr uint64_t seed = 81;
    uint64_t x = seed;
    uint64_t y = seed * k1 + 113;
    uint64_t z = shift_mix(y * k2 + 113) * k2;
    Pair v{0, 0};
    Pair w{0, 0};
    x = x * k2 + fetch64(s);

    // The loop consumes whole 64-byte blocks and leaves 1 to 64 bytes; the
    // tail is then read as the last 64 bytes of the input.
    const unsigned char* end = s + ((len - 1) / 64) * 64;
    const unsigned char* last64 = s + len - 64;
    do {
        x = rotate64(x + y + v.first + fetch64(s + 8), 37) * k1;
        y = rotate64(y + v.second + fetch64(s + 48), 42) * k1;
        x ^= w.second;
        y += v.first + fetch64(s + 40);
        z = rotate64(z + w.first, 33) * k1;
        v = weak_hash_len32_with_seeds(s, v.second * k1, x + w.first);
        w = weak_hash_len32_with_seeds(s + 32, z + w.second, y + fetch64(s + 16));
        std::swap(z, x);
        s += 64;
    } while (s != end);
    const uint64_t mul = k1 + ((z & 0xff) << 1);
    s = last64;
    w.first += ((len - 1) & 63);
    v.first += w.first;
    w.first += v.first;
    x = rotate64(x + y + v.first + fetch64(s + 8), 37) * mul;
    y = rotate64(y + v.second + fetch64(s + 48), 42) * mul;
    x ^= w.second * 9;
    y += v.first * 9 + fetch64(s + 40);
    z = rotate64(z + w.first, 33) * mul;
    v = weak_hash_len32_with_seeds(s, v.second * mul, x + w.first);
    w = weak_hash_len32_with_seeds(s + 32, z + w.second, y + fetch64(s + 16));
    std::swap(z, x);
    return hash_len16(hash_len16(v.first, w.first, mul) + shift_mix(y) * k0 + z,
                      hash_len16(v.second, w.second, mul) + x, mul);
}

// ---- 64-bit (uo), inputs above 256 bytes ----

inline uint64_t uo_h(uint64_t x, uint64_t y, uint64_t mul, int r) {
    uint64_t a = (x ^ y) * mul;
    a ^= a >> 47;
    const uint64_t b = (y ^ a) * mul;
    return rotate64(b, r) * mul;
}

// Only reached with len > 256, so the short-input branch is not needed.
[[gnu::noinline]] uint64_t uo_hash64_with_seeds(const unsigned char* s, size_t len, uint64_t seed0, uint64_t seed1) {
    uint64_t x = seed0;
    uint64_t y = seed1 * k2 + 113;
    uint64_t z = shift_mix(y * k2) * k2;
    Pair v{seed0, seed1};
    Pair w{0, 0};
    uint64_t u = x - z;
    x *= k2;
    const uint64_t mul = k2 + (u & 0x82);

    const unsigned char* end = s + ((len - 1) / 64) * 64;
    const unsigned char* last64 = s + len - 64;
    do {
        const uint64_t a0 = fetch64(s);
        const uint64_t a1 = fetch64(s + 8);
        const uint64_t a2 = fetch64(s + 16);
        const uint64_t a3 = fetch64(s + 24);
        const uint64_t a4 = fetch64(s + 32);
        const uint64_t a5 = fetch64(s + 40);
        const uint64_t a6 = fetch64(s + 48);
        const uint64_t a7 = fetch64(s + 56);
        x += a0 + a1;
        y += a2;
        z += a3;
        v.first += a4;
        v.second += a5 + a1;
        w.first += a6;
        w.second += a7;

        x = rotate64(x, 26);
        x *= 9;
        y = rotate64(y, 29);
        z *= mul;
        v.first = rotate64(v.first, 33);
        v.second = rotate64(v.second, 30);
        w.first ^= x;
        w.first *= 9;
        z = rotate64(z, 32);
        z += w.second;
        w.second += z;
        z *= 9;
        std::swap(u, y);

        z += a0 + a6;
        v.first += a2;
        v.second += a3;
        w.first += a4;
        w.second += a5 + a6;
        x += a1;
        y += a7;

        y += v.first;
        v.first += x - y;
        v.second += w.first;
        w.first += v.second;
        w.second += x - y;
        x += w.second;
        w.second = rotate64(w.second, 34);
        std::swap(u, z);
        s += 64;
    } while (s != end);
    s = last64;
    u *= 9;
    v.second = rotate64(v.second, 28);
    v.first = rotate64(v.first, 20);
    w.first += ((len - 1) & 63);
    u += y;
    y += u;
    x = rotate64(y - x + v.first + fetch64(s + 8), 37) * mul;
    y = rotate64(y ^ v.second ^ fetch64(s + 48), 42) * mul;
    x ^= w.second * 9;
    y += v.first + fetch64(s + 40);
    z = rotate64(z + w.first, 33) * mul;
    v = weak_hash_len32_with_seeds(s, v.second * mul, x + w.first);
    w = weak_hash_len32_with_seeds(s + 32, z + w.second, y + fetch64(s + 16));
    return uo_h(hash_len16(v.first + x, w.first ^ y, mul) + z - u, uo_h(v.second + y, w.second + z, k2, 30) ^ x,
                k2, 31);
}

// ---- 64-bit (xo) ----

[[gnu::always_inline]] inline uint64_t xo_h32(const unsigned char* s, size_t len, uint64_t mul, uint64_t seed0 = 0,
                                              uint64_t seed1 = 0) {
    uint64_t a = fetch64(s) * k1;
    uint64_t b = fetch64(s + 8);
    const uint64_t c = fetch64(s + len - 8) * mul;
    const uint64_t d = fetch64(s + len - 16) * k2;
    const uint64_t u = rotate64(a + b, 43) + rotate64(c, 30) + d + seed0;
    const uint64_t v = a + rotate64(b + k2, 18) + c + seed1;
    a = shift_mix((u ^ v) * mul);
    b = shift_mix((v ^ a) * mul);
    return b;
}

[[gnu::noinline]] uint64_t xo_len33to64(const unsigned char* s, size_t len) {
    const uint64_t mul0 = k2 - 30;
    const uint64_t mul1 = k2 - 30 + 2 * len;
    const uint64_t h0 = xo_h32(s, 32, mul0);
    const uint64_t h1 = xo_h32(s + len - 32, 32, mul1);
    return ((h1 * mul1) + h0) * mul1;
}

[[gnu::noinline]] uint64_t xo_len65to96(const unsigned char* s, size_t len) {
    const uint64_t mul0 = k2 - 114;
    const uint64_t mul1 = k2 - 114 + 2 * len;
    const uint64_t h0 = xo_h32(s, 32, mul0);
    const uint64_t h1 = xo_h32(s + 32, 32, mul1);
    const uint64_t h2 = xo_h32(s + len - 32, 32, mul1, h0, h1);
    return (h2 * 9 + (h0 >> 17) + (h1 >> 21)) * mul1;
}

}  // namespace

// Each branch is a function of its own, so that the split costs a few
// compares and a jump, not the register saves of the longest branch.
uint64_t farmhash_hash64(const void* bytes, size_t length) {
    const auto* s = static_cast<const unsigned char*>(bytes);
    if (length <= 16) return na_len0to16(s, length);
    if (length <= 32) return na_len17to32(s, length);
    if (length <= 64) return xo_len33to64(s, length);
    if (length <= 96) return xo_len65to96(s, length);
    if (length <= 256) return na_hash64(s, length);
    return uo_hash64_with_seeds(s, length, 81, 0);
}

uint64_t farmhash_fingerprint64(const void* bytes, size_t length) {
    return na_hash64(static_cast<const unsigned char*>(bytes), length);
}

uint32_t farmhash_hash32(const void* bytes, size_t length) {
    return mk_hash32(static_cast<const unsigned char*>(bytes), length);
}

uint32_t farmhash_hash32_with_seed(const void* bytes, size_t length, uint32_t seed) {
    const auto* s = static_cast<const unsigned char*>(bytes);
    if (length <= 24) {
        if (length >= 13) return mk_len13to24(s, length, seed * c1);
        if (length >= 5) return mk_len5to12(s, length, seed);
        return mk_len0to4(s, length, seed);
    }
    const uint32_t h = mk_len13to24(s, 24, seed ^ static_cast<uint32_t>(length));
    return mur(mk_hash32(s + 24, length - 24) + seed, h);
}

}  // namespace vhcore
