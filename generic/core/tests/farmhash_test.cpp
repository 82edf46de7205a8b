#include "generic/core/farmhash.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

using namespace vhcore;

namespace {

std::vector<unsigned char> pattern(size_t n, unsigned salt = 0) {
    std::vector<unsigned char> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<unsigned char>((i * 131 + salt * 7 + 17) & 0xFF);
    return v;
}

uint32_t h32(const std::string& s) { return farmhash_hash32(s.data(), s.size()); }

// Lengths on both sides of every branch split of the 32- and 64-bit hashes.
const size_t kBoundaryLengths[] = {0,  1,  3,  4,  5,  8,  12, 13,  16,  17,  24,  25,  32,  33,
                                   44, 45, 64, 65, 96, 97, 128, 255, 256, 257, 300, 320, 321, 1000};

}  // namespace

TEST(FarmHash, KnownValues) {
    EXPECT_EQ(h32(""), 0xDC56D17Au);
    EXPECT_EQ(h32("abc"), 0x2F635EC7u);
    EXPECT_EQ(h32("hello, world!"), 0x6F1B3315u);
    EXPECT_EQ(farmhash_hash32_with_seed("abc", 3, 1), 0x8F474ECAu);
    EXPECT_EQ(farmhash_hash64("", 0), 0x9AE16A3B2F90404Full);
    EXPECT_EQ(farmhash_hash64("abc", 3), 0x24A5B3A074E7F369ull);

    std::vector<unsigned char> bytes(300);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i & 0xFF);
    EXPECT_EQ(farmhash_hash64(bytes.data(), bytes.size()), 0xF597357C44A63457ull);
    EXPECT_EQ(farmhash_fingerprint64(bytes.data(), bytes.size()), 0xAA66CE5F3E21DA23ull);
}

// The 64-bit hash and the fingerprint share the short paths and differ only
// where hash64 takes its own 33-96 and >256 branches.
TEST(FarmHash, Hash64AndFingerprintShareOnlyTheirCommonBranches) {
    for (size_t n : kBoundaryLengths) {
        const auto v = pattern(n);
        const bool shared = n <= 32 || (n > 96 && n <= 256);
        EXPECT_EQ(farmhash_hash64(v.data(), n) == farmhash_fingerprint64(v.data(), n), shared) << "length " << n;
    }
}

// Each branch reads exactly `length` bytes, at any alignment, and every byte
// counts. Buffers are sized exactly so a sanitizer build catches over-reads.
TEST(FarmHash, EveryBranchUsesExactlyItsBytes) {
    std::set<uint64_t> seen64;
    std::set<uint32_t> seen32;
    for (size_t n : kBoundaryLengths) {
        const auto v = pattern(n);
        const uint64_t a64 = farmhash_hash64(v.data(), n);
        const uint64_t f64 = farmhash_fingerprint64(v.data(), n);
        const uint32_t a32 = farmhash_hash32(v.data(), n);
        const uint32_t s32 = farmhash_hash32_with_seed(v.data(), n, 0x1234);

        std::vector<unsigned char> shifted(n + 3);
        if (n) std::memcpy(shifted.data() + 3, v.data(), n);
        EXPECT_EQ(farmhash_hash64(shifted.data() + 3, n), a64) << n;
        EXPECT_EQ(farmhash_fingerprint64(shifted.data() + 3, n), f64) << n;
        EXPECT_EQ(farmhash_hash32(shifted.data() + 3, n), a32) << n;
        EXPECT_EQ(farmhash_hash32_with_seed(shifted.data() + 3, n, 0x1234), s32) << n;

        EXPECT_TRUE(seen64.insert(a64).second) << "hash64 repeats at length " << n;
        EXPECT_TRUE(seen32.insert(a32).second) << "hash32 repeats at length " << n;

        for (size_t i = 0; i < n; ++i) {
            auto w = v;
            w[i] ^= 0x01;
            EXPECT_NE(farmhash_hash64(w.data(), n), a64) << "length " << n << " byte " << i;
            EXPECT_NE(farmhash_fingerprint64(w.data(), n), f64) << "length " << n << " byte " << i;
            EXPECT_NE(farmhash_hash32(w.data(), n), a32) << "length " << n << " byte " << i;
            EXPECT_NE(farmhash_hash32_with_seed(w.data(), n, 0x1234), s32) << "length " << n << " byte " << i;
        }
    }
}

TEST(FarmHash, SeedZeroMatchesUnseededUpTo24Bytes) {
    for (size_t n = 0; n <= 24; ++n) {
        const auto v = pattern(n, 3);
        EXPECT_EQ(farmhash_hash32_with_seed(v.data(), n, 0), farmhash_hash32(v.data(), n)) << n;
        EXPECT_NE(farmhash_hash32_with_seed(v.data(), n, 1), farmhash_hash32(v.data(), n)) << n;
    }
}

// Above 24 bytes the seeded hash is Mur(hash32(tail) + seed, short24(head, seed ^ length)).
// The 13-24 seeded form multiplies its seed by c1 first, so short24 with a raw
// seed X is reached through hash32_with_seed(head, 24, X * inverse(c1)).
TEST(FarmHash, SeededLongInputComposesTheShortForm) {
    constexpr uint32_t c1 = 0xcc9e2d51u, c2 = 0x1b873593u;
    uint32_t inv = 1;  // Newton iteration for the inverse of odd c1 modulo 2^32
    for (int i = 0; i < 5; ++i) inv *= 2 - c1 * inv;
    ASSERT_EQ(c1 * inv, 1u);
    auto rot = [](uint32_t x, int r) { return (x >> r) | (x << (32 - r)); };
    auto mur = [&](uint32_t a, uint32_t h) {
        a = rot(a * c1, 17) * c2;
        h = rot(h ^ a, 19);
        return h * 5 + 0xe6546b64u;
    };
    for (size_t n : {25, 26, 44, 45, 64, 100, 300}) {
        for (uint32_t seed : {0u, 1u, 0xDEADBEEFu}) {
            const auto v = pattern(n, seed);
            const uint32_t head = farmhash_hash32_with_seed(v.data(), 24, (seed ^ static_cast<uint32_t>(n)) * inv);
            const uint32_t tail = farmhash_hash32(v.data() + 24, n - 24);
            EXPECT_EQ(farmhash_hash32_with_seed(v.data(), n, seed), mur(tail + seed, head)) << n << " " << seed;
        }
    }
}

#if defined(CORVANE_HAVE_FARMHASH)
#include <farmhash.h>

// Against FarmHash's own library: every length up to 1100 at several
// alignments, so every branch and every tail length of the loops is met.
// Debian builds the library in FarmHash's debug mode, in which Hash64 (never
// Fingerprint64) hands out ~bswap64(h * k1) of the real value h.
uint64_t library_debug_tweak(uint64_t h) { return ~__builtin_bswap64(h * 0xb492b66fbe98f273ULL); }

TEST(FarmHash, MatchesTheLibraryBitForBit) {
    std::vector<unsigned char> bytes(1100 + 8);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>((i * 2654435761u) >> 13);
    const bool tweaked = util::Hash64("", 0) == library_debug_tweak(farmhash_hash64("", 0));
    for (size_t offset : {0, 1, 5}) {
        for (size_t n = 0; n <= 1100; ++n) {
            const char* s = reinterpret_cast<const char*>(bytes.data() + offset);
            const uint64_t ours = farmhash_hash64(s, n);
            ASSERT_EQ(tweaked ? library_debug_tweak(ours) : ours, util::Hash64(s, n)) << "length " << n;
            ASSERT_EQ(farmhash_fingerprint64(s, n), util::Fingerprint64(s, n)) << "length " << n;
        }
    }
}
#endif
