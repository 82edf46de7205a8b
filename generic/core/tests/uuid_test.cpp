#include "generic/core/uuid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using vhcore::UUID;

namespace {

UUID from_bytes(std::initializer_list<uint8_t> b) {
    UUID u;
    std::copy(b.begin(), b.end(), u.bytes);
    return u;
}

std::string text(const UUID& u) { return std::string(UUID::to_string(u).view()); }

}  // namespace

TEST(Uuid, TextFormListsBytesInOrder) {
    EXPECT_EQ(text(from_bytes({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15})),
              "00010203-0405-0607-0809-0A0B0C0D0E0F");
    EXPECT_EQ(text(UUID{}), "00000000-0000-0000-0000-000000000000");
    UUID all;
    std::fill(std::begin(all.bytes), std::end(all.bytes), 0xFF);
    EXPECT_EQ(UUID::to_string(all).length(), 36);
    EXPECT_EQ(text(all), "FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF");
}

TEST(Uuid, GeneratedValuesAreNewVersion4Identifiers) {
    std::set<std::string> seen;
    for (int i = 0; i < 64; ++i) {
        UUID u;
        ASSERT_TRUE(UUID::generate(u));
        EXPECT_EQ(u.bytes[6] >> 4, 4);
        EXPECT_EQ(u.bytes[8] >> 6, 2);
        EXPECT_TRUE(seen.insert(text(u)).second);
    }
}

// Ordering by less() is the ordering of the text forms; the high byte of
// each half decides, so signed or little-endian comparison would fail here.
TEST(Uuid, LessOrdersLikeTheTextForms) {
    std::vector<UUID> ids = {
        from_bytes({0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
        from_bytes({0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}),
        from_bytes({0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}),
        from_bytes({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
        from_bytes({1, 0, 0, 0, 0, 0, 0, 0, 0x80, 0, 0, 0, 0, 0, 0, 0}),
        from_bytes({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}),
        UUID{},
    };
    for (int i = 0; i < 16; ++i) {
        UUID u;
        ASSERT_TRUE(UUID::generate(u));
        ids.push_back(u);
    }
    for (const UUID& a : ids) {
        EXPECT_FALSE(UUID::less(a, a));
        for (const UUID& b : ids) EXPECT_EQ(UUID::less(a, b), text(a) < text(b)) << text(a) << " " << text(b);
    }
}
