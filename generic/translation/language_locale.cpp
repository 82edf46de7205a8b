#include "generic/translation/language_locale.h"

#include <unicode/locid.h>

#include <cstdlib>
#include <string>

#include "generic/core/unicode_hooks.h"
#include "generic/translation/icu_locale.h"
#include "generic/translation/translation_manager.h"

namespace vhtranslation {

namespace {

// Windows primary language numbers.
enum : uint16_t {
    PRIMARY_CHINESE = 0x04,
    PRIMARY_CZECH = 0x05,
    PRIMARY_DANISH = 0x06,
    PRIMARY_GERMAN = 0x07,
    PRIMARY_GREEK = 0x08,
    PRIMARY_ENGLISH = 0x09,
    PRIMARY_SPANISH = 0x0A,
    PRIMARY_FRENCH = 0x0C,
    PRIMARY_ITALIAN = 0x10,
    PRIMARY_JAPANESE = 0x11,
    PRIMARY_KOREAN = 0x12,
    PRIMARY_DUTCH = 0x13,
    PRIMARY_NORWEGIAN = 0x14,
    PRIMARY_POLISH = 0x15,
    PRIMARY_PORTUGUESE = 0x16,
    PRIMARY_RUSSIAN = 0x19,
    PRIMARY_SWEDISH = 0x1D,
    PRIMARY_THAI = 0x1E,
    PRIMARY_TURKISH = 0x1F,
    PRIMARY_INDONESIAN = 0x21,
};

// Indices of the translation manager's language table.
enum : int32_t {
    ENGLISH = 0,
    KOREAN,
    ITALIAN,
    RUSSIAN,
    NORWEGIAN,
    DANISH,
    SWEDISH,
    GERMAN,
    TURKISH,
    FRENCH,
    ENGLISH_US,
    CZECH,
    POLISH,
    PORTUGUESE,
    SPANISH,
    SPANISH_LATAM,
    DUTCH,
    GREEK,
    PORTUGUESE_BRAZIL,
    CHINESE,
    JAPANESE,
    CHINESE_TRADITIONAL,
    INDONESIAN,
    THAI,
    LANGUAGE_COUNT
};

vhcore::SYMBOL language(int32_t index) { return get_known_language_symbols()[static_cast<size_t>(index)]; }

struct LOCALE_LANGUAGE {
    const char* code;  // ISO 639 code of the POSIX locale name
    uint16_t primary;
};

constexpr LOCALE_LANGUAGE locale_languages[] = {
    {"zh", PRIMARY_CHINESE},    {"cs", PRIMARY_CZECH},     {"da", PRIMARY_DANISH},     {"de", PRIMARY_GERMAN},
    {"el", PRIMARY_GREEK},      {"en", PRIMARY_ENGLISH},   {"es", PRIMARY_SPANISH},    {"fr", PRIMARY_FRENCH},
    {"it", PRIMARY_ITALIAN},    {"ja", PRIMARY_JAPANESE},  {"ko", PRIMARY_KOREAN},     {"nl", PRIMARY_DUTCH},
    {"no", PRIMARY_NORWEGIAN},  {"nb", PRIMARY_NORWEGIAN}, {"nn", PRIMARY_NORWEGIAN},  {"pl", PRIMARY_POLISH},
    {"pt", PRIMARY_PORTUGUESE}, {"ru", PRIMARY_RUSSIAN},   {"sv", PRIMARY_SWEDISH},    {"th", PRIMARY_THAI},
    {"tr", PRIMARY_TURKISH},    {"id", PRIMARY_INDONESIAN}, {"in", PRIMARY_INDONESIAN},
};

struct LOCALE_COUNTRY {
    uint16_t primary;
    const char* country;
    uint16_t sublanguage;
};

// Sublanguages that change the answer; every other country is the default.
constexpr LOCALE_COUNTRY locale_countries[] = {
    {PRIMARY_ENGLISH, "US", 1},    {PRIMARY_ENGLISH, "GB", 2},    {PRIMARY_CHINESE, "TW", 1},
    {PRIMARY_CHINESE, "CN", 2},    {PRIMARY_CHINESE, "HK", 3},    {PRIMARY_CHINESE, "SG", 4},
    {PRIMARY_CHINESE, "MO", 5},    {PRIMARY_PORTUGUESE, "BR", 1}, {PRIMARY_PORTUGUESE, "PT", 2},
};

uint16_t default_sublanguage(uint16_t primary) {
    switch (primary) {
        case PRIMARY_ENGLISH: return 2;     // a country other than the US: British texts
        case PRIMARY_CHINESE: return 2;     // plain "zh": simplified
        case PRIMARY_PORTUGUESE: return 2;  // plain "pt": European
        default: return 1;
    }
}

char lower_ascii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char upper_ascii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

vhcore::SYMBOL language_from_language_id(uint16_t language_id) {
    const uint16_t primary = language_id & 0x3FF;
    const uint16_t sub = language_id >> 10;
    switch (primary) {
        case PRIMARY_CHINESE:
            if (sub == 1 || sub == 3 || sub == 5) return language(CHINESE_TRADITIONAL);
            if (sub == 2 || sub == 4) return language(CHINESE);
            return language(ENGLISH);
        case PRIMARY_CZECH: return language(CZECH);
        case PRIMARY_DANISH: return language(DANISH);
        case PRIMARY_GERMAN: return language(GERMAN);
        case PRIMARY_GREEK: return language(GREEK);
        case PRIMARY_ENGLISH: return language(sub == 1 ? ENGLISH_US : ENGLISH);
        case PRIMARY_SPANISH: return language(SPANISH);
        case PRIMARY_FRENCH: return language(FRENCH);
        case PRIMARY_ITALIAN: return language(ITALIAN);
        case PRIMARY_JAPANESE: return language(JAPANESE);
        case PRIMARY_KOREAN: return language(KOREAN);
        case PRIMARY_DUTCH: return language(DUTCH);
        case PRIMARY_NORWEGIAN: return language(NORWEGIAN);
        case PRIMARY_POLISH: return language(POLISH);
        case PRIMARY_PORTUGUESE: return language(sub == 1 ? PORTUGUESE_BRAZIL : PORTUGUESE);
        case PRIMARY_RUSSIAN: return language(RUSSIAN);
        case PRIMARY_SWEDISH: return language(SWEDISH);
        case PRIMARY_THAI: return language(THAI);
        case PRIMARY_TURKISH: return language(TURKISH);
        case PRIMARY_INDONESIAN: return language(INDONESIAN);
        default: return language(ENGLISH);
    }
}

uint16_t language_id_from_locale_name(std::string_view name) {
    // language[_COUNTRY][.encoding][@modifier]
    const size_t end = name.find_first_of(".@");
    if (end != std::string_view::npos) name = name.substr(0, end);
    const size_t separator = name.find_first_of("_-");
    std::string code(name.substr(0, separator));
    for (char& c : code) c = lower_ascii(c);
    std::string country;
    if (separator != std::string_view::npos) {
        country = name.substr(separator + 1);
        for (char& c : country) c = upper_ascii(c);
    }

    for (const LOCALE_LANGUAGE& entry : locale_languages) {
        if (code != entry.code) continue;
        uint16_t sub = default_sublanguage(entry.primary);
        for (const LOCALE_COUNTRY& known : locale_countries)
            if (known.primary == entry.primary && country == known.country) sub = known.sublanguage;
        return static_cast<uint16_t>(entry.primary | (sub << 10));
    }
    return 0;
}

vhcore::SYMBOL get_keyboard_language() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) return language_from_language_id(language_id_from_locale_name(value));
    }
    return language(ENGLISH);
}

bool make_language_locale(int32_t index, icu::Locale& locale) {
    switch (index) {
        case ENGLISH: locale = icu::Locale::getUK(); return true;
        case KOREAN: locale = icu::Locale::getKorean(); return true;
        case ITALIAN: locale = icu::Locale::getItalian(); return true;
        case RUSSIAN: locale = icu::Locale("ru"); return true;
        case NORWEGIAN: locale = icu::Locale("nob"); return true;
        case DANISH: locale = icu::Locale("da"); return true;
        case SWEDISH: locale = icu::Locale("sv"); return true;
        case GERMAN: locale = icu::Locale::getGerman(); return true;
        case TURKISH: locale = icu::Locale("tr"); return true;
        case FRENCH: locale = icu::Locale::getFrench(); return true;
        case ENGLISH_US: locale = icu::Locale::getUS(); return true;
        case CZECH: locale = icu::Locale("cs"); return true;
        case POLISH: locale = icu::Locale("pl"); return true;
        case PORTUGUESE: locale = icu::Locale("pt"); return true;
        case SPANISH: locale = icu::Locale("es"); return true;
        case SPANISH_LATAM: locale = icu::Locale("es_419"); return true;
        case DUTCH: locale = icu::Locale("nl"); return true;
        case GREEK: locale = icu::Locale("el"); return true;
        case PORTUGUESE_BRAZIL: locale = icu::Locale("pt", "BR"); return true;
        case CHINESE: locale = icu::Locale::getSimplifiedChinese(); return true;
        case JAPANESE: locale = icu::Locale::getJapanese(); return true;
        case CHINESE_TRADITIONAL: locale = icu::Locale::getTraditionalChinese(); return true;
        case INDONESIAN: locale = icu::Locale("id"); return true;
        case THAI: locale = icu::Locale("th"); return true;
        default: return false;
    }
}

void set_language_locale(int32_t index) {
    icu::Locale locale;
    if (!make_language_locale(index, locale)) return;
    if (locale == vhcore::current_icu_locale()) return;
    set_icu_locale(locale);
}

static_assert(LANGUAGE_COUNT == 24);

}  // namespace vhtranslation
