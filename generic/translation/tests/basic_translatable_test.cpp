#include "generic/translation/basic_translatable.h"

#include <gtest/gtest.h>

#include <atomic>
#include <initializer_list>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "generic/translation/translation.h"
#include "generic/translation/translation_manager.h"
#include "generic/translation/translation_table.h"

namespace vhtranslation {
namespace {

constexpr uint32_t kWordIds[SCALE_WORDS::COUNT] = {249680, 249681, 249682, 249683, 329259, 329260};

class NumberGroupedTest : public ::testing::Test {
protected:
    void SetUp() override { manager = TRANSLATION_MANAGER::create({}); }
    void TearDown() override { TRANSLATION_MANAGER::destroy(); }

    // Loads `language` with the given scale words (in id order).
    void load(const char* language, std::initializer_list<const char*> words) {
        manager->clear_texts();
        int i = 0;
        for (const char* word : words) {
            if (*word) manager->add_text_entry(static_cast<int32_t>(kWordIds[i]), vhcore::STRING(word), 1);
            ++i;
        }
        manager->finish_table();
        manager->set_language(vhcore::SYMBOL::intern(language));
    }
    void load_english() { load("english", {" thousand", " million", " billion", " trillion"}); }

    std::string render(double value, const char* formatter = "", uint8_t decimals = 0, bool precise = false,
                       int32_t decimal_separator = '.', int32_t group_separator = ',') {
        const std::string text = std::string("[%number_grouped#1") + (*formatter ? "-" : "") + formatter + "]";
        TRANSLATION t = TRANSLATION_MANAGER::make_translation(vhcore::STRING(text.c_str()));
        t.set_argument(1, TRANSLATABLE_REFERENCE(new NUMBER_GROUPED_TRANSLATABLE(
                              value, decimals, decimal_separator, group_separator, precise ? 1 : 0)));
        return std::string(t.get_string(false).view());
    }

    TRANSLATION_MANAGER* manager = nullptr;
};

TEST_F(NumberGroupedTest, ScaleWordsAndGroupingInEnglish) {
    load_english();
    EXPECT_EQ(render(999), "999");
    EXPECT_EQ(render(1050), "1.05 thousand");
    EXPECT_EQ(render(-2500), "-2.5 thousand");
    EXPECT_EQ(render(12305, "", 0, true), "12.3 thousand");
    EXPECT_EQ(render(4200000000.0), "4.2 billion");
    EXPECT_EQ(render(1234567.5, "long", 1), "1,234,567.5");
    EXPECT_EQ(render(-1234567.25, "long", 2, false, ',', 0x00A0), "-1\xC2\xA0" "234\xC2\xA0" "567,25");
}

TEST_F(NumberGroupedTest, NorwegianGroupsTwoGroupNumbers) {
    load("norwegian", {" tusen", " millioner", " milliarder", ""});
    EXPECT_EQ(render(1500), "1,500");
    EXPECT_EQ(render(1500000), "1.5 millioner");
}

TEST_F(NumberGroupedTest, TenThousandLanguages) {
    load("chinese", {"K", "M", "", "", "W", "Y"});
    EXPECT_EQ(render(50000), "5W");
    EXPECT_EQ(render(50000, "long"), "5W");  // whole ten-thousands take the word
    EXPECT_EQ(render(12345, "long"), "1,2345");
    EXPECT_EQ(render(123456789), "1.23Y");

    load("korean", {"K", "M", "", "", "W", "Y"});
    EXPECT_EQ(render(12345, "long"), "12,345");
    EXPECT_EQ(render(50000, "long"), "5W");
}

TEST_F(NumberGroupedTest, EmptyThousandsWordDoesNotBounceBetweenFormatters) {
    // Without a thousands word the scale-word form hands two-group numbers to
    // the grouped form, which hands whole ten-thousands back: it must stop.
    for (const char* language : {"chinese", "chinese (traditional)", "korean"}) {
        load(language, {"", "M", "", "", "W", "Y"});
        const bool fours = std::string(language) != "korean";
        EXPECT_EQ(render(50000), fours ? "5,0000" : "50,000") << language;
        EXPECT_EQ(render(50000, "long"), fours ? "5,0000" : "50,000") << language;
        EXPECT_EQ(render(500000000), "5Y") << language;
    }
}

TEST_F(NumberGroupedTest, ScaleWordsFollowTheLoadedLanguage) {
    load_english();
    EXPECT_EQ(render(3000), "3 thousand");
    load("german", {" Tsd.", " Mio.", "", ""});
    EXPECT_EQ(render(3000), "3 Tsd.");
    EXPECT_EQ(get_scale_words().words[1].view(), " Mio.");
}

TEST_F(NumberGroupedTest, ScaleWordCacheIsSafeWhileTheLanguageChanges) {
    load_english();
    std::atomic<bool> stop{false};
    std::atomic<int> bad{0};
    std::vector<std::thread> readers;
    for (int i = 0; i < 4; ++i) {
        readers.emplace_back([&] {
            while (!stop.load()) {
                const SCALE_WORDS words = get_scale_words();
                // Every language here has the same texts; only Norwegian
                // drops the thousands word.
                const auto w1 = words.words[0].view();
                if (w1 != " thousand" && !w1.empty()) ++bad;
                if (words.words[1].view() != " million") ++bad;
            }
        });
    }
    for (int i = 0; i < 200; ++i)
        manager->set_language(vhcore::SYMBOL::intern(i % 2 ? "norwegian" : "english"));
    manager->set_language(vhcore::SYMBOL::intern("english"));
    stop = true;
    for (std::thread& t : readers) t.join();
    EXPECT_EQ(bad.load(), 0);
    EXPECT_EQ(get_scale_words().words[0].view(), " thousand");
}

TEST_F(NumberGroupedTest, NumbersTakeThePluralFormOfTheLanguage) {
    struct CASE { const char* language; int64_t value; int32_t form; } cases[] = {
        {"english", 12, 0}, {"italian", 12, 8}, {"italian", 800, 6}, {"italian", 1000, 5},
        {"russian", 21, 5}, {"russian", 25, 7}, {"russian", 3, 6},
    };
    for (const CASE& c : cases) {
        manager->set_language(vhcore::SYMBOL::intern(c.language));
        EXPECT_EQ(make_integer_translatable_64(c.value)->get_grammar_form(), c.form) << c.language << c.value;
    }
    manager->set_language(vhcore::SYMBOL::intern("russian"));
    EXPECT_EQ(make_real_translatable(21.9)->get_grammar_form(), 5);  // truncated to 21
}

TEST(NumberTranslatables, MakersKeepTheValue) {
    auto integer = [](const TRANSLATABLE_REFERENCE& t) {
        return static_cast<const NUMBER_TRANSLATABLE&>(*t).get_integer();
    };
    auto real = [](const TRANSLATABLE_REFERENCE& t) {
        return static_cast<const NUMBER_TRANSLATABLE&>(*t).get_real();
    };
    EXPECT_EQ(integer(make_integer_translatable_8(int8_t{-5})), -5);
    EXPECT_EQ(integer(make_integer_translatable_8u(uint8_t{250})), 250);
    EXPECT_EQ(integer(make_integer_translatable_16s(int16_t{-300})), -300);
    EXPECT_EQ(integer(make_integer_translatable_16(uint16_t{65000})), 65000);
    EXPECT_EQ(integer(make_integer_translatable(int32_t{-70000})), -70000);
    EXPECT_EQ(integer(make_integer_translatable_32u(uint32_t{4000000000u})), 4000000000LL);
    EXPECT_EQ(integer(make_integer_translatable_64(int64_t{-5000000000LL})), -5000000000LL);
    // The real view of a negative integer stays negative.
    EXPECT_EQ(real(make_integer_translatable(int32_t{-7})), -7.0);
    EXPECT_EQ(real(make_real_translatable_float(1.5f)), 1.5);
    EXPECT_EQ(integer(make_real_translatable(-2.9)), -2);
    EXPECT_EQ(integer(make_real_translatable(1e30)), INT64_MAX);

    const TRANSLATABLE_REFERENCE n = make_integer_translatable(int32_t{1});
    EXPECT_EQ(n->get_type().get_name().view(), "number");
    EXPECT_EQ(make_real_translatable(1.0)->get_type().get_name().view(), "fraction");
    EXPECT_EQ(n->get_generic_type().get_name().view(), "unknown");
    EXPECT_EQ(n->get_grammar_form(), 0);  // no manager: no language rules
}

}  // namespace
}  // namespace vhtranslation
