#include "generic/translation/turkish_grammar.h"

#include <gtest/gtest.h>

#include "generic/translation/tests/grammar_test_support.h"
#include "generic/translation/translation_manager.h"

namespace {

using grammar_test::link;
using grammar_test::modify;
using namespace vhtranslation;

// The ending each modifier appends to a name.
struct ENDINGS {
    std::string name;
    const char* abl;
    const char* acc;
    const char* con;
    const char* dat;
    const char* loc;
    const char* pos;
};

std::string ending(const FORMATTER& modifier, const std::string& text) {
    const std::string result = modify(modifier, text);
    EXPECT_EQ(result.substr(0, text.size()), text) << "the name itself changed";
    return result.substr(text.size());
}

TEST(TurkishGrammar, CaseEndingsFollowVowelHarmony) {
    const TURKISH_ABLATIVE_MODIFIER abl;
    const TURKISH_ACCUSATIVE_MODIFIER acc;
    const TURKISH_CONTAINING_MODIFIER con;
    const TURKISH_DATIVE_MODIFIER dat;
    const TURKISH_LOCATIVE_MODIFIER loc;
    const TURKISH_POSSESSIVE_MODIFIER pos;
    const ENDINGS cases[] = {
        {"Ankara", "'dan", "'y\u0131", "l\u0131", "'ya", "'da", "'n\u0131n"},
        {"\u0130zmir", "'den", "'i", "li", "'e", "'de", "'in"},
        {"Kars", "'tan", "'\u0131", "l\u0131", "'a", "'ta", "'\u0131n"},
        {"Bolu", "'dan", "'yu", "lu", "'nu", "'da", "'nun"},
        {"Spor Kul\u00FCb\u00FC", "'den", "'y\u00FC", "l\u00FC", "'n\u00FC", "'de", "n\u00FCn"},
        {"Rize", "'den", "'yi", "li", "'ye", "'de", "'nin"},
        {"Bursa", "'dan", "'y\u0131", "l\u0131", "'ya", "'da", "'n\u0131n"},
        {"G\u00F6rd\u00FCk", "'ten", "'\u00FC", "l\u00FC", "'e", "'te", "'\u00FCn"},
        {"Trabzon", "'dan", "'u", "lu", "'a", "'da", "'un"},
        // A final capital I is back for abl/dat/loc but class i for acc/con/pos.
        {"ALI", "'dan", "'yi", "li", "'ya", "'da", "'nin"},
        // After a small "dy" or "ty": 'nin whatever the vowels.
        {"Trendy", "'den", "'i", "li", "'e", "'de", "'nin"},
        // No vowel at all.
        {"BJK", "'ten", "", "", "'e", "'te", ""},
        {"", "'den", "", "", "'e", "'de", ""},
    };
    for (const ENDINGS& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ending(abl, c.name), c.abl);
        EXPECT_EQ(ending(acc, c.name), c.acc);
        EXPECT_EQ(ending(con, c.name), c.con);
        EXPECT_EQ(ending(dat, c.name), c.dat);
        EXPECT_EQ(ending(loc, c.name), c.loc);
        EXPECT_EQ(ending(pos, c.name), c.pos);
    }
}

TEST(TurkishGrammar, LocativeOfLeagueWords) {
    const TURKISH_LOCATIVE_MODIFIER loc;
    EXPECT_EQ(ending(loc, "S\u00FCper Ligi"), "'nde");
    EXPECT_EQ(ending(loc, "Avrupa Elemeleri"), "'nde");
    EXPECT_EQ(ending(loc, "S\u00FCper Lig"), "'de");
    EXPECT_EQ(ending(loc, "AltLigi"), "'de");
    EXPECT_EQ(ending(loc, link("QUJD", "Ligi")), "'nde");
}

TEST(TurkishGrammar, DecadeOfAYear) {
    const TURKISH_LU_MODIFIER lu;
    const std::pair<const char*, const char*> cases[] = {
        {"1990", "'l\u0131"}, {"1980", "'li"}, {"1930", "'lu"}, {"1910", "'lu"}, {"1950", "'li"},
        {"1940", "'l\u0131"}, {"2000", ""},     {"1905", ""},    {"0", ""},      {"", ""},
        {"A0", ""},
    };
    for (const auto& [year, expected] : cases) EXPECT_EQ(ending(lu, year), expected) << year;
    EXPECT_EQ(ending(lu, link("QUJD", "1990")), "'l\u0131");
}

TEST(TurkishGrammar, LinkedNameTakesEndingAfterTheLink) {
    const std::string ankara = link("eee", "Ankara");
    EXPECT_EQ(modify(TURKISH_ACCUSATIVE_MODIFIER(), ankara), ankara + "'y\u0131");
    EXPECT_EQ(modify(TURKISH_POSSESSIVE_MODIFIER(), ankara), ankara + "'n\u0131n");
    // The last vowel is looked for over the link data too.
    const std::string no_vowel = link("ee", "BJK");
    EXPECT_EQ(turkish_last_vowel(vhcore::STRING_BUILDER::construct_from_string(vhcore::STRING(no_vowel))), U'e');
    EXPECT_EQ(modify(TURKISH_CONTAINING_MODIFIER(), no_vowel), no_vowel + "li");
}

TEST(TurkishGrammar, LastVowel) {
    const auto last = [](const char* text) {
        return turkish_last_vowel(vhcore::STRING_BUILDER::construct_from_string(vhcore::STRING(text)));
    };
    const auto back = [](const char* text) {
        return turkish_last_vowel_is_back(vhcore::STRING_BUILDER::construct_from_string(vhcore::STRING(text)));
    };
    EXPECT_EQ(last("Ankara"), U'a');
    EXPECT_EQ(last("\u0130zm\u0130r"), 0u);  // dotted capital I is no vowel
    EXPECT_EQ(last("Kul\u00FCb\u00FC"), U'\u00FC');
    EXPECT_TRUE(back("Ankara"));
    EXPECT_TRUE(back("ALI"));
    EXPECT_FALSE(back("\u0130zmir"));
    EXPECT_FALSE(back(""));
}

TEST(TurkishGrammar, BrandException) {
    const TURKISH_ABLATIVE_MODIFIER abl;
    const TURKISH_POSSESSIVE_MODIFIER pos;
    EXPECT_EQ(ending(abl, "Veltin"), "'den");
    set_turkish_brand_exception(vhcore::STRING("Veltin"));
    EXPECT_EQ(ending(abl, "Veltin"), "'dan");
    EXPECT_EQ(ending(pos, "Veltin"), "'un");
    EXPECT_EQ(ending(pos, link("QUJD", "Veltin")), "'un");
    // Only the start of the visible name counts, and only these two endings.
    EXPECT_EQ(ending(abl, "Yeni Veltin"), "'den");
    EXPECT_EQ(ending(TURKISH_ACCUSATIVE_MODIFIER(), "Veltin"), "'i");
    set_turkish_brand_exception(vhcore::STRING());
    EXPECT_EQ(ending(pos, "Veltin"), "'in");
}

TEST(TurkishGrammar, Registration) {
    auto* manager = TRANSLATION_MANAGER::create({});
    register_grammar_modifiers(*manager, vhcore::SYMBOL::intern("turkish"));
    for (const char* name : {"abl", "acc", "con", "dat", "loc", "lu", "pos"}) {
        EXPECT_TRUE(manager->find_modifier(vhcore::SYMBOL::intern(name))) << name;
    }
    TRANSLATION_MANAGER::destroy();
}

}  // namespace
