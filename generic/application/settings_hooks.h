#pragma once
// What the settings reach of the application's special items. The special
// items install these at start-up; until then the settings behave as if
// there were none (no defaults loaded, no store).
#include <cstdint>
#include "generic/files/file_item.h"
#include "generic/object/symbol.h"

namespace vhapplication {

struct SETTINGS_SPECIAL_ITEMS {
    // Registers "preferences_application" ("version <n>" below the
    // preferences root); the first version registered wins.
    void (*register_preferences_folder)(uint32_t settings_version) = nullptr;
    // Makes the default application folders for the set-up flags (2 user
    // folder, 8 shared user folder, 0x10 temporary folder).
    void (*create_application_folders)(uint32_t setup_flags) = nullptr;
    // The special items tagged `tag` (e.g. "settings_file"); null when none.
    vhcore::FOLDER_LISTING_REFERENCE (*get_tag_listing)(vhcore::SYMBOL tag) = nullptr;
};

// Copied; null removes them.
void install_settings_special_items(const SETTINGS_SPECIAL_ITEMS* items);
// Null while no special items are installed.
const SETTINGS_SPECIAL_ITEMS* settings_special_items();

}  // namespace vhapplication
