#include "generic/translation/icu_locale.h"

#include <unicode/brkiter.h>
#include <unicode/coll.h>
#include <unicode/locid.h>

#include <mutex>

#include "generic/core/unicode_hooks.h"

namespace vhtranslation {

namespace {

// Changes are serialised; readers go without a lock.
std::mutex g_change_mutex;

icu::Collator* make_collator(const icu::Locale& locale, icu::Collator::ECollationStrength strength) {
    UErrorCode status = U_ZERO_ERROR;
    icu::Collator* collator = icu::Collator::createInstance(locale, status);
    if (U_FAILURE(status) || !collator) {
        delete collator;
        return nullptr;
    }
    collator->setStrength(strength);
    return collator;
}

[[maybe_unused]] const bool g_hooks_installed =
    (vhcore::install_icu_locale_hooks(&set_icu_locale, &release_icu_locale_objects), true);

}  // namespace

void set_icu_locale(const icu::Locale& locale) {
    std::lock_guard<std::mutex> lock(g_change_mutex);
    vhcore::ICU_LOCALE_STATE& state = vhcore::icu_locale_state();

    delete state.previous_locale;
    delete state.previous_collator;
    delete state.previous_collator_ignore_case;
    delete state.previous_word_break_iterator;

    UErrorCode status = U_ZERO_ERROR;
    icu::BreakIterator* words = icu::BreakIterator::createWordInstance(locale, status);
    if (U_FAILURE(status)) {
        delete words;
        words = nullptr;
    }
    state.previous_locale = state.locale.exchange(new icu::Locale(locale));
    state.previous_collator = state.collator.exchange(make_collator(locale, icu::Collator::TERTIARY));
    state.previous_collator_ignore_case =
        state.collator_ignore_case.exchange(make_collator(locale, icu::Collator::SECONDARY));
    state.previous_word_break_iterator = state.word_break_iterator.exchange(words);

    if (!state.root_collator_ignore_case.load()) {
        state.root_collator_ignore_case.store(make_collator(icu::Locale::getRoot(), icu::Collator::SECONDARY));
    }
}

void release_icu_locale_objects() {
    std::lock_guard<std::mutex> lock(g_change_mutex);
    vhcore::ICU_LOCALE_STATE& state = vhcore::icu_locale_state();
    delete state.locale.exchange(nullptr);
    delete state.collator.exchange(nullptr);
    delete state.collator_ignore_case.exchange(nullptr);
    delete state.word_break_iterator.exchange(nullptr);
    // The root collator goes too: ICU may be cleaned up right after this.
    delete state.root_collator_ignore_case.exchange(nullptr);
    delete state.previous_locale;
    delete state.previous_collator;
    delete state.previous_collator_ignore_case;
    delete state.previous_word_break_iterator;
    state.previous_locale = nullptr;
    state.previous_collator = nullptr;
    state.previous_collator_ignore_case = nullptr;
    state.previous_word_break_iterator = nullptr;
}

}  // namespace vhtranslation
