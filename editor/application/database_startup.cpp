#include "editor/application/database_startup.h"

#include <cstdio>

#include "database/database/database.h"
#include "database/host/database_host.h"
#include "database/loading/change_files.h"
#include "database/loading/default_database.h"
#include "database/loading/extractor_load.h"
#include "database/loading/installed_databases.h"
#include "database/loading/language_switch.h"
#include "generic/dates/game/game_date.h"
#include "generic/files/file_manager.h"
#include "generic/logging/log_manager.h"

namespace editor {

namespace {

constexpr int32_t ENGLISH = 8;
constexpr uint8_t DATABASE_AND_MAIN_LANGUAGE_SLOT = 18;

vhcore::LOG_CHANNEL_DEFINITION editor_log_channel("editor", vhcore::LOG_ENABLED, vhcore::LOG_LEVEL_NORMAL,
                                                  &vhcore::root_log_channel);

// Made before the command line becomes settings, so that the option is
// found by its code.
const vhcore::SYMBOL load_database_symbol =
    vhcore::SYMBOL::intern_with_code("load_database", vhcore::make_four_char_code("LdDB"));

const vhcore::SYMBOL test_edts_symbol =
    vhcore::SYMBOL::intern_with_code("test_edts", vhcore::make_four_char_code("tEdt"));

// What the database asks of the editor.
class EDITOR_DATABASE_HOST final : public db::DATABASE_HOST {
public:
    bool is_editor() const override { return true; }
    bool game_type_is_cv() const override { return !console_or_mobile; }
    bool is_cvc_or_cvm_database() const override { return console_or_mobile; }

    // Taken from the description of the database about to be loaded.
    bool console_or_mobile = false;
};

EDITOR_DATABASE_HOST& editor_host() {
    static EDITOR_DATABASE_HOST host;
    return host;
}

vhcore::FILE_ITEM_REFERENCE database_folder() {
    vhcore::FILE_MANAGER* files = vhcore::FILE_MANAGER::get_instance_pointer();
    return files ? files->get_special_item(vhcore::SYMBOL::intern("database_folder")) : vhcore::FILE_ITEM_REFERENCE();
}

void print_loaded_tables(const db::DATABASE& database, const vhcore::FILE_ITEM& folder) {
    std::printf("Loaded database %s (data version %u)\n", folder.get_path().c_str(),
                static_cast<unsigned>(database.loaded_data_version));
    for (int32_t type = 0; type <= db::RECORD_TYPE_LAST; ++type) {
        const db::DATABASE_TABLE_BASE* table = database.get_table(static_cast<uint32_t>(type));
        if (!table) continue;
        uint64_t records = 0;
        for (uint64_t slot = 0; slot < table->get_count(); ++slot)
            if (table->get_record(static_cast<int32_t>(slot))) ++records;
        std::printf("  %2d %-40s %8llu\n", type, db::record_type_name(type), static_cast<unsigned long long>(records));
    }
    if (const db::DATABASE_TABLE_BASE* players = database.get_actual_player_table())
        std::printf("  %2d %-40s %8llu\n", db::RECORD_TYPE_PERSON, "ACTUAL_PLAYER (player table)",
                    static_cast<unsigned long long>(players->get_count()));
    std::fflush(stdout);
}

}  // namespace

vhcore::SYMBOL load_database_option() { return load_database_symbol; }
vhcore::SYMBOL test_edts_option() { return test_edts_symbol; }

void start_database() {
    db::install_host(&editor_host());
    db::DATABASE* database = db::DATABASE::create_instance();
    database->initialise();
    db::find_default_database(true);
    db::set_database_language(*database, ENGLISH, nullptr, {}, true, true, DATABASE_AND_MAIN_LANGUAGE_SLOT);
}

namespace {

// The default database loaded as a batch run does it; its folder, or none
// after the failure was printed.
vhcore::FILE_ITEM_REFERENCE load_default_database() {
    // A batch run reads and prints its dates day first, whatever the user's
    // order would be.
    cvdate::date_display_order.store(0, std::memory_order_relaxed);
    db::DATABASE* database = db::DATABASE::get_instance_pointer();
    db::find_default_database(true);
    const vhcore::FILE_ITEM_REFERENCE folder = database_folder();
    if (!database || !folder) {
        std::fputs("ERROR: no database available\n", stderr);
        return {};
    }
    vhcore::RECORD description;
    db::read_database_description(*folder, description);
    editor_host().console_or_mobile = description.get_bool(vhcore::make_four_char_code("cvcd")) ||
                                      description.get_bool(vhcore::make_four_char_code("cvmd"));
    database->load_language_archives = true;
    if (!db::load_extractor_database(*database, *folder, true)) {
        const vhcore::STRING message = vhcore::STRING("ERROR: could not load database - ").concatenate(folder->get_path());
        VHCORE_LOG(editor_log_channel, vhcore::LOG_LEVEL_HIGH, message.c_str());
        std::fprintf(stderr, "%s\n", message.c_str());
        return {};
    }
    return folder;
}

}  // namespace

int32_t run_database_load_job() {
    const vhcore::FILE_ITEM_REFERENCE folder = load_default_database();
    if (!folder) return 1;
    print_loaded_tables(*db::DATABASE::get_instance_pointer(), *folder);
    return 0;
}

int32_t run_change_file_test_job() {
    const vhcore::FILE_ITEM_REFERENCE folder = load_default_database();
    if (!folder) return 1;
    db::DATABASE& database = *db::DATABASE::get_instance_pointer();
    // Only the test run's own problems are listed.
    database.extra_data_errors.clear();
    for (const vhcore::STRING& line : db::test_change_files(database, folder.get())) std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    return 0;
}

void stop_database() {
    if (db::DATABASE* database = db::DATABASE::get_instance_pointer()) database->destroy_tables();
    db::DATABASE::destroy_instance();
    db::install_host(nullptr);
}

}  // namespace editor
