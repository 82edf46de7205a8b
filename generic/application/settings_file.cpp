#include "generic/application/settings_file.h"

#include <mutex>
#include "generic/application/settings_hooks.h"
#include "generic/files/archive_aware_item.h"
#include "generic/files/file_manager.h"
#include "generic/files/path_text.h"
#include "generic/streams/text_encoding.h"
#include "generic/xml/record_xml_writer.h"

namespace vhapplication {

using namespace vhcore;

namespace {

std::mutex g_hooks_mutex;
SETTINGS_SPECIAL_ITEMS g_special_items;
bool g_special_items_installed = false;

FOUR_CHAR_CODE value_code() {
    static const FOUR_CHAR_CODE code = SYMBOL::intern_with_code("value", make_four_char_code("valu")).get_code();
    return code;
}

FILE_ITEM_REFERENCE special_item(const char* name) {
    FILE_MANAGER* manager = FILE_MANAGER::get_instance_pointer();
    return manager ? manager->get_special_item(SYMBOL::intern(name)) : FILE_ITEM_REFERENCE();
}

}  // namespace

void install_settings_special_items(const SETTINGS_SPECIAL_ITEMS* items) {
    std::lock_guard<std::mutex> lock(g_hooks_mutex);
    g_special_items_installed = items != nullptr;
    g_special_items = items ? *items : SETTINGS_SPECIAL_ITEMS();
}

const SETTINGS_SPECIAL_ITEMS* settings_special_items() {
    std::lock_guard<std::mutex> lock(g_hooks_mutex);
    return g_special_items_installed ? &g_special_items : nullptr;
}

SETTINGS_PARSER_FACTORY make_default_settings_parser_factory() {
    return [] { return std::make_unique<vhxml::RECORD_PARSER>(); };
}

STRING settings_file_name(SYMBOL name) {
    std::string text(name.get_name().c_str());
    for (char& c : text) {
        if (c == '/') c = '_';
    }
    STRING valid = make_valid_file_name(STRING(text.c_str()));
    // "." and ".." are valid characters but name the folder itself or its
    // parent; a key may not reach outside the store.
    if (valid == STRING(".") || valid == STRING("..") || valid.is_empty()) return STRING("_");
    return valid;
}

bool SETTINGS_MANAGER_BASE::parse_settings_file(FILE_ITEM* item, RECORD& out) const {
    if (!item || !parser_factory) return false;
    std::unique_ptr<vhxml::RECORD_PARSER> parser = parser_factory();
    if (!parser) return false;
    parser->set_show_errors(0);
    if (!parser->parse_file(item)) return false;
    parser->take_result(out);
    return true;
}

bool SETTINGS_MANAGER_BASE::open_store(uint32_t settings_version) {
    const SETTINGS_SPECIAL_ITEMS* items = settings_special_items();
    if (!items) return false;
    if (items->register_preferences_folder) items->register_preferences_folder(settings_version);
    preferences_folder = special_item("preferences_application");
    return preferences_folder.get() != nullptr;
}

bool SETTINGS_MANAGER_BASE::read_stored(SYMBOL section, SYMBOL key, TYPED_VALUE& out) {
    if (!preferences_folder) return false;
    FILE_ITEM_REFERENCE folder = preferences_folder;
    if (!section.is_null()) {
        folder = folder->get_child(settings_file_name(section), vhcore::file_item_constants().folder_type);
        if (!folder) return false;
    }
    FILE_ITEM_REFERENCE file = folder->get_child(settings_file_name(key), vhcore::file_item_constants().xml_type);
    if (!file || !file->is_file()) return false;
    RECORD record;
    if (!parse_settings_file(file.get(), record)) return false;
    if (TYPED_VALUE* value = record.find_value(value_code())) {
        out = static_cast<TYPED_VALUE&&>(*value);
    } else {
        out = TYPED_VALUE();
    }
    return true;
}

bool SETTINGS_MANAGER_BASE::write_stored(SYMBOL section, SYMBOL key, const TYPED_VALUE& value) {
    if (!preferences_folder) return false;
    FILE_ITEM_REFERENCE folder = preferences_folder;
    if (!section.is_null()) {
        folder = folder->create_child(settings_file_name(section), vhcore::file_item_constants().folder_type);
        if (!folder) return false;
    }
    RECORD record(value_code(), TYPED_VALUE(value));
    return vhxml::write_record_to_file(record, folder.get(), settings_file_name(key), TEXT_ENCODING_UTF8);
}

int32_t SETTINGS_MANAGER_BASE::remove_stored(SYMBOL section, SYMBOL key) {
    if (!preferences_folder) return 1;
    FILE_ITEM_REFERENCE folder = preferences_folder;
    if (!section.is_null()) {
        folder = folder->get_child(settings_file_name(section), vhcore::file_item_constants().folder_type);
        if (!folder) return 0;
    }
    FILE_ITEM_REFERENCE file = folder->get_child(settings_file_name(key), vhcore::file_item_constants().xml_type);
    if (!file || !file->is_file()) return 0;
    return file->remove(REMOVE_ITEM);
}

int32_t SETTINGS_MANAGER_BASE::remove_stored_section(SYMBOL section) {
    if (!preferences_folder) return 1;
    FILE_ITEM_REFERENCE folder = preferences_folder->get_child(settings_file_name(section), vhcore::file_item_constants().folder_type);
    if (!folder || !folder->is_folder()) return 0;
    return folder->remove(REMOVE_ITEM);
}

int32_t SETTINGS_MANAGER_BASE::clear_store() {
    if (!preferences_folder) return 1;
    FILE_ITEM_REFERENCE parent = preferences_folder->get_parent();
    const STRING name = preferences_folder->get_name();
    if (preferences_folder->remove(REMOVE_ITEM) != 0) return 1;
    preferences_folder = FILE_ITEM_REFERENCE();
    if (parent) preferences_folder = parent->create_child(name, vhcore::file_item_constants().folder_type);
    return preferences_folder ? 0 : 1;
}

bool SETTINGS_MANAGER_BASE::read_user_settings_files(RECORD& out) {
    for (const char* location : {"shared_user_folder", "user_folder"}) {
        FILE_ITEM_REFERENCE root = special_item(location);
        if (!root) continue;
        FILE_ITEM_REFERENCE aware = ARCHIVE_AWARE_ITEM::create(root, nullptr);
        FILE_ITEM_REFERENCE folder = aware ? aware->get_child(STRING("settings"), vhcore::file_item_constants().folder_type) : aware;
        if (!folder) continue;
        FILE_ITEM_REFERENCE file = folder->get_child(STRING("user_settings"), vhcore::file_item_constants().xml_type);
        if (!file || !file->is_file()) continue;
        RECORD parsed;
        if (parse_settings_file(file.get(), parsed)) out.update_from(parsed);
    }
    return !out.is_empty();
}

}  // namespace vhapplication
