#include "generic/logging/log_hooks.h"

#include <atomic>

#include "generic/dates/four_char_code.h"

namespace vhcore {

namespace {
std::atomic<LOG_SETTINGS*> g_settings{nullptr};
}  // namespace

APPLICATION_EXIT_REQUEST application_exit_request_hook = nullptr;
TRANSLATION_TEXT_HOOK translation_text_hook = nullptr;

LOG_SETTINGS::~LOG_SETTINGS() = default;

void install_log_settings(LOG_SETTINGS* settings) { g_settings.store(settings, std::memory_order_release); }

LOG_SETTINGS* installed_log_settings() { return g_settings.load(std::memory_order_acquire); }

bool get_log_setting_bool(SYMBOL key, bool default_value) {
    LOG_SETTINGS* settings = installed_log_settings();
    return settings ? settings->get_bool_or_default(key, default_value) : default_value;
}

SYMBOL console_setting_symbol() {
    static const SYMBOL symbol = SYMBOL::intern_with_code("console", make_four_char_code("logc"));
    return symbol;
}

SYMBOL dont_log_alert_setting_symbol() {
    static const SYMBOL symbol = SYMBOL::intern_with_code("dont_log_alert", make_four_char_code("Dalr"));
    return symbol;
}

namespace {
// Interned at start-up, as the settings expect to find them by code.
struct SETTING_KEYS {
    SETTING_KEYS() {
        console_setting_symbol();
        dont_log_alert_setting_symbol();
    }
} g_setting_keys;
}  // namespace

}  // namespace vhcore
