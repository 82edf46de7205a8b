#include "generic/translation/language_startup.h"

#include <algorithm>
#include <map>
#include <atomic>
#include <mutex>
#include <string>
#include <string_view>

#include "generic/core/clock.h"
#include "generic/core/unicode.h"
#include "generic/files/file_manager.h"
#include "generic/files/path_text.h"
#include "generic/logging/log_manager.h"
#include "generic/object/property_record.h"
#include "generic/streams/text_encoding.h"
#include "generic/translation/date_formatters.h"
#include "generic/translation/grammar_modifiers.h"
#include "generic/translation/language_cache.h"
#include "generic/translation/language_locale.h"
#include "generic/translation/language_text_file.h"
#include "generic/translation/number_formatters.h"
#include "generic/translation/translatable.h"
#include "generic/translation/translation_typed_value.h"
#include "generic/translation/translation_usage.h"
#include "generic/xml/record_xml_writer.h"

namespace vhtranslation {

using vhcore::FILE_ITEM_REFERENCE;
using vhcore::INPUT_STREAM_REFERENCE;
using vhcore::STRING;
using vhcore::SYMBOL;

namespace {

constexpr std::string_view kLanguagesFolder = "languages";
constexpr std::string_view kChangesFolder = "changes";

std::atomic<TRANSLATION_SETTING_READER> g_setting_reader{nullptr};
std::atomic<LANGUAGE_RESOURCES*> g_resources{nullptr};

SYMBOL setting_symbol(const char* name, const char (&code)[5]) {
    return SYMBOL::intern_with_code(name, vhcore::make_four_char_code(code));
}


bool read_setting(const SYMBOL& key, vhcore::TYPED_VALUE& out) {
    const TRANSLATION_SETTING_READER reader = g_setting_reader.load(std::memory_order_acquire);
    return reader && reader(key, out);
}

bool read_bool_setting(const SYMBOL& key) {
    vhcore::TYPED_VALUE value;
    return read_setting(key, value) && value.try_get_bool().value_or(false);
}

STRING resource_name(const STRING& language, bool changes) {
    std::string name(kLanguagesFolder);
    name += changes ? "/changes/" : "/";
    name += language.view();
    return STRING(name);
}

// "languages/english" -> "english", "languages/changes/english" -> "changes"
// folder and "english"; false for any other form.
bool split_resource_name(std::string_view name, bool& changes, std::string_view& language) {
    if (name.size() <= kLanguagesFolder.size() + 1 || name.substr(0, kLanguagesFolder.size()) != kLanguagesFolder ||
        name[kLanguagesFolder.size()] != '/')
        return false;
    name.remove_prefix(kLanguagesFolder.size() + 1);
    changes = false;
    const size_t slash = name.find('/');
    if (slash != std::string_view::npos) {
        if (name.substr(0, slash) != kChangesFolder) return false;
        changes = true;
        name.remove_prefix(slash + 1);
    }
    // The name becomes a file name: nothing that could leave the folder.
    if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string_view::npos)
        return false;
    language = name;
    return true;
}

bool contains(const std::vector<STRING>& list, const STRING& name) {
    return std::any_of(list.begin(), list.end(), [&](const STRING& item) { return item.view() == name.view(); });
}

// The texts, word tables and cache streams of the loaded language.
void clear_language_texts(TRANSLATION_MANAGER& manager) {
    TRANSLATION_MANAGER_IMP& imp = manager.get_imp();
    manager.clear_texts();
    imp.prefix_words.clear();
    imp.suffix_words.clear();
    INPUT_STREAM_REFERENCE none;
    manager.set_base_stream(none);
    manager.set_changes_stream(none);
}

uint32_t low_size(const FILE_ITEM_REFERENCE& file) { return file ? static_cast<uint32_t>(file->get_size()) : 0; }

// Loads the language's cache and its changes cache. When the language has a
// changes file, a changes cache that is missing, stale or damaged fails the
// load, so that the caller rebuilds rather than silently dropping the changes.
bool load_from_cache(TRANSLATION_MANAGER& manager, const STRING& name, uint32_t text_size, uint32_t changes_size,
                     bool has_changes_file) {
    const INPUT_STREAM_REFERENCE cache = get_language_cache_stream(name, false, true);
    if (!cache) return false;
    const INPUT_STREAM_REFERENCE changes_cache = get_language_cache_stream(name, true, false);
    bool changes_loaded = false;
    if (load_language_cache(manager, cache, changes_cache, text_size, changes_size, 0, &changes_loaded) &&
        (!has_changes_file || changes_loaded))
        return true;
    clear_language_texts(manager);  // a damaged cache may have added some
    return false;
}

// Reads the text file and the changes file without a cache; the reader's
// status.
int32_t read_language_directly(TRANSLATION_MANAGER& manager, const FILE_ITEM_REFERENCE& text,
                               const FILE_ITEM_REFERENCE& changes_text) {
    clear_language_texts(manager);
    const INPUT_STREAM_REFERENCE stream = text ? text->open_input_stream() : INPUT_STREAM_REFERENCE();
    if (!stream) return 1;
    const INPUT_STREAM_REFERENCE changes_stream =
        changes_text ? changes_text->open_input_stream() : INPUT_STREAM_REFERENCE();
    const int32_t status = read_language_text_files(manager, stream, changes_stream);
    manager.get_imp().preload_all = 1;
    return status;
}

// Creates the user's language folder options once: keep a resource list,
// do not cache the resources.
void write_user_language_options() {
    vhcore::FILE_MANAGER* files = vhcore::FILE_MANAGER::get_instance_pointer();
    if (!files) return;
    const FILE_ITEM_REFERENCE user = files->get_special_item(SYMBOL::intern("user_folder"));
    if (!user) return;
    const FILE_ITEM_REFERENCE folder = user->create_child_item(STRING(std::string(kLanguagesFolder)));
    if (!folder) return;
    const STRING config("config");
    if (folder->child_exists(config, vhcore::file_item_constants().xml_type)) return;
    vhcore::RECORD options;
    options.add(SYMBOL::intern_with_code("store_resource_list", vhcore::make_four_char_code("RMrl")).get_code(),
                vhcore::TYPED_VALUE(true));
    options.add(SYMBOL::intern_with_code("cache", vhcore::make_four_char_code("RMca")).get_code(),
                vhcore::TYPED_VALUE(false));
    vhxml::write_record_to_file(options, folder.get(), config, vhcore::TEXT_ENCODING_UTF8);
}

FILE_ITEM_REFERENCE usage_folder() {
    vhcore::FILE_MANAGER* files = vhcore::FILE_MANAGER::get_instance_pointer();
    if (!files) return {};
    for (const char* location : {"shared_data_folder", "app_data_folder"}) {
        const FILE_ITEM_REFERENCE root = files->get_special_item(SYMBOL::intern(location));
        const STRING languages{std::string(kLanguagesFolder)};
        if (!root || !root->child_folder_exists(languages)) continue;
        FILE_ITEM_REFERENCE folder = root->get_child(languages, vhcore::file_item_constants().folder_type);
        if (folder) return folder;
    }
    return {};
}

void log_elapsed(int64_t milliseconds) {
    constexpr int32_t level = vhcore::LOG_LEVEL_NORMAL;
    if (!vhcore::is_log_channel_enabled(&vhcore::default_log_channel, level)) return;
    vhcore::LOG_ENTRY* entry =
        vhcore::log_entry_begin(vhcore::log_entry_allocate(), __FILE__, __LINE__, __func__, 0, level);
    vhcore::log_append_text(entry, "...Loading translation data took ");
    append_milliseconds(entry, milliseconds);
    if (vhcore::log_channel_submit(&vhcore::default_log_channel, entry) & vhcore::LOG_RESULT_BREAK)
        vhcore::break_if_debugger_present();
}

}  // namespace

// ---- hooks

void install_translation_setting_reader(TRANSLATION_SETTING_READER reader) {
    g_setting_reader.store(reader, std::memory_order_release);
}

void install_language_resources(LANGUAGE_RESOURCES* resources) { g_resources.store(resources, std::memory_order_release); }

LANGUAGE_RESOURCES* get_language_resources() { return g_resources.load(std::memory_order_acquire); }

void FOLDER_LANGUAGE_RESOURCES::list_language_resources(std::vector<STRING>& names) {
    if (!folder_) return;
    std::vector<std::string> found;
    for (bool changes : {false, true}) {
        FILE_ITEM_REFERENCE place =
            changes ? folder_->get_child(STRING(std::string(kChangesFolder)), vhcore::file_item_constants().folder_type)
                    : folder_;
        if (!place) continue;
        std::vector<std::string> here;
        for (const SYMBOL& type : {ltf_extension_symbol(), ltc_extension_symbol()}) {
            vhcore::FOLDER_LISTING_REFERENCE listing;
            place->list_children(vhcore::file_item_constants().wildcard_name, type, listing, 0);
            if (!listing) continue;
            for (const FILE_ITEM_REFERENCE& file : listing->files()) {
                const std::string name(resource_name(file->get_name(), changes).view());
                if (std::find(here.begin(), here.end(), name) == here.end()) here.push_back(name);
            }
        }
        std::sort(here.begin(), here.end());
        found.insert(found.end(), here.begin(), here.end());
    }
    for (const std::string& name : found) names.emplace_back(name);
}

FILE_ITEM_REFERENCE FOLDER_LANGUAGE_RESOURCES::find_file(const STRING& resource_name, const SYMBOL& type) const {
    bool changes = false;
    std::string_view language;
    if (!folder_ || !split_resource_name(resource_name.view(), changes, language)) return {};
    FILE_ITEM_REFERENCE place =
        changes ? folder_->get_child(STRING(std::string(kChangesFolder)), vhcore::file_item_constants().folder_type)
                : folder_;
    const STRING name{std::string(language)};
    if (!place || !place->child_exists(name, type)) return {};
    return place->get_child(name, type);
}

FILE_ITEM_REFERENCE FOLDER_LANGUAGE_RESOURCES::find_text_file(const STRING& resource_name) {
    return find_file(resource_name, ltf_extension_symbol());
}

FILE_ITEM_REFERENCE FOLDER_LANGUAGE_RESOURCES::find_cache_file(const STRING& resource_name) {
    return find_file(resource_name, ltc_extension_symbol());
}

// ---- start-up

// Made on first use: other units may ask for them during static initialisation.
const SYMBOL& current_language_setting() {
    static const SYMBOL symbol = setting_symbol("current_language", "clng");
    return symbol;
}
const SYMBOL& generate_translation_usage_setting() {
    static const SYMBOL symbol = setting_symbol("generate_translation_usage", "GtUs");
    return symbol;
}
const SYMBOL& max_translated_strings_setting() {
    static const SYMBOL symbol = setting_symbol("max_translated_strings_to_store", "MtrS");
    return symbol;
}
const SYMBOL& console_mode_setting() {
    static const SYMBOL symbol = setting_symbol("console_mode", "xbox");
    return symbol;
}

TRANSLATION_MANAGER* TRANSLATION_MANAGER::create(const APPLICATION_ARGUMENTS& arguments) {
    TRANSLATION_MANAGER* manager = get_instance_pointer();
    if (!manager) {
        manager = new TRANSLATION_MANAGER;
        if (read_bool_setting(console_mode_setting())) manager->imp_.preferred_variant = 4;
        set_default_modifier_resolver(&manager->resolver_);
        set_instance(manager);
    }
    TRANSLATION_MANAGER_IMP& imp = manager->imp_;

    register_number_formatters();
    if (arguments.register_formatters) {
        arguments.register_formatters();
    } else {
        register_default_date_formatters();
    }
    register_default_string_formatter();
    get_translation_typed_traits();
    get_translation_group_typed_traits();
    if (LANGUAGE_RESOURCES* resources = get_language_resources()) resources->register_resource_types();
    write_user_language_options();

    imp.requested_language = arguments.requested_language;
    imp.no_language_files = arguments.no_language_files ? 1 : 0;
    uint32_t flags = manager->get_debug_flags() & ~TRANSLATION_DEBUG_COUNT_USAGE;
    if (read_bool_setting(generate_translation_usage_setting())) flags |= TRANSLATION_DEBUG_COUNT_USAGE;
    manager->set_debug_flags(flags);
    vhcore::TYPED_VALUE maximum;
    if (read_setting(max_translated_strings_setting(), maximum)) imp.maximum_texts = maximum.try_get_int().value_or(-1);
    return manager;
}

void TRANSLATION_MANAGER::destroy() {
    TRANSLATION_MANAGER* manager = get_instance_pointer();
    if (!manager) return;
    if (manager->get_debug_flags() & TRANSLATION_DEBUG_COUNT_USAGE) {
        const FILE_ITEM_REFERENCE folder = usage_folder();
        if (folder) {
            std::map<uint32_t, uint32_t> usage;
            {
                std::lock_guard<std::recursive_mutex> hold(manager->imp_.lock);
                usage = manager->imp_.usage;
            }
            write_usage_data(folder.get(), usage);
        }
    }
    destroy_instance();
}

vhcore::LOG_ENTRY* append_milliseconds(vhcore::LOG_ENTRY* entry, int64_t value) {
    vhcore::log_append_int64(entry, value);
    return vhcore::log_append_text(entry, "ms");
}

STRING find_available_languages(std::vector<STRING>& languages) {
    TRANSLATION_MANAGER* manager = TRANSLATION_MANAGER::get_instance_pointer();
    std::vector<STRING> names;
    if (LANGUAGE_RESOURCES* resources = get_language_resources()) resources->list_language_resources(names);
    for (const STRING& name : names) {
        bool changes = false;
        std::string_view language;
        if (!split_resource_name(name.view(), changes, language) || changes) continue;
        const STRING text{std::string(language)};
        if (manager && !manager->is_language_allowed(text)) continue;
        const STRING lower = vhcore::to_lower_unicode(text);
        if (lower == "example" || lower == "template") continue;
        languages.push_back(text);
    }

    SYMBOL requested;
    if (manager) {
        SYMBOL& stored = manager->get_imp().requested_language;
        if (stored.is_null()) stored = get_keyboard_language();
        if (stored.is_null()) stored = SYMBOL::intern("english");
        requested = stored;
    } else {
        requested = get_keyboard_language();
    }

    if (!requested.is_null() && contains(languages, requested.get_name())) return requested.get_name();
    const STRING english("english");
    if (contains(languages, english)) return english;
    return languages.empty() ? STRING() : languages.front();
}

FILE_ITEM_REFERENCE get_language_text_resource(const STRING& language, bool changes) {
    const TRANSLATION_MANAGER* manager = TRANSLATION_MANAGER::get_instance_pointer();
    if (manager && manager->get_imp().no_language_files) return {};
    LANGUAGE_RESOURCES* resources = get_language_resources();
    if (!resources) return {};
    return resources->find_text_file(resource_name(language, changes));
}

INPUT_STREAM_REFERENCE get_language_cache_stream(const STRING& language, bool changes, bool rescan) {
    LANGUAGE_RESOURCES* resources = get_language_resources();
    if (!resources) return {};
    if (rescan) resources->rescan();
    const FILE_ITEM_REFERENCE file = resources->find_cache_file(resource_name(language, changes));
    return file ? file->open_input_stream() : INPUT_STREAM_REFERENCE();
}

int32_t load_language(const STRING& requested_name) {
    TRANSLATION_MANAGER* manager = TRANSLATION_MANAGER::get_instance_pointer();
    if (!manager) return 1;
    // "languages/german" names "german"; a name never carries a folder.
    std::string_view view = requested_name.view();
    const size_t separator = view.find_last_of("/\\");
    if (separator != std::string_view::npos) view.remove_prefix(separator + 1);
    const STRING name{std::string(view)};
    if (name.is_empty() || name.view() == manager->get_language().get_name().view()) return 0;

    TRANSLATION_MANAGER_IMP& imp = manager->get_imp();
    std::lock_guard<std::recursive_mutex> hold(imp.lock);
    clear_language_texts(*manager);
    imp.modifiers.clear();

    LANGUAGE_RESOURCES* resources = get_language_resources();
    manager->set_language(SYMBOL::intern(name.c_str()));  // also the language's helper
    if (resources) resources->set_resource_language(name);
    register_language_modifiers(*manager);

    const FILE_ITEM_REFERENCE text = get_language_text_resource(name, false);
    const FILE_ITEM_REFERENCE changes_text = get_language_text_resource(name, true);
    const uint32_t text_size = low_size(text);
    const uint32_t changes_size = low_size(changes_text);

    const bool has_changes_file = changes_size != 0;
    int32_t result = load_from_cache(*manager, name, text_size, changes_size, has_changes_file) ? 0 : 1;
    if (result != 0 && !imp.no_language_files && text_size != 0) {
        bool loaded = false;
        {
            LANGUAGE_CACHE_CREATOR creator(text, changes_text, FILE_ITEM_REFERENCE());
            loaded = creator.create(true) &&
                     load_from_cache(*manager, name, text_size, changes_size, has_changes_file);
        }
        // Without a usable cache here (unwritable folder, a changes file the
        // builder rejects), the text files themselves are read.
        result = loaded ? 0 : read_language_directly(*manager, text, changes_text);
    }

    if (result == 0) {
        const int32_t index = get_language_index(name);
        if (index >= 0) set_language_locale(index);
    } else {
        // A language that did not load is not current: asking for it again
        // tries again, and the start-up falls back to the next candidate.
        clear_language_texts(*manager);
        imp.modifiers.clear();
        manager->set_language(SYMBOL());
        if (resources) resources->set_resource_language(STRING());
    }
    return result;
}

bool load_initial_translation_data() {
    TRANSLATION_MANAGER* manager = TRANSLATION_MANAGER::get_instance_pointer();
    if (!manager) return false;
    if (!manager->get_language().is_null()) return true;

    STRING wanted;
    vhcore::TYPED_VALUE setting;
    if (read_setting(current_language_setting(), setting)) wanted = setting.try_get_string().value_or(STRING());
    std::vector<STRING> languages;
    const STRING default_language = find_available_languages(languages);
    if (wanted.is_empty()) wanted = default_language;

    VHCORE_LOG(vhcore::default_log_channel, vhcore::LOG_LEVEL_NORMAL, "Loading translation data...");
    const int64_t start = vhcore::get_tick_count();

    bool loaded = false;
    std::vector<STRING> tried;
    for (const STRING& candidate : {wanted, default_language, STRING("english")}) {
        if (!contains(languages, candidate) || contains(tried, candidate)) continue;
        tried.push_back(candidate);
        if (load_language(candidate) == 0) {
            loaded = true;
            break;
        }
    }

    const double ticks_per_millisecond = static_cast<double>(vhcore::get_tick_frequency()) / 1000.0;
    log_elapsed(vhcore::round_to_integer(static_cast<double>(vhcore::get_tick_count() - start) /
                                         ticks_per_millisecond));
    return loaded;
}

}  // namespace vhtranslation
