#include "generic/translation/number_formatters.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "formatter_fixture.h"
#include "generic/dates/money_display.h"
#include "generic/translation/variant.h"

namespace vhtranslation {
namespace {

using formatter_test::FORMATTER_FIXTURE;

TRANSLATABLE_REFERENCE integer(int64_t value, int32_t grouping = 0) {
    auto* number = new INTEGER_TRANSLATABLE(value);
    number->grouping = grouping;
    return TRANSLATABLE_REFERENCE(number);
}

TRANSLATABLE_REFERENCE real(double value, int32_t grouping) {
    auto* number = new REAL_TRANSLATABLE(value);
    number->grouping = grouping;
    return TRANSLATABLE_REFERENCE(number);
}

class NumberFormatterTest : public FORMATTER_FIXTURE {
protected:
    void SetUp() override {
        FORMATTER_FIXTURE::SetUp();
        load_english();
    }
    void TearDown() override {
        cvdate::money_decimal_separator = '.';
        cvdate::money_group_separator = ',';
        FORMATTER_FIXTURE::TearDown();
    }
    void load_english(const char* language = "english") {
        load({{249680, " thousand"}, {249681, " million"}, {249682, " billion"}, {249683, " trillion"},
              {249925, "A[%number#1]"}, {249926, "B[%number#1]"}, {249927, "C[%number#1]"},
              {249928, "D[%number#1]"}, {249929, "E[%number#1]"}, {249930, "zero"}, {249935, "five"},
              {250030, "hundred"}, {250031, "Zero"}, {250032, "One"}, {316881, "third"},
              {285876, "M[%number#1]"}, {285877, "K[%number#1]"}, {289379, "G[%fraction#1]"}},
             language);
    }
    static std::string print(const char* formatter, int64_t value) {
        return render((std::string("[%number#1-") + formatter + "]").c_str(), integer(value));
    }
};

TEST_F(NumberFormatterTest, OrdinalEndingsFollowTheLastDigits) {
    const struct { int64_t value; const char* expected; } cases[] = {
        {1, "A1"},   {11, "E11"}, {12, "E12"},   {13, "E13"}, {21, "B21"}, {22, "C22"},
        {23, "D23"}, {111, "E111"}, {0, "E0"}, {-1, "E-1"}, {101, "B101"},
    };
    for (const auto& c : cases) EXPECT_EQ(print("nth", c.value), c.expected) << c.value;
    EXPECT_EQ(print("nth_words", 3), "third");
    EXPECT_EQ(print("nth_text", 21), "B21");
    EXPECT_EQ(print("nth_words", 0), "E0");
}

TEST_F(NumberFormatterTest, NumberWords) {
    EXPECT_EQ(print("text", 0), "zero");
    EXPECT_EQ(print("text", 5), "five");
    EXPECT_EQ(print("text", 100), "hundred");
    EXPECT_EQ(print("text", 101), "101");
    EXPECT_EQ(print("text", -1), "-1");
    EXPECT_EQ(print("Text", 0), "Zero");
    EXPECT_EQ(print("Text", 1), "One");
    EXPECT_EQ(print("Text", -1), "-1");
}

TEST_F(NumberFormatterTest, LanguageWithoutNumberWordsWritesDigits) {
    load_english("russian");
    for (const char* name : {"text", "Text", "nth", "nth_words"}) EXPECT_EQ(print(name, 21), "21") << name;
}

TEST_F(NumberFormatterTest, GroupingFollowsTheTargetAndTheSettings) {
    EXPECT_EQ(render("[%number#1]", integer(1234567)), "1234567");
    EXPECT_EQ(render("[%number#1]", integer(1234567, 1)), "1,234,567");
    EXPECT_EQ(render("[%number#1]", integer(-12, 1)), "-12");
    EXPECT_EQ(render("[%number#1-unsigned]", integer(4096, 1)), "4,096");
    cvdate::money_group_separator = 0xA0;
    EXPECT_EQ(render("[%number#1]", integer(1234567, 1)), "1\xC2\xA0" "234\xC2\xA0" "567");
    EXPECT_EQ(print("long", -1234567), "-1\xC2\xA0" "234\xC2\xA0" "567");
    cvdate::money_group_separator = '.';
    cvdate::money_decimal_separator = ',';
    EXPECT_EQ(render("[%fraction#1]", real(-1234.5, 1)), "-1.234,50");
    EXPECT_EQ(render("[%fraction#1-.1]", real(1.25, 1)), "1,2");
}

TEST_F(NumberFormatterTest, PlainDigitForms) {
    EXPECT_EQ(print("zero_two", 7), "07");
    EXPECT_EQ(print("zero_two", 123), "123");
    EXPECT_EQ(print("long", 1234567), "1,234,567");
    EXPECT_EQ(print("long", 999), "999");
}

TEST_F(NumberFormatterTest, RealPrecisionComesFromASafeOption) {
    REAL_NUMBER_FORMATTER formatter;
    const TRANSLATABLE_REFERENCE value(new REAL_TRANSLATABLE(1.25));
    const struct { const char* option; const char* expected; } cases[] = {
        {nullptr, "1.25"}, {".1", "1.2"}, {".3", "1.250"},
        // Anything but a precision never reaches printf.
        {"s", "1.25"}, {"n", "1.25"}, {".1%n", "1.25"}, {".999", "1.25"}, {"100", "1.25"},
        {"08.3", "0001.250"},
    };
    for (const auto& c : cases) {
        VARIABLE placeholder;
        if (c.option) placeholder.options.push_back(vhcore::STRING(c.option));
        vhcore::STRING_BUILDER out;
        formatter.format(value, placeholder, out);
        EXPECT_EQ(out.view(), c.expected) << (c.option ? c.option : "none");
    }
}

TEST_F(NumberFormatterTest, ApproximateAndUnitForms) {
    const struct { const char* formatter; int64_t value; const char* expected; } cases[] = {
        {"approx", 999, "999"},
        {"approx", 1000, "K1"},
        {"approx", 999999, "K999"},
        {"approx", 3500000, "M3"},
        {"approx", 2500000000LL, "G2.50"},
        {"approx", -5000, "-5000"},
        {"population", 999, "999"},
        {"population", 2500000000LL, "G2.50"},
        {"unit", 999, "999"},
        {"unit", -5000, "-5000"},
        {"unit", 1250000, "1.2 million"},
        {"unit", 12000, "12 thousand"},
        {"unit", 999999, "999.9 thousand"},
        {"unit", 1234000000000000LL, "1,234 trillion"},
    };
    for (const auto& c : cases) EXPECT_EQ(print(c.formatter, c.value), c.expected) << c.formatter << " " << c.value;
}

TEST_F(NumberFormatterTest, MoneyForms) {
    const struct { int32_t mode; int64_t value; const char* expected; } cases[] = {
        {0, 1250000, "£1.2 million"},
        {0, 999, "£999"},
        {0, -1500000, "£-1.5 million"},
        {0, 1234567890123LL, "£1.2 trillion"},
        {4, 1050000, "£1.05 million"},
        {4, 999, "£999"},
        {1, 1234567, "£1,234,567"},
        {2, 1250300, "£1 million250 thousand300"},
        {2, 2000001, "£2 million"},
        {3, 1250000, "£1 million"},
        {5, 250000, "£0.25 million"},
        {5, 50000, "£0.05 million"},
        {5, 1250000, "£1.2 million"},
        {5, 500, "£0 million"},
        {5, 2500500000LL, "£2,500.5 million"},
        // The most negative amount keeps its digits.
        {1, INT64_MIN, "£-9,223,372,036,854,775,808"},
    };
    for (const auto& c : cases) EXPECT_EQ(format_cash_number(c.value, c.mode).view(), c.expected) << c.mode << " " << c.value;
    for (int32_t mode = 0; mode <= 5; ++mode) EXPECT_EQ(format_cash_number(0, mode).view(), "£0");
    EXPECT_EQ(print("cash", 1250000), "£1.2 million");
    EXPECT_EQ(print("cash_two_decimals", 1050000), "£1.05 million");
    cvdate::money_decimal_separator = ',';
    EXPECT_EQ(format_cash_number(1250000, 0).view(), "£1,2 million");
    EXPECT_EQ(format_cash_number(1250000, 5).view(), "£1.2 million");
}

TEST_F(NumberFormatterTest, MemorySizes) {
    const double tera = 1024.0 * 1024 * 1024 * 1024;
    const struct { int64_t value; const char* expected; } cases[] = {
        {1024, "1024.0"},
        {1536, "1.5 KB"},
        {3221225472LL, "3.0 GB"},
        {static_cast<int64_t>(tera * 1024), "1024.0 TB"},
        {static_cast<int64_t>(tera * 2048), "2.0"},
    };
    for (const auto& c : cases) EXPECT_EQ(print("memory", c.value), c.expected) << c.value;
}

}  // namespace
}  // namespace vhtranslation
