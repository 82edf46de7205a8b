#pragma once
// The ICU locale objects of the text services: the current locale with its
// collators and word break iterator.
#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class Locale;
U_NAMESPACE_END

namespace vhtranslation {

// Makes a copy of `locale` current with a tertiary-strength collator, a
// secondary-strength (case-ignoring) collator and a word break iterator, and,
// once, the case-ignoring collator of the root locale. The objects replaced
// stay alive until the next call, for readers on other threads. An object ICU
// cannot make stays null.
void set_icu_locale(const icu::Locale& locale);

// Deletes every locale object (current, kept and root) and sets them to null.
void release_icu_locale_objects();

}  // namespace vhtranslation
