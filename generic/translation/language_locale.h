#pragma once
// Ties the chosen language to the platform and to ICU: the user's language
// guessed from the system, and the ICU locale of each language index that
// comparison and case mapping follow.
#include <cstdint>
#include <string_view>

#include <unicode/uversion.h>

#include "generic/object/symbol.h"

U_NAMESPACE_BEGIN
class Locale;
U_NAMESPACE_END

namespace vhtranslation {

// The language symbol of a Windows language identifier (bits 0-9 primary
// language, bits 10-15 sublanguage); "english" for any language without texts.
// Never "spanish (latam)".
vhcore::SYMBOL language_from_language_id(uint16_t language_id);

// The Windows language identifier of a POSIX locale name such as
// "pt_BR.UTF-8" or "en_US@euro"; 0 for "C", "POSIX", empty or unknown names.
uint16_t language_id_from_locale_name(std::string_view locale_name);

// The language of the user's system: the locale of the environment
// (LC_ALL, then LC_MESSAGES, then LANG) stands in for the keyboard layout.
vhcore::SYMBOL get_keyboard_language();

// The ICU locale of a language index (0-23, the translation manager's
// numbering); false and `locale` untouched for an index outside the table.
bool make_language_locale(int32_t index, icu::Locale& locale);

// Makes the locale of the index current when it differs from the current
// one; an index outside the table keeps the current locale.
void set_language_locale(int32_t index);

}  // namespace vhtranslation
