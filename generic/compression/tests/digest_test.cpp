#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <cstring>
#include <string>

#include "generic/compression/digest.h"

namespace vhcrypt {
namespace {

std::string hex(const uint8_t* bytes, size_t n) {
    std::string out;
    char two[3];
    for (size_t i = 0; i < n; ++i) {
        std::snprintf(two, sizeof two, "%02x", bytes[i]);
        out += two;
    }
    return out;
}

std::string mac_of(const std::string& key, const std::string& message) {
    MESSAGE_AUTHENTICATION* mac = MESSAGE_AUTHENTICATION::create(key.data(), key.size());
    // Fed in two parts: the result covers everything fed.
    mac->update(message.data(), message.size() / 2);
    mac->update(message.data() + message.size() / 2, message.size() - message.size() / 2);
    DIGEST digest;
    mac->final(digest);
    MESSAGE_AUTHENTICATION::destroy(mac);
    return hex(digest.bytes, DIGEST::SIZE);
}

TEST(MessageAuthentication, MatchesPublishedHmacSha512) {
    // RFC 4231, test case 2.
    EXPECT_EQ(mac_of("Jefe", "what do ya want for nothing?"),
              "164b7a7bfcf819e2e395fbe73b56e0a387bd64222e831fd610270cd7ea2505549758bf75c05a994a6d034f65f8f0e6fdcaeab1a3"
              "4d4a6b4b636e070a38bce737");
    // An empty message still gives a full 64-byte MAC (RFC 2104 over nothing).
    const std::string empty = mac_of("key", "");
    EXPECT_EQ(empty.size(), 128u);
    EXPECT_NE(empty, std::string(128, '0'));
    EXPECT_NE(empty, mac_of("kez", ""));
}

TEST(Digest, EqualityLooksAtEveryByte) {
    DIGEST a;
    DIGEST b;
    for (size_t i = 0; i < DIGEST::SIZE; ++i) a.bytes[i] = static_cast<uint8_t>(i * 7);
    DIGEST::copy(b, a);
    EXPECT_TRUE(a.equals(b));
    b.bytes[DIGEST::SIZE - 1] ^= 1;
    EXPECT_FALSE(a.equals(b));
    b.clear();
    EXPECT_EQ(hex(b.bytes, DIGEST::SIZE), std::string(128, '0'));
}

TEST(Sha1Hasher, HashesRestartsAndStaysQuietWhenEmpty) {
    SHA1_HASHER hasher;
    DIGEST digest;
    hasher.final(digest);  // never fed: the cleared digest stays as it was
    EXPECT_EQ(hex(digest.bytes, DIGEST::SIZE), std::string(128, '0'));

    hasher.update("", 0);
    hasher.final(digest);
    EXPECT_EQ(hex(digest.bytes, DIGEST::SHA1_SIZE), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    EXPECT_EQ(hex(digest.bytes + DIGEST::SHA1_SIZE, DIGEST::SIZE - DIGEST::SHA1_SIZE), std::string(88, '0'));

    hasher.update("some earlier file", 17);
    hasher.restart();
    hasher.update("abc", 3);
    hasher.final(digest);
    EXPECT_EQ(hex(digest.bytes, DIGEST::SHA1_SIZE), "a9993e364706816aba3e25717850c26c9cd0d89d");

    hasher.destroy();
    digest.clear();
    hasher.final(digest);
    EXPECT_EQ(hex(digest.bytes, DIGEST::SHA1_SIZE), std::string(40, '0'));
}

TEST(StreamKeyMaterial, FillsKeyAndCounterAndLeavesTheMiddleAlone) {
    STREAM_KEY_MATERIAL first;
    std::fill(std::begin(first.key), std::end(first.key), 0xAB);
    std::fill(std::begin(first.counter), std::end(first.counter), 0xAB);
    STREAM_KEY_MATERIAL second = first;
    ASSERT_TRUE(make_stream_key_material(first));
    ASSERT_TRUE(make_stream_key_material(second));
    for (int i = 16; i < 32; ++i) EXPECT_EQ(first.key[i], 0xAB) << i;
    // 256 random bits: two draws never coincide, nor stay at the fill byte.
    EXPECT_NE(std::memcmp(first.key, second.key, 16), 0);
    EXPECT_NE(std::memcmp(first.counter, second.counter, 16), 0);
    EXPECT_NE(hex(first.key, 16), "abababababababababababababababab");
}

}  // namespace
}  // namespace vhcrypt
