#include "generic/application/settings_manager.h"

#include <cstdio>
#include "generic/application/command_line.h"
#include "generic/application/settings_hooks.h"
#include "generic/diagnostics/crash_reporter.h"
#include "generic/files/file_item_typed_traits.h"
#include "generic/files/file_manager.h"
#include "generic/files/path_text.h"
#include "generic/logging/log_hooks.h"
#include "generic/streams/buffered_stream.h"

namespace vhapplication {

using namespace vhcore;

namespace {

FILE_MANAGER* file_manager() { return FILE_MANAGER::get_instance_pointer(); }

FILE_ITEM_REFERENCE special_item(const char* name) {
    FILE_MANAGER* manager = file_manager();
    return manager ? manager->get_special_item(SYMBOL::intern(name)) : FILE_ITEM_REFERENCE();
}

// "settings\<sub_folder>\application_settings.xml" below "app_data_folder".
FILE_ITEM_REFERENCE application_settings_item(const char* sub_folder) {
    FILE_ITEM_REFERENCE root = special_item("app_data_folder");
    if (!root) return root;
    const STRING path = STRING("settings\\").concatenate_literal(sub_folder).concatenate_literal("\\application_settings.xml");
    return root->get_item_at_path(path);
}

// The two values are the same setting: equal and of the same kind.
bool same_setting(const TYPED_VALUE& a, const TYPED_VALUE& b) {
    return a.get_kind() == b.get_kind() && TYPED_VALUE::equals(a, b);
}

void post_settings_event(uint32_t id, SYMBOL key, const TYPED_VALUE& value, bool persist) {
    EVENT_MANAGER* events = EVENT_MANAGER::get_instance_pointer();
    if (!events) return;
    events->post_event(REFERENCE_COUNTER<EVENT>(new SETTINGS_EVENT(id, NULL_SYMBOL, key, value, persist)));
}

}  // namespace

SETTINGS_MANAGER::SETTINGS_MANAGER()
    : skin_group_code(NULL_FOUR_CHAR_CODE), store_(std::make_unique<SETTINGS_MANAGER_BASE>()) {
    per_skin_keys.reserve(64);
}

SETTINGS_MANAGER::~SETTINGS_MANAGER() { store_.reset(); }

bool SETTINGS_MANAGER::open_store(uint32_t settings_version) { return store_->open_store(settings_version); }
void SETTINGS_MANAGER::close_store() { store_->close_store(); }
bool SETTINGS_MANAGER::read_user_settings_files(RECORD& out) { return store_->read_user_settings_files(out); }
bool SETTINGS_MANAGER::read_stored(SYMBOL section, SYMBOL key, TYPED_VALUE& out) {
    return store_->read_stored(section, key, out);
}
bool SETTINGS_MANAGER::write_stored(SYMBOL section, SYMBOL key, const TYPED_VALUE& value) {
    return store_->write_stored(section, key, value);
}
int32_t SETTINGS_MANAGER::remove_stored(SYMBOL section, SYMBOL key) { return store_->remove_stored(section, key); }

// ---- getters

bool SETTINGS_MANAGER::get_value(SYMBOL key, TYPED_VALUE& out) {
    return read_setting(NULL_SYMBOL, key, out, TYPED_VALUE::null_value(), false);
}

bool SETTINGS_MANAGER::get_value_or_default(SYMBOL key, TYPED_VALUE& out, const TYPED_VALUE& default_value,
                                            bool persist) {
    return read_setting(NULL_SYMBOL, key, out, default_value, persist);
}

bool SETTINGS_MANAGER::get_bool(SYMBOL key) {
    TYPED_VALUE value;
    return get_value(key, value) && value.get_bool();
}

bool SETTINGS_MANAGER::get_bool_or_default(SYMBOL key, bool default_value, bool persist) {
    TYPED_VALUE value;
    read_setting(NULL_SYMBOL, key, value, TYPED_VALUE(default_value), persist);
    return value.get_bool();
}

TYPED_VALUE SETTINGS_MANAGER::get_typed_value(SYMBOL key) {
    TYPED_VALUE value;
    get_value(key, value);
    return value;
}

TYPED_VALUE SETTINGS_MANAGER::get_typed_value_or_default(SYMBOL key, const TYPED_VALUE& default_value, bool persist) {
    TYPED_VALUE value;
    read_setting(NULL_SYMBOL, key, value, default_value, persist);
    return value;
}

STRING SETTINGS_MANAGER::get_string_or_default(SYMBOL key, const STRING& default_value, bool persist) {
    TYPED_VALUE value;
    read_setting(NULL_SYMBOL, key, value, TYPED_VALUE(default_value), persist);
    return value.get_string();
}

bool SETTINGS_MANAGER::is_per_skin_key(SYMBOL key) const {
    for (const SYMBOL& k : per_skin_keys) {
        if (k.get_code() == key.get_code()) return true;
    }
    return false;
}

bool SETTINGS_MANAGER::read_setting(SYMBOL section, SYMBOL key, TYPED_VALUE& out, const TYPED_VALUE& default_value,
                                    bool persist) {
    std::lock_guard<std::recursive_mutex> lock(lock_);
    const FOUR_CHAR_CODE code = key.get_code();
    const bool redirected = is_per_skin_key(key);
    const SYMBOL looked_up = redirected ? skin_group_section : section;
    const bool general = section.is_null();

    auto live = live_values.find(looked_up);
    if (live != live_values.end() && live->second.get_copy(code, out)) return true;
    if (general && command_line_settings.get_copy(code, out)) return true;
    if (redirected && store_enabled) {
        TYPED_VALUE stored;
        if (read_stored(NULL_SYMBOL, key, stored) && stored.is_record()) {
            RECORD per_skin(static_cast<TYPED_VALUE&&>(stored));
            if (per_skin.get_copy(skin_group_code, out)) {
                live_values[skin_group_section].set(code, out);
                return true;
            }
        }
    }
    if (general && skin_defaults.get_copy(code, out)) return true;
    if (general && defaults_in_use.get_copy(code, out)) return true;
    if (store_enabled && !redirected) {
        TYPED_VALUE stored;
        if (read_stored(section, key, stored)) {
            live_values[section].set(code, stored);
            out = static_cast<TYPED_VALUE&&>(stored);
            return true;
        }
    }
    if (general && registered_defaults.get_copy(code, out)) {
        defaults_in_use.set(code, out);
        return true;
    }
    if (default_value.is_null()) return false;
    out = default_value;
    live_values[looked_up].set(code, default_value);
    if (persist) post_setting_change(key, default_value, true);
    return true;
}

// ---- setters

bool SETTINGS_MANAGER::set_value(SYMBOL key, const TYPED_VALUE& value, bool persist) {
    return post_setting_change(key, value, persist);
}

bool SETTINGS_MANAGER::post_setting_change(SYMBOL key, const TYPED_VALUE& value, bool persist) {
    if (change_mode == 1) return apply_setting(NULL_SYMBOL, key, value, persist);
    if (change_mode != 0) return false;
    post_settings_event(SETTING_CHANGE_REQUEST_EVENT, key, value, persist);
    return true;
}

bool SETTINGS_MANAGER::set_value_immediately(SYMBOL key, const TYPED_VALUE& value, bool persist) {
    return apply_setting(NULL_SYMBOL, key, value, persist);
}

bool SETTINGS_MANAGER::apply_setting(SYMBOL section, SYMBOL key, const TYPED_VALUE& value, bool persist) {
    std::lock_guard<std::recursive_mutex> lock(lock_);
    TYPED_VALUE old_value;
    read_setting(section, key, old_value, TYPED_VALUE::null_value(), false);
    const bool per_skin = is_per_skin_key(key);
    live_values[per_skin ? skin_group_section : section].set(key.get_code(), value);
    if (same_setting(old_value, value)) return true;
    // The event names the general section even for other sections: its
    // listeners know the keys, not the sections.
    post_settings_event(SETTING_CHANGED_EVENT, key, value, true);
    if (!store_enabled || !persist) return true;
    if (per_skin) {
        TYPED_VALUE stored;
        RECORD per_skin_values;
        if (read_stored(NULL_SYMBOL, key, stored)) per_skin_values = RECORD(static_cast<TYPED_VALUE&&>(stored));
        per_skin_values.set(skin_group_code, value);
        return write_stored(NULL_SYMBOL, key, TYPED_VALUE(static_cast<RECORD&&>(per_skin_values)));
    }
    return write_stored(section, key, value);
}

int32_t SETTINGS_MANAGER::remove_setting(SYMBOL key, bool persist) {
    std::lock_guard<std::recursive_mutex> lock(lock_);
    auto live = live_values.find(NULL_SYMBOL);
    if (live != live_values.end()) {
        while (live->second.has(key.get_code())) live->second.remove(key.get_code());
    }
    if (store_enabled && persist) return remove_stored(NULL_SYMBOL, key);
    return 0;
}

int32_t SETTINGS_MANAGER::reset_user_settings() {
    std::lock_guard<std::recursive_mutex> lock(lock_);
    live_values.clear();
    post_settings_event(USER_SETTINGS_CLEARED_EVENT, NULL_SYMBOL, TYPED_VALUE(), true);
    return store_enabled ? store_->clear_store() : 0;
}

int32_t SETTINGS_MANAGER::clear_stored_settings() {
    std::lock_guard<std::recursive_mutex> lock(lock_);
    return store_enabled ? store_->clear_store() : 0;
}

// ---- start-up

void SETTINGS_MANAGER::locate_application_settings() {
    FILE_ITEM_REFERENCE default_file = application_settings_item("default");
    FILE_ITEM_REFERENCE console_file;
    const COMMAND_LINE* command_line = COMMAND_LINE::get_instance_pointer();
    if (command_line && command_line->has_option("--console_mode")) console_file = application_settings_item("console");
    FILE_ITEM_REFERENCE platform_file = application_settings_item("windows");
    application_settings_files = FOLDER_LISTING_REFERENCE(new FOLDER_LISTING(5));
    for (const FILE_ITEM_REFERENCE& item : {platform_file, console_file, default_file}) {
        // Strongest first; files that are missing are left out.
        application_settings_files->add(item.get(), true);
    }
}

void SETTINGS_MANAGER::add_application_settings_file(FILE_ITEM* item) {
    if (!application_settings_files) application_settings_files = FOLDER_LISTING_REFERENCE(new FOLDER_LISTING());
    application_settings_files->add(item, true);
}

void SETTINGS_MANAGER::load_defaults_file(FILE_ITEM* item) {
    if (!item) return;
    if (item->is_folder()) {
        FOLDER_LISTING_REFERENCE listing;
        item->list_children(STRING("*"), vhcore::file_item_constants().xml_type, listing, LIST_NOT_SELF);
        if (!listing) return;
        for (const FILE_ITEM_REFERENCE& child : listing->items()) load_defaults_file(child.get());
        return;
    }
    RECORD parsed;
    if (!store_->parse_settings_file(item, parsed)) return;
    registered_defaults.update_from_moved(parsed);
}

bool SETTINGS_MANAGER::load_defaults(const SETTINGS_PARSER_FACTORY& factory, uint16_t mode) {
    store_->set_parser_factory(factory ? factory : make_default_settings_parser_factory());
    change_mode = mode;
    if (const SETTINGS_SPECIAL_ITEMS* items = settings_special_items()) {
        FOLDER_LISTING_REFERENCE passes[2];
        if (items->get_tag_listing) passes[0] = items->get_tag_listing(SYMBOL::intern("settings_file"));
        passes[1] = application_settings_files;
        for (const FOLDER_LISTING_REFERENCE& listing : passes) {
            if (!listing) continue;
            defaults_found = true;
            const std::vector<FILE_ITEM_REFERENCE>& folders = listing->folders();
            for (size_t i = folders.size(); i-- > 0;) load_defaults_file(folders[i].get());
        }
    }
    apply_command_line();
    return defaults_found;
}

void SETTINGS_MANAGER::apply_command_line() {
    if (command_line_applied) return;
    const COMMAND_LINE* command_line = COMMAND_LINE::get_instance_pointer();
    if (!command_line) return;
    command_line_applied = true;
    for (const STRING& item : *command_line) {
        const std::string text(item.c_str());
        if (text.size() <= 1 || text[0] != '-') continue;
        const std::string body = text.substr(text[1] == '-' ? 2 : 1);
        const size_t equals = body.find('=');
        const std::string name = body.substr(0, equals);
        const SYMBOL key = SYMBOL::intern(name.c_str());
        if (equals == std::string::npos) {
            command_line_settings.set(key.get_code(), TYPED_VALUE(true));
        } else {
            command_line_settings.set(key.get_code(), TYPED_VALUE(STRING(body.substr(equals + 1).c_str())));
        }
    }
}

void SETTINGS_MANAGER::set_up_user_folders() {
    FILE_MANAGER* manager = file_manager();
    const SETTINGS_SPECIAL_ITEMS* items = settings_special_items();
    auto create_folders = [items](uint32_t flags) {
        if (items && items->create_application_folders) items->create_application_folders(flags);
    };
    const SYMBOL user_folder = SYMBOL::intern("user_folder");
    const SYMBOL temporary = SYMBOL::intern("temporary_application");
    if (!manager || !manager->get_special_item(user_folder)) {
        TYPED_VALUE location;
        FILE_ITEM_REFERENCE item;
        if (get_value(SYMBOL::intern("user_data_location"), location)) item = FILE_ITEM_TYPED_TRAITS::get_file_item(location);
        if (item && manager) {
            manager->set_special_item(user_folder, item);
        } else {
            create_folders(2);
        }
    }
    if (!manager || !manager->get_special_item(temporary)) {
        TYPED_VALUE location;
        FILE_ITEM_REFERENCE item;
        if (get_value(SYMBOL::intern("custom_temporary_folder"), location)) {
            item = FILE_ITEM_TYPED_TRAITS::get_file_item(location);
        }
        if (!item && get_bool_or_default(SYMBOL::intern("temporary_folder_in_user_data_folder"), false, true) && manager) {
            if (FILE_ITEM_REFERENCE user = manager->get_special_item(user_folder)) {
                item = user->create_child(STRING("temporary"), vhcore::file_item_constants().folder_type);
            }
        }
        if (item && manager) {
            manager->set_special_item(temporary, item);
        } else {
            create_folders(0x10);
        }
    }
    create_folders(8);
}

void SETTINGS_MANAGER::load_user_settings() {
    RECORD user_settings;
    if (read_user_settings_files(user_settings)) registered_defaults.update_from_moved(user_settings);
}

// ---- skins

void SETTINGS_MANAGER::add_skin_setting_key(SYMBOL key) {
    if (!is_per_skin_key(key)) per_skin_keys.push_back(key);
}

void SETTINGS_MANAGER::set_skin_group(const STRING& skin_name) {
    skin_group_code = skin_name.hash();
    const STRING section_name = skin_name.concatenate_literal("_settings_group");
    skin_group_section = SYMBOL::intern_with_code(section_name.c_str(),
                                                  skin_group_code != NULL_FOUR_CHAR_CODE ? skin_group_code
                                                                                         : NULL_FOUR_CHAR_CODE);
}

void SETTINGS_MANAGER::set_skin_defaults(const RECORD& record) { skin_defaults = record; }

// ---- the settings of lower services

namespace {

class MANAGER_LOG_SETTINGS final : public LOG_SETTINGS {
public:
    bool get_bool_or_default(SYMBOL key, bool default_value) override {
        SETTINGS_MANAGER* manager = SETTINGS_MANAGER::get_instance_pointer();
        return manager ? manager->get_bool_or_default(key, default_value, false) : default_value;
    }
    bool get_channel_record(const char* channel_name, RECORD& out) override {
        SETTINGS_MANAGER* manager = SETTINGS_MANAGER::get_instance_pointer();
        if (!manager) return false;
        TYPED_VALUE value;
        if (!manager->read_setting(SYMBOL::intern("channels"), SYMBOL::intern(channel_name), value,
                                   TYPED_VALUE::null_value(), false) ||
            !value.is_record()) {
            return false;
        }
        out = RECORD(static_cast<TYPED_VALUE&&>(value));
        return true;
    }
};

class MANAGER_CRASH_SETTINGS final : public vhbreakpad::CRASH_SETTINGS {
public:
    bool get_bool_or_default(SYMBOL key, bool default_value) override {
        SETTINGS_MANAGER* manager = SETTINGS_MANAGER::get_instance_pointer();
        return manager ? manager->get_bool_or_default(key, default_value, false) : default_value;
    }
    STRING get_string_or_default(SYMBOL key, const STRING& default_value) override {
        SETTINGS_MANAGER* manager = SETTINGS_MANAGER::get_instance_pointer();
        return manager ? manager->get_string_or_default(key, default_value, false) : default_value;
    }
};

MANAGER_LOG_SETTINGS g_log_settings;
MANAGER_CRASH_SETTINGS g_crash_settings;

}  // namespace

void install_settings_for_lower_services(bool install) {
    install_log_settings(install ? &g_log_settings : nullptr);
    vhbreakpad::install_crash_settings(install ? &g_crash_settings : nullptr);
}

void play_warning_beep() {
    std::fputc('\a', stderr);
    std::fflush(stderr);
}

INPUT_STREAM_REFERENCE make_buffered_input_stream(INPUT_STREAM_REFERENCE input, uint32_t buffer_size) {
    if (buffer_size < 16) buffer_size = 16;
    if (buffer_size > 0x1000000) buffer_size = 0x1000000;
    return INPUT_STREAM_REFERENCE(new BUFFERED_INPUT_STREAM(static_cast<INPUT_STREAM_REFERENCE&&>(input), buffer_size));
}

}  // namespace vhapplication
