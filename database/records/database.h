#pragma once
// db::DATABASE_BASE: the game database as the record layer sees it. It holds
// one table per record type, made from the table types registered for the
// classes, answers the table of a type, creates records through the
// registered factories, opens the data archive and keeps its loaded data
// version, reads and writes whole tables, turns stored references into
// records (record_resolution.h) and keeps the blocked-name and swear-word
// lists. The database object itself (database/database) builds on it.
//
// Record type 1 has two tables. `get_table(1)` answers the person table,
// which owns every person record; the actual-player table owns the player
// records a test save keeps by table index for the virtual players. No
// record is put in both: each table destroys the records it holds.
//
// The database is used by one thread at a time (the main thread, or the
// application thread during batch jobs). The person table is the exception:
// search threads walk it under `person_table_lock` held shared, and every
// change of its record vector holds the lock exclusively.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <shared_mutex>
#include <vector>

#include "database/records/blocked_names.h"
#include "database/records/record_field.h"
#include "database/records/record_reference.h"
#include "generic/files/archive_item.h"
#include "generic/dates/game/game_date.h"
#include "generic/files/file_item.h"
#include "generic/streams/stream.h"

namespace db {

class DATABASE_RECORD;
class DATABASE_TABLE_BASE;
class FIXTURE_RECORD;
class PERSON;

// The data version of everything this program writes; archives above it
// are refused.
inline constexpr uint16_t CURRENT_DATA_VERSION = 3506;
// Server archives below this are refused; stream values below it are 4 bytes
// wide where they are 8 now.
inline constexpr uint16_t WIDE_VALUES_DATA_VERSION = 3036;

// Table slots: one per record type code 0-70, then the actual-player table.
// Slot 28 holds the removed-record table, made with the table type -1.
inline constexpr int32_t ACTUAL_PLAYER_TABLE_SLOT = RECORD_TYPE_LAST + 1;
inline constexpr int32_t TABLE_SLOT_COUNT = ACTUAL_PLAYER_TABLE_SLOT + 1;
// The tables a database makes, in the order it makes them.
inline constexpr std::array<int32_t, 62> TABLE_CREATION_ORDER = {
    0,  2,  3,  25, 5,  41, 57, 6,  7,  8,  47, 9,  1,  35, 18, 19, 21, 22, 23, 24, 27,
    56, 54, 55, 28, 14, 44, 26, 12, 29, 30, 31, 32, 33, 65, 67, 68, 69, 66, 64, 36, 34,
    37, 38, 39, 42, 43, 58, 45, 48, 62, 49, 46, 50, 51, 60, 61, 63, 52, 59, 70, ACTUAL_PLAYER_TABLE_SLOT};
static_assert(TABLE_CREATION_ORDER.back() == ACTUAL_PLAYER_TABLE_SLOT, "62 tables");
// The order in which they are destroyed.
inline constexpr std::array<int32_t, 62> TABLE_DESTRUCTION_ORDER = {
    0,  2,  3,  25, 5,  41, 6,  7,  8,  47, 9,  1,  35, 18, 19, 21, 22, 23, 24, 27, 28,
    56, 57, 26, 14, 44, 12, 29, 30, 31, 32, 33, 65, 67, 68, 69, 66, 64, 36, 34, 37, 38,
    39, 42, 43, 58, 45, 48, 62, 49, 46, 50, 51, 60, 61, 63, 52, 59, 70, ACTUAL_PLAYER_TABLE_SLOT, 54, 55};
static_assert(TABLE_DESTRUCTION_ORDER.back() == 55, "62 tables");

// ---- the registry of record classes (filled by register_database_types)


using TABLE_MAKER = std::unique_ptr<DATABASE_TABLE_BASE> (*)(int32_t record_type);
using RECORD_FACTORY = DATABASE_RECORD* (*)();

// The table of a slot (a record type code, or ACTUAL_PLAYER_TABLE_SLOT) is
// made by every database; a later registration replaces an earlier one.
void register_table_type(int32_t slot, TABLE_MAKER maker);
// Records of the table of `record_type` with this class byte (-1: any).
void register_record_factory(int32_t record_type, int32_t class_byte, RECORD_FACTORY factory);
void clear_record_class_registry();
// A new record of the registered class for the type and class byte (else
// the type's class for any byte); null for none.
DATABASE_RECORD* make_registered_record(int32_t record_type, int32_t class_byte);
size_t registered_table_type_count();

class DATABASE_BASE {
public:
    DATABASE_BASE();
    virtual ~DATABASE_BASE();
    DATABASE_BASE(const DATABASE_BASE&) = delete;
    DATABASE_BASE& operator=(const DATABASE_BASE&) = delete;

    // The database the record layer works on: the first one made that
    // still exists.
    static DATABASE_BASE* get_instance_pointer();

    // One empty table per registered slot, flags 0, in the creation order
    // (replacing tables that exist).
    void create_tables();
    // Destroys every table with its records.
    virtual void destroy_tables();
    // Destroys one table (a null slot is passed over).
    void destroy_table(int32_t slot);

    // The table of a record type: null for the codes without one (4, 10,
    // 11, 13, 15-17, 20, 40, 53) and for any code above 70; 28 answers the
    // removed-record table, 1 the person table. Constant time.
    DATABASE_TABLE_BASE* get_table(uint32_t record_type) const {
        return record_type <= static_cast<uint32_t>(RECORD_TYPE_LAST) ? tables_[record_type].get() : nullptr;
    }
    DATABASE_TABLE_BASE* get_actual_player_table() const { return tables_[ACTUAL_PLAYER_TABLE_SLOT].get(); }

    // A new record for the table of `record_type` and the class byte, as
    // the registry makes it; null for an unknown type.
    DATABASE_RECORD* create_registered_record(int32_t record_type, uint8_t class_byte) const;

    // "server_db" (else "client_db") ".dat" in `folder`, else in the database
    // folder: its data-file header's version becomes the loaded data version,
    // then the packed archive behind the header. None for a missing file
    // (shown to the user unless the host suppresses load errors), a server
    // archive below 3036, or any archive above 3506.
    vhapplication::ARCHIVE_ITEM_REFERENCE open_data_archive(bool server, vhcore::FILE_ITEM* folder = nullptr);

    // A table's stream form: record count, flags byte, each record as its
    // class byte and its stream form, then the tail. The reader stops at the
    // first record that cannot be made or read.
    bool read_table(vhcore::INPUT_STREAM& stream, DATABASE_TABLE_BASE& table, uint8_t option = 0);
    bool write_table(vhcore::OUTPUT_STREAM& stream, const DATABASE_TABLE_BASE& table) const;

    // Blocked names and swear words: pairs without content are dropped.
    void add_blocked_name(std::unique_ptr<BLOCKED_NAME> entry);
    void add_swear_word(std::unique_ptr<SWEAR_WORD> entry);
    // Compared ignoring case.
    bool is_blocked_name(const vhcore::STRING& first_name, const vhcore::STRING& second_name) const;

    // ---- turning stored references into records (record_resolution.cpp)
    //
    // Each takes a reference field and the flags of the pass (RESOLVE_...
    // in record_resolution.h) and answers true when the field was resolved,
    // possibly to none, false when it refused and left the field as it was.
    bool resolve_award_pointer(RECORD_FIELD& field, uint8_t flags) const;
    bool resolve_comp_pointer(RECORD_FIELD& field, uint8_t flags) const;
    bool resolve_continent_pointer(RECORD_FIELD& field, uint8_t flags) const;
    bool resolve_currency_pointer(RECORD_FIELD& field, uint8_t flags) const;
    bool resolve_fixture_name_pointer(RECORD_FIELD& field, uint8_t flags) const;
    bool resolve_injury_pointer(RECORD_FIELD& field, uint8_t flags) const;
    bool resolve_language_pointer(RECORD_FIELD& field, uint8_t flags) const;
    bool resolve_local_region_pointer(RECORD_FIELD& field, uint8_t flags) const;
    bool resolve_media_source_pointer(RECORD_FIELD& field, uint8_t flags) const;
    bool resolve_nation_pointer(RECORD_FIELD& field, uint8_t flags) const;
    bool resolve_region_pointer(RECORD_FIELD& field, uint8_t flags) const;
    bool resolve_stadium_pointer(RECORD_FIELD& field, uint8_t flags) const;
    bool resolve_stage_name_pointer(RECORD_FIELD& field, uint8_t flags) const;
    bool resolve_weather_pointer(RECORD_FIELD& field, uint8_t flags) const;
    bool resolve_agreement_pointer(RECORD_FIELD& field, uint8_t flags) const;
    // Also accepts a basic person as placeholder.
    bool resolve_team_pointer(RECORD_FIELD& field, uint8_t flags) const;
    // The substitute person table first, then the person table; every
    // person taken is marked PERSON_FLAG_REFERENCED.
    bool resolve_person_pointer(RECORD_FIELD& field, uint8_t flags) const;
    // The same, answering the person's part for the role (none when the
    // person does not play it).
    bool resolve_player_pointer(PERSON_PART_FIELD& field, uint8_t flags) const;
    bool resolve_non_player_pointer(PERSON_PART_FIELD& field, uint8_t flags) const;
    bool resolve_support_staff_pointer(PERSON_PART_FIELD& field, uint8_t flags) const;
    bool resolve_journalist_pointer(PERSON_PART_FIELD& field, uint8_t flags) const;
    bool resolve_agent_pointer(PERSON_PART_FIELD& field, uint8_t flags) const;

    // Fixture records: a new one for `fixture_records`, unless an entry for
    // the same day, team and kind of binding is there already. An entry
    // whose played state differs is dropped and the record appended;
    // otherwise the entry takes the record's binding, moves to the end, the
    // record is destroyed and `record` is set to the entry.
    void add_fixture_record(FIXTURE_RECORD*& record);
    // ---- what the records ask of the database object
    // Whether the database runs in game mode (always, once built).
    virtual bool is_game_mode() const { return true; }
    // Takes a person record replaced in the person table while references
    // still lead to it; false when the database keeps no such list (the
    // caller then deletes it).
    virtual bool keep_replaced_person(PERSON* person) {
        (void)person;
        return false;
    }
    // The current game date (unset without one).
    virtual cvdate::VH_DATE get_current_date() const { return cvdate::VH_DATE(); }

    uint16_t loaded_data_version = CURRENT_DATA_VERSION;
    // Direct indexing (1 at start and after every reset): stored table
    // indexes are this database's own. 0 while data written with another
    // table order is read: an index then goes through the table's active
    // list first (record_keys.h).
    uint8_t game_mode = 1;
    // Made by fixture references (record_keys.h); owned.
    std::vector<FIXTURE_RECORD*> fixture_records;
    // The fixtures by slot index; filled and owned by the competition engine.
    std::vector<FIXTURE_RECORD*> fixtures;
    vhcore::FILE_ITEM_REFERENCE database_folder;
    BLOCKED_NAME_LIST blocked_names;
    SWEAR_WORD_LIST swear_words;
    // Set by the people load while it resolves a separately loaded set of
    // persons; null otherwise.
    DATABASE_TABLE_BASE* substitute_person_table = nullptr;

protected:
    // Installs or replaces the table of a slot.
    void set_table(int32_t slot, std::unique_ptr<DATABASE_TABLE_BASE> table);
    DATABASE_TABLE_BASE* get_table_of_slot(int32_t slot) const {
        return slot >= 0 && slot < TABLE_SLOT_COUNT ? tables_[static_cast<size_t>(slot)].get() : nullptr;
    }

private:
    bool resolve_person_part(PERSON_PART_FIELD& field, uint8_t flags, uint8_t kind) const;

    std::array<std::unique_ptr<DATABASE_TABLE_BASE>, TABLE_SLOT_COUNT> tables_;
};

// Writes "server_db" (else "client_db") ".dat" into the folder: the
// data-file header of `version`, then a packed archive whose root this
// answers. Table files go in with create_table_file; the file is complete
// once the root is finished (or released).
vhapplication::ARCHIVE_ITEM_REFERENCE create_data_archive(vhcore::FILE_ITEM* folder, bool server, uint16_t version);
// A table file ("table_<type>" ".dat") in an archive being written: its
// data-file header, then the stream for its content. None on failure.
vhcore::OUTPUT_STREAM_REFERENCE create_table_file(vhapplication::ARCHIVE_ITEM& archive, const vhcore::STRING& name,
                                                  uint16_t version);

// The loaded data version of the current database (3506 without one).
uint16_t get_loaded_data_version();

// Reads 4 bytes (sign-extended) below data version 3036, else 8; true when
// the stream is still good.
bool read_value_by_data_version(vhcore::INPUT_STREAM& stream, int64_t& destination);

// The record a reference names in the current database (record_keys.cpp).
DATABASE_RECORD* record_from_reference(const RECORD_REFERENCE& reference);

// Taken shared around each walk of the person table by the search threads;
// the person table takes it exclusively around every change of its records.
std::shared_mutex& person_table_lock();

// "Error" / "Could not load the database": logged and written to standard
// error, never a box that waits for an answer.
void show_database_load_error();
// The same for any caption and text the loaders report to the user.
void report_database_problem(const char* caption, const char* text);

}  // namespace db
