#include "generic/application/special_items.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <string>

#include "generic/application/command_line.h"
#include "generic/application/settings_hooks.h"
#include "generic/application/updates_manager.h"
#include "generic/files/file_manager.h"
#include "generic/files/path_item.h"
#include "generic/files/path_text.h"
#include "generic/object/symbol_manager.h"
#include "generic/xml/record_parser.h"

namespace vhapplication {

using vhcore::FILE_ITEM;
using vhcore::FILE_ITEM_REFERENCE;
using vhcore::FILE_MANAGER;
using vhcore::RECORD;
using vhcore::STRING;
using vhcore::SYMBOL;
using vhcore::make_four_char_code;

namespace {

// Written at start-up by the application and read while the special-items
// file is resolved; kept behind a lock all the same, as any thread may ask.
struct FOLDER_VARIABLES {
    std::mutex mutex;
    std::map<std::string, std::string> table;
};

FOLDER_VARIABLES& folder_variables() {
    static FOLDER_VARIABLES* variables = new FOLDER_VARIABLES();  // outlives every singleton
    return *variables;
}

// The path without one trailing backslash.
std::string without_trailing_separator(std::string_view path) {
    if (!path.empty() && path.back() == '\\') path.remove_suffix(1);
    return std::string(path);
}

// "<root path>\data" unless the path already ends with the four characters
// "data" (a text of three bytes or fewer never does).
std::string data_path_below(const FILE_ITEM* root) {
    std::string path = without_trailing_separator(root->get_path().view());
    if (path.size() > 3 && path.compare(path.size() - 4, 4, "data") == 0) return path;
    return path + "\\data";
}

void replace_every(std::string& text, std::string_view token, std::string_view value) {
    if (token.empty()) return;
    size_t at = 0;
    while ((at = text.find(token, at)) != std::string::npos) {
        text.replace(at, token.size(), value);
        at += value.size();
    }
}

bool has_command_line_option(const char* option) {
    const COMMAND_LINE* command_line = COMMAND_LINE::get_instance_pointer();
    return command_line && command_line->has_option(option);
}

// Searches climb no higher than the stop folder (with none, not at all).
bool is_at_or_above(const STRING& folder_path, const STRING& stop_path) {
    if (stop_path.is_empty()) return true;
    return folder_path.view().size() <= stop_path.view().size();
}

}  // namespace

const SPECIAL_ITEM_NAMES& special_item_names() {
    static const SPECIAL_ITEM_NAMES names{
        SYMBOL::intern("cache_application"),
        SYMBOL::intern("user_folder"),
        SYMBOL::intern("local_data_application"),
        SYMBOL::intern("logs_application"),
        SYMBOL::intern("shared_user_folder"),
        SYMBOL::intern("temporary_application"),
        SYMBOL::intern("preferences_application"),
        SYMBOL::intern("pregen_cache_application"),
        SYMBOL::intern("app_data_folder"),
        SYMBOL::intern("app_media_folder"),
        SYMBOL::intern("ui_folder"),
        SYMBOL::intern("updates_folder"),
        SYMBOL::intern_with_code("autocreate", make_four_char_code("atcr")),
        SYMBOL::intern_with_code("settings_file", make_four_char_code("SMsf")),
        SYMBOL::intern_with_code("resource_root", make_four_char_code("rsro")),
        SYMBOL::intern_with_code("items", make_four_char_code("itms")),
        SYMBOL::intern_with_code("name", make_four_char_code("name")),
        SYMBOL::intern_with_code("path", make_four_char_code("path")),
    };
    return names;
}

// Interned before main, so that the special-items file's keys get their codes.
[[maybe_unused]] static const SPECIAL_ITEM_NAMES& g_special_item_names = special_item_names();

namespace {

// What the settings manager asks of the special items.
void settings_register_preferences_folder(uint32_t settings_version) {
    if (SPECIAL_ITEMS* items = SPECIAL_ITEMS::get_instance_pointer()) {
        items->register_preferences_folder(static_cast<int32_t>(settings_version));
    }
}

void settings_create_application_folders(uint32_t setup_flags) {
    if (SPECIAL_ITEMS* items = SPECIAL_ITEMS::get_instance_pointer()) {
        int32_t result = 0;
        items->create_application_folders(result, static_cast<int32_t>(setup_flags), items->use_local_data_fallback);
    }
}

vhcore::FOLDER_LISTING_REFERENCE settings_get_tag_listing(SYMBOL tag) {
    const SPECIAL_ITEMS* items = SPECIAL_ITEMS::get_instance_pointer();
    return items ? items->get_tag_listing(tag) : vhcore::FOLDER_LISTING_REFERENCE();
}

}  // namespace

bool install_special_items_for_settings() {
    SETTINGS_SPECIAL_ITEMS hooks;
    hooks.register_preferences_folder = &settings_register_preferences_folder;
    hooks.create_application_folders = &settings_create_application_folders;
    hooks.get_tag_listing = &settings_get_tag_listing;
    install_settings_special_items(&hooks);
    return true;
}

namespace {
[[maybe_unused]] const bool g_settings_hooks_installed = install_special_items_for_settings();
}  // namespace

SPECIAL_ITEMS::~SPECIAL_ITEMS() { clear_folder_variables(); }

// ---------------------------------------------------------------------------
// Folder variables

void SPECIAL_ITEMS::register_folder_variable(STRING& name, const STRING& folder_path) {
    std::string key = "{$" + std::string(name.view()) + "}";
    FOLDER_VARIABLES& variables = folder_variables();
    {
        std::lock_guard<std::mutex> lock(variables.mutex);
        variables.table.emplace(key, without_trailing_separator(folder_path.view()));
    }
    name = STRING(std::string_view(key));
}

STRING SPECIAL_ITEMS::get_folder_variable(const STRING& key) {
    FOLDER_VARIABLES& variables = folder_variables();
    std::lock_guard<std::mutex> lock(variables.mutex);
    auto it = variables.table.find(std::string(key.view()));
    return it == variables.table.end() ? STRING() : STRING(std::string_view(it->second));
}

void SPECIAL_ITEMS::clear_folder_variables() {
    FOLDER_VARIABLES& variables = folder_variables();
    std::lock_guard<std::mutex> lock(variables.mutex);
    variables.table.clear();
}

// ---------------------------------------------------------------------------
// The special-items file

STRING SPECIAL_ITEMS::installation_root_path() const {
    FILE_MANAGER* manager = FILE_MANAGER::get_instance_pointer();
    if (!manager) return STRING();
    const auto& s = vhcore::special_item_symbols();
    FILE_ITEM_REFERENCE start = manager->get_special_item(s.application_bundled_resources_root);
    if (!start) start = manager->get_special_item(s.application_root);
    if (!start) return STRING();
    // The program lies in a folder of its installation (such as bin\), with
    // the data beside it: the searches go no higher than that.
    FILE_ITEM_REFERENCE parent = start->get_parent();
    return parent ? parent->get_path() : start->get_path();
}

bool SPECIAL_ITEMS::search_special_items_file(FILE_ITEM_REFERENCE folder, bool restrict_location,
                                              const STRING& stop_path, bool& loaded) {
    while (folder) {
        if (load_special_items_file(folder.get(), loaded)) return true;
        if (restrict_location || folder->is_root()) break;
        if (is_at_or_above(folder->get_path(), stop_path)) break;
        folder = folder->get_parent();
    }
    return false;
}

void SPECIAL_ITEMS::load_special_items(int32_t& status, bool restrict_location) {
    status = 1;
    FILE_MANAGER* manager = FILE_MANAGER::get_instance_pointer();
    if (!manager) return;
    const auto& s = vhcore::special_item_symbols();
    const auto& k = vhcore::file_item_constants();
    FILE_ITEM_REFERENCE start = manager->get_special_item(s.application_bundled_resources_root);
    if (!start) start = manager->get_special_item(s.application_root);
    const STRING stop_path = installation_root_path();

    if (!data_folder && start) {
        FILE_ITEM_REFERENCE folder = start;
        while (folder) {
            data_folder = folder->get_child(STRING("data"), k.folder_type);
            if (data_folder || restrict_location || folder->is_root()) break;
            if (is_at_or_above(folder->get_path(), stop_path)) break;
            folder = folder->get_parent();
        }
    }

    if (!application_folder_override.is_empty()) {
        FILE_ITEM_REFERENCE folder = application_folder_override == k.root_path
                                         ? vhcore::PATH_ITEM_WINDOWS::root_item()
                                         : vhcore::make_path_item(application_folder_override);
        // The override names a folder below the working folder: its search
        // goes no higher than that.
        FILE_ITEM_REFERENCE working = manager->get_special_item(s.working_root);
        STRING override_stop = folder ? folder->get_path() : STRING();
        if (working && folder) {
            const std::string_view base = working->get_path().view();
            const std::string_view path = folder->get_path().view();
            if (path.size() >= base.size() && path.substr(0, base.size()) == base) {
                override_stop = working->get_path();
            }
        }
        bool loaded = false;
        search_special_items_file(folder, restrict_location, override_stop, loaded);
        if (loaded) {
            status = 0;
            return;
        }
    }

    if (!start) return;
    bool loaded = false;
    search_special_items_file(start, restrict_location, stop_path, loaded);
    status = loaded ? 0 : 1;
}

bool SPECIAL_ITEMS::load_special_items_file(FILE_ITEM* folder, bool& loaded) {
    if (!folder) return false;
    const STRING file_name = special_items_file_name.is_empty() ? STRING("special folders") : special_items_file_name;
    FILE_ITEM_REFERENCE file = folder->get_child(file_name, vhcore::file_item_constants().xml_type);
    if (!file) return false;
    vhxml::RECORD_PARSER parser;
    if (!parser.parse_file(file.get())) return true;
    RECORD root;
    parser.take_result(root);
    const vhcore::TYPED_VALUE& items = root.get(special_item_names().items.get_code());
    if (items.is_list()) {
        const vhcore::TYPED_LIST& list = items.get_list();
        for (uint32_t i = 0; i < list.size(); ++i) {
            const vhcore::TYPED_VALUE& element = list.at(i);
            if (element.is_record()) add_item(element.get_record(), folder, nullptr, true);
        }
    }
    loaded = true;
    return true;
}

STRING SPECIAL_ITEMS::expand_template(const STRING& path_template, FILE_ITEM* update) const {
    const auto& s = vhcore::special_item_symbols();
    std::string data = data_folder ? without_trailing_separator(data_folder->get_path().view()) : std::string(".");
    std::string install_data = data;
    FILE_MANAGER* manager = FILE_MANAGER::get_instance_pointer();
    FILE_ITEM_REFERENCE installed = manager ? manager->get_special_item(s.installed_data_root) : FILE_ITEM_REFERENCE();
    if (installed) {
        install_data = data_path_below(installed.get());
        const STRING nested = vhcore::make_normalised_path(STRING(std::string_view(data + "/data")), 0);
        if (!vhcore::file_path_exists(nested)) data = install_data;
    }
    if (update) {
        data = data_path_below(update);
        install_data = data;
    }
    const char* platform_class = "pc";
    const char* platform = "windows";
    if (has_command_line_option("--ios_cache_generation")) {
        platform_class = "handheld";
        platform = "ios";
    } else if (has_command_line_option("--switch_cache_generation")) {
        platform_class = "handheld";
        platform = "switch";
    }

    std::string text(path_template.view());
    replace_every(text, "{$DATA}", data);
    replace_every(text, "{$INSTALL_DATA}", install_data);
    replace_every(text, "{$PLATFORM}", platform);
    replace_every(text, "{$CLASS}", platform_class);
    FOLDER_VARIABLES& variables = folder_variables();
    std::lock_guard<std::mutex> lock(variables.mutex);
    for (const auto& [key, value] : variables.table) replace_every(text, key, value);
    return STRING(std::string_view(text));
}

void SPECIAL_ITEMS::add_item(const RECORD& record, FILE_ITEM* folder, FILE_ITEM* update, bool first_pass) {
    const SPECIAL_ITEM_NAMES& names = special_item_names();
    if (first_pass && record.has(names.settings_file.get_code())) {
        deferred_items.push_back(DEFERRED_ITEM{FILE_ITEM_REFERENCE(folder), record});
        return;
    }
    const vhcore::TYPED_VALUE& path_value = record.get(names.path.get_code());
    const STRING path_template = path_value.is_null() ? STRING() : path_value.get_string();
    STRING path = vhcore::make_normalised_path(expand_template(path_template, update), 0);
    if (folder) path = vhcore::combine_paths(folder->get_path(), path);
    FILE_ITEM_REFERENCE item = vhcore::resolve_path_item(path);
    if (!item && record.get_bool(names.autocreate.get_code())) {
        if (folder && !path.is_empty() && path.view().back() == '\\') {
            item = folder->get_item_at_path(vhcore::set_path_extension(path, vhcore::file_item_constants().xml_type));
        }
        if (!item) item = vhcore::make_path_item_creating(path);
    }
    if (item) register_item(record, item.get());
}

void SPECIAL_ITEMS::register_item(const RECORD& record, FILE_ITEM* item) {
    const SPECIAL_ITEM_NAMES& names = special_item_names();
    const vhcore::TYPED_VALUE& name_value = record.get(names.name.get_code());
    const SYMBOL name = name_value.is_null() ? SYMBOL() : name_value.get_symbol();
    if (!name.is_null()) {
        if (FILE_MANAGER* manager = FILE_MANAGER::get_instance_pointer()) {
            manager->set_special_item(name, FILE_ITEM_REFERENCE(item));
        }
        auto at = std::lower_bound(registered_items.begin(), registered_items.end(), name,
                                   [](const auto& pair, SYMBOL key) { return pair.first < key; });
        if (at != registered_items.end() && at->first == name) {
            at->second = FILE_ITEM_REFERENCE(item);
        } else {
            registered_items.insert(at, {name, FILE_ITEM_REFERENCE(item)});
        }
    }
    const vhcore::SYMBOL_MANAGER& symbols = vhcore::get_symbol_manager();
    for (const RECORD::ENTRY& entry : record) {
        SYMBOL tag;
        if (!symbols.find_by_code(entry.code, tag) || tag.is_null()) continue;
        if (tag == names.name || tag == names.path) continue;
        if (!entry.value || !entry.value->get_bool()) continue;
        auto at = std::lower_bound(tag_listings.begin(), tag_listings.end(), tag,
                                   [](const auto& pair, SYMBOL key) { return pair.first < key; });
        if (at == tag_listings.end() || !(at->first == tag)) {
            at = tag_listings.insert(at, {tag, vhcore::FOLDER_LISTING_REFERENCE(new vhcore::FOLDER_LISTING(4))});
        }
        // Every tagged item goes into both lists, whatever its kind.
        at->second->add(item, true);
    }
}

void SPECIAL_ITEMS::add_deferred_items() {
    std::vector<FILE_ITEM_REFERENCE> updates;
    if (const UPDATES_MANAGER* manager = UPDATES_MANAGER::get_instance_pointer()) {
        for (const auto& [version, item] : manager->updates) updates.push_back(item);
    }
    std::vector<DEFERRED_ITEM> entries;
    entries.swap(deferred_items);
    for (DEFERRED_ITEM& entry : entries) {
        for (auto it = updates.rbegin(); it != updates.rend(); ++it) {
            add_item(entry.record, entry.folder.get(), it->get(), false);
        }
        add_item(entry.record, entry.folder.get(), nullptr, false);
    }
}

vhcore::FOLDER_LISTING_REFERENCE SPECIAL_ITEMS::get_tag_listing(SYMBOL tag) const {
    auto at = std::lower_bound(tag_listings.begin(), tag_listings.end(), tag,
                               [](const auto& pair, SYMBOL key) { return pair.first < key; });
    if (at == tag_listings.end() || !(at->first == tag)) return vhcore::FOLDER_LISTING_REFERENCE();
    return at->second;
}

}  // namespace vhapplication
