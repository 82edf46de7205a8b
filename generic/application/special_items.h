#pragma once
// The application's own special items: the items named by the special-items
// file delivered beside the program (path templates with tokens), the
// application folders made below the maker's folder in the user's folders,
// and the process-wide folder variables the templates may use.
#include <cstdint>
#include <utility>
#include <vector>

#include "generic/core/singleton.h"
#include "generic/core/string.h"
#include "generic/core/token_parser.h"
#include "generic/files/file_item.h"
#include "generic/object/property_record.h"
#include "generic/object/symbol.h"

namespace vhapplication {

// Symbols of the application folders and of the special-items file.
struct SPECIAL_ITEM_NAMES {
    vhcore::SYMBOL cache_application;
    vhcore::SYMBOL user_folder;
    vhcore::SYMBOL local_data_application;
    vhcore::SYMBOL logs_application;
    vhcore::SYMBOL shared_user_folder;
    vhcore::SYMBOL temporary_application;
    vhcore::SYMBOL preferences_application;
    vhcore::SYMBOL pregen_cache_application;
    vhcore::SYMBOL app_data_folder;
    vhcore::SYMBOL app_media_folder;
    vhcore::SYMBOL ui_folder;
    vhcore::SYMBOL updates_folder;
    vhcore::SYMBOL autocreate;     // 'atcr'
    vhcore::SYMBOL settings_file;  // 'SMsf'
    vhcore::SYMBOL resource_root;  // 'rsro'
    vhcore::SYMBOL items;          // 'itms'
    vhcore::SYMBOL name;           // 'name'
    vhcore::SYMBOL path;           // 'path'
};
const SPECIAL_ITEM_NAMES& special_item_names();

// Set-up flags of create_application_folders.
constexpr int32_t APPLICATION_FOLDER_CACHE = 1;
constexpr int32_t APPLICATION_FOLDER_USER = 2;
constexpr int32_t APPLICATION_FOLDER_LOGS = 4;
constexpr int32_t APPLICATION_FOLDER_SHARED_USER = 8;
constexpr int32_t APPLICATION_FOLDER_TEMPORARY = 0x10;
constexpr int32_t APPLICATION_FOLDER_LOCAL_DATA = 0x20;

// Splits the application's relative folder at backslashes.
class RELATIVE_PATH_PARSER : public vhcore::TOKEN_PARSER {
public:
    bool is_separator(char32_t code_point) override { return code_point == U'\\'; }
};

class SPECIAL_ITEMS : public vhcore::MANUAL_SINGLETON<SPECIAL_ITEMS> {
public:
    SPECIAL_ITEMS() = default;
    virtual ~SPECIAL_ITEMS();

    // Finds the data folder and reads the first special-items file found;
    // status 0 when a file was read, else 1. Restricted: only the
    // installation's own folder is searched, never its parents.
    void load_special_items(int32_t& status, bool restrict_location);
    // False when the folder holds no special-items file; `loaded` is set
    // when the file parsed.
    bool load_special_items_file(vhcore::FILE_ITEM* folder, bool& loaded);
    // Resolves, registers and tags one item; in the first pass an item with
    // a settings_file key is deferred.
    void add_item(const vhcore::RECORD& record, vhcore::FILE_ITEM* folder, vhcore::FILE_ITEM* update,
                  bool first_pass);
    // Each deferred item once per mounted update (newest first), then once
    // without; the list is emptied.
    void add_deferred_items();

    // The application folders chosen by the flags; the first non-zero result.
    void create_application_folders(int32_t& result, int32_t flags, int32_t fallback);
    // 0 when the folder is (or already was) registered, else 1.
    void register_application_folder(int32_t& result, vhcore::SYMBOL root, vhcore::SYMBOL application_folder,
                                     const vhcore::STRING& sub_folder);
    // Root\Varnholt\<name>\<relative folder>\, made when missing; none when
    // a step cannot be made.
    static vhcore::FILE_ITEM_REFERENCE create_application_container(vhcore::FILE_ITEM* root);
    // "version <n>" below the preferences root; the first version given wins.
    void register_preferences_folder(int32_t settings_version);

    vhcore::FOLDER_LISTING_REFERENCE get_tag_listing(vhcore::SYMBOL tag) const;

    // Adds "{$name}" -> path (without its trailing "\"); the first value of
    // a key stays. `name` is replaced by the key.
    static void register_folder_variable(vhcore::STRING& name, const vhcore::STRING& folder_path);
    // The value of a key such as "{$MODFOLDER}"; empty when not registered.
    static vhcore::STRING get_folder_variable(const vhcore::STRING& key);
    static void clear_folder_variables();

    struct DEFERRED_ITEM {
        vhcore::FILE_ITEM_REFERENCE folder;
        vhcore::RECORD record;
    };

    std::vector<std::pair<vhcore::SYMBOL, vhcore::FILE_ITEM_REFERENCE>> registered_items;
    std::vector<std::pair<vhcore::SYMBOL, vhcore::FOLDER_LISTING_REFERENCE>> tag_listings;
    int32_t use_local_data_fallback = 0;
    vhcore::STRING special_items_file_name;
    vhcore::STRING application_folder_override;
    vhcore::FILE_ITEM_REFERENCE data_folder;
    std::vector<DEFERRED_ITEM> deferred_items;

private:
    vhcore::STRING expand_template(const vhcore::STRING& path_template, vhcore::FILE_ITEM* update) const;
    void register_item(const vhcore::RECORD& record, vhcore::FILE_ITEM* item);
    // Searches the folder, then (unless restricted) its parents up to `stop`.
    bool search_special_items_file(vhcore::FILE_ITEM_REFERENCE start, bool restrict_location,
                                   const vhcore::STRING& stop_path, bool& loaded);
    // The folder up to which the upward searches go: the installation's
    // own root (the folder above the program's folder).
    vhcore::STRING installation_root_path() const;
};

// Hands the settings manager its view of the special items (done before
// main; callable again after a test replaced it).
bool install_special_items_for_settings();

}  // namespace vhapplication
