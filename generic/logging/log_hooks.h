#pragma once
// What logging needs of services that start later or sit above it: the
// application settings, the application's exit request and translated
// captions. Each is null until its owner installs it;
// logging then falls back to its plain behaviour.
#include <cstdint>

#include "generic/core/string.h"
#include "generic/object/symbol.h"

namespace vhcore {

class RECORD;

// The application's settings as logging reads them. The settings manager may
// not exist yet early in start-up; readers then take the defaults.
class LOG_SETTINGS {
public:
    virtual ~LOG_SETTINGS();
    virtual bool get_bool_or_default(SYMBOL key, bool default_value) = 0;
    // The record stored under the channel's name in the section "channels";
    // false when there is none.
    virtual bool get_channel_record(const char* channel_name, RECORD& out) = 0;
};
// Not owned; null removes it.
void install_log_settings(LOG_SETTINGS* settings);
LOG_SETTINGS* installed_log_settings();
bool get_log_setting_bool(SYMBOL key, bool default_value);

// The setting keys logging reads: "console" ('logc'), "dont_log_alert" ('Dalr').
SYMBOL console_setting_symbol();
SYMBOL dont_log_alert_setting_symbol();

// Asks the application to end its main loop (the application object's
// request_exit). Until the application installs it, nothing is asked.
using APPLICATION_EXIT_REQUEST = void (*)(int32_t exit_code, const STRING& message);
extern APPLICATION_EXIT_REQUEST application_exit_request_hook;

// The translated text of an id of the loaded language; false while the
// translation manager is not ready.
using TRANSLATION_TEXT_HOOK = bool (*)(int32_t id, STRING& out);
extern TRANSLATION_TEXT_HOOK translation_text_hook;

}  // namespace vhcore
