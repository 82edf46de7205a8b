#include <gtest/gtest.h>

#include "generic/core/string.h"

using vhcore::STRING;
using vhcore::STRING_ITERATOR;

namespace {

// a é € b: characters of 1, 2, 3 and 1 bytes at offsets 0, 1, 3, 6.
const STRING& mixed() {
    static const STRING s("a\xC3\xA9\xE2\x82\xAC" "b");
    return s;
}

STRING_ITERATOR at(const STRING& s, int32_t offset) { return {s.handle(), offset}; }

TEST(StringFind, TextByCharacterIndex) {
    STRING s("abcabc");
    EXPECT_EQ(s.find("b", -1, 0, 0), 1);
    EXPECT_EQ(s.find("b", -1, 2, 0), 4);
    EXPECT_EQ(s.find("b", -1, 6, 0), -1);
    EXPECT_EQ(s.find("b", -1, -3, 0), 1);
    EXPECT_EQ(s.find("", -1, 0, 0), -1);
    EXPECT_EQ(s.find(nullptr, 3, 0, 0), -1);
    EXPECT_EQ(s.find("cab", 2, 0, 0), 2);  // only "ca" is sought
    EXPECT_EQ(s.find("abcabcx", -1, 0, 0), -1);
    EXPECT_EQ(STRING("abc").find("B", -1, 0, 1), 1);
    EXPECT_EQ(STRING("abc").find("B", -1, 0, 0), -1);
    EXPECT_EQ(STRING().find("a", -1, 0, 0), -1);
    EXPECT_EQ(mixed().find("b", -1, 0, 0), 3);
    EXPECT_EQ(mixed().find_literal("\xE2\x82\xAC", 1, 0), 2);
    // Ignoring case, a one-byte text finds a needle longer in bytes.
    EXPECT_EQ(STRING("xk").find("\xE2\x84\xAA", -1, 0, 1), 1);
    EXPECT_EQ(STRING("\xC3\x89T\xC3\x89").find("t\xC3\xA9", -1, 0, 2), 1);

    EXPECT_TRUE(s.contains_literal("CA", 1));
    EXPECT_FALSE(s.contains_literal("", 0));
    EXPECT_FALSE(s.contains_literal("CA", 0));
}

TEST(StringFind, CodePointsAndSets) {
    const STRING& s = mixed();
    EXPECT_EQ(s.find_character(0x20AC, 0), 2);
    EXPECT_EQ(s.find_character(0x20AC, 3), -1);
    EXPECT_EQ(s.find_character('a', -5), 0);
    EXPECT_EQ(s.find_character('b', 4), -1);
    EXPECT_EQ(s.count_character(0xE9), 1);
    EXPECT_EQ(STRING("a.b.c").count_character('.'), 2);

    STRING abca("abca");
    EXPECT_EQ(abca.find_last_character('a', 100), 3);
    EXPECT_EQ(abca.find_last_character('a', 2), 0);
    EXPECT_EQ(abca.find_last_character('a', 3), 3);  // the start character counts
    EXPECT_EQ(abca.find_last_character('a', -1), 3);
    EXPECT_EQ(abca.find_last_character('z', 100), -1);
    EXPECT_EQ(s.find_last_character(0xE9, 1), 1);

    EXPECT_EQ(s.find_first_of(0, "b\xE2\x82\xAC"), 2);
    EXPECT_EQ(s.find_first_of(9, "b"), -1);
    EXPECT_EQ(s.find_first_not_of(0, "a\xC3\xA9"), 2);
    EXPECT_EQ(s.find_first_not_of(0, "ab\xC3\xA9\xE2\x82\xAC"), -1);
    EXPECT_EQ(s.find_last_of(99, "a\xC3\xA9"), 1);
    EXPECT_EQ(s.find_last_of(0, "b"), -1);
    EXPECT_EQ(s.find_last_not_of(-1, "b"), 2);
    EXPECT_EQ(STRING().find_last_of(0, "a"), -1);
}

TEST(StringFind, Iterators) {
    const STRING& s = mixed();
    EXPECT_EQ(s.find_character_iterator(s.begin(), 0x20AC), at(s, 3));
    EXPECT_EQ(s.find_character_iterator(at(s, 4), 0x20AC), s.end());
    EXPECT_EQ(s.find_character_iterator(s.end(), 'b'), s.end());
    EXPECT_EQ(s.find_last_character_iterator(at(s, 3), 0x20AC), at(s, 3));
    EXPECT_EQ(s.find_last_character_iterator(at(s, 3), 'b'), s.end());
    EXPECT_EQ(s.find_last_character_iterator(s.end(), 'b'), at(s, 6));
    EXPECT_EQ(STRING().find_character_iterator(STRING().begin(), 'a'), STRING().end());
}

TEST(StringSubstring, RangesAndSharing) {
    STRING s("abcdef");
    EXPECT_EQ(s.substring(2, 100), "cdef");
    EXPECT_EQ(s.substring(1, 1), "b");
    EXPECT_EQ(s.substring(-1, 3).handle(), nullptr);
    EXPECT_EQ(s.substring(3, 2).handle(), nullptr);
    EXPECT_EQ(s.substring(6, 9).handle(), nullptr);
    EXPECT_EQ(s.substring(0, 5).handle(), s.handle());
    EXPECT_EQ(s.substring(0, 99).handle(), s.handle());
    EXPECT_EQ(s.left(0).handle(), nullptr);
    EXPECT_EQ(s.left(2), "ab");
    EXPECT_EQ(STRING("abc").left(10), "abc");
    EXPECT_EQ(s.left(10).handle(), s.handle());
    EXPECT_EQ(s.substring_from(4), "ef");
    EXPECT_EQ(s.substring_from(0).handle(), s.handle());
    EXPECT_EQ(s.substring_from(6).handle(), nullptr);
    EXPECT_EQ(s.substring_from(-1).handle(), nullptr);

    const STRING& m = mixed();
    EXPECT_EQ(m.substring(1, 1), "\xC3\xA9");
    EXPECT_EQ(m.substring(2, 2), "\xE2\x82\xAC");
    EXPECT_EQ(m.left(2), "a\xC3\xA9");
    EXPECT_EQ(m.substring_from(3), "b");
}

TEST(StringSubstring, Iterators) {
    const STRING& m = mixed();
    EXPECT_EQ(m.substring_between(at(m, 1), at(m, 3)), "\xC3\xA9\xE2\x82\xAC");
    EXPECT_EQ(m.substring_between(m.begin(), m.end()).handle(), m.handle());
    EXPECT_EQ(m.substring_between(at(m, 3), at(m, 1)).handle(), nullptr);
    EXPECT_EQ(m.substring_between(at(m, -1), at(m, 3)).handle(), nullptr);
    EXPECT_EQ(m.substring_between(m.end(), m.end()).handle(), nullptr);

    STRING aeb("a\xC3\xA9" "b");
    EXPECT_EQ(aeb.left_of_iterator(aeb.begin()).handle(), nullptr);
    EXPECT_EQ(aeb.left_of_iterator(at(aeb, 3)), "a\xC3\xA9");
    EXPECT_EQ(aeb.left_of_iterator(aeb.end()).handle(), aeb.handle());
    EXPECT_EQ(aeb.substring_from_iterator(at(aeb, 1)), "\xC3\xA9" "b");
    EXPECT_EQ(aeb.substring_from_iterator(aeb.begin()).handle(), aeb.handle());
    EXPECT_EQ(aeb.substring_from_iterator(aeb.end()).handle(), nullptr);
}

TEST(StringCompare, Literals) {
    STRING s("abcdef");
    EXPECT_TRUE(s.equals_literal("abcdef"));
    EXPECT_TRUE(s.equals_literal({"abcdefgh", 6}));
    EXPECT_FALSE(s.equals_literal("abcde"));
    EXPECT_FALSE(s.equals_literal({"abcdef", 5}));
    EXPECT_TRUE(STRING().equals_literal(""));
    EXPECT_TRUE(STRING().equals_literal({nullptr, -1}));

    EXPECT_TRUE(s.starts_with_literal("abc", 0));
    EXPECT_FALSE(STRING("ab").starts_with_literal("abc", 0));
    EXPECT_TRUE(STRING("ABCdef").starts_with_literal("abc", 1));
    EXPECT_FALSE(STRING("ABCdef").starts_with_literal("abc", 0));
    EXPECT_TRUE(s.starts_with_literal("", 0));
    EXPECT_TRUE(STRING().starts_with_literal("", 1));
    EXPECT_FALSE(s.starts_with_literal("abd", 2));

    EXPECT_EQ(s.compare_literal_with_mode("abcdef", 0), 0);
    EXPECT_LT(s.compare_literal_with_mode("abd", 0), 0);
    EXPECT_GT(s.compare_literal_with_mode("abc", 0), 0);
    EXPECT_EQ(STRING("ABCDEF").compare_literal_with_mode("abcdef", 1), 0);
    EXPECT_EQ(STRING("ABCDEF").compare_literal_with_mode("abcdef", 2), 0);
    EXPECT_NE(STRING("ABCDEF").compare_literal_with_mode("abcdef", 0), 0);
    EXPECT_LT(STRING().compare_literal_with_mode("a", 0), 0);
}

}  // namespace
