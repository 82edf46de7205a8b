#pragma once
// Record references in binary streams: saved game state and competition
// data name database records by position and identity, never by pointer.
//
// Streams flagged compact (STREAM_FLAG_STORAGE, the flag of in-memory
// buffers made for it) carry the short forms; ordinary streams start a
// reference with a form byte (written 2; any non-zero value reads the long
// form, 0 the short one).
//
// Key references (cities, nations, injuries, stage names, awards,
// languages, regions, agreements): the stored key of record_keys.h with a
// 2-byte index, its marker the key format byte (compact streams: 0).
// Continents carry their position in a byte (255 none, 254 then an i32).
#include <cstdint>

#include "database/database/database.h"
#include "database/match_shared/person_details.h"
#include "database/records/record_keys.h"
#include "generic/streams/stream.h"

namespace db {

inline constexpr uint8_t LONG_FORM = 2;
inline constexpr uint8_t NO_RECORD_TYPE_BYTE = 255;

bool is_compact_stream(const vhcore::STREAM& stream);

// ---- key references (all answer true when every read or write succeeded
// and, for readers, the key named no record or a record that exists)

bool write_key_reference(const DATABASE_RECORD* record, vhcore::OUTPUT_STREAM& stream);
bool read_key_reference(DATABASE_RECORD*& out, vhcore::INPUT_STREAM& stream, DATABASE_TABLE_BASE* table);
bool write_continent_reference(const DATABASE_RECORD* continent, vhcore::OUTPUT_STREAM& stream);
bool read_continent_reference(DATABASE_RECORD*& out, vhcore::INPUT_STREAM& stream, DATABASE_TABLE_BASE* table);
// A club: the marker, then (non-zero) a positioned key of that version, or
// (0) an i16 position.
bool write_club_reference(const DATABASE_RECORD* club, vhcore::OUTPUT_STREAM& stream);
bool read_club_reference(DATABASE_RECORD*& out, vhcore::INPUT_STREAM& stream, DATABASE_TABLE_BASE* table);
bool read_nation_reference(DATABASE_RECORD*& out, vhcore::INPUT_STREAM& stream);

// ---- positioned keys and long team references

// i32 position (-1 none; -2 then an i32), i32 unique id, and from version 2
// the original id (the unique id for 0).
bool write_positioned_key(const DATABASE_RECORD* record, vhcore::OUTPUT_STREAM& stream, uint8_t version);
// The record at the position when it has the id, else the record of the
// key, else whatever is at the position (or none); a negative position fails.
bool read_positioned_key(DATABASE_RECORD*& out, vhcore::INPUT_STREAM& stream, DATABASE_TABLE_BASE* table,
                         uint8_t version);
// Position, ids, team type, status flags, container kind (50: a club as a
// positioned key; another non-zero kind: a nation as a key reference).
bool write_team_reference_long(const TEAM_BASE* team, vhcore::OUTPUT_STREAM& stream);
// `form`: the original id is read from form 2 on. The status flags read are
// stored in the team found.
bool read_team_reference_long(TEAM_BASE*& out, vhcore::INPUT_STREAM& stream, uint8_t form);

// The description a long person reference carries, from a person (none
// leaves the defaults).
vhmatchshared::MATCH_PERSON_DETAILS make_match_person_description(const PERSON* person);

// ---- references by kind

// Compact streams: the kind byte, then kind 0 an i32 position, kind 1 the
// position and the unique id, kind 2 the long form.
bool write_team_reference(const TEAM_BASE* team, vhcore::OUTPUT_STREAM& stream, uint8_t kind);
bool read_team_reference(TEAM_BASE*& out, vhcore::INPUT_STREAM& stream);
// Compact: i16 position (-2 then i32). Long: the low 16 bits of the
// position, class, type and identity bytes and the identity fields; a
// competition whose low 16 bits are all set cannot be written (false).
bool write_comp_reference(const COMP* comp, vhcore::OUTPUT_STREAM& stream);
bool read_comp_reference(COMP*& out, vhcore::INPUT_STREAM& stream);
bool write_stadium_reference(const STADIUM* stadium, vhcore::OUTPUT_STREAM& stream);
bool read_stadium_reference(STADIUM*& out, vhcore::INPUT_STREAM& stream);
bool write_media_source_reference(const MEDIA_SOURCE* source, vhcore::OUTPUT_STREAM& stream);
bool read_media_source_reference(MEDIA_SOURCE*& out, vhcore::INPUT_STREAM& stream);
bool write_person_reference(const PERSON* person, vhcore::OUTPUT_STREAM& stream);
bool read_person_reference(PERSON*& out, vhcore::INPUT_STREAM& stream);
// The key of a fixture name: its five members as record keys, then its flag.
bool write_fixture_name_reference(const FIXTURE_NAME* name, vhcore::OUTPUT_STREAM& stream);
bool read_fixture_name_reference(FIXTURE_NAME*& out, vhcore::INPUT_STREAM& stream);
bool read_removed_record_reference(DATABASE_RECORD*& out, vhcore::INPUT_STREAM& stream);
// The type byte (255 for none), then the reference of the type; a type
// without a reference form is written as its byte alone and answers false.
bool write_record_reference(const DATABASE_RECORD* record, vhcore::OUTPUT_STREAM& stream);
bool read_record_reference(DATABASE_RECORD*& out, vhcore::INPUT_STREAM& stream);

}  // namespace db
