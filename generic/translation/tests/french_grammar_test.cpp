#include "generic/translation/french_grammar.h"

#include <gtest/gtest.h>

#include "generic/translation/language_text_file.h"
#include "generic/translation/tests/grammar_test_support.h"
#include "generic/translation/tests/translation_test_support.h"

namespace {

using grammar_test::link;
using grammar_test::modify;
using namespace vhtranslation;

constexpr int32_t NONE = GRAMMAR_FORM_NONE;

class FRENCH : public translation_test::TRANSLATION_FIXTURE {
protected:
    void SetUp() override {
        TRANSLATION_FIXTURE::SetUp();
        // The prefix words a French language file gives per form.
        word("\u00E0 la", 1, "\u00E0 la ");
        word("de la", 1, "de la ");
        word("de", 1, "de ");
        word("\u00E9quipe de", 1, "\u00E9quipe de la ");
        word("que", 0, "que ");
        word("que", 1, "que la ");
    }
    void word(const char* name, int32_t form, const char* text) {
        set_gender_text(manager->get_imp().prefix_words, vhcore::SYMBOL::intern(name), form, vhcore::STRING(text));
    }

    struct CASE {
        const FORMATTER& modifier;
        int32_t form;
        std::string text;
        std::string expected;
    };
    void check(std::initializer_list<CASE> cases) {
        for (const CASE& c : cases) {
            const auto argument = translation_test::value("x", "club", "unknown", "unknown", c.form);
            EXPECT_EQ(modify(c.modifier, c.text, argument), c.expected) << c.text << " form " << c.form;
        }
    }
};

TEST_F(FRENCH, ALaContractsArticlesElseTakesLanguageText) {
    const FRENCH_A_LA_MODIFIER a_la;
    check({
        {a_la, 0, "Le Mans", "Au Mans"},
        {a_la, 0, "Les Herbiers", "Aux Herbiers"},
        {a_la, 1, "le Mans", "\u00E0 la le Mans"},
        {a_la, 1, "Roche", "\u00E0 la Roche"},
        {a_la, 2, "Roche", "Roche"},
        {a_la, NONE, "Roche", "Roche"},
        {a_la, 0, link("QUJD", "Le Mans"), link("QUJD", "Au Mans")},
        {a_la, 1, link("QUJD", "Roche"), "\x01QUJD\x02\u00E0 la Roche\x01"},
    });
}

TEST_F(FRENCH, AStadium) {
    const FRENCH_A_STADIUM_MODIFIER a;
    check({
        {a, 0, "Parc des Sports", "au Parc des Sports"},
        {a, 0, "Grand Stade", "au Grand Stade"},
        {a, 0, "Parcelle", "au Parcelle"},
        {a, 0, "Wembley Stadium", "au Wembley Stadium"},
        {a, 0, "les Ulis", "aux Ulis"},
        {a, 0, "Les Ulis", "Aux Ulis"},
        {a, 0, "le Mans", "au Mans"},
        {a, 0, "Le Mans", "Au Mans"},
        {a, 0, "La Mosson", "\u00E0 La Mosson"},
    });
}

TEST_F(FRENCH, DeLaElidesOnlyForFormZero) {
    const FRENCH_DE_LA_MODIFIER de_la;
    check({
        {de_la, 0, "Orl\u00E9ans", "d'Orl\u00E9ans"},
        {de_la, 0, "Yverdon", "d'Yverdon"},
        {de_la, 0, "\u00C9lan", "de \u00C9lan"},
        {de_la, 0, "Les Ulis", "Des Ulis"},
        {de_la, 0, "Le Mans", "Du Mans"},
        {de_la, 1, "Roche", "de la Roche"},
        {de_la, 1, "Orl\u00E9ans", "de la Orl\u00E9ans"},
        {de_la, NONE, "Roche", "Roche"},
    });
}

TEST_F(FRENCH, DeElidesAndContractsDeLe) {
    const FRENCH_DE_MODIFIER de;
    check({
        {de, 0, "Yverdon", "de Yverdon"},
        {de, 0, "Auxerre", "d'Auxerre"},
        {de, 0, "Le Havre", "de Le Havre"},
        {de, 1, "le Havre", "du Havre"},
        {de, 1, "les Ulis", "de les Ulis"},
        {de, 1, link("QUJD", "le Havre"), link("QUJD", "du Havre")},
        {de, 2, "le Havre", "le Havre"},
        // Only the first "de le " is contracted.
        {de, 1, "le Havre de le Port", "du Havre de le Port"},
        // Offsets are bytes: an accented letter before the article must not shift them.
        {de, 1, "H\u00E9ros de le Mans", "de H\u00E9ros du Mans"},
    });
}

TEST_F(FRENCH, DeStadium) {
    const FRENCH_DE_STADIUM_MODIFIER de;
    check({
        {de, 0, "Le Stadium", "du Le Stadium"},
        {de, 0, "Parc Lescure", "du Parc Lescure"},
        {de, 0, "Les Pins", "des Pins"},
        {de, 0, "les Pins", "des Pins"},
        {de, 0, "Le Pin", "du Pin"},
        {de, 0, "le Pin", "du Pin"},
        {de, 0, "Auxerre", "de Auxerre"},
    });
}

TEST_F(FRENCH, EquipeDeGoesBeforeLinkData) {
    const FRENCH_EQUIPE_DE_MODIFIER equipe;
    check({
        {equipe, 0, "Angers", "\u00E9quipe d'Angers"},
        {equipe, 0, "Yverdon", "\u00E9quipe d'Yverdon"},
        {equipe, 0, "Nantes", "\u00E9quipe de Nantes"},
        {equipe, 0, "", "\u00E9quipe de "},
        {equipe, 0, link("QUJD", "Angers"), "\u00E9quipe d'" + link("QUJD", "Angers")},
        {equipe, 1, "France", "\u00E9quipe de la France"},
        {equipe, NONE, "France", "France"},
    });
}

TEST_F(FRENCH, LeStadiumWritesOrDropsTheArticle) {
    const FRENCH_LE_STADIUM_MODIFIER le;
    check({
        {le, 0, "Stade Municipal", "le Stade Municipal"},
        {le, 0, "Parc des Princes", "le Parc des Princes"},
        {le, 0, "Les Pins", "Pins"},
        {le, 0, "le Pin", "Pin"},
        {le, 0, link("QUJD", "Le Pin"), link("QUJD", "Pin")},
        {le, 0, "Beaujoire", "Beaujoire"},
    });
}

TEST_F(FRENCH, Que) {
    const FRENCH_QUE_MODIFIER que;
    check({
        {que, 0, "Arsenal", "qu'Arsenal"},
        {que, 0, "Yverdon", "que Yverdon"},
        {que, 0, link("QUJD", "Arsenal"), link("QUJD", "qu'Arsenal")},
        // An empty text takes the language text of its form.
        {que, 0, "", "que "},
        {que, 1, link("QUJD", "Roche"), "que la " + link("QUJD", "Roche")},
        {que, NONE, "Roche", "Roche"},
    });
}

TEST_F(FRENCH, RegisteredUnderTheirGrammarWords) {
    manager->set_language(vhcore::SYMBOL::intern("french"));
    register_language_modifiers(*manager);
    for (const char* name : {"\u00E0 la", "\u00E0 stadium", "de la", "de", "de stadium", "\u00E9quipe de",
                             "le stadium", "que"}) {
        EXPECT_TRUE(manager->find_modifier(vhcore::SYMBOL::intern(name))) << name;
    }
}

}  // namespace
