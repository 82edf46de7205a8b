#pragma once
// Table blocks: how the binary database files store one table. A block is a
// slot count N (uint32), the table's flags byte, N entries (a kind byte, then
// the record as its class streams itself, when the kind makes a record) and
// the table's tail (replaced ids, their sorted byte, the highest unique id).
// Records carry no length: an entry is only understood by the class that
// wrote it.
//
// The in-game data block of the club, nation and team tables: a count, then
// per entry a uint32 table index and the in-game data of the record there.
#include <cstdint>

#include "database/database/database.h"
#include "generic/files/archive_item.h"
#include "generic/streams/stream.h"

namespace db {

// Reads one block into the table (which may hold records already: it is
// grown to N slots, never shrunk). Each record lands at its stored table
// index (an index above 10,000,000 takes its entry's position); an index at
// or past N, a record that cannot be read, a count the stream cannot hold or
// a refused tail ends the block with false, leaving what was stored before.
// The player table's records are players whatever the database's
// basic-person mode.
bool read_table_block(DATABASE_TABLE_BASE& table, vhcore::INPUT_STREAM& stream, DATABASE& database,
                      bool game_mode = true);
// The records (their class byte as the kind), the flags byte and the tail.
// An entry cannot stand for an empty slot, so a table whose records do not
// fill slots 0 to N-1 is refused (false, nothing written).
bool write_table_block(const DATABASE_TABLE_BASE& table, vhcore::OUTPUT_STREAM& stream);

// The in-game data block of the club (3), nation (9) or team (24) table;
// clears the table's in-game resolved status. An entry naming no record is
// read into a scratch object and dropped.
bool read_in_game_data_block(DATABASE_TABLE_BASE& table, vhcore::INPUT_STREAM& stream, bool game_mode = true);
bool write_in_game_data_block(const DATABASE_TABLE_BASE& table, vhcore::OUTPUT_STREAM& stream);

// "table_<type>" ".dat" of an archive (any type code and version): one
// block. False when the entry is missing or the block does not read.
bool load_table_file(DATABASE_TABLE_BASE& table, vhcore::FILE_ITEM& archive, DATABASE& database);
// "table_extra_<type>" ".dat": the in-game data block.
bool load_in_game_data_file(DATABASE_TABLE_BASE& table, vhcore::FILE_ITEM& archive);

// The writing side, into an archive being written with `version` in each
// entry's data-file header.
bool write_table_file(const DATABASE_TABLE_BASE& table, vhapplication::ARCHIVE_ITEM& archive, uint16_t version);
bool write_in_game_data_file(const DATABASE_TABLE_BASE& table, vhapplication::ARCHIVE_ITEM& archive,
                             uint16_t version);

// The entry `name` ".dat" of a folder or archive read as a data file of any
// type and version; none when missing.
vhcore::INPUT_STREAM_REFERENCE open_dat_entry(const vhcore::FILE_ITEM& folder, const vhcore::STRING& name);

}  // namespace db
