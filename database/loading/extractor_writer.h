#pragma once
// The writing side of the extracted game data, in the layout the extractor
// load reads: "server_db" ".dat" and "basic_people_db" ".dat" from the
// tables of a database. Used by the sample world's generator and by tests.
#include <cstdint>

#include "database/database/database.h"
#include "generic/files/file_item.h"

namespace db {

// The tables of the base and start-data loads, in the order they are read.
extern const int32_t EXTRACTOR_BASE_TABLE_TYPES[18];
extern const int32_t EXTRACTOR_START_TABLE_TYPES[36];

// "server_db" ".dat" (its header and every entry stamped with `version`):
// the simple variables (with the database's loaded data version deciding
// their optional field), every table file, the in-game data of clubs,
// nations and teams, the name tables, the link lists and an empty
// non-player ban list. A table the archive should leave out is named in
// `skipped_type` (-1: none), for a damaged archive in tests. False when a
// table cannot be written (a gap in its slots) or a write fails.
bool write_extractor_archive(const DATABASE& database, vhcore::FILE_ITEM& folder, uint16_t version,
                             int32_t skipped_type = -1);
// "basic_people_db" ".dat": the person table's block, zlib below data
// version 2924, zstd from it.
bool write_basic_people(const DATABASE& database, vhcore::FILE_ITEM& folder, uint16_t version);
// "people_db" ".dat" with no persons and no history entries.
bool write_empty_people_database(vhcore::FILE_ITEM& folder, uint16_t version);

}  // namespace db
