// The translation start-up reads its settings ("current_language",
// "generate_translation_usage", ...) through a hook, since the settings
// manager lives above it.
#include "generic/application/settings_manager.h"
#include "generic/translation/language_startup.h"

namespace vhapplication {
namespace {

// Missing while there is no settings manager.
bool read_translation_setting(const vhcore::SYMBOL& key, vhcore::TYPED_VALUE& out) {
    SETTINGS_MANAGER* settings = SETTINGS_MANAGER::get_instance_pointer();
    return settings && settings->get_value(key, out);
}

[[maybe_unused]] const bool g_translation_settings_installed = [] {
    vhtranslation::install_translation_setting_reader(&read_translation_setting);
    return true;
}();

}  // namespace
}  // namespace vhapplication
