#include "generic/translation/turkish_grammar.h"

#include <mutex>
#include <string>

#include "generic/translation/embedded_data.h"
#include "generic/translation/translation_manager.h"

namespace vhtranslation {

namespace {

constexpr std::u32string_view back_vowels = U"aouAIOU\u0131";
constexpr std::u32string_view front_vowels = U"eiEI\u00F6\u00D6\u00FC\u00DC";
constexpr std::u32string_view vowels = U"eiEI\u00F6\u00D6\u00FC\u00DCaouAIOU\u0131";
constexpr std::u32string_view voiceless_consonants = U"fstkshpFSTKSHP\u00E7\u00C7\u015F\u015E";

enum class VOWEL_CLASS { NONE, I, U, DOTLESS_I, U_UMLAUT };

std::mutex& brand_lock() {
    static std::mutex lock;
    return lock;
}

vhcore::STRING& brand_word() {
    static vhcore::STRING word;
    return word;
}

// Steps back one whole character from `end`.
int32_t previous_character(std::string_view text, int32_t end) {
    int32_t start = end - 1;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    return start;
}

// End of the text without its trailing link end marks.
int32_t end_without_marks(std::string_view text) {
    int32_t end = static_cast<int32_t>(text.size());
    while (end > 0 && text[end - 1] == EMBEDDED_DATA_MARK) --end;
    return end;
}

char32_t last_vowel(std::string_view text) {
    for (int32_t end = static_cast<int32_t>(text.size()); end > 0;) {
        const int32_t start = previous_character(text, end);
        const char32_t c = grammar::code_point_at(text.substr(0, end), start);
        if (grammar::contains_code_point(vowels, c)) return c;
        end = start;
    }
    return 0;
}

VOWEL_CLASS vowel_class(const vhcore::STRING_BUILDER& text) {
    switch (last_vowel(text.view())) {
        case U'E': case U'I': case U'e': case U'i': return VOWEL_CLASS::I;
        case U'O': case U'U': case U'o': case U'u': return VOWEL_CLASS::U;
        case U'A': case U'a': case U'\u0131': return VOWEL_CLASS::DOTLESS_I;
        case U'\u00D6': case U'\u00DC': case U'\u00F6': case U'\u00FC': return VOWEL_CLASS::U_UMLAUT;
        default: return VOWEL_CLASS::NONE;
    }
}

bool is_back(const vhcore::STRING_BUILDER& text) { return turkish_last_vowel_is_back(text); }
bool is_front(const vhcore::STRING_BUILDER& text) {
    return grammar::contains_code_point(front_vowels, last_vowel(text.view()));
}
bool ends_in_vowel(const vhcore::STRING_BUILDER& text) {
    return grammar::contains_code_point(vowels, grammar::last_character(text.view()));
}
bool ends_voiceless(const vhcore::STRING_BUILDER& text) {
    return grammar::contains_code_point(voiceless_consonants, grammar::last_character(text.view()));
}

bool is_brand_exception(const vhcore::STRING_BUILDER& text) {
    std::lock_guard<std::mutex> hold(brand_lock());
    const vhcore::STRING& brand = brand_word();
    if (brand.is_empty()) return false;
    const std::string_view visible = text.view().substr(grammar::visible_start(text.view()));
    const std::string_view word = brand.view().substr(0, 6 <= brand.length() ? 6 : brand.length());
    return visible.substr(0, word.size()) == word;
}

// The ending by vowel class: i, u, dotless i, u with umlaut; none appends nothing.
void append_by_class(vhcore::STRING_BUILDER& text, VOWEL_CLASS vowel, const char* i, const char* u,
                     const char* dotless_i, const char* u_umlaut) {
    switch (vowel) {
        case VOWEL_CLASS::I: text.append(i); break;
        case VOWEL_CLASS::U: text.append(u); break;
        case VOWEL_CLASS::DOTLESS_I: text.append(dotless_i); break;
        case VOWEL_CLASS::U_UMLAUT: text.append(u_umlaut); break;
        case VOWEL_CLASS::NONE: break;
    }
}

template <class T>
void add(TRANSLATION_MANAGER& manager, const char* name) {
    manager.register_modifier(vhcore::SYMBOL::intern(name), FORMATTER_REFERENCE(new T));
}

}  // namespace

char32_t turkish_last_vowel(const vhcore::STRING_BUILDER& text) { return last_vowel(text.view()); }

bool turkish_last_vowel_is_back(const vhcore::STRING_BUILDER& text) {
    return grammar::contains_code_point(back_vowels, last_vowel(text.view()));
}

void set_turkish_brand_exception(const vhcore::STRING& word) {
    std::lock_guard<std::mutex> hold(brand_lock());
    brand_word() = word;
}

void TURKISH_ABLATIVE_MODIFIER::format(const TRANSLATABLE_REFERENCE&, const VARIABLE&,
                                       vhcore::STRING_BUILDER& text) const {
    const bool back = is_back(text);
    if (ends_voiceless(text)) return text.append(back ? "'tan" : "'ten");
    text.append(back || is_brand_exception(text) ? "'dan" : "'den");
}

void TURKISH_ACCUSATIVE_MODIFIER::format(const TRANSLATABLE_REFERENCE&, const VARIABLE&,
                                         vhcore::STRING_BUILDER& text) const {
    if (ends_in_vowel(text)) {
        append_by_class(text, vowel_class(text), "'yi", "'yu", "'y\u0131", "'y\u00FC");
    } else {
        append_by_class(text, vowel_class(text), "'i", "'u", "'\u0131", "'\u00FC");
    }
}

void TURKISH_CONTAINING_MODIFIER::format(const TRANSLATABLE_REFERENCE&, const VARIABLE&,
                                         vhcore::STRING_BUILDER& text) const {
    append_by_class(text, vowel_class(text), "li", "lu", "l\u0131", "l\u00FC");
}

void TURKISH_DATIVE_MODIFIER::format(const TRANSLATABLE_REFERENCE&, const VARIABLE&,
                                     vhcore::STRING_BUILDER& text) const {
    switch (grammar::last_character(text.view())) {
        case U'i': return text.append("'ne");
        case U'u': return text.append("'nu");
        case U'\u00FC': return text.append("'n\u00FC");
        case U'\u0131': return text.append("'na");
        default: break;
    }
    if (!ends_in_vowel(text)) return text.append(is_back(text) ? "'a" : "'e");
    if (is_back(text)) return text.append("'ya");
    if (is_front(text)) text.append("'ye");
}

void TURKISH_LOCATIVE_MODIFIER::format(const TRANSLATABLE_REFERENCE&, const VARIABLE&,
                                       vhcore::STRING_BUILDER& text) const {
    const bool back = is_back(text);
    if (ends_voiceless(text)) return text.append(back ? "'ta" : "'te");
    const std::string_view view = text.view();
    const int32_t end = end_without_marks(view);
    int32_t start = end;
    // The link separator bounds the word too, so a linked one-word name is seen.
    while (start > 0 && view[start - 1] != ' ' && view[start - 1] != EMBEDDED_DATA_MARK &&
           view[start - 1] != EMBEDDED_DATA_SEPARATOR) {
        --start;
    }
    const std::string_view word = view.substr(start, end - start);
    if (word == "Ligi" || word == "Elemeleri") return text.append("'nde");
    text.append(back ? "'da" : "'de");
}

void TURKISH_LU_MODIFIER::format(const TRANSLATABLE_REFERENCE&, const VARIABLE&, vhcore::STRING_BUILDER& text) const {
    const std::string_view view = text.view();
    const int32_t end = end_without_marks(view);
    if (end < 2 || view[end - 1] != '0') return;
    const int32_t before = previous_character(view, end - 1);
    switch (grammar::code_point_at(view.substr(0, end - 1), before)) {
        case U'1': case U'3': text.append("'lu"); break;
        case U'2': case U'5': case U'7': case U'8': text.append("'li"); break;
        case U'4': case U'6': case U'9': text.append("'l\u0131"); break;
        default: break;
    }
}

void TURKISH_POSSESSIVE_MODIFIER::format(const TRANSLATABLE_REFERENCE&, const VARIABLE&,
                                         vhcore::STRING_BUILDER& text) const {
    const std::string_view view = text.view();
    const int32_t end = end_without_marks(view);
    if (end >= 2 && view[end - 1] == 'y' && (view[end - 2] == 'd' || view[end - 2] == 't')) {
        return text.append("'nin");
    }
    const VOWEL_CLASS vowel = vowel_class(text);
    if (ends_in_vowel(text)) return append_by_class(text, vowel, "'nin", "'nun", "'n\u0131n", "n\u00FCn");
    if (vowel == VOWEL_CLASS::U) return text.append("'un");
    if (vowel == VOWEL_CLASS::DOTLESS_I) return text.append("'\u0131n");
    if (is_brand_exception(text)) return text.append("'un");
    append_by_class(text, vowel, "'in", "", "", "'\u00FCn");
}

void register_turkish_modifiers(TRANSLATION_MANAGER& manager) {
    add<TURKISH_ABLATIVE_MODIFIER>(manager, "abl");
    add<TURKISH_ACCUSATIVE_MODIFIER>(manager, "acc");
    add<TURKISH_CONTAINING_MODIFIER>(manager, "con");
    add<TURKISH_DATIVE_MODIFIER>(manager, "dat");
    add<TURKISH_LOCATIVE_MODIFIER>(manager, "loc");
    add<TURKISH_LU_MODIFIER>(manager, "lu");
    add<TURKISH_POSSESSIVE_MODIFIER>(manager, "pos");
}

}  // namespace vhtranslation
