#include "generic/translation/number_text.h"

#include <gtest/gtest.h>

#include <string>

namespace vhtranslation {
namespace {

SCALE_WORDS english_words() {
    SCALE_WORDS words;
    words.words[0] = " thousand";
    words.words[1] = " million";
    words.words[2] = " billion";
    words.words[3] = " trillion";
    return words;
}

SCALE_WORDS chinese_words(bool with_thousands) {
    SCALE_WORDS words;
    if (with_thousands) words.words[0] = "K";
    words.words[4] = "W";
    words.words[5] = "Y";
    return words;
}

std::string scale_text(double value, bool precise, const SCALE_WORDS& words, bool four_digit = false,
                       uint8_t decimals = 0, int32_t separator = '.') {
    vhcore::STRING_BUILDER out;
    const NUMBER_DIGITS digits = make_number_digits(value, decimals, separator);
    if (!append_scale_word_text(out, digits, separator, precise, four_digit, words)) return "<grouped>";
    return std::string(out.to_string().view());
}

std::string grouped_text(double value, uint8_t decimals, int32_t group_size, int32_t decimal_separator = '.',
                         int32_t group_separator = ',') {
    vhcore::STRING_BUILDER out;
    append_digit_grouped_text(out, make_number_digits(value, decimals, decimal_separator), group_separator,
                              group_size);
    return std::string(out.to_string().view());
}

TEST(NumberDigits, PrintsMagnitudeWithSeparatorAndFractionLength) {
    NUMBER_DIGITS d = make_number_digits(-1234.567, 2, 0x00A0);
    EXPECT_EQ(d.text.view(), "1234\xC2\xA0" "57");
    EXPECT_EQ(d.fraction_length, 3);
    EXPECT_EQ(d.whole_digit_count(), 4);
    EXPECT_TRUE(d.negative);

    d = make_number_digits(2.5, 0, '.');
    EXPECT_EQ(d.text.view(), "2");  // rounded as printf does (to even)
    EXPECT_EQ(d.fraction_length, 0);

    // Values that round to zero carry no sign.
    EXPECT_FALSE(make_number_digits(-0.4, 0, '.').negative);
    EXPECT_EQ(make_number_digits(-0.0, 1, '.').text.view(), "0.0");
}

TEST(ScaleWords, EnglishShortForms) {
    const SCALE_WORDS w = english_words();
    struct CASE { double value; bool precise; const char* expected; } cases[] = {
        {999, false, "999"},
        {1000, false, "1 thousand"},
        {1050, false, "1.05 thousand"},
        {1500, false, "1.5 thousand"},
        {123456, false, "123 thousand"},
        {-2500, false, "-2.5 thousand"},
        {12345, true, "12.345 thousand"},
        {12305, true, "12.3 thousand"},
        {12045, true, "12 thousand"},
        {123456, true, "123 thousand"},  // precision only when the first group is short
        {2340000, false, "2.34 million"},
        {5000000000.0, false, "5 billion"},
        {7100000000000.0, false, "7.1 trillion"},
        {1e15, false, "1"},  // past the last word: the leading digits alone
        {-999, false, "-999"},
    };
    for (const CASE& c : cases) EXPECT_EQ(scale_text(c.value, c.precise, w), c.expected) << c.value;
    // The fraction of a small number is kept; the separator is the caller's.
    EXPECT_EQ(scale_text(12.5, false, w, false, 1, ','), "12,5");
    EXPECT_EQ(scale_text(1234, false, w, false, 0, ','), "1,23 thousand");
}

TEST(ScaleWords, FourDigitLanguagesUseTheirOwnWords) {
    const SCALE_WORDS w = chinese_words(true);
    EXPECT_EQ(scale_text(50000, false, w, true), "5W");
    EXPECT_EQ(scale_text(1234, false, w, true), "1234");
    EXPECT_EQ(scale_text(123456789, false, w, true), "1.23Y");
    EXPECT_EQ(scale_text(12345, true, w, true), "1.2345W");
}

TEST(ScaleWords, TwoGroupsWithoutThousandsWordAskForGrouping) {
    SCALE_WORDS w = english_words();
    w.words[0] = vhcore::STRING();  // as in Norwegian
    EXPECT_TRUE(scale_words_need_grouping(make_number_digits(1500, 0, '.'), false, w));
    EXPECT_EQ(scale_text(1500, false, w), "<grouped>");
    EXPECT_FALSE(scale_words_need_grouping(make_number_digits(1500000, 0, '.'), false, w));
    EXPECT_EQ(scale_text(1500000, false, w), "1.5 million");
    EXPECT_TRUE(scale_words_need_grouping(make_number_digits(50000, 0, '.'), true, chinese_words(false)));
}

TEST(DigitGrouping, InsertsSeparatorsFromTheRight) {
    EXPECT_EQ(grouped_text(1234567.5, 1, 3), "1,234,567.5");
    EXPECT_EQ(grouped_text(12345678, 0, 4), "1234,5678");
    EXPECT_EQ(grouped_text(123456, 0, 3), "123,456");
    EXPECT_EQ(grouped_text(999, 0, 3), "999");
    EXPECT_EQ(grouped_text(0, 2, 3), "0.00");
    EXPECT_EQ(grouped_text(-1234.25, 2, 3, ',', 0x00A0), "-1\xC2\xA0" "234,25");
}

}  // namespace
}  // namespace vhtranslation
