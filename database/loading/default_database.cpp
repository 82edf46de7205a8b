#include "database/loading/default_database.h"

#include "database/database/database_unit.h"
#include "database/loading/installed_databases.h"
#include "database/records/database.h"
#include "database/services/sorted_record_lists.h"
#include "generic/application/settings_manager.h"
#include "generic/application/version_number.h"
#include "generic/core/unicode.h"
#include "generic/files/file_item_typed_traits.h"
#include "generic/files/file_manager.h"

namespace db {

using vhcore::FILE_ITEM;
using vhcore::FILE_ITEM_REFERENCE;
using vhcore::RECORD;
using vhcore::STRING;
using vhcore::TYPED_VALUE;
using vhcore::make_four_char_code;

namespace {

constexpr vhcore::FOUR_CHAR_CODE FOLDER = make_four_char_code("fold");
constexpr vhcore::FOUR_CHAR_CODE FILE = make_four_char_code("file");
constexpr vhcore::FOUR_CHAR_CODE VERSION = make_four_char_code("vers");
constexpr vhcore::FOUR_CHAR_CODE CONSOLE = make_four_char_code("cvcd");
constexpr vhcore::FOUR_CHAR_CODE MOBILE = make_four_char_code("cvmd");

FILE_ITEM_REFERENCE& current_preferences_folder() {
    static FILE_ITEM_REFERENCE folder;
    return folder;
}

vhcore::SYMBOL folder_kind() { return vhcore::SYMBOL::intern("container"); }

bool equal_ignoring_case(const STRING& a, const STRING& b) {
    return vhcore::utf8_equals_ignore_case(a.c_str(), a.length(), b.c_str(), b.length());
}

FILE_ITEM_REFERENCE special_item(const char* name) {
    vhcore::FILE_MANAGER* files = vhcore::FILE_MANAGER::get_instance_pointer();
    return files ? files->get_special_item(vhcore::SYMBOL::intern(name)) : FILE_ITEM_REFERENCE();
}

// Main, console and beta databases; neither mobile nor sku-tied ones unless
// nothing else is installed.
void default_listing(vhcore::TYPED_LIST& list) {
    DATABASE_LISTING_FILTER filter;
    filter.include_mobile = false;
    filter.include_sku_tied = false;
    list_installed_databases(list, filter);
}

bool is_installed_folder(const FILE_ITEM& candidate) {
    vhcore::TYPED_LIST list;
    list_installed_databases(list, DATABASE_LISTING_FILTER{});
    for (const TYPED_VALUE* entry : list) {
        if (!entry) continue;
        const FILE_ITEM_REFERENCE folder = vhcore::FILE_ITEM_TYPED_TRAITS::get_file_item(entry->get_record().get(FOLDER));
        if (folder && folder->get_path() == candidate.get_path()) return true;
    }
    return false;
}

// The folder `database_location` names, when it is an installed database.
FILE_ITEM_REFERENCE candidate_from_setting() {
    vhapplication::SETTINGS_MANAGER* settings = vhapplication::SETTINGS_MANAGER::get_instance_pointer();
    if (!settings) return {};
    TYPED_VALUE value;
    if (!settings->get_value(database_location_setting(), value) || value.is_null()) return {};
    FILE_ITEM_REFERENCE candidate = vhcore::FILE_ITEM_TYPED_TRAITS::get_file_item(value);
    if (!candidate || !candidate->is_folder()) {
        candidate = FILE_ITEM_REFERENCE();
        const STRING name = value.get_string();
        for (const char* root : {"user_folder", "shared_user_folder"}) {
            const FILE_ITEM_REFERENCE base = special_item(root);
            const FILE_ITEM_REFERENCE db = base ? base->get_child(STRING("db"), folder_kind()) : FILE_ITEM_REFERENCE();
            FILE_ITEM_REFERENCE named = db && !name.is_empty() ? db->get_child(name, folder_kind()) : FILE_ITEM_REFERENCE();
            if (named) {
                candidate = named;
                break;
            }
        }
    }
    if (candidate && !is_installed_folder(*candidate)) candidate = FILE_ITEM_REFERENCE();
    return candidate;
}

FILE_ITEM_REFERENCE preferences_fallback() {
    const FILE_ITEM_REFERENCE preferences = special_item("preferences_application");
    return preferences ? preferences->create_child(STRING("db"), folder_kind()) : FILE_ITEM_REFERENCE();
}

}  // namespace

bool choose_newest_database(STRING& name, int16_t* index, const vhcore::TYPED_LIST& list) {
    vhcore::TYPED_LIST own;
    if (list.is_empty()) default_listing(own);
    const vhcore::TYPED_LIST& entries = list.is_empty() ? own : list;
    vhapplication::VERSION_NUMBER best(0, 0, 0, 0, vhapplication::VERSION_NUMBER::STAGE_RELEASE, 2);
    name = STRING();
    int32_t chosen = -1;
    for (uint32_t position = 0; position < entries.size(); ++position) {
        const TYPED_VALUE* entry = entries.begin()[position];
        if (!entry) continue;
        const RECORD& description = entry->get_record();
        const vhapplication::VERSION_NUMBER version(description.get(VERSION).get_string());
        const bool newer = version_before(best, version);
        const bool same = !newer && !version_before(version, best);
        const bool edition = description.get_bool(CONSOLE) || description.get_bool(MOBILE);
        if (newer || (same && !edition)) {
            best = version;
            name = description.get(FILE).get_string();
            chosen = static_cast<int32_t>(position);
        }
    }
    if (!name.is_empty()) {
        if (index) *index = static_cast<int16_t>(chosen);
        return true;
    }
    name = STRING("db");
    if (index) *index = -1;
    return false;
}

int32_t find_database_index_by_name(const STRING& name, const vhcore::TYPED_LIST& list) {
    vhcore::TYPED_LIST own;
    if (list.is_empty()) default_listing(own);
    const vhcore::TYPED_LIST& entries = list.is_empty() ? own : list;
    for (uint32_t position = 0; position < entries.size(); ++position) {
        const TYPED_VALUE* entry = entries.begin()[position];
        if (entry && equal_ignoring_case(entry->get_record().get(FILE).get_string(), name))
            return static_cast<int32_t>(position);
    }
    return -1;
}

void find_default_database(bool force) {
    vhcore::FILE_MANAGER* files = vhcore::FILE_MANAGER::get_instance_pointer();
    if (!files) return;
    static const vhcore::SYMBOL database_folder = vhcore::SYMBOL::intern("database_folder");
    const FILE_ITEM_REFERENCE current = files->get_special_item(database_folder);
    const bool held_folder = current && current->is_folder();
    if (held_folder && !force) return;
    remember_base_data_folder();

    FILE_ITEM_REFERENCE candidate = held_folder ? candidate_from_setting() : FILE_ITEM_REFERENCE();
    if (!candidate) {
        vhcore::TYPED_LIST list;
        default_listing(list);
        STRING name;
        if (choose_newest_database(name, nullptr, list)) {
            const int32_t index = find_database_index_by_name(name, list);
            if (index >= 0)
                candidate = vhcore::FILE_ITEM_TYPED_TRAITS::get_file_item(list.begin()[index]->get_record().get(FOLDER));
        }
    }
    if (!candidate) report_database_problem("Warning", NO_DEFAULT_DATABASE_MESSAGE);
    files->set_special_item(database_folder, candidate);
    get_database_preferences_folder(candidate.get(), current_preferences_folder());
}

void get_database_preferences_folder(const FILE_ITEM* database_folder, FILE_ITEM_REFERENCE& out) {
    if (!database_folder) return;
    // The "db" folder above the database, and the database's own folder
    // just below it.
    FILE_ITEM_REFERENCE own;
    FILE_ITEM_REFERENCE walk(const_cast<FILE_ITEM*>(database_folder));
    FILE_ITEM_REFERENCE below;
    bool found = false;
    while (walk) {
        if (equal_ignoring_case(walk->get_name(), STRING("db"))) {
            own = below ? below : walk;
            found = true;
            break;
        }
        below = walk;
        walk = walk->get_parent();
    }
    const FILE_ITEM_REFERENCE preferences = special_item("preferences_application");
    FILE_ITEM_REFERENCE result =
        found && preferences ? preferences->create_child(STRING("db"), folder_kind()) : FILE_ITEM_REFERENCE();
    if (result) {
        bool installed = false;
        std::vector<FILE_ITEM_REFERENCE> roots;
        list_database_roots(roots);
        for (const FILE_ITEM_REFERENCE& root : roots) {
            if (root->get_path() == database_folder->get_path() ||
                root->get_child(database_folder->get_name(), folder_kind())) {
                installed = true;
                break;
            }
        }
        if (installed) result = result->create_child(STRING("default"), folder_kind());
        if (result) result = result->create_child(own->get_name(), folder_kind());
    }
    out = result ? result : preferences_fallback();
}

FILE_ITEM_REFERENCE get_current_database_preferences_folder() { return current_preferences_folder(); }

}  // namespace db
