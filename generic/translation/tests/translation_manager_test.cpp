#include "generic/translation/translation_manager.h"

#include <thread>

#include "generic/translation/tests/translation_test_support.h"

using namespace translation_test;
using vhtranslation::TRANSLATION_MANAGER;

namespace {

TEST(TRANSLATION_LANGUAGES, LocaleCodesAndIndices) {
    EXPECT_EQ(vhtranslation::get_locale_code(vhcore::STRING("spanish (latam)")).view(), "es_419");
    EXPECT_EQ(vhtranslation::get_locale_code(vhcore::STRING("thai")).view(), "th_TH");
    EXPECT_EQ(vhtranslation::get_locale_code(vhcore::STRING("klingon")).view(), "en_GB");
    EXPECT_EQ(vhtranslation::get_language_index(vhcore::STRING("english (us)")), 10);
    EXPECT_EQ(vhtranslation::get_known_language_symbols().size(), 24u);
}

TEST(TRANSLATION_LANGUAGES, PluralForms) {
    const vhtranslation::ITALIAN_LANGUAGE_HELPER italian;
    const std::pair<int64_t, int32_t> italian_cases[] = {
        {1, 8},  {12, 8},  {19, 8},   {120, 8},  {199, 8}, {1200, 8}, {8, 6},  {11, 6},   {80, 6},
        {89, 6}, {110, 6}, {119, 6},  {800, 6},  {1100, 6}, {8000, 6}, {11000, 6}, {0, 5}, {2, 5},
        {10, 5}, {20, 5},  {99, 5},   {100, 5},  {200, 5}, {1000, 5}, {1099, 5}, {-1, 5},
    };
    for (const auto& [n, form] : italian_cases) EXPECT_EQ(italian.get_plural_form(n), form) << n;
    const vhtranslation::RUSSIAN_LANGUAGE_HELPER russian;
    const std::pair<int64_t, int32_t> russian_cases[] = {
        {1, 5}, {21, 5}, {101, 5}, {1001, 5}, {2, 6},  {3, 6},  {4, 6},   {22, 6},
        {0, 7}, {5, 7},  {11, 7},  {12, 7},   {14, 7}, {25, 7}, {111, 7},
    };
    for (const auto& [n, form] : russian_cases) EXPECT_EQ(russian.get_plural_form(n), form) << n;
    EXPECT_TRUE(italian.has_number_words());
    EXPECT_FALSE(russian.has_number_words());
}

TEST(TRANSLATION_MANAGER_TEST, RegistersFormattersUnderTypeAndName) {
    static bool application_registered = false;
    TRANSLATION_MANAGER::CREATION_ARGUMENTS arguments;
    arguments.register_formatters = [] { application_registered = true; };
    TRANSLATION_MANAGER* manager = TRANSLATION_MANAGER::create(arguments);
    EXPECT_TRUE(application_registered);
    EXPECT_TRUE(manager->has_formatter(vhcore::SYMBOL::intern("string-default")));
    EXPECT_TRUE(manager->get_language().is_null());

    const vhcore::SYMBOL key = vhtranslation::make_formatter_key(vhcore::STRING("club"), vhcore::STRING("short"));
    EXPECT_EQ(key.get_name().view(), "club-short");
    EXPECT_TRUE(key == vhtranslation::make_formatter_key(vhcore::STRING("club"), vhcore::STRING("short")));

    vhtranslation::FORMATTER_REFERENCE first(new PRINTER("club", "short", "1"));
    manager->register_formatter(first);
    EXPECT_EQ(first->get_reference_count(), 2);
    manager->register_formatter(vhtranslation::FORMATTER_REFERENCE(new PRINTER("club", "short", "2")));
    EXPECT_EQ(first->get_reference_count(), 1);  // replaced and released
    vhcore::STRING out;
    vhtranslation::format_translatable(value("x", "club"), out, vhcore::STRING("short"));
    EXPECT_EQ(out.view(), "2x");

    manager->set_language(vhcore::SYMBOL::intern("italian"));
    ASSERT_TRUE(manager->get_language_helper());
    EXPECT_EQ(manager->get_language_helper()->get_plural_form(1), 8);
    manager->set_language(vhcore::SYMBOL::intern("german"));
    EXPECT_FALSE(manager->get_language_helper());
    TRANSLATION_MANAGER::destroy();
    EXPECT_EQ(TRANSLATION_MANAGER::get_instance_pointer(), nullptr);
}

TEST(TRANSLATABLE_DEFAULTS, AnswerTheDefaults) {
    const TRANSLATABLE_REFERENCE plain = vhtranslation::make_string_translatable("abc");
    EXPECT_EQ(plain->get_generic_type().get_name().view(), "unknown");
    EXPECT_EQ(plain->get_other_type().get_name().view(), "unknown");
    EXPECT_EQ(plain->get_grammar_form(), 0);
    vhcore::RECORD data;
    EXPECT_FALSE(plain->get_embedded_data(data));
    EXPECT_TRUE(data.is_empty());
    EXPECT_TRUE(plain->is_enabled());
    EXPECT_EQ(plain->get_replacement_text(vhcore::STRING("short")).view(), "NO_OVERRIDE");
    TRANSLATABLE_REFERENCE target;
    bool is_wrapper = true;
    plain->get_target(target, is_wrapper);
    EXPECT_EQ(target.get(), plain.get());
    EXPECT_FALSE(is_wrapper);

    vhtranslation::FORMATTER* formatter = new vhtranslation::DEFAULT_STRING_FORMATTER;
    formatter->add_reference();
    vhcore::STRING_BUILDER out;
    formatter->format(plain, vhtranslation::VARIABLE(), out);
    EXPECT_EQ(out.view(), "abc");
    vhtranslation::release_reference_counted(formatter);
    EXPECT_EQ(formatter, nullptr);
    vhtranslation::release_reference_counted(formatter);  // null: nothing
}

// Rendering threads read the language while a loader switches it.
TEST(TRANSLATION_MANAGER_TEST, LanguageSwitchIsSafeWhileOthersRead) {
    TRANSLATION_MANAGER* manager = TRANSLATION_MANAGER::create({});
    const vhcore::SYMBOL italian = vhcore::SYMBOL::intern("italian");
    const vhcore::SYMBOL russian = vhcore::SYMBOL::intern("russian");
    std::atomic<bool> stop{false};
    std::atomic<int> wrong{0};
    std::thread reader([&] {
        while (!stop.load()) {
            const vhcore::SYMBOL language = manager->get_language();
            if (!(language.is_null() || language == italian || language == russian)) ++wrong;
            const auto helper = manager->get_language_helper();
            if (helper && helper->get_plural_form(1) != 8 && helper->get_plural_form(1) != 5) ++wrong;
        }
    });
    for (int i = 0; i < 2000; ++i) manager->set_language(i % 2 ? italian : russian);
    stop = true;
    reader.join();
    EXPECT_EQ(wrong.load(), 0);
    TRANSLATION_MANAGER::destroy();
}

}  // namespace
