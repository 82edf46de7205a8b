#include "editor/application/editor_application.h"

#include "database/setup/register_database_types.h"
#include "editor/application/database_startup.h"
#include "generic/application/entry.h"
#include "generic/application/settings_manager.h"
#include "generic/application/version_number.h"
#include "generic/core/string.h"
#include "generic/dates/game/cash.h"
#include "generic/dates/game/game_date_formatters.h"
#include "generic/resources/language_resources.h"
#include "generic/resources/resource_manager.h"
#include "generic/resources/resource_services.h"
#include "generic/translation/language_startup.h"
#include "generic/translation/translation_manager.h"
#include "generic/xml/xml_name_registry.h"

#ifndef CORVANE_VERSION
#error "CORVANE_VERSION must name the program's version"
#endif

namespace editor {

const char* const application_name = "Corvane Editor";

namespace {

vhapplication::APPLICATION* create_application() { return new APPLICATION(); }

void set_application_name() { vhguiapp::APPLICATION_LOOP::set_application_name(vhcore::STRING(application_name)); }

// Money is shown in the user's currency (the setting "currency", a signed
// byte; absent or negative means 0), else in the base currency.
void select_start_up_currency() {
    int64_t candidate = 0;
    if (vhapplication::SETTINGS_MANAGER* settings = vhapplication::SETTINGS_MANAGER::get_instance_pointer()) {
        vhcore::TYPED_VALUE value;
        if (settings->get_value(vhcore::SYMBOL::intern("currency"), value) && !value.is_null()) {
            const int8_t stored = static_cast<int8_t>(value.get_int());
            if (stored >= 0) candidate = stored;
        }
    }
    if (!vhcomps::select_currency(static_cast<uint8_t>(candidate), true, true)) vhcomps::select_currency(0, true, true);
}

}  // namespace

void APPLICATION::startup() {
    setup.name = vhcore::STRING(application_name);
    setup.short_name = vhcore::STRING(application_name);
    setup.version = vhapplication::VERSION_NUMBER(vhcore::STRING(CORVANE_VERSION));
    setup.version.stage = vhapplication::VERSION_NUMBER::STAGE_RELEASE;
    setup.version.kind = 0;
    setup.folder_flags = 37;
    setup.settings_version = 2;
    vhtoolkit::APPLICATION::startup();
    vhapplication::register_frame_resource_types();
    // The language file types must be known before the roots are scanned.
    vhapplication::install_language_resources_over_manager();
    // The game's own date formats replace the manager's.
    vhtranslation::TRANSLATION_MANAGER::create(vhtranslation::TRANSLATION_MANAGER::APPLICATION_ARGUMENTS(
        vhcore::SYMBOL(), &cvdate::register_date_formatters, false));
    // Without a window there is no skin to choose, so the roots are scanned
    // here, before anything asks for a resource.
    if (vhapplication::RESOURCE_MANAGER* resources = vhapplication::RESOURCE_MANAGER::get_instance_pointer())
        resources->scan_roots();
    vhtranslation::load_initial_translation_data();
    // Currency texts come from the language, so this follows its loading.
    select_start_up_currency();
}

void APPLICATION::shutdown() {
    // The usage ranking is written while the folders and settings exist.
    vhtranslation::TRANSLATION_MANAGER::destroy();
    vhtoolkit::APPLICATION::shutdown();
}

void APPLICATION::startup_application_thread() {
    vhtoolkit::APPLICATION::startup_application_thread();
    // The persistent classes were registered before start-up
    // (db::register_database_types, called by run_editor).
    vhxml::register_xml_symbols();
    start_database();
    vhapplication::SETTINGS_MANAGER* settings = vhapplication::SETTINGS_MANAGER::get_instance_pointer();
    vhcore::TYPED_VALUE job;
    if (settings && settings->get_value(load_database_option(), job)) request_exit(run_database_load_job(), vhcore::STRING());
    else if (settings && settings->get_value(test_edts_option(), job))
        request_exit(run_change_file_test_job(), vhcore::STRING());
}

void APPLICATION::shutdown_application_thread() {
    stop_database();
    vhtoolkit::APPLICATION::shutdown_application_thread();
}

int run_editor(int argc, char** argv, vhguiapp::APPLICATION_FACTORY factory) {
    db::register_database_types();
    vhapplication::install_resource_services();
    vhguiapp::install_application_factory(factory ? factory : &create_application);
    vhguiapp::install_program_preparation(&set_application_name);
    const int exit_code = vhguiapp::wWinMain(argc, argv);
    db::unregister_database_types();
    return exit_code;
}

}  // namespace editor
