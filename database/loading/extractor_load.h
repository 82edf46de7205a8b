#pragma once
// The extracted game data of a database folder: the data archive
// "server_db" ".dat" (simple variables, one "table_<type>" entry per table,
// "table_extra_<type>" in-game data, the person-name lists "name_table_<k>",
// the link lists and the non-player bans) and "basic_people_db" ".dat" (the
// person table, compressed: zlib below data version 2924, zstd from it).
#include <cstdint>
#include <functional>

#include "database/database/database.h"
#include "database/loading/language_switch.h"
#include "generic/files/file_item.h"
#include "generic/streams/stream.h"

namespace db {

inline constexpr uint16_t ZSTD_PEOPLE_DATA_VERSION = 2924;
// Cities a console or mobile database may hold at most.
inline constexpr uint64_t EDITION_CITY_LIMIT = 30000;
// Steps the base-table load adds to the caller's counter.
inline constexpr uint16_t BASE_TABLE_LOAD_STEPS = 9;

// Counting: adds the load's steps to the counter and reads nothing. Loading:
// resets the database, keeps the folder as the database folder and reads
// the simple variables and the base tables in their fixed order, then runs
// the reference pass, makes the league bodies, applies the ".ddt" change
// files and orders the cities by nation. False at the first entry that is
// missing or does not read (what was read stays).
bool load_extractor_base_tables(DATABASE& database, vhcore::FILE_ITEM& folder, bool count_only,
                                uint16_t* step_counter, const PROGRESS_FUNCTION& progress);
// The start data and in-game data of the archive, the league bodies' kits,
// the database language (from the translation manager's language), the
// second reference pass and the deferred changes and lines.
bool load_extractor_start_data(DATABASE& database, vhcore::FILE_ITEM& folder, bool load_start_history);
// The basic people file into the table (the person table when none), which
// is emptied first, also when counting.
bool load_basic_people(DATABASE& database, vhcore::FILE_ITEM& folder, bool count_only, uint16_t* step_counter,
                       const PROGRESS_FUNCTION& progress, DATABASE_TABLE_BASE* table = nullptr);

// The editor's extractor road over the basic people: base tables (counted,
// then read), the ".edt" files, the basic people, the reference pass, the
// database language, the start data, the reference pass again and the
// post-load fix-ups (with the archives' main pass when asked), then the
// language once more. False when a step fails.
bool load_extractor_database(DATABASE& database, vhcore::FILE_ITEM& folder, bool load_archives,
                             const PROGRESS_FUNCTION& progress = {});

// Cup history by team (none: -1), then the start year (the end year when it
// is 0); league history by team, year and order; every record then takes
// its position as its table index.
void sort_start_team_histories(DATABASE& database);

// ---- name tables and non-player bans

// A person-name table ("name_table_<k>"): uint32 count, then per entry
// int16 local region, int32 stored id (negative: refused), int16 nation,
// int16 frequency, uint8 flags, int8 group. Entries take their positions.
bool read_person_name_list(PERSON_NAME_LIST& list, vhcore::INPUT_STREAM& stream);
bool write_person_name_list(const PERSON_NAME_LIST& list, vhcore::OUTPUT_STREAM& stream);
// "non_player_bans": a count and the bans. Bans cannot be read yet: a
// non-zero count fails (logged).
bool read_non_player_bans(DATABASE& database, vhcore::INPUT_STREAM& stream);

// The name of a table for the loaded-tables report ("CLUB", "NATION" ...).
const char* record_type_name(int32_t record_type);

}  // namespace db
