#pragma once
// Turkish case endings, chosen by vowel harmony.
#include "generic/translation/grammar_modifiers.h"

namespace vhtranslation {

VHTRANSLATION_DECLARE_MODIFIER(TURKISH_ABLATIVE_MODIFIER)
VHTRANSLATION_DECLARE_MODIFIER(TURKISH_ACCUSATIVE_MODIFIER)
VHTRANSLATION_DECLARE_MODIFIER(TURKISH_CONTAINING_MODIFIER)
VHTRANSLATION_DECLARE_MODIFIER(TURKISH_DATIVE_MODIFIER)
VHTRANSLATION_DECLARE_MODIFIER(TURKISH_LOCATIVE_MODIFIER)
VHTRANSLATION_DECLARE_MODIFIER(TURKISH_LU_MODIFIER)
VHTRANSLATION_DECLARE_MODIFIER(TURKISH_POSSESSIVE_MODIFIER)

char32_t turkish_last_vowel(const vhcore::STRING_BUILDER& text);
bool turkish_last_vowel_is_back(const vhcore::STRING_BUILDER& text);

// A brand whose spoken ending is back although its last written vowel is
// front (six characters); empty by default, when no name is an exception.
void set_turkish_brand_exception(const vhcore::STRING& word);

void register_turkish_modifiers(TRANSLATION_MANAGER& manager);

}  // namespace vhtranslation
