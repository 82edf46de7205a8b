#include "generic/translation/french_grammar.h"

#include <string>

#include "generic/translation/translation_manager.h"

namespace vhtranslation {

namespace {

bool begins(std::string_view visible, std::string_view word) { return visible.substr(0, word.size()) == word; }
bool contains(std::string_view visible, std::string_view word) { return visible.find(word) != visible.npos; }

bool first_is(std::string_view visible, std::u32string_view vowels) {
    return grammar::contains_code_point(vowels, grammar::code_point_at(visible, 0));
}

constexpr std::u32string_view five_vowels = U"AEIOUaeiou";
constexpr std::u32string_view six_vowels = U"AEIOUaeiouYy";

// The placeholder's text split at its visible start.
struct VIEW {
    explicit VIEW(const vhcore::STRING_BUILDER& text)
        : start(grammar::visible_start(text.view())), visible(text.view().substr(start)) {}
    int32_t start;
    std::string_view visible;
};

// Swaps the name's article (without its space) for `word`.
void replace_article(vhcore::STRING_BUILDER& text, int32_t start, int32_t article_length, std::string_view word) {
    grammar::erase_bytes(text, start, article_length);
    grammar::insert_text(text, start, word);
}

// The modifiers' names, which are also their grammar words in the language file.
struct FRENCH_NAMES {
    vhcore::SYMBOL a_la = vhcore::SYMBOL::intern("\u00E0 la");
    vhcore::SYMBOL de_la = vhcore::SYMBOL::intern("de la");
    vhcore::SYMBOL de = vhcore::SYMBOL::intern("de");
    vhcore::SYMBOL equipe_de = vhcore::SYMBOL::intern("\u00E9quipe de");
    vhcore::SYMBOL que = vhcore::SYMBOL::intern("que");
};

const FRENCH_NAMES& names() {
    static const FRENCH_NAMES held;
    return held;
}

void insert_language_text(vhcore::STRING_BUILDER& text, int32_t at, const vhcore::SYMBOL& name, int32_t form) {
    const vhcore::STRING word = grammar::prefix_text(name, form);
    grammar::insert_text(text, at, word.view());
}

// "de le " at or after the visible start becomes "du ".
void contract_de_le(vhcore::STRING_BUILDER& text) {
    const int32_t start = grammar::visible_start(text.view());
    if (text.length() < 6 || text.length() <= start) return;
    const size_t found = text.view().find("de le ", static_cast<size_t>(start));
    if (found == std::string_view::npos) return;
    const int32_t at = static_cast<int32_t>(found);
    grammar::erase_bytes(text, at + 2, 3);
    text.replace_character_at(at + 1, "u", 1, false);
}

template <class T>
void add(TRANSLATION_MANAGER& manager, const char* name) {
    manager.register_modifier(vhcore::SYMBOL::intern(name), FORMATTER_REFERENCE(new T));
}

}  // namespace

void FRENCH_A_LA_MODIFIER::format(const TRANSLATABLE_REFERENCE& argument, const VARIABLE& placeholder,
                                  vhcore::STRING_BUILDER& text) const {
    const VIEW v(text);
    if (begins(v.visible, "Le ")) return replace_article(text, v.start, 2, "Au");
    if (begins(v.visible, "Les ")) return replace_article(text, v.start, 3, "Aux");
    insert_language_text(text, v.start, names().a_la, grammar::argument_form(argument, placeholder));
}

void FRENCH_A_STADIUM_MODIFIER::format(const TRANSLATABLE_REFERENCE&, const VARIABLE&,
                                       vhcore::STRING_BUILDER& text) const {
    const VIEW v(text);
    bool stadium = contains(v.visible, "Stade");
    for (const char* word : {"Parc", "Camp", "Centre", "Complexe", "Terrain"}) stadium = stadium || begins(v.visible, word);
    if (stadium || contains(v.visible, "Stadium")) return grammar::insert_text(text, v.start, "au ");
    if (begins(v.visible, "les ")) return replace_article(text, v.start, 3, "aux");
    if (begins(v.visible, "Les ")) return replace_article(text, v.start, 3, "Aux");
    if (begins(v.visible, "le ")) return replace_article(text, v.start, 2, "au");
    if (begins(v.visible, "Le ")) return replace_article(text, v.start, 2, "Au");
    grammar::insert_text(text, v.start, "\u00E0 ");
}

void FRENCH_DE_LA_MODIFIER::format(const TRANSLATABLE_REFERENCE& argument, const VARIABLE& placeholder,
                                   vhcore::STRING_BUILDER& text) const {
    const VIEW v(text);
    if (begins(v.visible, "Le ")) return replace_article(text, v.start, 2, "Du");
    if (begins(v.visible, "Les ")) return replace_article(text, v.start, 3, "Des");
    const int32_t form = grammar::argument_form(argument, placeholder);
    if (form != 0) return insert_language_text(text, v.start, names().de_la, form);
    grammar::insert_text(text, v.start, first_is(v.visible, six_vowels) ? "d'" : "de ");
}

void FRENCH_DE_MODIFIER::format(const TRANSLATABLE_REFERENCE& argument, const VARIABLE& placeholder,
                                vhcore::STRING_BUILDER& text) const {
    const VIEW v(text);
    const int32_t form = grammar::argument_form(argument, placeholder);
    if (form == 0 && !text.is_empty()) {
        grammar::insert_text(text, v.start, first_is(v.visible, five_vowels) ? "d'" : "de ");
    } else {
        insert_language_text(text, v.start, names().de, form);
    }
    contract_de_le(text);
}

void FRENCH_DE_STADIUM_MODIFIER::format(const TRANSLATABLE_REFERENCE&, const VARIABLE&,
                                        vhcore::STRING_BUILDER& text) const {
    const VIEW v(text);
    if (contains(v.visible, "Stade") || contains(v.visible, "Stadium") || contains(v.visible, "Parc")) {
        return grammar::insert_text(text, v.start, "du ");
    }
    if (begins(v.visible, "les ") || begins(v.visible, "Les ")) return replace_article(text, v.start, 3, "des");
    if (begins(v.visible, "le ") || begins(v.visible, "Le ")) return replace_article(text, v.start, 2, "du");
    grammar::insert_text(text, v.start, "de ");
}

void FRENCH_EQUIPE_DE_MODIFIER::format(const TRANSLATABLE_REFERENCE& argument, const VARIABLE& placeholder,
                                       vhcore::STRING_BUILDER& text) const {
    const VIEW v(text);
    const int32_t form = grammar::argument_form(argument, placeholder);
    if (form != 0) return insert_language_text(text, 0, names().equipe_de, form);
    grammar::insert_text(text, 0, first_is(v.visible, six_vowels) ? "\u00E9quipe d'" : "\u00E9quipe de ");
}

void FRENCH_LE_STADIUM_MODIFIER::format(const TRANSLATABLE_REFERENCE&, const VARIABLE&,
                                        vhcore::STRING_BUILDER& text) const {
    const VIEW v(text);
    if (begins(v.visible, "Stade") || begins(v.visible, "Stadium") || begins(v.visible, "Parc")) {
        return grammar::insert_text(text, v.start, "le ");
    }
    if (begins(v.visible, "les ") || begins(v.visible, "Les ")) return replace_article(text, v.start, 4, "");
    if (begins(v.visible, "le ") || begins(v.visible, "Le ")) return replace_article(text, v.start, 3, "");
}

void FRENCH_QUE_MODIFIER::format(const TRANSLATABLE_REFERENCE& argument, const VARIABLE& placeholder,
                                 vhcore::STRING_BUILDER& text) const {
    const VIEW v(text);
    const int32_t form = grammar::argument_form(argument, placeholder);
    if (form == 0 && !text.is_empty()) {
        return grammar::insert_text(text, v.start, first_is(v.visible, five_vowels) ? "qu'" : "que ");
    }
    insert_language_text(text, 0, names().que, form);
}

void register_french_modifiers(TRANSLATION_MANAGER& manager) {
    add<FRENCH_A_LA_MODIFIER>(manager, "\u00E0 la");
    add<FRENCH_A_STADIUM_MODIFIER>(manager, "\u00E0 stadium");
    add<FRENCH_DE_LA_MODIFIER>(manager, "de la");
    add<FRENCH_DE_MODIFIER>(manager, "de");
    add<FRENCH_DE_STADIUM_MODIFIER>(manager, "de stadium");
    add<FRENCH_EQUIPE_DE_MODIFIER>(manager, "\u00E9quipe de");
    add<FRENCH_LE_STADIUM_MODIFIER>(manager, "le stadium");
    add<FRENCH_QUE_MODIFIER>(manager, "que");
}

}  // namespace vhtranslation
