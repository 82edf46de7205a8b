#include "generic/translation/language_locale.h"

#include <gtest/gtest.h>
#include <unicode/locid.h>

#include <string>

#include "generic/core/unicode.h"
#include "generic/core/unicode_hooks.h"
#include "generic/files/tests/temp_tree.h"

namespace vhtranslation {
namespace {

std::string name_of(const vhcore::SYMBOL& symbol) { return std::string(symbol.get_name().view()); }

TEST(KeyboardLanguage, LanguageIdentifiersMapToLanguages) {
    const std::pair<uint16_t, const char*> cases[] = {
        {0x0409, "english (us)"},          {0x0809, "english"},    {0x0C09, "english"},
        {0x0416, "portuguese (bra)"},      {0x0816, "portuguese"}, {0x0404, "chinese (traditional)"},
        {0x0C04, "chinese (traditional)"}, {0x1404, "chinese (traditional)"},
        {0x0804, "chinese"},               {0x1004, "chinese"},    {0x0004, "english"},
        {0x0401, "english"},               {0x0000, "english"},    {0x0C0A, "spanish"},
        {0x080A, "spanish"},               {0x0414, "norwegian"},  {0x0814, "norwegian"},
        {0x041F, "turkish"},               {0x0421, "indonesian"}, {0x0407, "german"},
        {0x0412, "korean"},                {0x041E, "thai"},
    };
    for (const auto& [id, expected] : cases) EXPECT_EQ(name_of(language_from_language_id(id)), expected) << id;
}

TEST(KeyboardLanguage, LocaleNamesGiveLanguageIdentifiers) {
    const std::pair<const char*, uint16_t> cases[] = {
        {"en_US.UTF-8", 0x0409}, {"en_GB", 0x0809},       {"en_AU.UTF-8", 0x0809}, {"pt_BR.utf8", 0x0416},
        {"pt_PT@euro", 0x0816},  {"zh_TW.UTF-8", 0x0404}, {"zh_CN", 0x0804},       {"zh_HK", 0x0C04},
        {"de_AT", 0x0407},       {"nb_NO.UTF-8", 0x0414}, {"es-MX", 0x040A},       {"C", 0},
        {"POSIX", 0},            {"", 0},                 {"ar_SA.UTF-8", 0},      {"EN_us", 0x0409},
    };
    for (const auto& [name, expected] : cases) EXPECT_EQ(language_id_from_locale_name(name), expected) << name;
}

TEST(KeyboardLanguage, TheEnvironmentChoosesInPosixOrder) {
    using vhcore::testing::ScopedEnvironment;
    ScopedEnvironment lang("LANG", "fr_FR.UTF-8");
    ScopedEnvironment messages("LC_MESSAGES", "");
    {
        ScopedEnvironment all("LC_ALL", "");
        EXPECT_EQ(name_of(get_keyboard_language()), "french");  // empty values are passed over
        ScopedEnvironment messages_set("LC_MESSAGES", "pt_BR.UTF-8");
        EXPECT_EQ(name_of(get_keyboard_language()), "portuguese (bra)");
    }
    ScopedEnvironment all("LC_ALL", "C");
    EXPECT_EQ(name_of(get_keyboard_language()), "english");
}

TEST(LanguageLocale, IndicesGiveTheirLocales) {
    const std::pair<int32_t, const char*> cases[] = {
        {0, "en_GB"}, {1, "ko"},     {3, "ru"},     {4, "nb"},    {7, "de"},    {10, "en_US"},
        {15, "es_419"}, {18, "pt_BR"}, {19, "zh_CN"}, {21, "zh_TW"}, {23, "th"},
    };
    for (const auto& [index, expected] : cases) {
        icu::Locale locale;
        ASSERT_TRUE(make_language_locale(index, locale)) << index;
        EXPECT_STREQ(locale.getName(), expected) << index;
    }
    icu::Locale untouched("fr");
    EXPECT_FALSE(make_language_locale(24, untouched));
    EXPECT_FALSE(make_language_locale(-1, untouched));
    EXPECT_STREQ(untouched.getName(), "fr");
}

class LanguageLocaleSwitch : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_LE(vhcore::init_text_services(), 0); }
    void TearDown() override { vhcore::shutdown_text_services(); }
};

// Readers on other threads may still hold the objects of the locale before
// the last one: they live until the next switch.
TEST_F(LanguageLocaleSwitch, SwitchesOnlyOnChangeAndKeepsTheFormerObjects) {
    vhcore::ICU_LOCALE_STATE& state = vhcore::icu_locale_state();
    set_language_locale(0);
    icu::Locale* const uk = state.locale.load();
    icu::Collator* const uk_collator = state.collator.load();
    set_language_locale(0);  // same locale: nothing happens
    EXPECT_EQ(state.locale.load(), uk);
    EXPECT_EQ(state.collator.load(), uk_collator);

    set_language_locale(7);
    EXPECT_STREQ(vhcore::get_icu_locale_name(), "de");
    EXPECT_EQ(state.previous_locale, uk);
    EXPECT_EQ(state.previous_collator, uk_collator);
    icu::Locale* const german = state.locale.load();

    set_language_locale(24);  // outside the table
    EXPECT_EQ(state.locale.load(), german);

    set_language_locale(8);
    EXPECT_STREQ(vhcore::get_icu_locale_name(), "tr");
    EXPECT_EQ(state.previous_locale, german);
    EXPECT_EQ(vhcore::to_upper_unicode("i").view(), "\xC4\xB0");  // the Turkish dotted capital
}

}  // namespace
}  // namespace vhtranslation
