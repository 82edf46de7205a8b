#pragma once
// Grammar modifiers: rewrite a placeholder's printed text (endings, articles,
// conjunctions, case of a letter) after its formatter has run.
#include <cstdint>
#include <string>
#include <string_view>

#include "generic/translation/translatable.h"

namespace vhtranslation {

class TRANSLATION_MANAGER;

// The grammatical form that means "none".
constexpr int32_t GRAMMAR_FORM_NONE = 127;

// Puts into the manager's modifier map the modifiers every language has, then
// those of `language`; an unknown language gets the common ones only. Call it
// after emptying the map when a language is loaded.
void register_grammar_modifiers(TRANSLATION_MANAGER& manager, const vhcore::SYMBOL& language);
// The same for the manager's current language.
void register_language_modifiers(TRANSLATION_MANAGER& manager);

// English: "an" rather than "a" in front of the text.
bool takes_an_article(const vhcore::STRING_BUILDER& text);
// Korean: 0 after a final consonant, 1 after a vowel, -1 for an empty text.
int16_t korean_final_sound(const vhcore::STRING_BUILDER& text);

// The common answers of every modifier; subclasses fill format().
class GRAMMAR_MODIFIER : public FORMATTER {
public:
    const vhcore::SYMBOL& get_name() const override { return default_symbol(); }
    const vhcore::SYMBOL& get_type() const override { return unknown_symbol(); }
};

// Helpers shared by the language modifiers.
namespace grammar {
// Byte offset where the visible text starts (after leading link data).
int32_t visible_start(std::string_view text);
// The last code point, skipping link end marks; 0 when there is none.
char32_t last_character(std::string_view text);
// The first code point at a byte offset; 0 at the end.
char32_t code_point_at(std::string_view text, int32_t offset);
// The form of the argument: its own when it wraps, else its formatter's.
int32_t argument_form(const TRANSLATABLE_REFERENCE& argument, const VARIABLE& placeholder);
// The prefix word of `name` in `form` from the loaded language; empty for
// GRAMMAR_FORM_NONE, a missing word or no manager.
vhcore::STRING prefix_text(const vhcore::SYMBOL& name, int32_t form);
void insert_text(vhcore::STRING_BUILDER& out, int32_t offset, std::string_view text);
// Removes `count` bytes from byte `offset` on (whole characters).
void erase_bytes(vhcore::STRING_BUILDER& out, int32_t offset, int32_t count);
bool contains_code_point(std::u32string_view set, char32_t c);
}  // namespace grammar

#define VHTRANSLATION_DECLARE_MODIFIER(NAME)                                                 \
    class NAME final : public GRAMMAR_MODIFIER {                                             \
    public:                                                                                  \
        void format(const TRANSLATABLE_REFERENCE& argument, const VARIABLE& placeholder,     \
                    vhcore::STRING_BUILDER& text) const override;                            \
    };

VHTRANSLATION_DECLARE_MODIFIER(FIRST_LETTER_LOWER_MODIFIER)
VHTRANSLATION_DECLARE_MODIFIER(LOWERCASE_MODIFIER)
VHTRANSLATION_DECLARE_MODIFIER(APOSTROPHE_MODIFIER)
VHTRANSLATION_DECLARE_MODIFIER(ENGLISH_AN_ARTICLE_MODIFIER)
VHTRANSLATION_DECLARE_MODIFIER(ENGLISH_AN_UPPER_ARTICLE_MODIFIER)
VHTRANSLATION_DECLARE_MODIFIER(ENGLISH_THE_ARTICLE_MODIFIER)
VHTRANSLATION_DECLARE_MODIFIER(ENGLISH_THE_UPPER_ARTICLE_MODIFIER)
VHTRANSLATION_DECLARE_MODIFIER(DANISH_S_MODIFIER)
VHTRANSLATION_DECLARE_MODIFIER(NORWEGIAN_S_MODIFIER)
VHTRANSLATION_DECLARE_MODIFIER(SWEDISH_S_MODIFIER)
VHTRANSLATION_DECLARE_MODIFIER(GERMAN_S_MODIFIER)
VHTRANSLATION_DECLARE_MODIFIER(GERMAN_E_MODIFIER)
VHTRANSLATION_DECLARE_MODIFIER(GERMAN_ER_MODIFIER)
VHTRANSLATION_DECLARE_MODIFIER(GERMAN_ES_MODIFIER)
VHTRANSLATION_DECLARE_MODIFIER(GERMAN_EN_MODIFIER)
VHTRANSLATION_DECLARE_MODIFIER(SPANISH_Y_MODIFIER)
VHTRANSLATION_DECLARE_MODIFIER(KOREAN_D_MODIFIER)
VHTRANSLATION_DECLARE_MODIFIER(KOREAN_E_MODIFIER)
VHTRANSLATION_DECLARE_MODIFIER(KOREAN_F_MODIFIER)
VHTRANSLATION_DECLARE_MODIFIER(KOREAN_H_MODIFIER)
VHTRANSLATION_DECLARE_MODIFIER(KOREAN_R_MODIFIER)
VHTRANSLATION_DECLARE_MODIFIER(KOREAN_S_MODIFIER)

// One class under four names; the name picks its prefix word.
class GREEK_FINAL_N_MODIFIER final : public GRAMMAR_MODIFIER {
public:
    explicit GREEK_FINAL_N_MODIFIER(const vhcore::SYMBOL& name) : name_(name) {}
    void format(const TRANSLATABLE_REFERENCE& argument, const VARIABLE& placeholder,
                vhcore::STRING_BUILDER& text) const override;

private:
    vhcore::SYMBOL name_;
};

}  // namespace vhtranslation
