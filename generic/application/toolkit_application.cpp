#include "generic/application/toolkit_application.h"

#include "generic/application/settings_manager.h"
#include "generic/core/application_hooks.h"
#include "generic/logging/log_manager.h"
#include "generic/logging/native_message_box.h"
#include "generic/application/settings_manager_handler.h"
#include "generic/dates/four_char_code.h"
#include "generic/files/file_manager.h"
#include "generic/system/system_information.h"
#include "generic/object/typed_value.h"
#include "generic/threads/event.h"
#include "generic/xml/parser_variables.h"

namespace vhtoolkit {

namespace {

// Made by a static initialiser, so the reserve is held from the start. Taken
// out of service before it goes at exit: a later shortage then ends the
// process plainly instead of reaching a destroyed handler.
class TOOLKIT_OUT_OF_MEMORY_HANDLER final : public vhcore::OUT_OF_MEMORY_HANDLER {
public:
    ~TOOLKIT_OUT_OF_MEMORY_HANDLER() override {
        if (vhcore::installed_memory_handler() == this) vhcore::install_memory_handler(nullptr);
    }
};

TOOLKIT_OUT_OF_MEMORY_HANDLER g_out_of_memory_handler;

}  // namespace

vhcore::OUT_OF_MEMORY_HANDLER& get_out_of_memory_handler() { return g_out_of_memory_handler; }

uint32_t display_error_in_message_box(const vhcore::STRING& title, const vhcore::STRING& message, uint32_t flags) {
    const vhcore::FOUR_CHAR_CODE answer = vhcore::show_message_box(title, message);
    if (flags & 1) {
        if (answer == vhcore::make_four_char_code("debg")) {
            vhcore::break_if_debugger_present();
        } else if (answer == vhcore::make_four_char_code("dter")) {
            if (vhapplication::APPLICATION* application = vhapplication::APPLICATION::get_instance_pointer())
                application->request_exit(0, vhcore::STRING());
        }
    }
    return answer;
}

void toolkit_settings_hook() {
    vhapplication::SETTINGS_MANAGER* settings = vhapplication::SETTINGS_MANAGER::get_instance_pointer();
    if (!settings) return;
    const vhcore::SYMBOL ui_folder = vhcore::SYMBOL::intern("ui_folder");
    const vhcore::STRING folders[] = {vhcore::STRING("default"), vhcore::get_platform_name().to_lower(false)};
    for (const vhcore::STRING& folder : folders) {
        const vhcore::STRING path =
            vhcore::STRING("settings\\").concatenate(folder).concatenate("\\global_settings.xml");
        vhcore::FILE_ITEM_REFERENCE item = vhcore::get_special_item_at_path(ui_folder, path);
        if (item) settings->add_application_settings_file(item.get());
    }
}

APPLICATION::APPLICATION() {
    setup.settings_change_mode = 0;
    setup.store_channel_settings = true;
    setup.settings_hook = &toolkit_settings_hook;
}

void APPLICATION::startup() {
    vhcore::install_memory_handler(&g_out_of_memory_handler);
    vhcore::error_display_callback = &display_error_in_message_box;
    // Made first, so the main thread listens before any setting is posted.
    if (!SETTINGS_MANAGER_HANDLER::exists()) SETTINGS_MANAGER_HANDLER::create_instance();
    vhapplication::APPLICATION_INFO::initialise(setup);
    services_started_ = true;
    vhapplication::SETTINGS_MANAGER* settings = vhapplication::SETTINGS_MANAGER::get_instance_pointer();
    if (!settings) return;
    const vhcore::SYMBOL reset =
        vhcore::SYMBOL::intern_with_code("reset_preferences", vhcore::make_four_char_code("resp"));
    if (settings->get_bool_or_default(reset, false, false)) settings->clear_stored_settings();
    settings->remove_setting(reset, true);
}

void APPLICATION::shutdown() {
    if (!services_started_) return;
    services_started_ = false;
    SETTINGS_MANAGER_HANDLER::destroy_instance();
    vhapplication::APPLICATION_INFO::shutdown();
}

vhapplication::APPLICATION::MAIN_LOOP_RET APPLICATION::main_loop(const vhapplication::UPDATE_INFO&) {
    process_application_thread_actions();
    if (vhcore::EVENT_MANAGER* events = vhcore::EVENT_MANAGER::get_instance_pointer()) events->process_events();
    MAIN_LOOP_RET result;
    // A shortage has given the reserve back: the next one would end the
    // process, so the application shuts down while it still can.
    result.quit = exit_requested() || !g_out_of_memory_handler.holds_reserve();
    result.wait_milliseconds = pass_wait_milliseconds;
    if (result.quit) {
        vhcore::TYPED_VALUE value(vhcore::STRING("true"));
        vhxml::VARIABLE_MANAGER::get_instance().set_variable(vhcore::SYMBOL::intern("is_shutting_down"), value, false);
    }
    return result;
}

void APPLICATION::system_loop(const vhapplication::UPDATE_INFO& info) { vhapplication::APPLICATION::system_loop(info); }

}  // namespace vhtoolkit
