#include "generic/application/updates_manager.h"

#include "generic/application/application_information.h"
#include "generic/application/special_items.h"
#include "generic/files/file_manager.h"
#include "generic/files/path_text.h"
#include "generic/xml/record_parser.h"

namespace vhapplication {

using vhcore::FILE_ITEM_REFERENCE;

namespace {

// The root items of the mounted updates, oldest first, for look-ups below
// special items.
bool list_mounted_updates(std::vector<FILE_ITEM_REFERENCE>& update_roots) {
    const UPDATES_MANAGER* manager = UPDATES_MANAGER::get_instance_pointer();
    if (!manager) return false;
    for (const auto& [version, item] : manager->updates) update_roots.push_back(item);
    return true;
}

// The description's entry "version".
const vhcore::SYMBOL g_version_symbol = vhcore::SYMBOL::intern_with_code("version", vhcore::make_four_char_code("vers"));

[[maybe_unused]] const bool g_hook_installed = (vhcore::install_mounted_updates_hook(&list_mounted_updates), true);

// Not above the program's major.minor.patch; build and stage play no part.
bool fits_program(const VERSION_NUMBER& version) {
    const APPLICATION_INFO* info = APPLICATION_INFO::get_instance_pointer();
    if (!info) return true;
    const VERSION_NUMBER& program = info->version;
    if (version.major != program.major) return version.major < program.major;
    if (version.minor != program.minor) return version.minor < program.minor;
    return version.patch <= program.patch;
}

}  // namespace

UPDATES_MANAGER::UPDATES_MANAGER() {
    vhcore::FILE_MANAGER* files = vhcore::FILE_MANAGER::get_instance_pointer();
    if (!files) return;
    FILE_ITEM_REFERENCE folder = files->get_special_item(special_item_names().updates_folder);
    if (!folder || !folder->is_folder()) return;
    const auto& k = vhcore::file_item_constants();
    vhcore::FOLDER_LISTING_REFERENCE listing;
    if (folder->list_children(k.wildcard_name, k.folder_type, listing, vhcore::LIST_NOT_SELF) != 0 || !listing) return;
    for (const FILE_ITEM_REFERENCE& update : listing->folders()) {
        FILE_ITEM_REFERENCE description = update->get_child(update->get_name(), k.xml_type);
        if (!description) continue;
        vhxml::RECORD_PARSER parser;
        if (!parser.parse_file(description.get())) continue;
        const vhcore::TYPED_VALUE& value = parser.result.get(g_version_symbol.get_code());
        if (value.is_null()) continue;
        const vhcore::STRING text = value.get_string();
        if (text.is_empty()) continue;
        const VERSION_NUMBER version(text);
        if (!fits_program(version)) continue;
        updates[version] = update;
    }
}

}  // namespace vhapplication
