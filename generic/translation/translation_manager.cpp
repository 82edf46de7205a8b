#include "generic/translation/translation_manager.h"

#include <map>
#include <string>

#include "generic/streams/stream.h"

namespace vhtranslation {

namespace {

struct KNOWN_LANGUAGE {
    const char* name;
    const char* locale_code;
};

constexpr KNOWN_LANGUAGE known_languages[] = {
    {"english", "en_GB"},         {"korean", "ko_KR"},          {"italian", "it_IT"},
    {"russian", "ru_RU"},         {"norwegian", "no_NO"},       {"danish", "da_DK"},
    {"swedish", "sv_SE"},         {"german", "de_DE"},          {"turkish", "tr_TR"},
    {"french", "fr_FR"},          {"english (us)", "en_US"},    {"czech", "cs_CZ"},
    {"polish", "pl_PL"},          {"portuguese", "pt_PT"},      {"spanish", "es_ES"},
    {"spanish (latam)", "es_419"}, {"dutch", "nl_NL"},          {"greek", "el_GR"},
    {"portuguese (bra)", "pt_BR"}, {"chinese", "zh_CN"},        {"japanese", "ja_JP"},
    {"chinese (traditional)", "zh_TW"}, {"indonesian", "id_ID"}, {"thai", "th_TH"},
};

const std::map<std::string, int32_t, std::less<>>& language_indices() {
    static const std::map<std::string, int32_t, std::less<>> indices = [] {
        std::map<std::string, int32_t, std::less<>> made;
        int32_t index = 0;
        for (const KNOWN_LANGUAGE& language : known_languages) made.emplace(language.name, index++);
        return made;
    }();
    return indices;
}

[[maybe_unused]] const bool languages_made = (get_known_language_symbols(), language_indices(), true);

const vhcore::STRING& empty_text() { return vhcore::STRING::empty_string(); }

const vhcore::STRING& find_word(const WORD_TABLE& table, const vhcore::SYMBOL& key, int32_t form) {
    const auto word = table.find(key);
    if (word == table.end()) return empty_text();
    const auto text = word->second.find(form);
    return text == word->second.end() ? empty_text() : text->second;
}

}  // namespace

const std::vector<vhcore::SYMBOL>& get_known_language_symbols() {
    static const std::vector<vhcore::SYMBOL> symbols = [] {
        std::vector<vhcore::SYMBOL> made;
        for (const KNOWN_LANGUAGE& language : known_languages) made.push_back(vhcore::SYMBOL::intern(language.name));
        return made;
    }();
    return symbols;
}

int32_t get_language_index(const vhcore::STRING& language) {
    const auto& indices = language_indices();
    const auto found = indices.find(language.view());
    return found == indices.end() ? -1 : found->second;
}

vhcore::STRING get_locale_code(const vhcore::STRING& language) {
    const int32_t index = get_language_index(language);
    return vhcore::STRING(index < 0 ? "en_GB" : known_languages[index].locale_code);
}

int32_t ITALIAN_LANGUAGE_HELPER::get_plural_form(int64_t number) const {
    if (number < 0) return 5;
    int64_t lead = number;
    if (number >= 12) {
        int64_t x = number;
        for (;;) {
            lead = x / 10;
            if (x <= 119) break;
            x = lead;
        }
    }
    if (lead == 1) return 8;
    if (lead == 8 || lead == 11) return 6;
    return 5;
}

int32_t RUSSIAN_LANGUAGE_HELPER::get_plural_form(int64_t number) const {
    const int64_t d1 = number % 10;
    const int64_t d2 = number % 100;
    const bool teen = d2 >= 11 && d2 <= 14;
    if (d1 == 1 && !teen) return 5;
    if (d1 >= 2 && d1 <= 4 && !teen) return 6;
    return 7;
}

vhcore::REFERENCE_COUNTER<LANGUAGE_HELPER> make_language_helper(const vhcore::SYMBOL& language) {
    const auto& symbols = get_known_language_symbols();
    if (language == symbols[2]) return vhcore::REFERENCE_COUNTER<LANGUAGE_HELPER>(new ITALIAN_LANGUAGE_HELPER);
    if (language == symbols[3]) return vhcore::REFERENCE_COUNTER<LANGUAGE_HELPER>(new RUSSIAN_LANGUAGE_HELPER);
    return {};
}

FORMATTER* TRANSLATION_MANAGER::RESOLVER::find_modifier(const vhcore::SYMBOL& name) const {
    const auto found = owner_.imp_.modifiers.find(name);
    return found == owner_.imp_.modifiers.end() ? nullptr : found->second.get();
}

namespace {
std::atomic<uint64_t> last_manager_serial{0};
}

TRANSLATION_MANAGER::TRANSLATION_MANAGER() : serial_(last_manager_serial.fetch_add(1, std::memory_order_relaxed) + 1) {}

TRANSLATION_MANAGER::~TRANSLATION_MANAGER() {
    if (get_default_modifier_resolver() == &resolver_) set_default_modifier_resolver(nullptr);
    {
        std::lock_guard<std::recursive_mutex> hold(imp_.lock);
        imp_.table.clear();
        imp_.pending.clear();
        imp_.entries.clear();
        imp_.loaded_entries.clear();
        if (imp_.base_cache_stream) imp_.base_cache_stream->release_reference();
        if (imp_.changes_cache_stream) imp_.changes_cache_stream->release_reference();
        imp_.base_cache_stream = nullptr;
        imp_.changes_cache_stream = nullptr;
    }
}

TRANSLATION_MANAGER* TRANSLATION_MANAGER::create(const CREATION_ARGUMENTS& arguments) {
    destroy_instance();
    TRANSLATION_MANAGER* manager = create_instance();
    manager->imp_.requested_language = arguments.requested_language;
    manager->imp_.no_language_files = arguments.no_language_files ? 1 : 0;
    set_default_modifier_resolver(&manager->resolver_);
    register_default_string_formatter();
    if (arguments.register_formatters) arguments.register_formatters();
    return manager;
}

void TRANSLATION_MANAGER::register_formatter(const FORMATTER_REFERENCE& formatter) {
    if (!formatter) return;
    imp_.formatters[make_formatter_key(formatter->get_type().get_name(), formatter->get_name().get_name())] =
        formatter;
}

void TRANSLATION_MANAGER::register_modifier(const vhcore::SYMBOL& name, const FORMATTER_REFERENCE& modifier) {
    imp_.modifiers[name] = modifier;
}

FORMATTER_REFERENCE TRANSLATION_MANAGER::find_formatter(const vhcore::SYMBOL& key) const {
    const auto found = imp_.formatters.find(key);
    return found == imp_.formatters.end() ? FORMATTER_REFERENCE() : found->second;
}

bool TRANSLATION_MANAGER::has_formatter(const vhcore::SYMBOL& key) const {
    return imp_.formatters.find(key) != imp_.formatters.end();
}

FORMATTER_REFERENCE TRANSLATION_MANAGER::find_modifier(const vhcore::SYMBOL& name) const {
    return FORMATTER_REFERENCE(resolver_.find_modifier(name));
}

void TRANSLATION_MANAGER::set_language(const vhcore::SYMBOL& language) {
    std::lock_guard<std::recursive_mutex> hold(imp_.lock);
    imp_.language_helper = make_language_helper(language);
    imp_.current_language.store(language, std::memory_order_release);
}

vhcore::REFERENCE_COUNTER<LANGUAGE_HELPER> TRANSLATION_MANAGER::get_language_helper() const {
    std::lock_guard<std::recursive_mutex> hold(imp_.lock);
    return imp_.language_helper;
}

const vhcore::STRING& TRANSLATION_MANAGER::find_prefix_word(const vhcore::SYMBOL& key, int32_t form) const {
    return find_word(imp_.prefix_words, key, form);
}

const vhcore::STRING& TRANSLATION_MANAGER::find_suffix_word(const vhcore::SYMBOL& key, int32_t form) const {
    return find_word(imp_.suffix_words, key, form);
}

bool TRANSLATION_MANAGER::is_language_allowed(const vhcore::STRING& name) const {
    return imp_.hidden_languages.find(name.view()) == imp_.hidden_languages.end();
}

void register_formatter_family_once(const vhcore::SYMBOL& key, void (*register_family)(TRANSLATION_MANAGER&)) {
    static std::mutex lock;
    std::lock_guard<std::mutex> hold(lock);
    TRANSLATION_MANAGER* manager = TRANSLATION_MANAGER::get_instance_pointer();
    if (!manager || manager->has_formatter(key)) return;
    register_family(*manager);
}

vhcore::STRING render_translation(TRANSLATION translation, std::initializer_list<TRANSLATION_ARGUMENT> arguments) {
    for (const TRANSLATION_ARGUMENT& argument : arguments) translation.set_argument(argument.number, argument.value);
    return translation.get_string(false);
}

vhcore::STRING render_translation_id(uint32_t id, std::initializer_list<TRANSLATION_ARGUMENT> arguments) {
    TRANSLATION_MANAGER* manager = TRANSLATION_MANAGER::get_instance_pointer();
    if (!manager) return {};
    return render_translation(manager->get_translation(id), arguments);
}

vhcore::STRING render_template(const char* template_text, std::initializer_list<TRANSLATION_ARGUMENT> arguments) {
    return render_translation(TRANSLATION_MANAGER::make_translation(vhcore::STRING(template_text)), arguments);
}

}  // namespace vhtranslation
