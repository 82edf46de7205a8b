#include "generic/toolkit/crash_handler.h"

#include "generic/core/application_hooks.h"
#include "generic/core/unicode.h"
#include "generic/files/file_manager.h"
#include "generic/files/path_text.h"
#include "generic/logging/handler/log_handler.h"
#include "generic/logging/log_hooks.h"
#include "generic/logging/log_manager.h"

namespace vhtoolkit {

namespace {

CRASH_HANDLER_FACTORY g_factory = nullptr;

vhcore::FILE_ITEM_REFERENCE crash_dumps_folder() {
    vhcore::FILE_MANAGER* manager = vhcore::FILE_MANAGER::get_instance_pointer();
    if (!manager) return vhcore::FILE_ITEM_REFERENCE();
    vhcore::FILE_ITEM_REFERENCE root = manager->get_special_item(vhcore::SYMBOL::intern("user_folder"));
    if (!root) root = manager->get_special_item(vhcore::SYMBOL::intern("application_root"));
    if (!root) return vhcore::FILE_ITEM_REFERENCE();
    const vhcore::SYMBOL folder_type = vhcore::file_item_constants().folder_type;
    vhcore::FILE_ITEM_REFERENCE folder = root->get_child(vhcore::crash_dumps_folder_name(), folder_type);
    if (!folder) folder = root->create_child(vhcore::crash_dumps_folder_name(), folder_type);
    return folder;
}

STRING translated_or(int32_t id, const char* fallback) {
    STRING text;
    if (vhcore::translation_text_hook && vhcore::translation_text_hook(id, text) && !text.is_empty()) return text;
    return STRING(fallback);
}

}  // namespace

EXCEPTION_HANDLER::EXCEPTION_HANDLER(const STRING& product_name, const STRING& version, const STRING& upload_url,
                                     vhcore::SYMBOL dump_location)
    : BREAKPAD_EXCEPTION_HANDLER(product_name, version, upload_url, dump_location) {}

void EXCEPTION_HANDLER::handle_exception() {
    vhcore::FILE_ITEM_REFERENCE folder = crash_dumps_folder();
    vhcore::APPLICATION_NAMES names;
    STRING application = vhcore::application_names_hook && vhcore::application_names_hook(names)
                             ? names.name
                             : get_reporter()->get_parameter("ProductName");
    if (application.is_empty()) application = STRING("application");
    STRING dump_name;
    append_time_stamp(application, dump_name);
    write_dump(folder.get(), dump_name);
    if (folder) error_file_path = vhcore::join_path(folder->get_path(), dump_name, vhcore::dump_extension_symbol());
    vhapplication::flush_log_files();
    if (uses_crash_server()) return;
    // The message binds the path and the support address, which the
    // translated text cannot take here: it stays in English.
    set_dialog_title(translated_or(250140, "Application Error"));
    set_dialog_message(make_crash_dialog_message(error_file_path, support_address));
    set_dialog_button_text(translated_or(229829, "Ok"));
}

void EXCEPTION_HANDLER::on_dump_written() {
    if (uses_crash_server() || suppresses_crash_dialog()) return;
    vhcore::display_error(false, dialog_title(), dialog_message(), 0, true);
}

STRING make_crash_dialog_message(const STRING& dump_path, const STRING& support_address) {
    return STRING("A serious error was encountered and the application will now close. An error file has been "
                  "generated in:\n")
        .concatenate(dump_path)
        .concatenate("\n\nPlease accept our apologies for the inconvenience and visit technical support at ")
        .concatenate(support_address)
        .concatenate(" for further assistance.");
}

void set_crash_handler_factory(CRASH_HANDLER_FACTORY factory) { g_factory = factory; }

void install_crash_reporter(const CRASH_REPORTER_SETUP& setup) {
    if (!vhbreakpad::get_crash_setting_bool(vhbreakpad::breakpad_enabled_setting_symbol(), true)) return;
    const STRING upload_url =
        vhbreakpad::get_crash_setting_string(vhbreakpad::breakpad_upload_server_url_setting_symbol(), STRING());
    EXCEPTION_HANDLER* handler =
        g_factory ? g_factory(setup.product_name, setup.version, upload_url)
                  : new EXCEPTION_HANDLER(setup.product_name, setup.version, upload_url,
                                          vhcore::SYMBOL::intern("user_folder"));
    if (!handler) return;
    handler->set_support_address(setup.support_address);
    if (!setup.branch_name.is_empty()) handler->set_branch_name(setup.branch_name);
    handler->update_hardware_details();
    handler->set_system_locale(STRING(vhcore::get_icu_locale_name()));
    handler->set_parameter("is_shutting_down", "false");
    handler->set_parameter("build_type", "final");
    vhcore::install_exception_handler(handler, true);
    // Refused before core start-up: nothing else owns it then.
    if (vhcore::get_exception_handler() != handler) delete handler;
}

void set_crash_parameter(const STRING& key, const STRING& value) {
    if (auto* handler = dynamic_cast<vhbreakpad::BREAKPAD_EXCEPTION_HANDLER*>(vhcore::get_exception_handler()))
        handler->set_parameter(key, value);
}

}  // namespace vhtoolkit
