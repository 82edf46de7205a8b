#include "generic/core/string_builder.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace vhcore {
namespace {

const char* handle_of(const STRING_BUILDER& b) { return b.begin().block; }

TEST(StringBuilderGrowth, GrowsInSteps) {
    STRING_BUILDER b;
    EXPECT_EQ(b.capacity(), 1024);
    EXPECT_EQ(b.length(), 0);
    const char* first = handle_of(b);
    b.append(std::string(1024, 'a'));
    EXPECT_EQ(handle_of(b), first);
    EXPECT_EQ(b.capacity(), 1024);
    b.append_char('b');
    EXPECT_EQ(b.capacity(), 2048);
    EXPECT_EQ(b.length(), 1025);
    EXPECT_EQ(b.view(), std::string(1024, 'a') + "b");
    EXPECT_EQ(b.c_str()[1025], '\0');

    STRING_BUILDER big;
    big.append(std::string(5000, 'x'));
    EXPECT_EQ(big.capacity(), 6024);  // used + n + 1,024

    STRING_BUILDER none = STRING_BUILDER::construct_reserved(0);
    EXPECT_FALSE(none.has_block());
    EXPECT_EQ(none.to_string(1), "");
    none.append("0123456789");
    EXPECT_EQ(none.capacity(), 10);
    EXPECT_EQ(none.view(), "0123456789");
}

TEST(StringBuilderGrowth, ConstructionAndCapacity) {
    STRING_BUILDER from_text(STRING("abc"));
    EXPECT_EQ(from_text.capacity(), 1024);
    EXPECT_EQ(from_text.view(), "abc");
    STRING_BUILDER exact(STRING("abcdef"), 2);
    EXPECT_EQ(exact.capacity(), 6);
    STRING_BUILDER nothing(STRING(), 0);
    EXPECT_FALSE(nothing.has_block());

    STRING_BUILDER b(STRING("abcdef"), 0);
    b.set_capacity(3);  // keeps what fits
    EXPECT_EQ(b.capacity(), 3);
    EXPECT_EQ(b.view(), "abc");
    b.set_capacity(100);
    EXPECT_EQ(b.view(), "abc");
    EXPECT_EQ(b.capacity(), 100);
}

TEST(StringBuilderGrowth, SizesBeyondInt32AreRefused) {
    STRING_BUILDER b(STRING("0123456789"));
    const char* block = handle_of(b);
    EXPECT_FALSE(b.grow(INT32_MAX));
    EXPECT_EQ(handle_of(b), block);
    EXPECT_EQ(b.view(), "0123456789");
    EXPECT_EQ(b.capacity(), 1024);
}

TEST(StringBuilderHandOver, SharedBlockIsNeverWritten) {
    STRING_BUILDER b;
    b.append("hello");
    const char* block = handle_of(b);
    const STRING s = b.to_string(1);
    EXPECT_EQ(s.handle(), block);  // no copy
    EXPECT_EQ(s, "hello");
    EXPECT_EQ(s.length(), 5);

    b.append_char('!');
    EXPECT_NE(handle_of(b), block);
    EXPECT_EQ(s, "hello");
    EXPECT_EQ(b.view(), "hello!");

    const STRING copy = b.to_string(0);
    EXPECT_NE(copy.handle(), handle_of(b));
    EXPECT_EQ(copy, "hello!");
}

TEST(StringBuilderHandOver, Reset) {
    STRING_BUILDER b;
    b.append("abc");
    const char* block = handle_of(b);
    b.reset();
    EXPECT_EQ(handle_of(b), block);
    EXPECT_EQ(b.capacity(), 1024);
    EXPECT_TRUE(b.is_empty());

    b.append("shared");
    const STRING s = b.to_string(1);
    b.reset(10);
    EXPECT_NE(handle_of(b), block);
    EXPECT_EQ(s, "shared");
    EXPECT_TRUE(b.is_empty());
    b.append("x");
    EXPECT_EQ(s, "shared");
}

// Edits on a builder whose text was handed over must not change that text.
TEST(StringBuilderHandOver, InPlaceEditsCopyASharedBlock) {
    STRING_BUILDER b;
    b.append("abcabc");
    const STRING s = b.to_string(1);
    b.erase(0, 0);
    b.replace_all("b", 1, "B", 1, 0);
    b.replace_character_at(0, "X", 1, false);
    EXPECT_EQ(s, "abcabc");
    EXPECT_EQ(b.view(), "XcaBc");
}

TEST(StringBuilderAppend, Kinds) {
    STRING_BUILDER b;
    b.append("abc", 2);
    b.append("zz", 0);
    b.append("q", -7);
    b.append_code_point(0xE9);
    b.append_code_point(0x1F600);
    b.append_code_point(0xD800);  // not encodable: nothing
    b.append_string(STRING());
    b.append_uint64(18446744073709551615ull);
    b.append_float(1.5f);
    STRING_BUILDER other;
    other.append("<o>");
    b.append_builder(other);
    EXPECT_EQ(b.view(), "ab\xC3\xA9\xF0\x9F\x98\x80" "18446744073709551615" "1.500000<o>");
    EXPECT_EQ(b.character_count(), 2 + 2 + 20 + 8 + 3);
}

TEST(StringBuilderAppend, FromItsOwnText) {
    STRING_BUILDER b = STRING_BUILDER::construct_reserved(4);
    b.append("abcd");
    b.append(b.c_str(), b.length());  // reallocates while reading its own block
    EXPECT_EQ(b.view(), "abcdabcd");
    b.append_builder(b);
    EXPECT_EQ(b.view(), "abcdabcdabcdabcd");
    b.insert(0, b.c_str() + 12, 4);
    EXPECT_EQ(b.view(), "abcdabcdabcdabcdabcd");
}

TEST(StringBuilderAppend, Format) {
    STRING_BUILDER b;
    b.append_format("%d|%5.2f|%-3s|%x|%c%c", -42, 3.14159, "ab", 255u, 13, 10);
    EXPECT_EQ(b.view(), "-42| 3.14|ab |ff|\r\n");

    STRING_BUILDER cut;
    cut.append_format("%s", std::string(5000, 'y').c_str());
    EXPECT_EQ(cut.length(), 4095);

    STRING_BUILDER empty;
    empty.append_format("%s", "");
    EXPECT_TRUE(empty.is_empty());
}

TEST(StringBuilderEdit, InsertClampsPosition) {
    struct CASE {
        int32_t position;
        const char* expected;
    } cases[] = {{-4, "XYabc"}, {0, "XYabc"}, {1, "aXYbc"}, {3, "abcXY"}, {99, "abcXY"}};
    for (const CASE& c : cases) {
        STRING_BUILDER b(STRING("abc"));
        b.insert(c.position, "XY");
        EXPECT_EQ(b.view(), c.expected) << c.position;
    }
    STRING_BUILDER b(STRING("abc"), 0);
    b.insert(1, "");
    EXPECT_EQ(b.view(), "abc");
    b.insert(1, std::string(2000, 'z').c_str());  // does not fit: at least capacity + 1,024
    EXPECT_EQ(b.length(), 2003);
    EXPECT_EQ(b.capacity(), 2003 + 1024);
    EXPECT_EQ(b.view().substr(0, 2), "az");
    EXPECT_EQ(b.view().substr(2001), "bc");

    STRING_BUILDER u(STRING("a\xC3\xA9" "b"));
    u.insert_at_character(2, STRING_LITERAL("-"));
    EXPECT_EQ(u.view(), "a\xC3\xA9-b");
}

TEST(StringBuilderEdit, Erase) {
    struct CASE {
        const char* text;
        int32_t first, last;
        const char* expected;
    } cases[] = {
        {"abcde", 3, 1, "abcde"},
        {"abcde", 2, 100, "ab"},
        {"abcde", -5, 1, "cde"},
        {"abcde", 0, 4, ""},
        {"a\xC3\xA9\xE2\x82\xAC" "b", 1, 2, "ab"},  // whole characters
        {"", 0, 0, ""},
    };
    for (const CASE& c : cases) {
        STRING_BUILDER b(STRING(c.text));
        b.erase(c.first, c.last);
        EXPECT_EQ(b.view(), c.expected) << c.text << " " << c.first << ".." << c.last;
        EXPECT_EQ(b.c_str()[b.length()], '\0');
    }

    STRING_BUILDER b(STRING("a\xC3\xA9xyz"));
    EXPECT_EQ(b.erase_between({nullptr, 1}, {nullptr, 1}), 4);  // the whole two-byte character
    EXPECT_EQ(b.view(), "axyz");
    EXPECT_EQ(b.erase_between({nullptr, 3}, {nullptr, 1}), 4);
    EXPECT_EQ(b.erase_between({nullptr, 2}, {nullptr, 50}), 2);
    EXPECT_EQ(b.view(), "ax");
}

TEST(StringBuilderEdit, ReplaceCharacter) {
    STRING_BUILDER b(STRING("a\xC3\xA9z"));
    const char* block = handle_of(b);
    b.replace_character_at(0, "b", 1, false);
    EXPECT_EQ(b.view(), "b\xC3\xA9z");
    b.replace_character_at(1, "e", 1, true);  // a two-byte character by one byte
    EXPECT_EQ(b.view(), "bez");
    b.replace_character_at(2, "\xE2\x82\xAC", 3, true);
    EXPECT_EQ(b.view(), "be\xE2\x82\xAC");
    EXPECT_EQ(handle_of(b), block);
    b.replace_character_at(3, "x", 1, true);
    b.replace_character_at(-1, "x", 1, false);
    b.replace_character_at(5, "x", 1, false);
    EXPECT_EQ(b.view(), "be\xE2\x82\xAC");

    STRING_BUILDER full(STRING("abc"), 0);  // no room: new block of new length + 1,024
    full.replace_character_at(1, "XYZ", 3, false);
    EXPECT_EQ(full.view(), "aXYZc");
    EXPECT_EQ(full.capacity(), 5 + 1024);

    STRING_BUILDER e(STRING("\xC3\xA9t\xC3\xA9"));
    e.upper_case_character_at(2, false);
    EXPECT_EQ(e.view(), "\xC3\xA9t\xC3\x89");
}

TEST(StringBuilderEdit, ReplaceAll) {
    struct CASE {
        const char* text;
        const char* from;
        const char* to;
        int32_t mode;
        int32_t count;
        const char* expected;
    } cases[] = {
        {"ababa", "ab", "x", 0, 2, "xxa"},
        {"aaa", "aa", "b", 0, 1, "ba"},
        {"abc", "abc", "", 0, 1, ""},
        {"a-b-c", "-", "<=>", 0, 2, "a<=>b<=>c"},
        {"a-b-c", "-", "+", 0, 2, "a+b+c"},
        {"ABab", "ab", "c", 1, 2, "cc"},
        {"ABab", "ab", "c", 0, 1, "ABc"},
        {"a\xE2\x84\xAA" "b", "k", "-", 1, 1, "a-b"},  // KELVIN SIGN: 3 bytes matching 1
        {"\xE2\x84\xAA" "k", "k", "+", 1, 2, "++"},
        {"abc", "x", "y", 0, 0, "abc"},
        {"abc", "", "y", 0, 0, "abc"},
    };
    for (const CASE& c : cases) {
        STRING_BUILDER b(STRING(c.text));
        EXPECT_EQ(b.replace_all(c.from, -1, c.to, -1, c.mode), c.count) << c.text << " " << c.from;
        EXPECT_EQ(b.view(), c.expected) << c.text << " " << c.from;
        EXPECT_EQ(b.c_str()[b.length()], '\0');
    }

    STRING_BUILDER kept(STRING("abc"));
    const char* block = handle_of(kept);
    EXPECT_EQ(kept.replace_all_literals("zz", "y", 0), 0);
    EXPECT_EQ(handle_of(kept), block);

    STRING_BUILDER tight(STRING("x.x.x"), 0);  // grows past the block
    EXPECT_EQ(tight.replace_all(".", 1, "---", 3, 0), 2);
    EXPECT_EQ(tight.view(), "x---x---x");
    EXPECT_EQ(tight.capacity(), 9 + 1024);

    STRING_BUILDER none = STRING_BUILDER::construct_reserved(0);
    EXPECT_EQ(none.replace_all("a", 1, "b", 1, 0), 0);
}

TEST(StringBuilderEdit, CaseMapping) {
    STRING_BUILDER simple(STRING("stra\xC3\x9F" "e \xC3\xA9"));
    simple.to_upper(false);
    EXPECT_EQ(simple.view(), "STRA\xC3\x9F" "E \xC3\x89");  // ß has no one-character upper case
    simple.to_lower(false);
    EXPECT_EQ(simple.view(), "stra\xC3\x9F" "e \xC3\xA9");

    STRING_BUILDER full(STRING("stra\xC3\x9F" "e"));
    full.to_upper(true);
    EXPECT_EQ(full.view(), "STRASSE");
    full.to_lower(true);
    EXPECT_EQ(full.view(), "strasse");
}

TEST(StringBuilderRead, FindLastCharacter) {
    STRING_BUILDER b(STRING("a/b/c"));
    EXPECT_EQ(b.find_last_character_iterator(b.end(), '/').offset, 3);
    EXPECT_EQ(b.find_last_character_iterator({b.begin().block, 2}, '/').offset, 1);
    EXPECT_EQ(b.find_last_character_iterator(b.end(), 'z'), b.end());
}

TEST(StringBuilderWriter, WritesIntoTheBuilder) {
    STRING_BUILDER b;
    {
        REFERENCE_COUNTER<STRING_WRITER> writer;
        STRING_BUILDER_STRING_WRITER_IMPLEMENTATION::create(writer, b);
        ASSERT_TRUE(writer);
        EXPECT_EQ(writer->get_reference_count(), 1);
        int32_t result = -1;
        writer->write_line(result, STRING());
        EXPECT_EQ(result, 0);
        writer->write(result, STRING("ab"));
        writer->write_line(result, STRING("c"));
        result = -1;
        writer->flush(result);
        EXPECT_EQ(result, 0);
    }
    EXPECT_EQ(b.view(), "\r\nabc\r\n");
}

TEST(JsonLabelValueArrayBuilder, Build) {
    JSON_LABEL_VALUE_ARRAY_BUILDER empty;
    EXPECT_TRUE(empty.is_empty());
    EXPECT_EQ(empty.build(), "[]");

    JSON_LABEL_VALUE_ARRAY_BUILDER json;
    json.append("{\"label\":\"a\",\"value\":1}");
    EXPECT_FALSE(json.is_empty());
    const STRING built = json.build();
    EXPECT_EQ(built, "[{\"label\":\"a\",\"value\":1}]");
    json.append(",{}");  // the shared text stays as built
    EXPECT_EQ(built, "[{\"label\":\"a\",\"value\":1}]");
    EXPECT_EQ(json.build(), "[{\"label\":\"a\",\"value\":1},{}]");
}

}  // namespace
}  // namespace vhcore
