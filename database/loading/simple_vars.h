#pragma once
// The simple variables block: the database's scalar state (language, data
// revision and version text, history node versions, dates, start year,
// counters) and the small global tables that are no records (position
// attribute table, person level tables, regeneration templates, the match
// side's flag table, staff data templates, adjectives, pending contracts).
#include <cstdint>

#include "database/database/database.h"
#include "generic/streams/stream.h"

namespace db {

// The record size of a history list file's nodes for its node version.
int32_t playing_history_record_size(uint8_t node_version);
int32_t non_playing_history_record_size(uint8_t node_version);

// Reads the block into the database's fields (the game-mode part only when
// asked). False at the first stream error, a count the stream cannot hold,
// or a pending contract (contracts cannot be read yet); what was read before
// stays. A start year above 2022 is read and ignored; up to data version
// 3037 item 64 of the match-side flag table gets all four flags.
bool read_simple_vars(DATABASE& database, vhcore::INPUT_STREAM& stream, bool game_mode = true);
// The writing side of the same layout, from the database's fields (the
// start year, the current game date and the match-side flag table are the
// process-wide ones). False when a write fails or a pending contract would
// have to be written.
bool write_simple_vars(const DATABASE& database, vhcore::OUTPUT_STREAM& stream, bool game_mode = true);

// The sub-blocks, each false on a stream error or an implausible count.
bool read_position_attribute_table(DATABASE& database, vhcore::INPUT_STREAM& stream);
bool read_person_level_tables(DATABASE& database, vhcore::INPUT_STREAM& stream);
bool read_regeneration_template_map(DATABASE& database, size_t map, vhcore::INPUT_STREAM& stream);
bool read_staff_data_templates(DATABASE& database, vhcore::INPUT_STREAM& stream);

}  // namespace db
