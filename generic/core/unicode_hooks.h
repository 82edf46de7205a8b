#pragma once
// Process-wide ICU locale state of the text services and the hooks through
// which higher services (translation, files, graphics) plug into them.
//
// The state is read on any thread without a lock. Whoever changes it keeps
// the replaced objects alive until its next change, so a reader that fetched
// a pointer can finish its call.
#include <atomic>
#include <cstdint>

#include <unicode/uversion.h>

#include "generic/core/string.h"

U_NAMESPACE_BEGIN
class Locale;
class Collator;
class BreakIterator;
U_NAMESPACE_END

namespace vhcore {

struct ICU_LOCALE_STATE {
    // Current objects; null when not set or when ICU could not make them.
    std::atomic<icu::Locale*> locale{nullptr};
    std::atomic<icu::Collator*> collator{nullptr};                    // tertiary strength
    std::atomic<icu::Collator*> collator_ignore_case{nullptr};        // secondary strength
    std::atomic<icu::Collator*> root_collator_ignore_case{nullptr};   // root locale, secondary
    std::atomic<icu::BreakIterator*> word_break_iterator{nullptr};
    // Objects replaced by the last change, deleted at the next one.
    icu::Locale* previous_locale = nullptr;
    icu::Collator* previous_collator = nullptr;
    icu::Collator* previous_collator_ignore_case = nullptr;
    icu::BreakIterator* previous_word_break_iterator = nullptr;
};

ICU_LOCALE_STATE& icu_locale_state();

// The current locale, UK English when none is set.
const icu::Locale& current_icu_locale();

// --- Hooks. Each is null until its service installs it.

// Translation: makes `locale` current (with its collators and word break
// iterator) / deletes every locale object. Without them the text services
// stay on UK English with no collators.
using SET_ICU_LOCALE_HOOK = void (*)(const icu::Locale& locale);
using RELEASE_ICU_LOCALE_OBJECTS_HOOK = void (*)();
void install_icu_locale_hooks(SET_ICU_LOCALE_HOOK set_locale, RELEASE_ICU_LOCALE_OBJECTS_HOOK release_objects);

// Files: the path (system form, folder paths end with '\') of a special
// location such as "application_root"; empty when there is none.
using SPECIAL_LOCATION_PATH_HOOK = STRING (*)(const char* location);
void install_special_location_path_hook(SPECIAL_LOCATION_PATH_HOOK hook);

// Graphics: hands an address to the shell; false when refused or failed.
using OPEN_ADDRESS_HOOK = bool (*)(const STRING& address);
void install_open_address_hook(OPEN_ADDRESS_HOOK hook);

}  // namespace vhcore
