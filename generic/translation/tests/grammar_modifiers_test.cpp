#include "generic/translation/grammar_modifiers.h"

#include <gtest/gtest.h>

#include "generic/translation/tests/grammar_test_support.h"
#include "generic/translation/tests/translation_test_support.h"
#include "generic/translation/translation.h"
#include "generic/translation/translation_manager.h"

namespace {

using grammar_test::modify;
using grammar_test::link;
using namespace vhtranslation;

struct CASE {
    const char* text;
    const char* expected;
};

TEST(GrammarModifiers, EnglishArticle) {
    const ENGLISH_AN_ARTICLE_MODIFIER an;
    const CASE cases[] = {
        {"Arsenal", "an Arsenal"}, {"United", "a United"}, {"Uruguay", "a Uruguay"}, {"Ukraine", "an Ukraine"},
        {"One Club", "a One Club"}, {"Oneida", "a Oneida"},  {"8th", "an 8th"},       {"11", "an 11"},
        {"18", "an 18"},           {"1", "a 1"},            {"110", "an 110"},       {"hour", "a hour"},
        {"(Eagles)", "an (Eagles)"}, {"", ""},               {"...", "a ..."},
    };
    for (const CASE& c : cases) EXPECT_EQ(modify(an, c.text), c.expected) << c.text;
    EXPECT_EQ(modify(ENGLISH_AN_UPPER_ARTICLE_MODIFIER(), "Arsenal"), "An Arsenal");
    EXPECT_EQ(modify(ENGLISH_AN_UPPER_ARTICLE_MODIFIER(), "United"), "A United");
    // The article goes before the link, the rule reads the visible name.
    EXPECT_EQ(modify(an, link("ZZZ", "Everton")), "an " + link("ZZZ", "Everton"));
    EXPECT_EQ(modify(ENGLISH_THE_ARTICLE_MODIFIER(), "Arsenal"), "Arsenal");
}

TEST(GrammarModifiers, EnglishPossessiveSkipsLinkEnd) {
    const APOSTROPHE_MODIFIER s;
    EXPECT_EQ(modify(s, "Wolves"), "Wolves'");
    EXPECT_EQ(modify(s, "Chelsea"), "Chelsea's");
    EXPECT_EQ(modify(s, ""), "");
    EXPECT_EQ(modify(s, link("abc", "james")), link("abc", "james") + "'");
}

TEST(GrammarModifiers, CaseOfFirstVisibleLetter) {
    EXPECT_EQ(modify(FIRST_LETTER_LOWER_MODIFIER(), "\xC3\x89lan"), "\xC3\xA9lan");
    EXPECT_EQ(modify(FIRST_LETTER_LOWER_MODIFIER(), link("Q", "Abc")), link("Q", "abc"));
    EXPECT_EQ(modify(FIRST_LETTER_LOWER_MODIFIER(), "\x01QQ"), "\x01QQ");
    EXPECT_EQ(modify(FIRST_LETTER_UPPER_MODIFIER(), link("q", "james")), link("q", "James"));
    EXPECT_EQ(modify(LOWERCASE_MODIFIER(), "ABC D\xC3\x89"), "abc d\xC3\xA9");
    EXPECT_EQ(modify(LOWERCASE_MODIFIER(), ""), "");
    // A value that refuses capitals keeps its first letter.
    const auto refuses = translation_test::value("x", "club", "unknown", "unknown", 0, false);
    EXPECT_EQ(modify(FIRST_LETTER_UPPER_MODIFIER(), "bbc", refuses), "bbc");
    EXPECT_EQ(modify(FIRST_LETTER_UPPER_MODIFIER(), "\x01qq"), "\x01qq");
}

TEST(GrammarModifiers, LowercaseKeepsLinkData) {
    // The link data is Base64: lower-casing it would break the link.
    const LOWERCASE_MODIFIER lowercase;
    EXPECT_EQ(modify(lowercase, link("QUJD", "ARSENAL") + " FC"), link("QUJD", "arsenal") + " fc");
    EXPECT_EQ(modify(lowercase, "DE " + link("QUJD", "ROMA") + link("WFla", "LAZIO")),
              "de " + link("QUJD", "roma") + link("WFla", "lazio"));
    EXPECT_EQ(modify(lowercase, "\x01QUJD"), "\x01QUJD");
}

TEST(GrammarModifiers, GermanAndScandinavianEndings) {
    struct ENDING {
        const FORMATTER& modifier;
        const char* text;
        const char* expected;
    };
    const GERMAN_S_MODIFIER german_s;
    const GERMAN_ER_MODIFIER er;
    const GERMAN_E_MODIFIER e;
    const GERMAN_EN_MODIFIER en;
    const DANISH_S_MODIFIER danish;
    const SWEDISH_S_MODIFIER swedish;
    const ENDING cases[] = {
        {german_s, "Berlin", "Berlins"},       {german_s, "Lippe", "Lippes"},
        {german_s, "Gro\xC3\x9F", "Gro\xC3\x9F'"}, {german_s, "Mainz", "Mainz'"},
        {german_s, "", "s"},                   {er, "Hanne", "Hanner"},
        {er, "HANNE", "HANNER"},               {er, "Berlin", "Berliner"},
        {e, "Hanne", "Hanne"},                 {e, "", "e"},
        {en, "Berlin", "Berlinen"},            {danish, "Aarhus", "Aarhus'"},
        {danish, "Odense", "Odenses"},         {swedish, "Lund U21", "Lunds U21"},
        {swedish, "Malm\xC3\xB6s U21", "Malm\xC3\xB6s U21"}, {swedish, "Lund", "Lunds"},
        {swedish, "Borås", "Borås"},           {swedish, "Lund B Trupp", "Lunds B Trupp"},
        {swedish, "", "s"},                    {swedish, " U21", " U21s"},
        {swedish, "G\xC3\xB6teborg U21", "G\xC3\xB6teborgs U21"},
    };
    for (const ENDING& c : cases) EXPECT_EQ(modify(c.modifier, c.text), c.expected) << c.text;
    // A link's end mark hides the team suffix: the plain ending goes after it.
    EXPECT_EQ(modify(swedish, link("QUJD", "Lund U21")), link("QUJD", "Lund U21") + "s");
}

TEST(GrammarModifiers, SpanishConjunction) {
    const SPANISH_Y_MODIFIER y;
    const CASE cases[] = {{"Italia", "e Italia"}, {"india", "e india"}, {"\xC3\x8D" "baka", "y \xC3\x8D" "baka"},
                          {"Hi", "y Hi"},         {"Yuma", "y Yuma"},   {"", ""}};
    for (const CASE& c : cases) EXPECT_EQ(modify(y, c.text), c.expected) << c.text;
    EXPECT_EQ(modify(y, link("d", "Irun")), link("d", "e Irun"));
}

TEST(GrammarModifiers, KoreanParticles) {
    vhcore::STRING_BUILDER text;
    EXPECT_EQ(korean_final_sound(text), -1);
    EXPECT_EQ(modify(KOREAN_S_MODIFIER(), ""), "");
    // 서울 ends in a final consonant; 부산 too; 대구 does not.
    EXPECT_EQ(modify(KOREAN_S_MODIFIER(), "\uC11C\uC6B8"), "\uC11C\uC6B8\uC740");
    EXPECT_EQ(modify(KOREAN_S_MODIFIER(), "\uB300\uAD6C"), "\uB300\uAD6C\uB294");
    EXPECT_EQ(modify(KOREAN_R_MODIFIER(), "Seoul FC"), "Seoul FC\uAC00");
    EXPECT_EQ(modify(KOREAN_F_MODIFIER(), "Club"), "Club\uC744");
    EXPECT_EQ(modify(KOREAN_H_MODIFIER(), "Team 5"), "Team 5\uC73C\uB85C");
    EXPECT_EQ(modify(KOREAN_D_MODIFIER(), "\uB300\uAD6C"), "\uB300\uAD6C\uC640");
    EXPECT_EQ(modify(KOREAN_E_MODIFIER(), "\uC11C\uC6B8"), "\uC11C\uC6B8\uC774\uB2E4");
    EXPECT_EQ(modify(KOREAN_S_MODIFIER(), "\x01"), "\x01\uC740");
}

class GREEK : public translation_test::TRANSLATION_FIXTURE {};

TEST_F(GREEK, FinalNDroppedBeforeSomeLetters) {
    const vhcore::SYMBOL name = vhcore::SYMBOL::intern("\u03C4\u03BF\u03BD");
    manager->get_imp().prefix_words[name][2] = vhcore::STRING("\u03C4\u03B7\u03BD ");
    manager->get_imp().prefix_words[name][1] = vhcore::STRING("\u03C4\u03BF\u03BD ");
    const GREEK_FINAL_N_MODIFIER modifier(name);
    const auto feminine = translation_test::value("x", "club", "unknown", "unknown", 2);
    const CASE cases[] = {
        {"\u039B\u03B1\u03C1\u03B9\u03C3\u03B1", "\u03C4\u03B7 \u039B\u03B1\u03C1\u03B9\u03C3\u03B1"},
        {"\u03A0\u03AC\u03C4\u03C1\u03B1", "\u03C4\u03B7\u03BD \u03A0\u03AC\u03C4\u03C1\u03B1"},
        {"\u0391\u03B8\u03AE\u03BD\u03B1", "\u03C4\u03B7\u03BD \u0391\u03B8\u03AE\u03BD\u03B1"},
        {"\u0386\u03C1\u03C4\u03B1", "\u03C4\u03B7 \u0386\u03C1\u03C4\u03B1"},
        {"Lamia", "\u03C4\u03B7\u03BD Lamia"},
        {"", "\u03C4\u03B7\u03BD "},
    };
    for (const CASE& c : cases) EXPECT_EQ(modify(modifier, c.text, feminine), c.expected) << c.text;
    // Masculine: no "ην" to shorten; no form: nothing.
    EXPECT_EQ(modify(modifier, "\u039B", translation_test::value("x", "club", "unknown", "unknown", 1)),
              "\u03C4\u03BF\u03BD \u039B");
    EXPECT_EQ(modify(modifier, "\u039B", translation_test::value("x", "club", "unknown", "unknown", 127)), "\u039B");
}

class REGISTRATION : public translation_test::TRANSLATION_FIXTURE {
protected:
    void load(const char* language) {
        manager->get_imp().modifiers.clear();
        manager->set_language(vhcore::SYMBOL::intern(language));
        register_grammar_modifiers(*manager, manager->get_language());
    }
    bool has(const char* name) { return static_cast<bool>(manager->find_modifier(vhcore::SYMBOL::intern(name))); }
};

TEST_F(REGISTRATION, EachLanguageGetsItsOwnSet) {
    load("german");
    EXPECT_TRUE(has("er"));
    EXPECT_NE(dynamic_cast<GERMAN_S_MODIFIER*>(manager->find_modifier(vhcore::SYMBOL::intern("s")).get()), nullptr);
    load("english");
    EXPECT_FALSE(has("er"));
    EXPECT_NE(dynamic_cast<APOSTROPHE_MODIFIER*>(manager->find_modifier(vhcore::SYMBOL::intern("s")).get()), nullptr);
    for (const char* name : {"upper", "lower", "lowercase", "an", "An", "the", "The"}) EXPECT_TRUE(has(name)) << name;
    load("greek");
    EXPECT_TRUE(has("\u03A3\u03A4\u03BF\u03BD"));
    EXPECT_FALSE(has("\u03A3\u03C4\u03BF\u03BD"));
    load("klingon");
    EXPECT_TRUE(has("upper"));
    EXPECT_FALSE(has("s"));
    load("french");
    EXPECT_TRUE(has("\u00E0 la"));
    load("turkish");
    EXPECT_TRUE(has("abl"));
}

TEST_F(REGISTRATION, CurrentLanguageAndLanguageVariants) {
    manager->set_language(vhcore::SYMBOL::intern("spanish (latam)"));
    register_language_modifiers(*manager);
    EXPECT_TRUE(has("y"));
    load("english (us)");
    EXPECT_TRUE(has("An"));
    load("korean");
    for (const char* name : {"d", "e", "f", "h", "r", "s"}) EXPECT_TRUE(has(name)) << name;
}

TEST_F(REGISTRATION, ModifiersRunInsideTemplates) {
    load("english");
    EXPECT_EQ(render("{upper}{an}[%string#1] won", {make_string_translatable("arsenal")}).view(), "An arsenal won");
}

}  // namespace
