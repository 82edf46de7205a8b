#include "generic/translation/grammar_modifiers.h"

#include <array>
#include <string>

#include "generic/core/unicode.h"
#include "generic/translation/embedded_data.h"
#include "generic/translation/french_grammar.h"
#include "generic/translation/translation.h"
#include "generic/translation/translation_manager.h"
#include "generic/translation/turkish_grammar.h"
#include "generic/translation/variant.h"

namespace vhtranslation {

namespace grammar {

int32_t visible_start(std::string_view text) {
    if (text.empty() || text[0] != EMBEDDED_DATA_MARK) return 0;
    const size_t separator = text.find(EMBEDDED_DATA_SEPARATOR);
    return separator == std::string_view::npos ? static_cast<int32_t>(text.size())
                                               : static_cast<int32_t>(separator + 1);
}

char32_t code_point_at(std::string_view text, int32_t offset) {
    if (offset < 0 || offset >= static_cast<int32_t>(text.size())) return 0;
    // The view may not end in a terminating zero: decode a bounded copy.
    char buffer[5] = {};
    for (int32_t i = 0; i < 4 && offset + i < static_cast<int32_t>(text.size()); ++i) buffer[i] = text[offset + i];
    return vhcore::utf8_decode_code_point(buffer, 0);
}

char32_t last_character(std::string_view text) {
    int32_t end = static_cast<int32_t>(text.size());
    while (end > 0) {
        int32_t start = end - 1;
        while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
        if (text[start] != EMBEDDED_DATA_MARK) return code_point_at(text.substr(0, end), start);
        end = start;
    }
    return 0;
}

int32_t argument_form(const TRANSLATABLE_REFERENCE& argument, const VARIABLE& placeholder) {
    int32_t form = GRAMMAR_FORM_ASK_FORMATTER;
    TRANSLATABLE_REFERENCE target;
    bool is_wrapper = false;
    if (argument) {
        argument->get_target(target, is_wrapper);
        if (is_wrapper) form = argument->get_grammar_form();
    }
    if (form == GRAMMAR_FORM_ASK_FORMATTER) {
        form = placeholder.formatter ? placeholder.formatter->get_grammar_form(target)
                                     : (target ? target->get_grammar_form() : 0);
    }
    return form;
}

vhcore::STRING prefix_text(const vhcore::SYMBOL& name, int32_t form) {
    if (form == GRAMMAR_FORM_NONE) return {};
    const TRANSLATION_MANAGER* manager = TRANSLATION_MANAGER::get_instance_pointer();
    return manager ? manager->find_prefix_word(name, form) : vhcore::STRING();
}

void insert_text(vhcore::STRING_BUILDER& out, int32_t offset, std::string_view text) {
    if (text.empty()) return;
    out.insert(offset, text.data(), static_cast<int32_t>(text.size()));
}

void erase_bytes(vhcore::STRING_BUILDER& out, int32_t offset, int32_t count) {
    if (count <= 0) return;
    // The builder's own erase counts characters; this one counts bytes.
    int32_t last = offset + count - 1;
    const std::string_view text = out.view();
    while (last > offset && (static_cast<unsigned char>(text[last]) & 0xC0) == 0x80) --last;
    const vhcore::STRING_ITERATOR begin = out.begin();
    out.erase_between({begin.block, offset}, {begin.block, last});
}

bool contains_code_point(std::u32string_view set, char32_t c) { return c != 0 && set.find(c) != set.npos; }

}  // namespace grammar

namespace {

using grammar::code_point_at;
using grammar::last_character;
using grammar::visible_start;

bool is_ascii_vowel(char32_t c) { return grammar::contains_code_point(U"AEIOUaeiou", c); }

// Replaces the code point at `offset` by `replacement`, whose UTF-8 form may
// be longer or shorter.
void replace_code_point(vhcore::STRING_BUILDER& out, int32_t offset, char32_t replacement) {
    char buffer[5];
    const int32_t length = vhcore::encode_utf8(buffer, replacement);
    if (length > 0) out.replace_character_at(offset, buffer, length, false);
}

// Appends `ending` unless the last character is in `keep`, where
// `when_kept` goes instead.
void append_ending(vhcore::STRING_BUILDER& text, std::u32string_view keep, const char* when_kept,
                   const char* ending) {
    if (grammar::contains_code_point(keep, last_character(text.view()))) {
        text.append(when_kept);
    } else {
        text.append(ending);
    }
}

// German endings after a final e: the ending's last letter in the e's case.
void append_german_ending(vhcore::STRING_BUILDER& text, const char* ending, char after_e) {
    const char32_t last = last_character(text.view());
    if (last == U'E' || last == U'e') {
        if (after_e) text.append_char(last == U'E' ? static_cast<char>(after_e - 'a' + 'A') : after_e);
    } else {
        text.append(ending);
    }
}

void append_korean(vhcore::STRING_BUILDER& text, const char* after_consonant, const char* after_vowel) {
    switch (korean_final_sound(text)) {
        case 0: text.append(after_consonant); break;
        case 1: text.append(after_vowel); break;
        default: break;
    }
}

void put_article(vhcore::STRING_BUILDER& text, const char* an, const char* a) {
    if (text.is_empty()) return;
    // In front of everything, link data included.
    text.insert(0, takes_an_article(text) ? an : a);
}

// Lower-cases the visible parts only: link data is Base64 and must keep its
// case, or the link can no longer be read back.
std::string lower_keeping_link_data(std::string_view text) {
    std::string lowered;
    lowered.reserve(text.size());
    bool inside_link = false;
    size_t at = 0;
    const auto lower_until = [&](size_t end) {
        if (end > at) {
            lowered.append(vhcore::to_lower_unicode(text.data() + at, static_cast<int32_t>(end - at)).view());
        }
    };
    while (at < text.size()) {
        size_t mark = text.find(EMBEDDED_DATA_MARK, at);
        if (mark == std::string_view::npos) mark = text.size();
        lower_until(mark);
        if (mark == text.size()) break;
        if (inside_link) {
            lowered.push_back(EMBEDDED_DATA_MARK);
            inside_link = false;
            at = mark + 1;
            continue;
        }
        const size_t separator = text.find(EMBEDDED_DATA_SEPARATOR, mark + 1);
        const size_t data_end = separator == std::string_view::npos ? text.size() : separator + 1;
        lowered.append(text.substr(mark, data_end - mark));
        inside_link = separator != std::string_view::npos;
        at = data_end;
    }
    return lowered;
}

template <class T>
void add(TRANSLATION_MANAGER& manager, const char* name) {
    manager.register_modifier(vhcore::SYMBOL::intern(name), FORMATTER_REFERENCE(new T));
}

}  // namespace

bool takes_an_article(const vhcore::STRING_BUILDER& builder) {
    const std::string_view text = builder.view();
    const int32_t length = static_cast<int32_t>(text.size());
    int32_t offset = visible_start(text);
    while (offset < length && !vhcore::is_alphanumeric_character(code_point_at(text, offset))) {
        vhcore::utf8_next_character(text.data(), offset, length);
    }
    if (offset >= length) return false;
    const char32_t c1 = code_point_at(text, offset);
    int32_t next = offset;
    vhcore::utf8_next_character(text.data(), next, length);
    const char32_t c2 = code_point_at(text, next);
    vhcore::utf8_next_character(text.data(), next, length);
    const char32_t c3 = code_point_at(text, next);
    if ((c1 == U'U' || c1 == U'u') && is_ascii_vowel(c3)) return false;
    if (length >= 3) {
        // "one" without case: a one-off.
        const char32_t want[3] = {U'O', U'N', U'E'};
        int32_t at = offset;
        bool matches = true;
        for (char32_t expected : want) {
            if (at >= length || vhcore::upper_code_point(code_point_at(text, at), true) != expected) {
                matches = false;
                break;
            }
            vhcore::utf8_next_character(text.data(), at, length);
        }
        if (matches) return false;
    }
    if (is_ascii_vowel(c1) || c1 == U'8') return true;
    return c1 == U'1' && (c2 == U'1' || c2 == U'8');
}

int16_t korean_final_sound(const vhcore::STRING_BUILDER& builder) {
    if (builder.is_empty()) return -1;
    const char32_t last = last_character(builder.view());
    if (last == 0) return 0;
    if (last >= 0xAC00 && last <= 0xD7A3) return (last - 0xAC00) % 28 == 0 ? 1 : 0;
    if (last >= 0x30 && last <= 0x7A) {
        switch (last) {
            case U'0': case U'3': case U'5': case U'6': case U'8':
            case U'L': case U'M': case U'N': case U'R':
            case U'b': case U'c': case U'g': case U'l': case U'm': case U'n': case U'p':
                return 0;
            default:
                return 1;
        }
    }
    return 0;
}

// ---- case

void FIRST_LETTER_LOWER_MODIFIER::format(const TRANSLATABLE_REFERENCE&, const VARIABLE&,
                                         vhcore::STRING_BUILDER& text) const {
    if (text.is_empty()) return;
    const int32_t start = visible_start(text.view());
    if (start >= text.length()) return;
    replace_code_point(text, start, vhcore::lower_code_point(code_point_at(text.view(), start), false));
}

void LOWERCASE_MODIFIER::format(const TRANSLATABLE_REFERENCE&, const VARIABLE&, vhcore::STRING_BUILDER& text) const {
    if (text.is_empty()) return;
    const std::string lowered = lower_keeping_link_data(text.view());
    text.reset();
    if (text.capacity() < 1024) text.set_capacity(1024);
    text.append(lowered);
}

// ---- English

void APOSTROPHE_MODIFIER::format(const TRANSLATABLE_REFERENCE&, const VARIABLE&, vhcore::STRING_BUILDER& text) const {
    if (text.is_empty()) return;
    append_ending(text, U"sS", "'", "'s");
}

void ENGLISH_AN_ARTICLE_MODIFIER::format(const TRANSLATABLE_REFERENCE&, const VARIABLE&,
                                         vhcore::STRING_BUILDER& text) const {
    put_article(text, "an ", "a ");
}

void ENGLISH_AN_UPPER_ARTICLE_MODIFIER::format(const TRANSLATABLE_REFERENCE&, const VARIABLE&,
                                               vhcore::STRING_BUILDER& text) const {
    put_article(text, "An ", "A ");
}

void ENGLISH_THE_ARTICLE_MODIFIER::format(const TRANSLATABLE_REFERENCE&, const VARIABLE&,
                                          vhcore::STRING_BUILDER&) const {}

void ENGLISH_THE_UPPER_ARTICLE_MODIFIER::format(const TRANSLATABLE_REFERENCE&, const VARIABLE&,
                                                vhcore::STRING_BUILDER&) const {}

// ---- Scandinavian and German

void DANISH_S_MODIFIER::format(const TRANSLATABLE_REFERENCE&, const VARIABLE&, vhcore::STRING_BUILDER& text) const {
    append_ending(text, U"sxzSXZ", "'", "s");
}

void NORWEGIAN_S_MODIFIER::format(const TRANSLATABLE_REFERENCE&, const VARIABLE&,
                                  vhcore::STRING_BUILDER& text) const {
    append_ending(text, U"sxzSXZ", "'", "s");
}

void GERMAN_S_MODIFIER::format(const TRANSLATABLE_REFERENCE&, const VARIABLE&, vhcore::STRING_BUILDER& text) const {
    append_ending(text, U"sxzSXZ\u00DF", "'", "s");
}

void GERMAN_E_MODIFIER::format(const TRANSLATABLE_REFERENCE&, const VARIABLE&, vhcore::STRING_BUILDER& text) const {
    append_german_ending(text, "e", 0);
}

void GERMAN_ER_MODIFIER::format(const TRANSLATABLE_REFERENCE&, const VARIABLE&, vhcore::STRING_BUILDER& text) const {
    append_german_ending(text, "er", 'r');
}

void GERMAN_ES_MODIFIER::format(const TRANSLATABLE_REFERENCE&, const VARIABLE&, vhcore::STRING_BUILDER& text) const {
    append_german_ending(text, "es", 's');
}

void GERMAN_EN_MODIFIER::format(const TRANSLATABLE_REFERENCE&, const VARIABLE&, vhcore::STRING_BUILDER& text) const {
    append_german_ending(text, "en", 'n');
}

void SWEDISH_S_MODIFIER::format(const TRANSLATABLE_REFERENCE&, const VARIABLE&, vhcore::STRING_BUILDER& text) const {
    static constexpr std::array<std::string_view, 9> team_suffixes = {
        " B", " B Trupp", " Reservlag", " Reservtrupp", " Trupp", " U21", " U-21 trupp", " Under 21", " Under 21 trupp",
    };
    const std::string_view view = text.view();
    const int32_t characters = text.character_count();
    for (const std::string_view suffix : team_suffixes) {
        if (characters <= static_cast<int32_t>(suffix.size())) continue;
        if (view.size() < suffix.size() || view.substr(view.size() - suffix.size()) != suffix) continue;
        const int32_t at = static_cast<int32_t>(view.size() - suffix.size());
        int32_t before = at - 1;
        while (before > 0 && (static_cast<unsigned char>(view[before]) & 0xC0) == 0x80) --before;
        if (!grammar::contains_code_point(U"CSXZcsxz", code_point_at(view.substr(0, at), before))) {
            text.insert(at, "s", 1);
        }
        return;
    }
    append_ending(text, U"sxzSXZ", "", "s");
}

// ---- Spanish

void SPANISH_Y_MODIFIER::format(const TRANSLATABLE_REFERENCE&, const VARIABLE&, vhcore::STRING_BUILDER& text) const {
    if (text.is_empty()) return;
    const int32_t start = visible_start(text.view());
    const char32_t first = code_point_at(text.view(), start);
    grammar::insert_text(text, start, first == U'I' || first == U'i' ? "e " : "y ");
}

// ---- Korean

void KOREAN_D_MODIFIER::format(const TRANSLATABLE_REFERENCE&, const VARIABLE&, vhcore::STRING_BUILDER& text) const {
    append_korean(text, "\uACFC", "\uC640");
}
void KOREAN_E_MODIFIER::format(const TRANSLATABLE_REFERENCE&, const VARIABLE&, vhcore::STRING_BUILDER& text) const {
    append_korean(text, "\uC774\uB2E4", "\uB2E4");
}
void KOREAN_F_MODIFIER::format(const TRANSLATABLE_REFERENCE&, const VARIABLE&, vhcore::STRING_BUILDER& text) const {
    append_korean(text, "\uC744", "\uB97C");
}
void KOREAN_H_MODIFIER::format(const TRANSLATABLE_REFERENCE&, const VARIABLE&, vhcore::STRING_BUILDER& text) const {
    append_korean(text, "\uC73C\uB85C", "\uB85C");
}
void KOREAN_R_MODIFIER::format(const TRANSLATABLE_REFERENCE&, const VARIABLE&, vhcore::STRING_BUILDER& text) const {
    append_korean(text, "\uC774", "\uAC00");
}
void KOREAN_S_MODIFIER::format(const TRANSLATABLE_REFERENCE&, const VARIABLE&, vhcore::STRING_BUILDER& text) const {
    append_korean(text, "\uC740", "\uB294");
}

// ---- Greek

void GREEK_FINAL_N_MODIFIER::format(const TRANSLATABLE_REFERENCE& argument, const VARIABLE& placeholder,
                                    vhcore::STRING_BUILDER& text) const {
    static constexpr std::array<std::string_view, 10> keep_starts = {
        "\u03BA", "\u03C0", "\u03C4", "\u03BC\u03C0", "\u03BD\u03C4",
        "\u03B3\u03BA", "\u03C4\u03C3", "\u03C4\u03B6", "\u03BE", "\u03C8",
    };
    std::string prefix(grammar::prefix_text(name_, grammar::argument_form(argument, placeholder)).view());
    // Collect the prefix's code points to find "ην" among its last three.
    std::u32string points;
    for (int32_t at = 0; at < static_cast<int32_t>(prefix.size());) {
        points.push_back(code_point_at(prefix, at));
        vhcore::utf8_next_character(prefix.data(), at, static_cast<int32_t>(prefix.size()));
    }
    const int32_t start = visible_start(text.view());
    if (points.size() >= 2) {
        int32_t found = -1;
        for (size_t i = points.size() >= 3 ? points.size() - 3 : 0; i + 1 < points.size(); ++i) {
            if (vhcore::upper_code_point(points[i], true) == U'\u0397' &&
                vhcore::upper_code_point(points[i + 1], true) == U'\u039D') {
                found = static_cast<int32_t>(i);
                break;
            }
        }
        const std::string_view visible = text.view().substr(start);
        const char32_t first = code_point_at(visible, 0);
        bool drop = found >= 0 && first >= 0x0386 && first <= 0x03E1 &&
                    !grammar::contains_code_point(U"\u0391\u0395\u0397\u0399\u039F\u03A5\u03A9"
                                                  U"\u03B1\u03B5\u03B7\u03B9\u03BF\u03C5\u03C9",
                                                  first);
        for (size_t i = 0; drop && i < keep_starts.size(); ++i) {
            const std::string_view entry = keep_starts[i];
            if (visible.size() < entry.size()) continue;
            if (vhcore::compare_utf8_ignore_case(visible.data(), entry.data(), static_cast<int32_t>(entry.size()),
                                                 static_cast<int32_t>(entry.size()),
                                                 static_cast<int32_t>(entry.size())) == 0) {
                drop = false;
            }
        }
        if (drop) {
            points.erase(static_cast<size_t>(found) + 1, 1);
            prefix.clear();
            char buffer[5];
            for (char32_t c : points) prefix.append(buffer, vhcore::encode_utf8(buffer, c));
        }
    }
    grammar::insert_text(text, start, prefix);
}

// ---- registration

namespace {

// Language names that pick a set of modifiers, interned once.
struct LANGUAGE_NAMES {
    vhcore::SYMBOL korean = vhcore::SYMBOL::intern("korean");
    vhcore::SYMBOL norwegian = vhcore::SYMBOL::intern("norwegian");
    vhcore::SYMBOL danish = vhcore::SYMBOL::intern("danish");
    vhcore::SYMBOL swedish = vhcore::SYMBOL::intern("swedish");
    vhcore::SYMBOL german = vhcore::SYMBOL::intern("german");
    vhcore::SYMBOL turkish = vhcore::SYMBOL::intern("turkish");
    vhcore::SYMBOL french = vhcore::SYMBOL::intern("french");
    vhcore::SYMBOL english = vhcore::SYMBOL::intern("english");
    vhcore::SYMBOL english_us = vhcore::SYMBOL::intern("english (us)");
    vhcore::SYMBOL greek = vhcore::SYMBOL::intern("greek");
    vhcore::SYMBOL spanish = vhcore::SYMBOL::intern("spanish");
    vhcore::SYMBOL spanish_latam = vhcore::SYMBOL::intern("spanish (latam)");
};

const LANGUAGE_NAMES& language_names() {
    static const LANGUAGE_NAMES names;
    return names;
}

}  // namespace

void register_grammar_modifiers(TRANSLATION_MANAGER& manager, const vhcore::SYMBOL& language) {
    add<FIRST_LETTER_UPPER_MODIFIER>(manager, "upper");
    add<FIRST_LETTER_LOWER_MODIFIER>(manager, "lower");
    add<LOWERCASE_MODIFIER>(manager, "lowercase");

    const LANGUAGE_NAMES& names = language_names();
    if (language == names.korean) {
        add<KOREAN_D_MODIFIER>(manager, "d");
        add<KOREAN_E_MODIFIER>(manager, "e");
        add<KOREAN_F_MODIFIER>(manager, "f");
        add<KOREAN_H_MODIFIER>(manager, "h");
        add<KOREAN_R_MODIFIER>(manager, "r");
        add<KOREAN_S_MODIFIER>(manager, "s");
    } else if (language == names.norwegian) {
        add<NORWEGIAN_S_MODIFIER>(manager, "s");
    } else if (language == names.danish) {
        add<DANISH_S_MODIFIER>(manager, "s");
    } else if (language == names.swedish) {
        add<SWEDISH_S_MODIFIER>(manager, "s");
    } else if (language == names.german) {
        add<GERMAN_S_MODIFIER>(manager, "s");
        add<GERMAN_ER_MODIFIER>(manager, "er");
        add<GERMAN_E_MODIFIER>(manager, "e");
        add<GERMAN_ES_MODIFIER>(manager, "es");
        add<GERMAN_EN_MODIFIER>(manager, "en");
    } else if (language == names.turkish) {
        register_turkish_modifiers(manager);
    } else if (language == names.french) {
        register_french_modifiers(manager);
    } else if (language == names.english || language == names.english_us) {
        add<APOSTROPHE_MODIFIER>(manager, "s");
        add<ENGLISH_AN_ARTICLE_MODIFIER>(manager, "an");
        add<ENGLISH_AN_UPPER_ARTICLE_MODIFIER>(manager, "An");
        add<ENGLISH_THE_ARTICLE_MODIFIER>(manager, "the");
        add<ENGLISH_THE_UPPER_ARTICLE_MODIFIER>(manager, "The");
    } else if (language == names.greek) {
        // The last name has a capital tau: "ΣΤον", not "Στον".
        for (const char* name : {"\u03C4\u03BF\u03BD", "\u03A4\u03BF\u03BD", "\u03C3\u03C4\u03BF\u03BD",
                                 "\u03A3\u03A4\u03BF\u03BD"}) {
            const vhcore::SYMBOL key = vhcore::SYMBOL::intern(name);
            manager.register_modifier(key, FORMATTER_REFERENCE(new GREEK_FINAL_N_MODIFIER(key)));
        }
    } else if (language == names.spanish || language == names.spanish_latam) {
        add<SPANISH_Y_MODIFIER>(manager, "y");
    }
}

void register_language_modifiers(TRANSLATION_MANAGER& manager) {
    register_grammar_modifiers(manager, manager.get_language());
}

}  // namespace vhtranslation
