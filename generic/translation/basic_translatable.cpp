#include "generic/translation/basic_translatable.h"

#include <cmath>
#include <mutex>

#include "generic/memory/size_class_allocator.h"
#include "generic/translation/translation.h"
#include "generic/translation/translation_manager.h"

namespace vhtranslation {

namespace {

// Translation ids of the scale words, in SCALE_WORDS order.
constexpr uint32_t kScaleWordIds[SCALE_WORDS::COUNT] = {249680, 249681, 249682, 249683, 329259, 329260};

const vhcore::SYMBOL& language_symbol(int which) {
    static const vhcore::SYMBOL names[] = {
        vhcore::SYMBOL::intern("norwegian"),
        vhcore::SYMBOL::intern("chinese"),
        vhcore::SYMBOL::intern("chinese (traditional)"),
        vhcore::SYMBOL::intern("korean"),
    };
    return names[which];
}
const vhcore::SYMBOL& norwegian() { return language_symbol(0); }
const vhcore::SYMBOL& chinese() { return language_symbol(1); }
const vhcore::SYMBOL& chinese_traditional() { return language_symbol(2); }
const vhcore::SYMBOL& korean() { return language_symbol(3); }

vhcore::SYMBOL current_language() {
    const TRANSLATION_MANAGER* manager = TRANSLATION_MANAGER::get_instance_pointer();
    return manager ? manager->get_language() : vhcore::SYMBOL();
}

bool counts_in_ten_thousands(const vhcore::SYMBOL& language) {
    return language == chinese() || language == chinese_traditional() || language == korean();
}

int32_t plural_form_of(int64_t number) {
    const TRANSLATION_MANAGER* manager = TRANSLATION_MANAGER::get_instance_pointer();
    if (!manager) return 0;
    const vhcore::REFERENCE_COUNTER<LANGUAGE_HELPER> helper = manager->get_language_helper();
    return helper ? helper->get_plural_form(number) : 0;
}

const NUMBER_GROUPED_TRANSLATABLE* as_number_grouped(const TRANSLATABLE_REFERENCE& target) {
    return dynamic_cast<const NUMBER_GROUPED_TRANSLATABLE*>(target.get());
}

// Hands the value to the other number_grouped formatter of `name`; nothing is
// written when none is registered.
void format_with(const vhcore::SYMBOL& name, const TRANSLATABLE_REFERENCE& target, const VARIABLE& placeholder,
                 vhcore::STRING_BUILDER& out) {
    const TRANSLATION_MANAGER* manager = TRANSLATION_MANAGER::get_instance_pointer();
    if (!manager) return;
    const FORMATTER_REFERENCE formatter =
        manager->find_formatter(make_formatter_key(number_grouped_symbol().get_name(), name.get_name()));
    if (formatter) formatter->format(target, placeholder, out);
}

// The scale word cache. Words are rendered outside the lock: rendering takes
// the manager's lock, and a thread loading a language must not wait on us.
struct SCALE_WORD_CACHE {
    std::mutex lock;
    vhcore::SYMBOL language;
    SCALE_WORDS words;
};

SCALE_WORD_CACHE& scale_word_cache() {
    static SCALE_WORD_CACHE cache;
    return cache;
}

TRANSLATABLE_REFERENCE make_integer(int64_t value) {
    return TRANSLATABLE_REFERENCE(new INTEGER_TRANSLATABLE(value));
}

TRANSLATABLE_REFERENCE make_real(double value) {
    return TRANSLATABLE_REFERENCE(new REAL_TRANSLATABLE(value));
}

// Interned at start-up so that rendering threads only read the table.
[[maybe_unused]] const bool g_symbols_interned = [] {
    number_grouped_symbol();
    number_symbol();
    fraction_symbol();
    long_symbol();
    string_symbol();
    return true;
}();

}  // namespace

const vhcore::SYMBOL& number_grouped_symbol() {
    static const vhcore::SYMBOL symbol = vhcore::SYMBOL::intern("number_grouped");
    return symbol;
}
const vhcore::SYMBOL& number_symbol() {
    static const vhcore::SYMBOL symbol = vhcore::SYMBOL::intern("number");
    return symbol;
}
const vhcore::SYMBOL& fraction_symbol() {
    static const vhcore::SYMBOL symbol = vhcore::SYMBOL::intern("fraction");
    return symbol;
}
const vhcore::SYMBOL& long_symbol() {
    static const vhcore::SYMBOL symbol = vhcore::SYMBOL::intern("long");
    return symbol;
}

void* POOLED_TRANSLATABLE::operator new(size_t size) { return vhcore::stl_pool_allocate_multi_threaded(size); }
void POOLED_TRANSLATABLE::operator delete(void* block, size_t size) {
    vhcore::stl_pool_free_multi_threaded(block, size);
}

NUMBER_GROUPED_TRANSLATABLE::NUMBER_GROUPED_TRANSLATABLE(double v, uint8_t decimal_count, int32_t decimal_sep,
                                                         int32_t group_sep, uint8_t precise)
    : value(v), decimal_separator(decimal_sep), group_separator(group_sep), decimals(decimal_count),
      precise_thousands(precise) {
    register_number_grouped_formatters();
}

int32_t INTEGER_TRANSLATABLE::get_grammar_form() const { return plural_form_of(value); }

int32_t REAL_TRANSLATABLE::get_grammar_form() const { return plural_form_of(get_integer()); }

int64_t REAL_TRANSLATABLE::get_integer() const {
    // Converting a double outside the int64 range is undefined; saturate.
    if (std::isnan(value)) return 0;
    if (value >= 9.2233720368547758e18) return INT64_MAX;
    if (value <= -9.2233720368547758e18) return INT64_MIN;
    return static_cast<int64_t>(value);
}

TRANSLATABLE_REFERENCE make_integer_translatable_8(const int8_t& value) { return make_integer(value); }
TRANSLATABLE_REFERENCE make_integer_translatable_8u(const uint8_t& value) { return make_integer(value); }
TRANSLATABLE_REFERENCE make_integer_translatable_16s(const int16_t& value) { return make_integer(value); }
TRANSLATABLE_REFERENCE make_integer_translatable_16(const uint16_t& value) { return make_integer(value); }
TRANSLATABLE_REFERENCE make_integer_translatable(const int32_t& value) { return make_integer(value); }
TRANSLATABLE_REFERENCE make_integer_translatable_32u(const uint32_t& value) { return make_integer(value); }
TRANSLATABLE_REFERENCE make_integer_translatable_64(const int64_t& value) { return make_integer(value); }
TRANSLATABLE_REFERENCE make_real_translatable_float(const float& value) { return make_real(value); }
TRANSLATABLE_REFERENCE make_real_translatable(const double& value) { return make_real(value); }

void register_number_grouped_formatters() {
    static std::mutex lock;
    std::lock_guard<std::mutex> guard(lock);
    TRANSLATION_MANAGER* manager = TRANSLATION_MANAGER::get_instance_pointer();
    if (!manager) return;
    // Checked per manager: a manager made anew starts with an empty registry.
    static const vhcore::SYMBOL key =
        make_formatter_key(number_grouped_symbol().get_name(), default_symbol().get_name());
    if (manager->has_formatter(key)) return;
    manager->register_formatter(FORMATTER_REFERENCE(new NWG_DEFAULT_FORMATTER()));
    manager->register_formatter(FORMATTER_REFERENCE(new NWG_LONG_FORMATTER()));
}

NUMBER_DIGITS format_number_grouped_digits(const NUMBER_GROUPED_TRANSLATABLE& number) {
    return make_number_digits(number.value, number.decimals, number.decimal_separator);
}

SCALE_WORDS get_scale_words() {
    SCALE_WORD_CACHE& cache = scale_word_cache();
    for (;;) {
        const vhcore::SYMBOL language = current_language();
        {
            std::lock_guard<std::mutex> guard(cache.lock);
            if (cache.language == language) return cache.words;
        }
        SCALE_WORDS fresh;
        if (TRANSLATION_MANAGER* manager = TRANSLATION_MANAGER::get_instance_pointer()) {
            for (int i = 0; i < SCALE_WORDS::COUNT; ++i)
                fresh.words[i] = manager->get_translation(kScaleWordIds[i]).get_string(false);
        }
        if (language == norwegian()) fresh.words[0] = vhcore::STRING();
        std::lock_guard<std::mutex> guard(cache.lock);
        // Kept only when the language did not change while the words were
        // rendered; otherwise look again.
        if (current_language() == language) {
            cache.language = language;
            cache.words = fresh;
            return fresh;
        }
    }
}

void NWG_DEFAULT_FORMATTER::format(const TRANSLATABLE_REFERENCE& target, const VARIABLE& placeholder,
                                   vhcore::STRING_BUILDER& out) const {
    const NUMBER_GROUPED_TRANSLATABLE* number = as_number_grouped(target);
    if (!number) return;
    const SCALE_WORDS words = get_scale_words();
    const NUMBER_DIGITS digits = format_number_grouped_digits(*number);
    const bool four_digit = counts_in_ten_thousands(current_language());
    if (!append_scale_word_text(out, digits, number->decimal_separator, number->precise_thousands != 0, four_digit,
                                words))
        format_with(long_symbol(), target, placeholder, out);
}

void NWG_LONG_FORMATTER::format(const TRANSLATABLE_REFERENCE& target, const VARIABLE& placeholder,
                                vhcore::STRING_BUILDER& out) const {
    const NUMBER_GROUPED_TRANSLATABLE* number = as_number_grouped(target);
    if (!number) return;
    const vhcore::SYMBOL language = current_language();
    const NUMBER_DIGITS digits = format_number_grouped_digits(*number);
    if (counts_in_ten_thousands(language) && std::fmod(number->value, 10000.0) == 0.0) {
        // Whole ten-thousands read better with the scale word, unless that
        // printer would hand the value straight back (no thousands word):
        // then the digits are grouped here.
        if (!scale_words_need_grouping(digits, true, get_scale_words())) {
            format_with(default_symbol(), target, placeholder, out);
            return;
        }
    }
    const int32_t group_size = (language == chinese() || language == chinese_traditional()) ? 4 : 3;
    out.reset(vhcore::STRING_BUILDER::DEFAULT_CAPACITY);
    append_digit_grouped_text(out, digits, number->group_separator, group_size);
}

}  // namespace vhtranslation
