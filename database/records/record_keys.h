#pragma once
// Records naming records: the table-index rule, packed references and
// reference values turned into records, and the stored record key with
// which saved data names a record (an index, then optionally the unique id
// and the original id, so that a changed table order is survived).
//
// Direct indexing (`DATABASE_BASE::game_mode`): while it is on a table
// index names an entry of the table's record list. While it is off the data
// being read was written with another table order, and the table's active
// list maps its indexes to records; key readers fill that list as they find
// records by key.
//
// Stored key, little-endian, as a stream holds it:
//   [format byte]  0 index only; 1 and the unique id; 2 and the original id
//                  (a reader takes any value above 2 as 2). Not stored on
//                  index-only streams (format 0) nor below data version
//                  1,682,329 (format 1).
//   index          W bytes (1, 2 or 4, fixed by the field, not recorded):
//                  -1 no record, nothing follows; -2 the index follows as 4 bytes
//   unique id      4 bytes, formats 1 and 2
//   original id    4 bytes, format 2; the unique id for an original id of 0
//
// None of this locks or logs: a failure is a false answer with no record.
#include <cstdint>

#include "database/records/database.h"
#include "database/records/record_reference.h"
#include "generic/dates/game/game_date.h"
#include "generic/object/typed_value.h"
#include "generic/streams/stream.h"

namespace db {

struct TEAM_FUTURE_FIXTURE;

// From this data version on, streams carry the key format byte.
inline constexpr int32_t FIRST_KEY_FORMAT_DATA_VERSION = 1682329;

enum STORED_KEY_FORMAT : uint8_t {
    KEY_FORMAT_INDEX_ONLY = 0,
    KEY_FORMAT_UNIQUE_ID = 1,
    KEY_FORMAT_BOTH_IDS = 2,
};

// The global database's direct indexing; on without a database.
bool is_direct_indexing();

// The record at a table index: none for a negative index; with direct
// indexing the record-list entry; otherwise the active-list entry while
// the index lies inside the active list (which may be none), then the
// record-list entry; none beyond both.
DATABASE_RECORD* record_at_table_index(int32_t index, const DATABASE_TABLE_BASE* table);

// The record a property value names, which must be of `expected_type`: a
// reference value with a type and an index is resolved (none is a success
// without a record; a record of another type fails); otherwise a number is
// a table index into the expected type's table; anything else is a
// success without a record.
bool get_record_from_value(const DATABASE_BASE& database, const vhcore::TYPED_VALUE& value, int32_t expected_type,
                           DATABASE_RECORD*& out);

// ---- stored keys

// Whether the stream stores the format byte, and the format it writes
// (index-only streams 0; below the first key-format data version 1; else 2).
bool stream_stores_key_format(const vhcore::STREAM& stream);
uint8_t stored_key_format(const vhcore::STREAM& stream);

// The index field alone: W bytes, with -2 and a 4-byte index for an index
// that does not fit (or that is -2 itself). False on a stream error.
bool write_key_index(vhcore::OUTPUT_STREAM& stream, int32_t index, int32_t width);
bool read_key_index(vhcore::INPUT_STREAM& stream, int32_t width, int32_t& index);

// The key of a record (none: -1) with an index of `width` bytes.
bool write_record_key(const DATABASE_RECORD* record, vhcore::OUTPUT_STREAM& stream, int32_t width);
// Reads a key written with the same width. A key whose index slot holds
// the record is taken at once; otherwise the table finds it by key
// (following its replaced ids); an unknown key is a success without a
// record. With direct indexing off a found record is stored in the active
// list at the stream's index (the record list copied into an empty active
// list first) and takes that index; an index beyond the table fails.
bool read_record_by_key(vhcore::INPUT_STREAM& stream, DATABASE_TABLE_BASE* table, int32_t width,
                        DATABASE_RECORD*& out);

// ---- fixture references (type 53: the index names a team, the context the day)

// The team's future-fixture entry on a date (not owned), from the
// competition engine; none until it installs its own.
using FUTURE_FIXTURE_FINDER = const TEAM_FUTURE_FIXTURE* (*)(const DATABASE_RECORD* team, const cvdate::VH_DATE& date);
void install_future_fixture_finder(FUTURE_FIXTURE_FINDER finder);

// The day a fixture reference's context names: a game date, a date-time, or
// a record whose 'FxFF' is true (then `future` is set and the day is its
// 'fxdt'); 1 January 1900 for anything else.
cvdate::VH_DATE fixture_reference_date(const vhcore::TYPED_VALUE& context, bool& future);

// A fixture of the current database's fixture list, as the competition
// engine names it.
struct FIXTURE_SLOT {
    int32_t index = -1;
    cvdate::VH_DATE date;
};

// The reference value of a fixture slot: type 53 with the fixture's table
// index, or index 0xfffff for slot 0xfffff; the no-fixture index 0x7fffff
// for a slot that names no fixture (or when there are no nations). The
// context is always the slot's date.
void make_fixture_reference_value(const FIXTURE_SLOT& slot, vhcore::TYPED_VALUE& out);

}  // namespace db
