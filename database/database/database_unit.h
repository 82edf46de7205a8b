#pragma once
// What the database unit sets up before the program starts: the settings
// keys it reads by their codes, the file extensions of change files, and
// the log channels it registers beside "edt errors" and "database_changes".
#include <cstdint>

#include "generic/logging/log_manager.h"
#include "generic/object/symbol.h"

namespace db {

// The file manager's special item of the database in use (no code).
const vhcore::SYMBOL& database_folder_symbol();
// 'dblo': the location of the database to load (read by the default search).
const vhcore::SYMBOL& database_location_setting();
// 'adlf': a folder, relative to "application_root", whose ".lnc" files are
// applied after the database's own whenever the names change language.
const vhcore::SYMBOL& additional_lnc_folder_setting();
// 'ldpt': known by its code; nothing reads it.
const vhcore::SYMBOL& load_person_table_setting();
// 'crbc': present, it counts as a batch job that does nothing.
const vhcore::SYMBOL& create_basic_comps_setting();
// 'CDbL': the language database names are shown in.
const vhcore::SYMBOL& current_db_language_setting();

// ".edt", ".lnc" and ".ddt".
const vhcore::SYMBOL& edt_extension();
const vhcore::SYMBOL& lnc_extension();
const vhcore::SYMBOL& ddt_extension();

// The state of the people-database load: its option word and its step
// (0 at start, 1-5 while loading, 5 finished). Batch jobs set the options
// and start the step again before a load.
struct PEOPLE_LOAD_STATE {
    uint16_t options = 0;
    int32_t step = 0;
};
inline constexpr int32_t PEOPLE_LOAD_FINISHED = 5;
PEOPLE_LOAD_STATE& people_load_state();
void set_people_load_options(uint16_t options);
bool is_people_load_finished();

// Registered with the others; nothing writes to it.
extern vhcore::LOG_CHANNEL_DEFINITION recommended_rule_groups_log_channel;
extern vhcore::LOG_CHANNEL_DEFINITION person_pictures_log_channel;

}  // namespace db
