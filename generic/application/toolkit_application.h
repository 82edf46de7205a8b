#pragma once
// The toolkit's application without a window: the application thread serves
// its action queue and events and sleeps on its queue between passes; it
// quits once an exit was requested.
#include "generic/application/application.h"
#include "generic/application/application_information.h"

namespace vhtoolkit {

class APPLICATION : public vhapplication::APPLICATION {
public:
    static constexpr int32_t pass_wait_milliseconds = 50;

    APPLICATION();
    ~APPLICATION() override = default;

    // Brings the application services up with `setup` (the program fills
    // it first), then applies "reset_preferences".
    void startup() override;
    // Takes the application services down.
    void shutdown() override;
    MAIN_LOOP_RET main_loop(const vhapplication::UPDATE_INFO& info) override;
    void system_loop(const vhapplication::UPDATE_INFO& info) override;

    vhapplication::APPLICATION_SETUP setup;

private:
    bool services_started_ = false;
};

// Adds the toolkit's "global_settings" files below the special item
// "ui_folder" ("settings\default\" and the platform's sub-folder) to the
// application settings files, those that exist.
void toolkit_settings_hook();

}  // namespace vhtoolkit
