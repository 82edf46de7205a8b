#pragma once
// The people database: "people_db" ".dat" in the database folder holds every
// person and, after them, the playing and non-playing history entries. Its
// load is a step machine the caller drives until it has finished, drawing
// progress between calls; the last step finishes the database (placeholders
// left become name-only persons, the person-name lists, the change files,
// the derived lists).
//
// File: the data-file header (type '.dat'; the version becomes the loaded
// data version and must equal the database revision unless that is 0),
// then a zlib (below version 2924) or zstd stream of
//   u32 M, M x {u32 table index < M, u8 person class byte, person body},
//   u32 N, N x {u8 kind, playing history entry},
//   u32 K, K x {u8 kind, non-playing history entry}.
#include <cstdint>

#include "database/database/database.h"
#include "database/loading/language_switch.h"
#include "generic/files/file_item.h"

namespace db {

// Mode bit of start_people_load: the finishing step skips the change
// replay, the name file, the change files and the derived name ranges.
inline constexpr uint16_t PEOPLE_LOAD_REQUIRED_RECORDS = 128;

enum PEOPLE_LOAD_STEP : uint32_t {
    PEOPLE_LOAD_OPEN = 0,
    PEOPLE_LOAD_COUNT,
    PEOPLE_LOAD_PERSONS,
    PEOPLE_LOAD_HISTORIES,
    PEOPLE_LOAD_FINISH,
    PEOPLE_LOAD_FINISHED
};

// Puts the machine at its first step (one load at a time per program).
void start_people_load(uint16_t mode);
bool is_people_load_finished();
PEOPLE_LOAD_STEP get_people_load_step();

// Runs the current step; in the person step as many persons as fit before
// the next progress call (every thirtieth of M). True: call again until
// finished; false: the load failed (what was stored stays). A null target
// is the person table; `drop_unselected` removes persons whose placeholder
// was not selected. `busy` is cleared in the count, person and finishing
// steps.
bool load_people_database(DATABASE& database, vhcore::FILE_ITEM& folder, bool drop_unselected, uint8_t& busy,
                          bool apply_change_files, const PROGRESS_FUNCTION& progress,
                          DATABASE_TABLE_BASE* target = nullptr);

// The whole load as the extractor-data load runs it (mode 0, nothing
// dropped, change files applied); false when a step fails.
bool run_people_load(DATABASE& database, vhcore::FILE_ITEM& folder, const PROGRESS_FUNCTION& progress = {});

// Writes "people_db" ".dat": the persons of the person table (each with its
// slot and class byte) and both history tables, zlib below 2924, zstd
// from it. False when a record cannot be written.
bool write_people_database(const DATABASE& database, vhcore::FILE_ITEM& folder, uint16_t version);
// The decompressed content of the file from the given tables (every slot
// below M holding a person).
bool write_people_content(vhcore::OUTPUT_STREAM& out, const DATABASE_TABLE_BASE& persons,
                          const DATABASE_TABLE_BASE* playing, const DATABASE_TABLE_BASE* non_playing);
// The whole file from the given tables.
bool write_people_database(vhcore::FILE_ITEM& folder, uint16_t version, const DATABASE_TABLE_BASE& persons,
                           const DATABASE_TABLE_BASE* playing, const DATABASE_TABLE_BASE* non_playing);

// The ability a placeholder held while the test game ran (`carried` >= 0)
// goes to a player: his current ability (at most 200), his potential at
// least that, and his ratings cleared when the ability rose far above them.
void apply_carried_ability(PERSON& person, int16_t carried);

// Closes the empty slots of a person or history table; every kept record
// gets an entry old index -> new index in the table's index map.
void compact_table(DATABASE_TABLE_BASE& table);

}  // namespace db
