#include "generic/core/unicode.h"

#include <gtest/gtest.h>
#include <unicode/putil.h>

#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "generic/core/farmhash.h"
#include "generic/core/unicode_hooks.h"

namespace vhcore {
namespace {

class UnicodeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_LE(init_text_services(), 0); }
};

std::string str(const STRING& s) { return std::string(s.view()); }

// Steps forward from 0 and records every offset reached.
std::vector<int32_t> forward_steps(const char* text, int32_t length) {
    std::vector<int32_t> offsets;
    int32_t offset = 0;
    for (;;) {
        const int32_t before = offset;
        utf8_next_character(text, offset, length);
        if (offset == before) break;
        offsets.push_back(offset);
    }
    return offsets;
}

TEST_F(UnicodeTest, StepsOverWellFormedAndIllFormedSequences) {
    struct CASE {
        const char* text;
        int32_t length;
        std::vector<int32_t> offsets;
    };
    const CASE cases[] = {
        {"\xC3\xA9", 2, {2}},
        {"\xC0\xAF", 2, {1, 2}},                // overlong form: byte by byte
        {"\xE0\x80", 2, {1, 2}},                // invalid second byte
        {"a\xF0", 2, {1, 2}},                   // lone lead at the end
        {"\xF0\x9F\x98\x80" "b", 5, {4, 5}},
        {"\xE2\x82", 2, {2}},                   // truncated: maximal valid prefix
        {"ab\0cd", -1, {1, 2}},                 // -1 stops at the zero
        {"abcd", 2, {1, 2}},                    // never past the length
    };
    for (const CASE& c : cases) EXPECT_EQ(forward_steps(c.text, c.length), c.offsets) << c.text;

    const char* text = "a\xC3\xA9\xF0\x9F\x98\x80";
    int32_t offset = 7;
    utf8_back_one_character(text, offset, 0);
    EXPECT_EQ(offset, 3);
    utf8_back_characters(text, offset, 5, 1);
    EXPECT_EQ(offset, 1);  // stops at the lower limit

    offset = 0;
    utf8_advance_characters(text, offset, -1, 2);
    EXPECT_EQ(offset, 3);
    utf8_advance_characters(text, offset, -1, 10);
    EXPECT_EQ(offset, 7);
    utf8_advance_characters(text, offset, -1, -1);
    EXPECT_EQ(offset, 7);
}

TEST_F(UnicodeTest, ConvertsBetweenCharacterIndicesAndByteOffsets) {
    const char* text = "a\xC3\xA9\xF0\x9F\x98\x80z";  // a é 😀 z: 8 bytes, 4 characters
    EXPECT_EQ(utf8_byte_offset_of_character(text, 8, 2), 3);
    EXPECT_EQ(utf8_byte_offset_of_character(text, 8, 9), 8);
    EXPECT_EQ(utf8_byte_offset_of_character(text, 8, -3), -3);
    EXPECT_EQ(utf8_character_index_of_byte(text, 8, 3), 2);
    EXPECT_EQ(utf8_character_index_of_byte(text, 8, 2), 2);  // inside é: é began before it
    EXPECT_EQ(utf8_character_index_of_byte(text, -1, 100), 4);
    EXPECT_EQ(utf8_character_index_of_byte(text, 8, -1), -1);
    EXPECT_EQ(utf8_last_byte_of_character(text + 3, -1, 0), 3);
    EXPECT_EQ(utf8_last_byte_of_character(text, 8, 1), 2);
    EXPECT_EQ(utf8_last_byte_of_character(text, 8, 4), 8);
    EXPECT_EQ(utf8_code_point_at_character(text, 8, 2), U'\U0001F600');
    EXPECT_EQ(utf8_code_point_at_character(text, 8, 4), 0u);
    EXPECT_EQ(utf8_code_point_at_character(text, 8, -2), U'a');
}

TEST_F(UnicodeTest, DecodesEncodesAndMeasuresCodePoints) {
    const char* text = "x\xE2\x82\xAC";  // x €
    EXPECT_EQ(utf8_decode_code_point(text, 3), U'\u20AC');  // from a trail byte
    EXPECT_EQ(utf8_decode_code_point(text, 0), U'x');
    // An overlong '/' must not decode to '/'.
    EXPECT_EQ(utf8_decode_code_point("\xC0\xAF", 0), 0xFFFDu);
    EXPECT_EQ(utf8_character_length_at(text + 1), 3);
    EXPECT_EQ(utf8_character_length_at("\xEF\xBF\xBD"), 3);
    EXPECT_EQ(utf8_character_length_at("\xE2\x82z"), 2);

    struct CASE {
        char32_t code_point;
        int32_t length;
        const char* bytes;
    };
    const CASE cases[] = {
        {U'A', 1, "A"},           {0xE9, 2, "\xC3\xA9"},         {0x7FF, 2, "\xDF\xBF"},
        {0x800, 3, "\xE0\xA0\x80"}, {0x1F600, 4, "\xF0\x9F\x98\x80"}, {0x10FFFF, 4, "\xF4\x8F\xBF\xBF"},
        {0xD800, 0, ""},          {0x110000, 0, ""},
    };
    for (const CASE& c : cases) {
        EXPECT_EQ(utf8_length_of_code_point(c.code_point), c.length) << std::hex << static_cast<uint32_t>(c.code_point);
        char buffer[5] = {'#', '#', '#', '#', '#'};
        EXPECT_EQ(encode_utf8(buffer, c.code_point), c.length);
        EXPECT_STREQ(buffer, c.bytes);
    }
}

TEST_F(UnicodeTest, FindsTextInEachCaseMode) {
    EXPECT_EQ(utf8_find_text("xabc", -1, 0, "ABC", -1, 1), 1);
    EXPECT_EQ(utf8_find_text("xabc", -1, 0, "ABC", -1, 0), -1);
    EXPECT_EQ(utf8_find_text("xabc", -1, 0, "abc", -1, 0), 1);
    EXPECT_EQ(utf8_find_text("xÉtÉ", -1, 0, "été", -1, 2), 1);
    EXPECT_EQ(utf8_find_text("abcabc", -1, 2, "abc", -1, 0), 3);
    EXPECT_EQ(utf8_find_text("abc", -1, 0, "", -1, 0), -1);
    EXPECT_EQ(utf8_find_text("abc", -1, 0, "abcd", -1, 1), -1);
    EXPECT_EQ(utf8_find_text("ab", -1, 0, "b", -1, 1), 1);
}

TEST_F(UnicodeTest, CaseInsensitiveSearchAllowsCaseFormsOfOtherByteLengths) {
    // KELVIN SIGN (3 bytes) lower-cases to 'k' (1 byte).
    int32_t matched = 0;
    EXPECT_EQ(utf8_find_text("x\xE2\x84\xAA" "ab", -1, 0, "kab", -1, 1, &matched), 1);
    EXPECT_EQ(matched, 5);
    EXPECT_EQ(utf8_find_text("xkab", -1, 0, "\xE2\x84\xAA" "AB", -1, 1, &matched), 1);
    EXPECT_EQ(matched, 3);
    // The needle is longer in bytes than the text it matches.
    EXPECT_EQ(utf8_find_text("k", -1, 0, "\xE2\x84\xAA", -1, 2), 0);
    EXPECT_EQ(utf8_find_text("xka", -1, 0, "\xE2\x84\xAA" "b", -1, 1), -1);
}

TEST_F(UnicodeTest, FindsCodePointsAndSets) {
    const char* text = "a\xC3\xA9" "b\xC3\xA9" "c";  // a é b é c (7 bytes)
    const char* set = "\xC3\xA9" "c";
    EXPECT_EQ(utf8_find_code_point(text, -1, 0, 0xE9), 1);
    EXPECT_EQ(utf8_find_code_point(text, -1, 2, 0xE9), 4);
    EXPECT_EQ(utf8_find_code_point(text, -1, -5, U'a'), 0);
    EXPECT_EQ(utf8_find_first_of(text, -1, 0, set, -1), 1);
    EXPECT_EQ(utf8_find_first_of(text, -1, 7, set, -1), -1);
    EXPECT_EQ(utf8_find_first_of(text, -1, 100, set, -1), -1);
    EXPECT_EQ(utf8_find_first_not_of(text, -1, 1, "\xC3\xA9", -1), 3);
    EXPECT_EQ(utf8_find_first_not_of("aaa", -1, 0, "a", -1), -1);

    EXPECT_EQ(utf8_find_last_code_point(text, -1, -1, 0xE9), 4);
    EXPECT_EQ(utf8_find_last_code_point(text, -1, 5, 0xE9), 4);  // start inside é
    EXPECT_EQ(utf8_find_last_code_point(text, -1, 3, 0xE9), 1);
    EXPECT_EQ(utf8_find_last_of(text, -1, 100, set, -1), 6);
    EXPECT_EQ(utf8_find_last_of(text, -1, 5, set, -1), 4);
    EXPECT_EQ(utf8_find_last_not_of(text, -1, -1, "c\xC3\xA9", -1), 3);
    EXPECT_EQ(utf8_find_last_not_of("", -1, -1, "c", -1), -1);

    const char16_t* units = u"a,b;c";
    EXPECT_EQ(utf16_find_last_of(units, -1, -1, u",;", -1), 3);
    EXPECT_EQ(utf16_find_last_of(units, -1, 2, u",;", -1), 1);
    EXPECT_EQ(utf16_find_last_of(units, 5, 99, u"x", 1), -1);
}

TEST_F(UnicodeTest, ComparesWithoutCollatorsByUtf16OrderAndCaseFolding) {
    // No collator is installed in the core alone: the fallbacks answer.
    EXPECT_EQ(compare_utf8("abcX", "abcY", 3, -1, -1), 0);
    EXPECT_LT(compare_utf8("abcX", "abcY", -1, -1, -1), 0);
    EXPECT_GT(compare_utf8("b", "a"), 0);
    // U+FF5E sorts after U+1F600 in UTF-16 units, before it in code points.
    EXPECT_GT(compare_utf8("\xEF\xBD\x9E", "\xF0\x9F\x98\x80"), 0);
    EXPECT_EQ(compare_utf8_ignore_case("STRASSE", "strasse"), 0);
    EXPECT_EQ(compare_utf8_ignore_case("ÉTÉ", "été", -1, -1, -1, true), 0);
    EXPECT_NE(compare_utf8_ignore_case("a", "b"), 0);
    EXPECT_EQ(compare_utf8(nullptr, ""), 0);
    EXPECT_TRUE(c_string_equals("abc", "abc"));
    EXPECT_FALSE(c_string_equals("abc", "abd"));
    EXPECT_FALSE(c_string_equals("abc", nullptr));
}

TEST_F(UnicodeTest, MapsCaseOfCodePointsAndTexts) {
    EXPECT_EQ(str(to_upper_unicode("straße")), "STRASSE");
    EXPECT_EQ(str(to_lower_unicode("ÀBÇ")), "àbç");
    // The result is NFC: a decomposed E + acute comes back composed.
    EXPECT_EQ(str(to_lower_unicode("E\xCC\x81")), "\xC3\xA9");
    EXPECT_TRUE(to_upper_unicode("").is_empty());
    // No word break iterator without the translation service: a plain copy.
    EXPECT_EQ(str(to_title_unicode("hello world")), "hello world");

    EXPECT_EQ(upper_code_point(0xDF, false), 0xDFu);  // full mapping is "SS"
    EXPECT_EQ(upper_code_point(U'a', true), U'A');
    EXPECT_EQ(lower_code_point(U'Ä', true), U'ä');
    EXPECT_EQ(lower_code_point(0x130, false), U'i');  // full mapping is i + dot: simple taken
    EXPECT_EQ(lower_code_point(U'\U00010400', false), U'\U00010428');
}

// A builder-style block: count 1, length field = capacity, text, zero.
char* make_builder_block(const char* text, int32_t capacity) {
    char* block = static_cast<char*>(allocate_string_block(capacity));
    new (block) std::atomic<int32_t>(1);
    std::memcpy(block + 4, &capacity, 4);
    std::strcpy(block + 8, text);
    return block;
}

void release_builder_block(char* block) {
    auto* count = reinterpret_cast<std::atomic<int32_t>*>(block);
    if (count->fetch_sub(1) == 1) free_string_block(block);
}

int32_t capacity_of(const char* block) {
    int32_t capacity;
    std::memcpy(&capacity, block + 4, 4);
    return capacity;
}

TEST_F(UnicodeTest, BuilderMappingReusesAnOwnedBlockThatIsLargeEnough) {
    char* block = make_builder_block("straße", 64);
    const BUILDER_BLOCK_RESULT r = builder_to_upper_unicode(block, 7, 1024);
    EXPECT_EQ(r.block, block);
    EXPECT_EQ(r.written_length, 7);
    EXPECT_STREQ(r.block + 8, "STRASSE");
    release_builder_block(r.block);

    // U+0149 (2 bytes) upper-cases to U+02BC N (3 bytes).
    char* small = make_builder_block("\xC5\x89", 2);
    const BUILDER_BLOCK_RESULT grown = builder_to_upper_unicode(small, 2, 1024);
    EXPECT_NE(grown.block, small);
    EXPECT_EQ(grown.written_length, 3);
    EXPECT_EQ(capacity_of(grown.block), 3 + 1024);
    EXPECT_STREQ(grown.block + 8, "\xCA\xBC" "N");
    release_builder_block(grown.block);

    char* unchanged = make_builder_block("abc", 8);
    const BUILDER_BLOCK_RESULT title = builder_to_title_unicode(unchanged, 3, 1024);
    EXPECT_EQ(title.block, unchanged);
    EXPECT_EQ(title.written_length, 3);
    release_builder_block(title.block);
}

TEST_F(UnicodeTest, BuilderMappingNeverWritesIntoABlockAStringShares) {
    const STRING shared("hello world");
    char* block = const_cast<char*>(shared.handle()) - 4;
    reinterpret_cast<std::atomic<int32_t>*>(block)->fetch_add(1);  // the builder's reference
    const BUILDER_BLOCK_RESULT r = builder_to_upper_unicode(block, shared.length(), 16);
    EXPECT_NE(r.block, block);
    EXPECT_STREQ(r.block + 8, "HELLO WORLD");
    EXPECT_EQ(str(shared), "hello world");
    EXPECT_EQ(shared.reference_count(), 1);  // the builder's reference was handed back
    release_builder_block(r.block);
}

TEST_F(UnicodeTest, RemovesDiacritics) {
    EXPECT_EQ(str(remove_diacritics(STRING("Café"))), "Cafe");
    EXPECT_EQ(str(remove_diacritics(STRING("Ærøskøbing Café"))), "Æroskobing Cafe");
    EXPECT_EQ(str(remove_diacritics(STRING("ØRESUND"))), "ORESUND");
    const STRING plain("plain");
    EXPECT_EQ(transliterate_text(plain, nullptr).handle(), plain.handle());
}

TEST_F(UnicodeTest, ConvertsBetweenUtf8AndUtf16) {
    EXPECT_EQ(str(utf16_to_string(u"h\u00e9\U0001F600")), "h\xC3\xA9\xF0\x9F\x98\x80");
    const char16_t unpaired[] = {u'a', 0xD800, u'b', 0};
    EXPECT_EQ(str(utf16_to_string(unpaired)), "a\xEF\xBF\xBD" "b");
    EXPECT_EQ(str(utf16_to_string(u"abc", 2)), "ab");

    char16_t buffer[8];
    EXPECT_EQ(utf8_to_utf16_copy(buffer, 2, "h\xC3\xA9llo", -1), 2);
    EXPECT_EQ(std::u16string(buffer), u"h\u00e9");
    EXPECT_EQ(utf8_to_utf16_copy(buffer, -1, "\xF0\x9F\x98\x80", -1), 2);
    EXPECT_EQ(std::u16string(buffer), u"\U0001F600");
    EXPECT_EQ(utf8_to_utf16_copy(buffer, 7, "", 0), 0);
    EXPECT_EQ(buffer[0], 0);
    EXPECT_EQ(utf8_utf16_length("h\xC3\xA9\xF0\x9F\x98\x80", -1), 4);
}

TEST_F(UnicodeTest, ClassifiesCharacters) {
    struct CASE {
        char32_t c;
        bool white, unbreakable, digit, alnum;
    };
    const CASE cases[] = {
        {U' ', true, false, false, false},     {0x200B, true, false, false, false},
        {0x00A0, true, true, false, false},    {0x202F, true, true, false, false},
        {0x2011, false, true, false, false},   {U'\n', true, false, false, false},
        {U'7', false, true, true, true},       {0x0663, false, true, true, true},
        {U'é', false, true, false, true},      {U'-', false, true, false, false},
    };
    for (const CASE& c : cases) {
        EXPECT_EQ(is_white_space_character(c.c), c.white) << std::hex << static_cast<uint32_t>(c.c);
        EXPECT_EQ(is_unbreakable_character(c.c), c.unbreakable) << std::hex << static_cast<uint32_t>(c.c);
        EXPECT_EQ(is_decimal_digit_character(c.c), c.digit) << std::hex << static_cast<uint32_t>(c.c);
        EXPECT_EQ(is_alphanumeric_character(c.c), c.alnum) << std::hex << static_cast<uint32_t>(c.c);
    }
}

char* format_new(int32_t& length, const char* format, ...) {
    va_list args;
    va_start(args, format);
    char* array = format_to_new_array(format, args, length);
    va_end(args);
    return array;
}

TEST_F(UnicodeTest, FormatsIntoBuffers) {
    char buffer[8];
    EXPECT_EQ(format_to_buffer(buffer, 8, "%s", "0123456789"), -1);
    EXPECT_STREQ(buffer, "0123456");
    EXPECT_EQ(format_to_buffer(buffer, 8, "%d", 42), 2);
    EXPECT_STREQ(buffer, "42");
    EXPECT_EQ(format_to_buffer(nullptr, 8, "x"), -1);
    EXPECT_EQ(format_to_buffer(buffer, 0, "x"), -1);

    int32_t length = 0;
    char* array = format_new(length, "%s-%d", "abc", 12345);
    EXPECT_EQ(length, 9);
    EXPECT_STREQ(array, "abc-12345");
    delete[] array;
}

TEST_F(UnicodeTest, ParsesNumbers) {
    struct CASE {
        const char* text;
        int32_t length;
        int32_t as_int;
        uint32_t as_uint;
    };
    const CASE cases[] = {
        {"0x1F", -1, 31, 31u},
        {"0xFFFFFFFF", -1, -1, 0xFFFFFFFFu},
        {"0x1fz9", -1, 31, 31u},
        {"0X10", -1, 0, 0u},  // upper-case X is no prefix
        {"-5", -1, -5, 0xFFFFFFFBu},
        {"  42abc", -1, 42, 42u},
        {"123456", 3, 123, 123u},
        {"99999999999", -1, 2147483647, 0xFFFFFFFFu},
        {"-99999999999", -1, -2147483647 - 1, 0xFFFFFFFFu},
        {"", -1, 0, 0u},
    };
    for (const CASE& c : cases) {
        EXPECT_EQ(parse_int_text(c.text, c.length), c.as_int) << c.text;
        EXPECT_EQ(parse_uint_text(c.text, c.length), c.as_uint) << c.text;
    }
}

TEST_F(UnicodeTest, RecognisesNumberAndBooleanWords) {
    const std::pair<const char*, bool> cases[] = {
        {"-12", true}, {"0", true},      {"OFF", true}, {"Yes", true}, {"true", true},
        {"-", false},  {"1.5", false},   {"", false},   {"1-2", false}, {"onn", false},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(is_number_or_boolean_word(text), expected) << text;
    EXPECT_TRUE(is_number_or_boolean_word("okay", 2));
}

TEST_F(UnicodeTest, CompletesOnlyWebAddresses) {
    const std::pair<const char*, const char*> cases[] = {
        {"  example.com/page \t", "http://example.com/page"},
        {"https://example.com", "https://example.com"},
        {"\xE2\x80\x8B HTTP://Example.com ", "HTTP://Example.com"},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"   ", ""},
    };
    for (const auto& [address, expected] : cases) EXPECT_EQ(str(complete_web_address(STRING(address))), expected)
        << address;
    const STRING complete("http://x.org");
    EXPECT_EQ(complete_web_address(complete).handle(), complete.handle());
}

std::vector<std::string> g_opened;

TEST_F(UnicodeTest, OpensAddressesThroughTheInstalledShellHook) {
    EXPECT_FALSE(open_web_address(STRING("example.com")));  // no shell service
    install_open_address_hook([](const STRING& a) {
        g_opened.emplace_back(a.view());
        return true;
    });
    EXPECT_TRUE(open_web_address(STRING("example.com")));
    install_open_address_hook(nullptr);
    ASSERT_EQ(g_opened.size(), 1u);
    EXPECT_EQ(g_opened[0], "example.com");
}

std::vector<std::string> g_locations_asked;

TEST_F(UnicodeTest, PointsIcuAtTheApplicationFolderInPosixForm) {
    install_special_location_path_hook([](const char* location) {
        g_locations_asked.emplace_back(location);
        return std::strcmp(location, "application_root") == 0 ? STRING("\\opt\\corvane\\") : STRING();
    });
    EXPECT_LE(init_icu(), 0);
    install_special_location_path_hook(nullptr);
    EXPECT_STREQ(u_getDataDirectory(), "/opt/corvane/");
    EXPECT_EQ(g_locations_asked,
              (std::vector<std::string>{"application_bundled_resources_root", "application_root"}));
    EXPECT_NE(get_diacritics_transliterator(), nullptr);
    EXPECT_STREQ(get_icu_locale_name(), "en_GB");
}

TEST_F(UnicodeTest, SeedsHashesOnlyWhenASeedIsGiven) {
    const char text[] = "Corvane";
    EXPECT_EQ(hash32_with_optional_seed(text, 7, 0), farmhash_hash32(text, 7));
    EXPECT_EQ(hash32_with_optional_seed(text, 7, 5), farmhash_hash32_with_seed(text, 7, 5));
    EXPECT_EQ(hash64_with_optional_seed(text, 7, 0), farmhash_hash64(text, 7));
    EXPECT_NE(hash64_with_optional_seed(text, 7, 1), hash64_with_optional_seed(text, 7, 2));
}

}  // namespace
}  // namespace vhcore
