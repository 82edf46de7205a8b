// Equality ignoring case: plain ASCII text is decided without ICU, and the
// answer must be the one the root collator at secondary strength gives.
#include <gtest/gtest.h>
#include <unicode/coll.h>

#include <memory>
#include <string>
#include <vector>

#include "generic/core/string.h"
#include "generic/core/unicode.h"

namespace vhcore {
namespace {

class StringEquality : public ::testing::Test {
protected:
    void SetUp() override {
        UErrorCode status = U_ZERO_ERROR;
        root_.reset(icu::Collator::createInstance(icu::Locale::getRoot(), status));
        ASSERT_TRUE(U_SUCCESS(status));
        root_->setStrength(icu::Collator::SECONDARY);
    }
    bool collator_equal(const std::string& a, const std::string& b) {
        UErrorCode status = U_ZERO_ERROR;
        return root_->compareUTF8(a, b, status) == UCOL_EQUAL;
    }
    // Whenever the ASCII path answers, both the collator and the caseless
    // comparison without collator must agree with it.
    void expect_agreement(const std::string& a, const std::string& b) {
        const int32_t plain = ascii_equals_ignore_case(a.data(), static_cast<int32_t>(a.size()), b.data(),
                                                       static_cast<int32_t>(b.size()));
        ASSERT_GE(plain, 0) << '"' << a << "\" / \"" << b << '"';
        EXPECT_EQ(plain == 1, collator_equal(a, b)) << '"' << a << "\" / \"" << b << '"';
        EXPECT_EQ(plain == 1, compare_utf8_ignore_case(a.data(), b.data(), -1, static_cast<int32_t>(a.size()),
                                                       static_cast<int32_t>(b.size())) == 0)
            << '"' << a << "\" / \"" << b << '"';
    }
    std::unique_ptr<icu::Collator> root_;
};

std::string plain_characters() {
    std::string all = "\t\n\v\f\r";
    for (int c = 0x20; c < 0x7F; ++c) all += static_cast<char>(c);
    return all;
}

TEST_F(StringEquality, EveryPairOfPlainCharactersAgreesWithTheCollator) {
    const std::string chars = plain_characters();
    // Alone, inside a short text and at both ends of texts that take the
    // word and the 16-byte paths.
    const std::string frames[][2] = {{"", ""}, {"x", "yz"}, {"Stade ", " Nord"}, {"Estadio Municipal de ", ""},
                                     {"", " Estadio Municipal de Corvane"}};
    for (const auto& frame : frames)
        for (char a : chars)
            for (char b : chars) expect_agreement(frame[0] + a + frame[1], frame[0] + b + frame[1]);
}

TEST_F(StringEquality, LengthsPositionsAndBlocks) {
    const std::string base = "Real Corvane Athletic Club of the Northern Valleys 1908";
    for (size_t n = 0; n <= base.size(); ++n) {
        const std::string a = base.substr(0, n);
        std::string upper = a;
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        expect_agreement(a, upper);
        expect_agreement(a, base.substr(0, n ? n - 1 : 1));  // one byte shorter (or longer)
        for (size_t at = 0; at < n; ++at) {
            std::string changed = upper;
            changed[at] = changed[at] == '~' ? '}' : static_cast<char>(changed[at] + 1);
            expect_agreement(a, changed);  // one difference at each position
        }
    }
}

TEST_F(StringEquality, OtherBytesGoToIcu) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a\x01" "b", "ab"},          // a control the collator ignores
        {"Zo\xC3\xAB", "ZO\xC3\x8B"},  // non-ASCII letters
        {"abc\x7F", "ABC\x7F"},
        {"a very long name with an accent at the end \xC3\xA9", "A VERY LONG NAME WITH AN ACCENT AT THE END \xC3\x89"},
        {std::string("nul\0byte", 8), std::string("NUL\0BYTE", 8)},
    };
    for (const auto& [a, b] : cases) {
        EXPECT_EQ(ascii_equals_ignore_case(a.data(), static_cast<int32_t>(a.size()), b.data(),
                                           static_cast<int32_t>(b.size())),
                  -1)
            << a;
        // The answer is then ICU's own.
        EXPECT_EQ(utf8_equals_ignore_case(a.data(), static_cast<int32_t>(a.size()), b.data(),
                                          static_cast<int32_t>(b.size())),
                  compare_utf8_ignore_case(a.data(), b.data(), -1, static_cast<int32_t>(a.size()),
                                           static_cast<int32_t>(b.size())) == 0)
            << a;
    }
    // A different length is only "different" when both texts are plain.
    EXPECT_EQ(ascii_equals_ignore_case("ab", 2, "a\x01" "b", 3), -1);
    EXPECT_EQ(ascii_equals_ignore_case("ab", 2, "abc", 3), 0);
}

TEST_F(StringEquality, StringEqualsAndDiffers) {
    const STRING a("Corvane United");
    const STRING same_text("CORVANE united");
    EXPECT_TRUE(STRING::equals(a, a));
    EXPECT_TRUE(STRING::equals(a, same_text));
    EXPECT_FALSE(STRING::differs(a, same_text));
    EXPECT_TRUE(STRING::differs(a, STRING("Corvane Unite")));
    EXPECT_TRUE(STRING::equals(STRING(), STRING("")));
    EXPECT_FALSE(STRING::equals(STRING(), a));
}

}  // namespace
}  // namespace vhcore
