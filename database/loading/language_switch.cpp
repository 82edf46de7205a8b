#include "database/loading/language_switch.h"

#include <algorithm>
#include <array>
#include <utility>

#include "database/database/database_changes.h"
#include "database/database/database_summary.h"
#include "database/database/database_unit.h"
#include "database/host/database_host.h"
#include "database/loading/change_archives.h"
#include "database/loading/change_files.h"
#include "database/loading/installed_databases.h"
#include "generic/application/settings_manager.h"
#include "generic/application/version_number.h"
#include "generic/files/data_file_streams.h"
#include "generic/files/file_item_typed_traits.h"
#include "generic/files/file_manager.h"
#include "generic/files/path_item.h"

namespace db {

using vhcore::FILE_ITEM;
using vhcore::FILE_ITEM_REFERENCE;
using vhcore::RECORD;
using vhcore::STRING;
using vhcore::TYPED_VALUE;
using vhcore::make_four_char_code;

namespace {

constexpr vhcore::FOUR_CHAR_CODE VERSION = make_four_char_code("vers");
constexpr vhcore::FOUR_CHAR_CODE FOLDER = make_four_char_code("fold");
constexpr vhcore::FOUR_CHAR_CODE CONSOLE = make_four_char_code("cvcd");
constexpr vhcore::FOUR_CHAR_CODE MOBILE = make_four_char_code("cvmd");

LANGUAGE_TABLE_READER& table_reader() {
    static LANGUAGE_TABLE_READER reader;
    return reader;
}

vhcore::SYMBOL dat_type() { return vhcore::SYMBOL::intern(".dat"); }

STRING with_language(const char* base, int32_t language_id) {
    return STRING(base).concatenate_char('_').concatenate(STRING::from_int32(language_id));
}

vhapplication::VERSION_NUMBER version_of(const RECORD& description) {
    return vhapplication::VERSION_NUMBER(description.get(VERSION).get_string());
}

FILE_ITEM_REFERENCE folder_of(const RECORD& description) {
    return vhcore::FILE_ITEM_TYPED_TRAITS::get_file_item(description.get(FOLDER));
}

FILE_ITEM_REFERENCE database_folder_item() {
    vhcore::FILE_MANAGER* files = vhcore::FILE_MANAGER::get_instance_pointer();
    return files ? files->get_special_item(vhcore::SYMBOL::intern("database_folder")) : FILE_ITEM_REFERENCE();
}

int32_t slot_language(const DATABASE& database, uint8_t slot) {
    const std::vector<int32_t>& languages = database.database_languages;
    if (languages.empty()) return -1;
    return slot < languages.size() ? languages[slot] : languages[0];
}

bool already_there(const DATABASE& database, int32_t language_id, uint8_t slot) {
    if (slot == 19) return database.main_language_id == language_id;
    if (slot == 18)
        return database.main_language_id == language_id && !database.database_languages.empty() &&
               database.database_languages[0] == language_id;
    if (slot <= 16) return slot_language(database, slot) == language_id;
    return false;
}

void set_slot(DATABASE& database, uint8_t slot, int32_t value) {
    std::vector<int32_t>& languages = database.database_languages;
    if (slot == 18 || slot == 19) database.main_language_id = value;
    if (slot == 0 || slot == 18) {
        if (languages.empty()) languages.resize(1, 0);
        languages[0] = value;
    } else if (slot >= 1 && slot <= 16) {
        if (languages.size() <= slot) languages.resize(static_cast<size_t>(slot) + 1, 0);
        languages[slot] = value;
    }
}

void call(const PROGRESS_FUNCTION& progress) {
    if (progress) progress();
}

// Names of languages follow the current translation, whichever table loaded.
void refresh_language_names(DATABASE& database) {
    const int32_t count = get_language_count(database);
    for (int32_t position = 0; position < count; ++position) {
        LANGUAGE* language = get_language_at(database, position);
        if (!language) continue;
        const int32_t unique_id = static_cast<DATABASE_RECORD&>(*language).unique_id;
        language->texts[0] = host().get_language_name(unique_id, language->texts[0]);
    }
    DATABASE_SUMMARY::get_instance().rename_languages(
        [](int32_t unique_id, const STRING& name) { return host().get_language_name(unique_id, name); });
}

// The language-dependent changes, read again after every switch.
void reload_language_changes(DATABASE& database) {
    const FILE_ITEM_REFERENCE folder = database_folder_item();
    database.clear_change_file_lists();
    database.language_name_map.clear();
    load_change_files(database, folder.get(), lnc_extension(), false, false);
    load_change_archives(database, CHANGE_ARCHIVE_LANGUAGE_PASS);
    if (vhapplication::SETTINGS_MANAGER* settings = vhapplication::SETTINGS_MANAGER::get_instance_pointer()) {
        const STRING additional =
            settings->get_string_or_default(additional_lnc_folder_setting(), STRING(), false);
        if (!additional.is_empty()) {
            const FILE_ITEM_REFERENCE extra = vhcore::make_path_item(additional);
            load_change_files(database, extra.get(), lnc_extension(), false, false);
        }
    }
    // A copy: applying a change may record client changes again.
    const vhcore::TYPED_LIST changes = database.client_changes;
    for (const TYPED_VALUE* value : changes) {
        if (!value) continue;
        RECORD change = value->get_record();
        apply_database_change(database, change, false, false, false, false, true, nullptr, nullptr, false, nullptr,
                              true);
    }
}

}  // namespace

int32_t get_language_count(const DATABASE& database) {
    const DATABASE_TABLE_BASE* languages = database.get_table(RECORD_TYPE_LANGUAGE);
    return languages ? static_cast<int32_t>(languages->get_count()) : 0;
}

LANGUAGE* get_language_at(const DATABASE& database, int32_t position) {
    const DATABASE_TABLE_BASE* languages = database.get_table(RECORD_TYPE_LANGUAGE);
    if (!languages || position < 0 || position >= get_language_count(database)) return nullptr;
    return dynamic_cast<LANGUAGE*>(languages->get_record(position));
}

void set_language_table_reader(LANGUAGE_TABLE_READER reader) { table_reader() = std::move(reader); }

bool has_language_files(const FILE_ITEM& folder, int32_t language_id) {
    return folder.child_exists(STRING("lang_db"), dat_type()) ||
           folder.child_exists(with_language("lang_db", language_id), dat_type());
}

STRING language_file_name(const FILE_ITEM& folder, int32_t language_id) {
    const std::array<STRING, 4> names = {with_language("lang_update_db", language_id),
                                         with_language("lang_db", language_id), STRING("lang_update_db"),
                                         STRING("lang_db")};
    for (const STRING& name : names)
        if (folder.child_exists(name, dat_type())) return name;
    return STRING("lang_db");
}

std::vector<RECORD> language_database_candidates(const FILE_ITEM& folder, int32_t language_id, bool include_newer) {
    std::vector<RECORD> candidates;
    RECORD description;
    if (!find_installed_database_description(folder, description)) return candidates;
    const vhapplication::VERSION_NUMBER current = version_of(description);
    DATABASE_LISTING_FILTER filter;
    const bool console = description.get_bool(CONSOLE);
    const bool mobile = !console && description.get_bool(MOBILE);
    filter.include_main = !console && !mobile;
    filter.include_console = console;
    filter.include_mobile = mobile;
    vhcore::TYPED_LIST listed;
    list_installed_databases(listed, filter);
    std::vector<RECORD> sorted;
    for (const TYPED_VALUE* entry : listed)
        if (entry) sorted.push_back(entry->get_record());
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const RECORD& a, const RECORD& b) { return version_of(a) < version_of(b); });
    bool newer_with_files = false;
    for (auto entry = sorted.rbegin(); entry != sorted.rend(); ++entry) {
        const vhapplication::VERSION_NUMBER version = version_of(*entry);
        if (version.major != current.major) continue;
        const bool newer = current < version;
        if (newer && !include_newer) continue;
        const FILE_ITEM_REFERENCE candidate = folder_of(*entry);
        const bool files = candidate && has_language_files(*candidate, language_id);
        if (newer && newer_with_files) continue;
        candidates.insert(candidates.begin(), *entry);
        if (newer && files) newer_with_files = true;
        if (files && !newer) break;
    }
    return candidates;
}

std::unique_ptr<LANGUAGE_NAME_SET> load_language_database(DATABASE& database, int32_t language_id, const FILE_ITEM* folder,
                                                       bool nation_table_empty, bool flag_a, bool flag_b, bool flag_c,
                                                       bool flag_d, uint8_t slot, bool include_newer) {
    if (!folder) return nullptr;
    const std::vector<RECORD> candidates = language_database_candidates(*folder, language_id, include_newer);
    auto table = std::make_unique<LANGUAGE_NAME_SET>(language_id);
    RECORD description;
    if (!find_installed_database_description(*folder, description)) return nullptr;
    const vhapplication::VERSION_NUMBER current = version_of(description);
    for (const RECORD& candidate : candidates) {
        const FILE_ITEM_REFERENCE candidate_folder = folder_of(candidate);
        if (!candidate_folder) return nullptr;
        const bool not_newer = !(current < version_of(candidate));
        const STRING name = language_file_name(*candidate_folder, language_id);
        vhcore::DATA_FILE_HEADER header;
        vhcore::default_data_file_header(header);
        const vhcore::INPUT_STREAM_REFERENCE stream =
            vhcore::open_data_file_for_reading(header, candidate_folder.get(), name, dat_type(), 0);
        if (!stream) {
            show_database_load_error();
            return nullptr;
        }
        const uint16_t kept_version = database.loaded_data_version;
        database.loaded_data_version = header.version;
        const vhapplication::ARCHIVE_ITEM_REFERENCE archive =
            vhapplication::ARCHIVE_ITEM::open_archive(stream, candidate_folder.get(), name);
        bool read = false;
        if (archive) {
            read = table_reader() ? table_reader()(*table, *archive, nation_table_empty, flag_a, flag_b, flag_c,
                                                   flag_d, slot, not_newer)
                                  : table->read_archive(*archive, nation_table_empty, flag_a, flag_b, flag_c, slot,
                                                        not_newer);
        }
        database.loaded_data_version = kept_version;
        if (!read) return nullptr;
    }
    return table;
}

bool set_database_language(DATABASE& database, int32_t language_id, const FILE_ITEM* folder,
                           const PROGRESS_FUNCTION& progress, bool flag_b, bool flag_c, uint8_t slot) {
    bool result = true;
    if (!already_there(database, language_id, slot)) {
        DATABASE_SUMMARY& summary = DATABASE_SUMMARY::get_instance();
        if (summary.is_empty()) summary.fill(database);
        const FILE_ITEM_REFERENCE where = folder ? FILE_ITEM_REFERENCE(const_cast<FILE_ITEM*>(folder)) : database_folder_item();
        const DATABASE_TABLE_BASE* nations = database.get_table(RECORD_TYPE_NATION);
        const bool nation_table_empty = !nations || nations->get_count() == 0;
        const std::unique_ptr<LANGUAGE_NAME_SET> table =
            load_language_database(database, language_id, where.get(), nation_table_empty, true, flag_b, flag_c,
                                   false, slot, !host().is_cvc_or_cvm_database());
        call(progress);
        result = table != nullptr;
        if (table) {
            set_slot(database, slot, language_id);
            call(progress);
            database.drop_nameless_removed_records();
            call(progress);
        }
        refresh_language_names(database);
    }
    reload_language_changes(database);
    call(progress);
    return result;
}

int32_t language_id_from_symbol(vhcore::SYMBOL symbol) {
    static const std::array<std::pair<vhcore::SYMBOL, int32_t>, 21> table = {{
        {vhcore::SYMBOL::intern("english"), 8},
        {vhcore::SYMBOL::intern("english (us)"), 1000004},
        {vhcore::SYMBOL::intern("chinese"), 1000002},
        {vhcore::SYMBOL::intern("chinese (traditional)"), 1000003},
        {vhcore::SYMBOL::intern("czech"), 6},
        {vhcore::SYMBOL::intern("polish"), 18},
        {vhcore::SYMBOL::intern("russian"), 21},
        {vhcore::SYMBOL::intern("spanish"), 24},
        {vhcore::SYMBOL::intern("french"), 10},
        {vhcore::SYMBOL::intern("german"), 11},
        {vhcore::SYMBOL::intern("italian"), 15},
        {vhcore::SYMBOL::intern("danish"), 32},
        {vhcore::SYMBOL::intern("norwegian"), 22},
        {vhcore::SYMBOL::intern("portuguese"), 19},
        {vhcore::SYMBOL::intern("dutch"), 7},
        {vhcore::SYMBOL::intern("swedish"), 30},
        {vhcore::SYMBOL::intern("japanese"), 16},
        {vhcore::SYMBOL::intern("korean"), 17},
        {vhcore::SYMBOL::intern("turkish"), 25},
        {vhcore::SYMBOL::intern("greek"), 12},
        {vhcore::SYMBOL::intern("portuguese (bra)"), 1000001},
    }};
    for (const auto& [known, id] : table)
        if (known == symbol) return id;
    return 8;
}

bool set_database_language_from_symbol(DATABASE& database, vhcore::SYMBOL language, const FILE_ITEM* folder,
                                       const PROGRESS_FUNCTION& progress, bool flag_b, bool flag_c, bool forget_slot,
                                       uint8_t slot) {
    if (forget_slot) set_slot(database, slot, -1);
    return set_database_language(database, language_id_from_symbol(language), folder, progress, flag_b, flag_c, slot);
}

}  // namespace db
