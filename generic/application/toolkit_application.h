#pragma once
// The toolkit's application without a window: the application thread serves
// its action queue and events and sleeps on its queue between passes; it
// quits once an exit was requested, or once a shortage of memory has used up
// the out-of-memory handler's reserve.
#include "generic/application/application.h"
#include "generic/application/application_information.h"
#include "generic/core/memory_handler.h"

namespace vhtoolkit {

class APPLICATION : public vhapplication::APPLICATION {
public:
    static constexpr int32_t pass_wait_milliseconds = 50;

    APPLICATION();
    ~APPLICATION() override = default;

    // Installs the out-of-memory handler and the error display (messages go
    // to the platform's message box: standard error here, answered with
    // its default), brings the application services up with `setup` (the
    // program fills it first), then applies "reset_preferences". Both stay
    // installed until the process ends.
    void startup() override;
    // Takes the application services down.
    void shutdown() override;
    MAIN_LOOP_RET main_loop(const vhapplication::UPDATE_INFO& info) override;
    void system_loop(const vhapplication::UPDATE_INFO& info) override;

    vhapplication::APPLICATION_SETUP setup;

private:
    bool services_started_ = false;
};

// The process's out-of-memory handler, made with its reserve before main.
vhcore::OUT_OF_MEMORY_HANDLER& get_out_of_memory_handler();

// The error display the toolkit installs as `error_display_callback`: a
// native message box; with flag 1 the answers 'debg' (break into a debugger)
// and 'dter' (ask the application to exit) are acted on here.
uint32_t display_error_in_message_box(const vhcore::STRING& title, const vhcore::STRING& message, uint32_t flags);

// Adds the toolkit's "global_settings" files below the special item
// "ui_folder" ("settings\default\" and the platform's sub-folder) to the
// application settings files, those that exist.
void toolkit_settings_hook();

}  // namespace vhtoolkit
