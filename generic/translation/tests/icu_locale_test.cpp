#include "generic/translation/icu_locale.h"

#include <gtest/gtest.h>
#include <unicode/locid.h>

#include <atomic>
#include <cstring>
#include <new>
#include <string>

#include "generic/core/unicode.h"
#include "generic/core/unicode_hooks.h"

namespace vhtranslation {
namespace {

using namespace vhcore;

std::string str(const STRING& s) { return std::string(s.view()); }

// The text services with this service's locale objects, from start-up to
// shutdown.
class IcuLocaleTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_LE(init_text_services(), 0); }
    void TearDown() override { shutdown_text_services(); }
};

TEST_F(IcuLocaleTest, StartUpInstallsUkEnglishWithCollatorsAndWordBreaks) {
    EXPECT_STREQ(get_icu_locale_name(), "en_GB");
    EXPECT_LT(compare_utf8("a", "B"), 0);  // collation, not code-unit order
    EXPECT_LT(compare_utf8("cote", "côte"), 0);
    EXPECT_EQ(compare_utf8("abcX", "abcY", 3), 0);
    EXPECT_EQ(compare_utf8_ignore_case("Straße", "STRAẞE"), 0);
    EXPECT_EQ(compare_utf8_ignore_case("Éte", "éTE", -1, -1, -1, true), 0);
    EXPECT_NE(compare_utf8_ignore_case("ete", "été"), 0);  // accents still count
    EXPECT_TRUE(is_number_or_boolean_word("OFF"));
    EXPECT_EQ(str(to_title_unicode("hello wORLD o'neil")), "Hello World O'neil");
}

TEST_F(IcuLocaleTest, TitleCasesABuilderBlockInPlace) {
    char* block = static_cast<char*>(allocate_string_block(32));
    new (block) std::atomic<int32_t>(1);
    const int32_t capacity = 32;
    std::memcpy(block + 4, &capacity, 4);
    std::strcpy(block + 8, "the red lion");
    const BUILDER_BLOCK_RESULT r = builder_to_title_unicode(block, 12, 1024);
    EXPECT_EQ(r.block, block);
    EXPECT_STREQ(r.block + 8, "The Red Lion");
    free_string_block(r.block);
}

TEST_F(IcuLocaleTest, CaseMappingFollowsTheCurrentLocale) {
    set_icu_locale(icu::Locale("tr", "TR"));
    EXPECT_STREQ(get_icu_locale_name(), "tr_TR");
    EXPECT_EQ(str(to_upper_unicode("i")), "\xC4\xB0");       // dotted capital I
    EXPECT_EQ(lower_code_point(U'I', false), U'\u0131');     // dotless i
    EXPECT_EQ(lower_code_point(U'I', true), U'i');
    EXPECT_EQ(utf8_find_text("xI", -1, 0, "\xC4\xB1", -1, 2), 1);
    EXPECT_EQ(utf8_find_text("xI", -1, 0, "\xC4\xB1", -1, 1), -1);
    set_icu_locale(icu::Locale::getUK());
    EXPECT_EQ(str(to_upper_unicode("i")), "I");
}

TEST_F(IcuLocaleTest, ShutdownReleasesTheLocaleObjects) {
    shutdown_text_services();
    const ICU_LOCALE_STATE& state = icu_locale_state();
    EXPECT_EQ(state.collator.load(), nullptr);
    EXPECT_EQ(state.root_collator_ignore_case.load(), nullptr);
    EXPECT_EQ(state.word_break_iterator.load(), nullptr);
    EXPECT_STREQ(get_icu_locale_name(), "en_GB");
    EXPECT_GT(compare_utf8("a", "B"), 0);  // code-unit order again
    ASSERT_LE(init_text_services(), 0);   // and it starts again
    EXPECT_LT(compare_utf8("a", "B"), 0);
}

}  // namespace
}  // namespace vhtranslation
