// The application's own folders below the maker's folder in the user's
// folders, registered as special items.
#include "generic/application/application_information.h"
#include "generic/application/special_items.h"
#include "generic/core/token_parser.h"
#include "generic/files/file_manager.h"
#include "generic/files/path_text.h"

namespace vhapplication {

using vhcore::FILE_ITEM;
using vhcore::FILE_ITEM_REFERENCE;
using vhcore::FILE_MANAGER;
using vhcore::STRING;
using vhcore::SYMBOL;

FILE_ITEM_REFERENCE SPECIAL_ITEMS::create_application_container(FILE_ITEM* root) {
    if (!root) return FILE_ITEM_REFERENCE();
    const SYMBOL folder_type = vhcore::file_item_constants().folder_type;
    FILE_ITEM_REFERENCE container = root->create_child(FILE_MANAGER::get_maker_folder_name(), folder_type);
    const APPLICATION_INFO* info = APPLICATION_INFO::get_instance_pointer();
    if (!container || !info) return container;
    if (!info->name.is_empty()) {
        container = container->create_child(info->name, folder_type);
        if (!container) return container;
    }
    if (!info->relative_folder.is_empty()) {
        RELATIVE_PATH_PARSER parser;
        vhcore::TOKENISER tokeniser(info->relative_folder);
        while (container && tokeniser.next_token(parser)) {
            if (parser.current_token.is_empty()) continue;
            container = container->create_child(parser.current_token, folder_type);
        }
    }
    return container;
}

void SPECIAL_ITEMS::register_application_folder(int32_t& result, SYMBOL root, SYMBOL application_folder,
                                                const STRING& sub_folder) {
    result = 1;
    FILE_MANAGER* manager = FILE_MANAGER::get_instance_pointer();
    if (!manager) return;
    if (manager->get_special_item(application_folder)) {
        result = 0;
        return;
    }
    const auto& s = vhcore::special_item_symbols();
    const SYMBOL folder_type = vhcore::file_item_constants().folder_type;
    FILE_ITEM_REFERENCE root_item = manager->get_special_item(root);
    bool fell_back = false;
    if (!root_item) {
        const bool has_fallback =
            root == s.cache_root || root == s.logs_root || root == s.preferences_root || root == s.temporary_root;
        if (!use_local_data_fallback || !has_fallback) return;
        root_item = manager->get_special_item(s.local_data_root);
        fell_back = true;
    }
    FILE_ITEM_REFERENCE folder = create_application_container(root_item.get());
    if (folder && fell_back) folder = folder->create_child(FILE_MANAGER::get_special_sub_folder_name(root), folder_type);
    if (folder && !sub_folder.is_empty()) folder = folder->create_child(sub_folder, folder_type);
    if (!folder) return;
    manager->set_special_item(application_folder, std::move(folder));
    result = 0;
}

void SPECIAL_ITEMS::create_application_folders(int32_t& result, int32_t flags, int32_t fallback) {
    use_local_data_fallback = fallback;
    result = 0;
    if (!APPLICATION_INFO::exists()) return;
    const auto& s = vhcore::special_item_symbols();
    const SPECIAL_ITEM_NAMES& n = special_item_names();
    auto keep_first = [&result](int32_t call_result) {
        if (result == 0) result = call_result;
    };
    const struct {
        int32_t flag;
        SYMBOL root;
        SYMBOL folder;
    } plain[] = {
        {APPLICATION_FOLDER_CACHE, s.cache_root, n.cache_application},
        {APPLICATION_FOLDER_USER, s.documents_root, n.user_folder},
        {APPLICATION_FOLDER_LOCAL_DATA, s.local_data_root, n.local_data_application},
        {APPLICATION_FOLDER_LOGS, s.logs_root, n.logs_application},
    };
    int32_t call_result = 0;
    for (const auto& entry : plain) {
        if (!(flags & entry.flag)) continue;
        register_application_folder(call_result, entry.root, entry.folder, STRING());
        keep_first(call_result);
    }
    if (flags & APPLICATION_FOLDER_SHARED_USER) {
        register_application_folder(call_result, s.shared_documents_root, n.shared_user_folder, STRING());
        if (call_result != 0) {
            FILE_MANAGER* manager = FILE_MANAGER::get_instance_pointer();
            if (manager && manager->get_special_item(s.documents_root)) {
                register_application_folder(call_result, s.documents_root, n.shared_user_folder, STRING("shared"));
                keep_first(call_result);
            } else {
                keep_first(1);
            }
        }
    }
    if (flags & APPLICATION_FOLDER_TEMPORARY) {
        register_application_folder(call_result, s.temporary_root, n.temporary_application, STRING());
        keep_first(call_result);
    }
}

void SPECIAL_ITEMS::register_preferences_folder(int32_t settings_version) {
    FILE_MANAGER* manager = FILE_MANAGER::get_instance_pointer();
    if (!manager || !manager->is_initialised() || !APPLICATION_INFO::exists()) return;
    int32_t result = 0;
    register_application_folder(result, vhcore::special_item_symbols().preferences_root,
                                special_item_names().preferences_application,
                                STRING::format("version %u", static_cast<uint32_t>(settings_version)));
}

}  // namespace vhapplication
