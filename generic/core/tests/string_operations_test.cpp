#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <optional>
#include <string>

#include "generic/core/string.h"
#include "generic/core/string_cache.h"

using vhcore::STRING;
using vhcore::STRING_CACHE_NUMBERS;

namespace {

// U+212A KELVIN SIGN: three bytes, lower-cases to the one-byte "k".
const char* const kelvin = "\xE2\x84\xAA";

class StringNumberText : public ::testing::Test {
protected:
    void SetUp() override { STRING_CACHE_NUMBERS::create_instance(); }
    void TearDown() override { STRING_CACHE_NUMBERS::destroy_instance(); }
    static const STRING& cached(int64_t v) { return *STRING_CACHE_NUMBERS::get_instance_pointer()->find(v); }
};

TEST_F(StringNumberText, CachedRangesShareBlocksOthersAreNew) {
    struct {
        STRING made;
        int64_t cached_value;  // 0 = not cached
        const char* text;
    } cases[] = {
        {STRING::from_int32(2023), 2023, "2023"},   {STRING::from_int32(-7), -7, "-7"},
        {STRING::from_int16(1950), 1950, "1950"},   {STRING::from_uint16(2050), 2050, "2050"},
        {STRING::from_int8(-99), -99, "-99"},       {STRING::from_uint64(99), 99, "99"},
        {STRING::from_int32(2051), 0, "2051"},      {STRING::from_int32(-100), 0, "-100"},
        {STRING::from_uint8(250), 0, "250"},        {STRING::from_int64(1949), 0, "1949"},
        {STRING::from_uint32(4294967295u), 0, "4294967295"},
        // A huge unsigned value must not wrap onto a small cached number.
        {STRING::from_uint64(UINT64_MAX), 0, "18446744073709551615"},
        {STRING::from_int64(INT64_MIN), 0, "-9223372036854775808"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.made, c.text);
        if (c.cached_value != 0) {
            EXPECT_EQ(c.made.handle(), cached(c.cached_value).handle());
            EXPECT_GE(c.made.reference_count(), 2);
        } else {
            EXPECT_EQ(c.made.reference_count(), 1);
        }
    }
    EXPECT_EQ(STRING::from_float(1.5f), "1.500000");
    EXPECT_EQ(STRING::from_bool(true), "true");
    EXPECT_EQ(STRING::from_bool(false).handle(), STRING::from_bool(false).handle());
}

TEST(StringNumberTextWithoutCache, FormatsTheSameDigits) {
    if (STRING_CACHE_NUMBERS::exists()) GTEST_SKIP() << "number cache made elsewhere";
    STRING s = STRING::from_int32(42);
    EXPECT_EQ(s, "42");
    EXPECT_EQ(s.reference_count(), 1);
}

TEST(StringTextToNumber, IntegersFollowTheRuntimeAndTheHexPrefix) {
    struct {
        const char* text;
        int32_t to_int;
        uint32_t to_uint32;
        int64_t to_int64;
        uint64_t to_uint64;
    } cases[] = {
        {"0x1F", 31, 31, 31, 31},
        {"0x", 0, 0, 0, 0},
        {"0X1F", 0, 0, 0, 0},  // upper-case X is no prefix
        {"  -12abc", -12, 4294967284u, -12, 18446744073709551604ull},
        {"0x1G", 1, 1, 1, 1},
        {"0xFFFFFFFF", -1, 4294967295u, 4294967295ll, 4294967295ull},
        {"0x100000001", 1, 1, 4294967297ll, 4294967297ull},  // wraps at the width
        {" 0x10", 0, 0, 0, 0},                                // no white space before hex
        {"+7", 7, 7, 7, 7},
        {"3000000000", INT32_MAX, 3000000000u, 3000000000ll, 3000000000ull},
        {"-3000000000", INT32_MIN, 1294967296u, -3000000000ll, 18446744070709551616ull},
        {"99999999999999999999", INT32_MAX, UINT32_MAX, INT64_MAX, UINT64_MAX},
        {"-9223372036854775809", INT32_MIN, UINT32_MAX, INT64_MIN, 9223372036854775807ull},
        {"", 0, 0, 0, 0},
        {"abc", 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        STRING s(c.text);
        EXPECT_EQ(s.to_int(), c.to_int);
        EXPECT_EQ(s.to_uint32(), c.to_uint32);
        EXPECT_EQ(s.to_int64(), c.to_int64);
        EXPECT_EQ(s.to_uint64(), c.to_uint64);
    }
}

TEST(StringTextToNumber, RealsAndTryForms) {
    EXPECT_DOUBLE_EQ(STRING("0x10").to_double(), 16.0);
    EXPECT_DOUBLE_EQ(STRING(" 2.5e1x").to_double(), 25.0);
    EXPECT_DOUBLE_EQ(STRING("0X1F").to_double(), 0.0);
    EXPECT_DOUBLE_EQ(STRING("-1.25").to_double(), -1.25);
    EXPECT_DOUBLE_EQ(STRING().to_double(), 0.0);

    EXPECT_EQ(STRING("12abc").try_to_int(), std::optional<int32_t>(12));
    EXPECT_EQ(STRING("0xFF").try_to_uint32(), std::optional<uint32_t>(255));
    EXPECT_EQ(STRING("abc").try_to_int(), std::nullopt);
    EXPECT_EQ(STRING("0x").try_to_int64(), std::nullopt);
    EXPECT_EQ(STRING("-").try_to_uint64(), std::nullopt);
    EXPECT_EQ(STRING("99999999999").try_to_int(), std::nullopt);
    EXPECT_EQ(STRING("99999999999").try_to_int64(), std::optional<int64_t>(99999999999));
    EXPECT_EQ(STRING("x1.5").try_to_double(), std::nullopt);
    EXPECT_EQ(STRING("1e999").try_to_double(), std::nullopt);
    EXPECT_EQ(STRING("1.5").try_to_double(), std::optional<double>(1.5));
}

TEST(StringTextToNumber, Booleans) {
    for (const char* t : {"TRUE", "Yes", "ok", "On", "1", "-3", "0x10", "12abc"}) EXPECT_TRUE(STRING(t).to_bool()) << t;
    for (const char* t : {"false", "0", "0x0", "0x", "no", "", "abc", "-0", "truex"})
        EXPECT_FALSE(STRING(t).to_bool()) << t;

    EXPECT_EQ(STRING("FALSE").try_to_bool(), std::optional<bool>(false));
    EXPECT_EQ(STRING("off").try_to_bool(), std::optional<bool>(false));
    EXPECT_EQ(STRING("on").try_to_bool(), std::optional<bool>(true));
    EXPECT_EQ(STRING("0x0").try_to_bool(), std::optional<bool>(false));
    EXPECT_EQ(STRING("abc").try_to_bool(), std::nullopt);
    EXPECT_EQ(STRING("").try_to_bool(), std::nullopt);
}

TEST(StringTextToNumber, IsInteger) {
    for (const char* t : {"-0", "007", "5", "-123"}) EXPECT_TRUE(STRING(t).is_integer()) << t;
    for (const char* t : {"-", "", "1-", "+1", " 1", "1.0", "0x1"}) EXPECT_FALSE(STRING(t).is_integer()) << t;
}

TEST(StringConcatenation, EmptySidesShareTheOtherBlock) {
    STRING a("ab"), empty;
    EXPECT_EQ(a.concatenate(empty).handle(), a.handle());
    EXPECT_EQ(empty.concatenate(a).handle(), a.handle());
    EXPECT_EQ(a.concatenate(STRING("cd")), "abcd");
    EXPECT_EQ(a.concatenate_literal(""), a);
    EXPECT_EQ(a.concatenate("!"), "ab!");
    EXPECT_EQ(a.concatenate_code_point(0x20AC), "ab\xE2\x82\xAC");
    EXPECT_EQ(a.concatenate_char('\0').length(), 3);
    EXPECT_EQ(a, "ab");  // operands unchanged

    STRING b;
    b.append_string(a);
    EXPECT_EQ(b.handle(), a.handle());
    b.append("cdef", 2);
    EXPECT_EQ(b, "abcd");
    EXPECT_EQ(a, "ab");
    b.append("x", 0);
    b.append("x", -5);  // only -1 measures
    b.append("yz", -1);
    b.append(b.c_str(), b.length());  // its own text
    EXPECT_EQ(b, "abcdyzabcdyz");
    b.append_code_point(0x1F600);
    b.append_char('.');
    EXPECT_EQ(b, "abcdyzabcdyz\xF0\x9F\x98\x80.");
}

TEST(StringConstruction, CodePointsAndBytes) {
    STRING s;
    s.assign_code_point(0xE9);
    EXPECT_EQ(s, "\xC3\xA9");
    s.assign_code_point(0);
    EXPECT_TRUE(s.is_empty());
    s.assign_code_point(0xD800);  // a surrogate has no UTF-8 form
    EXPECT_TRUE(s.is_empty());
    s.assign_char('\0');
    EXPECT_EQ(s.length(), 1);
    s.append_code_point(0x110000);
    EXPECT_EQ(s.length(), 1);
    const char16_t smile[] = {0xD83D, 0xDE00, 'x', 0};
    EXPECT_EQ(STRING::from_utf16(smile), "\xF0\x9F\x98\x80x");
    EXPECT_EQ(STRING::from_utf16(smile, 2), "\xF0\x9F\x98\x80");
    EXPECT_TRUE(STRING::from_utf16(nullptr).is_empty());
}

TEST(StringInsert, PositionsAndRanges) {
    STRING s("a\xC3\xA9z");  // a é z
    EXPECT_EQ(s.insert(1, "XY", -1, false), "aXY\xC3\xA9z");
    EXPECT_EQ(s.insert(2, "-", 1, true), "a\xC3\xA9-z");
    EXPECT_EQ(s.insert(4, "!", 1, false), "a\xC3\xA9z!");  // at the length: appends
    EXPECT_EQ(s.insert(3, "!", 1, true), "a\xC3\xA9z!");
    EXPECT_EQ(s.insert_code_point(0, 0x20AC), "\xE2\x82\xAC" "a\xC3\xA9z");
    EXPECT_EQ(s.insert_literal(1, {"bc", 1}), "ab\xC3\xA9z");
    for (STRING same : {s.insert(-1, "x", 1, false), s.insert(5, "x", 1, false), s.insert(4, "x", 1, true),
                        s.insert(1, "", -1, false), s.insert(1, nullptr, 3, false)})
        EXPECT_EQ(same.handle(), s.handle());
    EXPECT_EQ(STRING().insert(0, "ab", 2, true), "ab");
}

TEST(StringErase, ClampsByBytesOrWholeCharacters) {
    STRING abcd("abcd");
    EXPECT_EQ(abcd.erase(1, 2, false), "ad");
    EXPECT_EQ(abcd.erase(3, 1, false).handle(), nullptr);
    EXPECT_EQ(abcd.erase(-5, 1, false), "cd");
    EXPECT_EQ(abcd.erase(9, 9, false), "abc");
    EXPECT_EQ(abcd.erase(0, 99, false).handle(), nullptr);
    EXPECT_EQ(STRING().erase(0, 0, false).handle(), nullptr);

    // Character ranges never leave part of a sequence behind.
    STRING s("\xC3\xA9" "a\xE2\x82\xAC");  // é a €
    EXPECT_EQ(s.erase_characters(1, 1), "\xC3\xA9\xE2\x82\xAC");
    EXPECT_EQ(s.erase_characters(5, 9), "\xC3\xA9" "a");
    EXPECT_EQ(s.erase_characters(0, -1), "a\xE2\x82\xAC");
    EXPECT_EQ(s.remove_character(0), "a\xE2\x82\xAC");
    EXPECT_EQ(s.remove_last_character(), "\xC3\xA9" "a");
    EXPECT_EQ(s.remove_character_at_iterator({s.handle(), 3}), "\xC3\xA9" "a");
    EXPECT_EQ(s.remove_character_at_iterator(s.end()).handle(), s.handle());
    EXPECT_EQ(STRING().remove_last_character().handle(), nullptr);
}

TEST(StringReplaceAll, OccurrencesDoNotOverlap) {
    struct {
        const char *text, *from, *to;
        int32_t mode;
        const char* expected;
    } cases[] = {
        {"ababa", "ab", "x", 0, "xxa"},
        {"aaa", "aa", "b", 0, "ba"},
        {"a.b.c", ".", "::", 0, "a::b::c"},
        {"Hello hello", "HELLO", "x", 1, "x x"},
        {"Hello hello", "HELLO", "x", 0, "Hello hello"},
        // Ignoring case the matched text may be longer or shorter than `from`.
        {"xKx", "k", "!", 1, "x!x"},
        {"k", "K", "!", 1, "!"},
        {"\xC3\x89t\xC3\xA9", "\xC3\xA9", "e", 2, "ete"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        std::string text = c.text, from = c.from;
        for (std::string* t : {&text, &from})
            if (size_t k = t->find('K'); k != std::string::npos) t->replace(k, 1, kelvin);
        EXPECT_EQ(STRING(text.c_str()).replace_all(from.c_str(), -1, c.to, -1, c.mode), c.expected);
    }
    STRING abc("abc");
    EXPECT_EQ(abc.replace_all("abc", 3, "", 0, 0).handle(), nullptr);
    EXPECT_EQ(abc.replace_all("x", 1, "y", 1, 0).handle(), abc.handle());
    EXPECT_EQ(abc.replace_all("", 0, "y", 1, 0).handle(), abc.handle());
    EXPECT_EQ(abc.replace_all("abcd", 4, "y", 1, 0).handle(), abc.handle());
    EXPECT_EQ(abc.replace_all_literals("b", "BB", 0), "aBBc");
    EXPECT_EQ(abc.replace_all("b", 1, "zz", -7, 0), "ac");
    EXPECT_EQ(STRING("a-b-").replace_char('-', '+'), "a+b+");
    EXPECT_EQ(abc.replace_char('-', '+').handle(), abc.handle());
}

TEST(StringReplaceCharacter, CopiesOnlyWhenShared) {
    STRING s("abc");
    const char* block = s.handle();
    s.replace_character_at(1, "X", 1, false);
    EXPECT_EQ(s, "aXc");
    EXPECT_EQ(s.handle(), block);  // sole owner: written in place

    STRING other(s);
    s.replace_character_at(2, "Y", 1, true);
    EXPECT_EQ(s, "aXY");
    EXPECT_EQ(other, "aXc");  // the other holder keeps its text
    EXPECT_NE(s.handle(), other.handle());

    s.set_character(0, 0xE9);  // a longer character: a new block
    EXPECT_EQ(s, "\xC3\xA9XY");
    s.set_character(1, 0x1F600);
    EXPECT_EQ(s, "\xC3\xA9\xF0\x9F\x98\x80Y");
    s.replace_character_at(0, "", 0, true);
    EXPECT_EQ(s, "\xF0\x9F\x98\x80Y");
    for (int32_t bad : {-1, 2, 99}) s.set_character(bad, 'Z');
    s.replace_character_at(5, "Z", 1, false);
    s.set_character(0, 0xD800);
    EXPECT_EQ(s, "\xF0\x9F\x98\x80Y");

    // A malformed byte is one character: it is replaced, not pushed along.
    STRING bad("a\xFF" "b");
    bad.set_character(1, '-');
    EXPECT_EQ(bad, "a-b");

    STRING word("stra\xC3\x9F" "e");
    word.upper_case_character_at(0, false);
    word.upper_case_character_at(4, true);  // no single upper-case form: kept
    EXPECT_EQ(word, "Stra\xC3\x9F" "e");
}

TEST(StringCase, SimpleAndFullMappings) {
    STRING s("stra\xC3\x9F" "e \xC3\xA0");  // straße à
    EXPECT_EQ(s.to_upper(false), "STRA\xC3\x9F" "E \xC3\x80");
    EXPECT_EQ(s.to_upper(true), "STRASSE \xC3\x80");
    EXPECT_EQ(STRING("\xC3\x80" "B").to_lower(false), "\xC3\xA0" "b");
    EXPECT_EQ(STRING("\xC3\x80" "B").to_lower(true), "\xC3\xA0" "b");
    STRING upper("ABC 123");
    EXPECT_EQ(upper.to_upper(false).handle(), upper.handle());
    EXPECT_EQ(s, "stra\xC3\x9F" "e \xC3\xA0");
    // Malformed bytes stay as they are and the walk ends.
    EXPECT_EQ(STRING("a\xED\xA0\x80" "b\xF0").to_upper(false), "A\xED\xA0\x80" "B\xF0");
    EXPECT_TRUE(STRING().to_lower(true).is_empty());
    EXPECT_EQ(STRING("abc").to_title_case().length(), 3);
}

TEST(StringTrim, WhiteSpaceIncludingZeroWidthSpace) {
    EXPECT_EQ(STRING(" \t").trim().handle(), nullptr);
    STRING abc("abc");
    EXPECT_EQ(abc.trim().handle(), abc.handle());
    EXPECT_EQ(STRING("\xE2\x80\x8B" "a b\xE2\x80\x8B").trim(), "a b");
    EXPECT_EQ(STRING("\xC2\xA0 x\n\r").trim(), "x");
    EXPECT_EQ(STRING("x\xC2").trim(), "x\xC2");  // a truncated sequence is no space

    STRING s("  a \xE2\x80\x83");
    EXPECT_EQ(s.count_leading_white_space(), 2);
    EXPECT_EQ(s.count_trailing_white_space(), 2);
    EXPECT_EQ(STRING(" \t ").count_leading_white_space(), 3);
    EXPECT_EQ(STRING(" \t ").count_trailing_white_space(), 3);
    EXPECT_EQ(STRING().count_trailing_white_space(), 0);
}

TEST(StringCharacters, CountsAndCodePoints) {
    STRING s("a\xC3\xA9\xE2\x82\xAC");  // a é €
    EXPECT_EQ(s.character_count(), 3);
    EXPECT_EQ(s.code_point_at(0), U'a');
    EXPECT_EQ(s.code_point_at(2), U'\u20AC');
    EXPECT_EQ(s.code_point_at(5), 0u);
    EXPECT_EQ(s.code_point_at(-1), 0u);
    EXPECT_EQ(s.first_code_point(), U'a');
    EXPECT_EQ(s.last_code_point(), U'\u20AC');
    EXPECT_EQ(STRING().last_code_point(), 0u);
    EXPECT_EQ(STRING().code_point_at(0), 0u);
    // A truncated sequence at the end decodes to the replacement character
    // without reading past the text.
    EXPECT_EQ(STRING("a\xF0\x9F").last_code_point(), 0xFFFDu);
}

TEST(StringFormat, StackAndHeapPaths) {
    EXPECT_EQ(STRING::format("%d-%s", 7, "x"), "7-x");
    EXPECT_EQ(STRING::format("%s", "").handle(), nullptr);
    const std::string long_text(5000, 'q');
    STRING big = STRING::format("<%s>", long_text.c_str());
    EXPECT_EQ(big.length(), 5002);
    EXPECT_EQ(big.view().substr(0, 3), "<qq");
    EXPECT_EQ(big.view().back(), '>');
    EXPECT_EQ(STRING::format_with_string(STRING("%s=%d"), "n", 3), "n=3");
    EXPECT_EQ(STRING::format_with_string(STRING("plain")), "plain");
}

TEST(StringUtf16Adapter, MakesItsCopyOnce) {
    vhcore::STRING_UTF16_ADAPTER smile(STRING("\xF0\x9F\x98\x80"));
    const char16_t* units = smile.utf16_text();
    EXPECT_EQ(smile.utf16_length(), 2);
    EXPECT_EQ(units[0], 0xD83D);
    EXPECT_EQ(units[1], 0xDE00);
    EXPECT_EQ(units[2], 0);
    EXPECT_EQ(smile.get_utf16_text(), units);

    STRING text("a\xC3\xA9");
    vhcore::STRING_UTF16_ADAPTER adapter(text);
    EXPECT_EQ(text.reference_count(), 2);
    EXPECT_EQ(adapter.utf8_text(), text.c_str());
    EXPECT_EQ(std::u16string(adapter.utf16_text()), u"a\u00E9");

    vhcore::STRING_UTF16_ADAPTER empty{STRING()};
    EXPECT_STREQ(empty.utf8_text(), "");
    EXPECT_EQ(empty.utf16_text()[0], 0);
    EXPECT_EQ(empty.utf16_length(), 0);
}

}  // namespace
