#include "generic/application/application_information.h"

#include <atomic>

#include "generic/application/command_line.h"
#include "generic/application/log_channel_settings.h"
#include "generic/application/settings_manager.h"
#include "generic/application/special_items.h"
#include "generic/application/updates_manager.h"
#include "generic/core/application_hooks.h"
#include "generic/files/file_manager.h"
#include "generic/files/path_text.h"
#include "generic/logging/handler/log_handler.h"
#include "generic/logging/log_manager.h"
#include "generic/system/application_mutex.h"

namespace vhapplication {

using vhcore::FILE_ITEM_REFERENCE;
using vhcore::FILE_MANAGER;
using vhcore::STRING;
using vhcore::SYMBOL;

namespace {

std::atomic<void (*)(const APPLICATION_SETUP&)> g_start_resources{nullptr};
std::atomic<void (*)()> g_stop_resources{nullptr};

const SYMBOL g_purge_logs = SYMBOL::intern("purge_logs");
const SYMBOL g_purge_settings = SYMBOL::intern("purge_settings");

// The names the core shows in its out-of-memory messages.
bool application_names(vhcore::APPLICATION_NAMES& names) {
    const APPLICATION_INFO* info = APPLICATION_INFO::get_instance_pointer();
    if (!info) return false;
    names.name = info->name;
    names.short_name = info->short_name;
    return true;
}

}  // namespace

void install_application_service_hooks(const APPLICATION_SERVICE_HOOKS& hooks) {
    g_start_resources.store(hooks.start_resources);
    g_stop_resources.store(hooks.stop_resources);
}

void APPLICATION_INFO::initialise(const APPLICATION_SETUP& setup) {
    APPLICATION_INFO* info = get_instance_pointer();
    if (!info) info = create_instance();
    info->name = setup.name;
    if (!setup.short_name.is_empty()) info->short_name = setup.short_name;
    info->version = setup.version;
    info->version_text = setup.version.to_string(setup.version_text_style);
    info->relative_folder = setup.relative_folder;
    vhcore::application_names_hook = &application_names;

    // The entry point normally holds the single-instance lock already.
    if (!APPLICATION_MUTEX::exists()) get_application_mutex().create(setup.name);

    SPECIAL_ITEMS* special = SPECIAL_ITEMS::get_instance_pointer();
    if (!special) special = SPECIAL_ITEMS::create_instance();
    FILE_MANAGER* files = FILE_MANAGER::get_instance_pointer();
    if (setup.application_folder_override) {
        const STRING override_path = vhcore::make_normalised_path(STRING(setup.application_folder_override), 0);
        FILE_ITEM_REFERENCE working =
            files ? files->get_special_item(vhcore::special_item_symbols().working_root) : FILE_ITEM_REFERENCE();
        special->application_folder_override =
            vhcore::combine_paths(working ? working->get_path() : STRING(), override_path);
    }
    special->special_items_file_name = setup.special_items_file_name;

    const COMMAND_LINE* command_line = COMMAND_LINE::get_instance_pointer();
    const bool restrict_location = command_line && command_line->has_option("--restrict_data_location");
    if (files && files->is_initialised()) {
        int32_t status = 0;
        special->load_special_items(status, restrict_location);
        int32_t result = 0;
        special->create_application_folders(result, setup.folder_flags, 1);
    }
    special->register_preferences_folder(setup.settings_version);

    {
        FILE_ITEM_REFERENCE updates =
            files ? files->get_special_item(special_item_names().updates_folder) : FILE_ITEM_REFERENCE();
        if (updates && !UPDATES_MANAGER::exists()) UPDATES_MANAGER::create_instance();
    }
    special->add_deferred_items();

    SETTINGS_MANAGER* settings = SETTINGS_MANAGER::get_instance_pointer();
    if (!settings) settings = SETTINGS_MANAGER::create_instance();
    settings->set_change_mode(setup.settings_change_mode);
    settings->locate_application_settings();
    if (setup.settings_hook) setup.settings_hook();
    settings->load_defaults(setup.parser_factory, setup.settings_change_mode);
    settings->set_store_enabled(settings->open_store(static_cast<uint32_t>(setup.settings_version)));
    settings->apply_command_line();
    settings->set_up_user_folders();
    settings->load_user_settings();
    install_settings_for_lower_services(true);

    vhcore::log_manager_add_handler(new LOG_HANDLER_CHANNEL_SETTINGS(setup.store_channel_settings));
    if (setup.log_hook) setup.log_hook();

    // The resource manager (roots and templates) is brought up by its own
    // service, which installs itself here.
    if (auto start_resources = g_start_resources.load()) start_resources(setup);

    if (settings->get_bool(g_purge_logs)) {
        FILE_ITEM_REFERENCE logs = files ? files->get_special_item(special_item_names().logs_application)
                                         : FILE_ITEM_REFERENCE();
        if (logs) logs->remove_children_matching(vhcore::file_item_constants().any_type, vhcore::REMOVE_ITEM);
    }
    if (settings->get_bool(g_purge_settings)) settings->reset_user_settings();
}

void APPLICATION_INFO::shutdown() {
    if (auto stop_resources = g_stop_resources.load()) stop_resources();
    if (SETTINGS_MANAGER* settings = SETTINGS_MANAGER::get_instance_pointer()) {
        install_settings_for_lower_services(false);
        if (settings->is_store_enabled()) settings->close_store();
        SETTINGS_MANAGER::destroy_instance();
    }
    UPDATES_MANAGER::destroy_instance();
    APPLICATION_INFO::destroy_instance();
    SPECIAL_ITEMS::destroy_instance();
    close_log_files();
}

}  // namespace vhapplication
