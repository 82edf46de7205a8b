#pragma once
// db::DATABASE: the game database as the record layer needs it. It holds one
// table per record type, made from the table types registered for the
// classes, creates records through the registered factories, opens the data
// archive and keeps its loaded data version, reads and writes whole tables,
// and keeps the blocked-name and swear-word lists.
//
// The database is used by one thread at a time (the main thread, or the
// application thread during batch jobs); it takes no locks of its own.
#include <cstdint>
#include <functional>
#include <memory>
#include <shared_mutex>
#include <vector>

#include "database/records/blocked_names.h"
#include "database/records/record_reference.h"
#include "generic/core/singleton.h"
#include "generic/files/archive_item.h"
#include "generic/files/file_item.h"
#include "generic/streams/stream.h"

namespace db {

class DATABASE_RECORD;
class DATABASE_TABLE_BASE;

// The data version of everything this program writes; archives above it
// are refused.
inline constexpr uint16_t CURRENT_DATA_VERSION = 3506;
// Server archives below this are refused; stream values below it are 4 bytes
// wide where they are 8 now.
inline constexpr uint16_t WIDE_VALUES_DATA_VERSION = 3036;

// ---- the registry of record classes (filled by register_database_types)

using TABLE_MAKER = std::unique_ptr<DATABASE_TABLE_BASE> (*)(int32_t record_type);
using RECORD_FACTORY = DATABASE_RECORD* (*)();

// A table of this record type code is made by every database.
void register_table_type(int32_t record_type, TABLE_MAKER maker);
// Records of the table of `record_type` with this class byte (-1: any).
void register_record_factory(int32_t record_type, int32_t class_byte, RECORD_FACTORY factory);
void clear_record_class_registry();
size_t registered_table_type_count();

class DATABASE : public vhcore::MANUAL_SINGLETON<DATABASE> {
public:
    struct TABLE_ENTRY {
        int32_t record_type;
        std::unique_ptr<DATABASE_TABLE_BASE> table;
    };

    DATABASE();
    virtual ~DATABASE();
    DATABASE(const DATABASE&) = delete;
    DATABASE& operator=(const DATABASE&) = delete;

    // Registers the picture kinds, makes the record hook and the human
    // service from the class registry (released with the database), and
    // creates the tables.
    void initialise();
    // One empty table per registered type, flags 0.
    void create_tables();
    // Destroys every table with its records.
    void destroy_tables();
    // Empties every table and list before another database is loaded.
    void reset();

    // The table of a record type; of two tables with one type code, the
    // first registered. Null for none.
    DATABASE_TABLE_BASE* get_table(int32_t record_type) const;
    const std::vector<TABLE_ENTRY>& get_tables() const { return tables_; }

    // A new record for the table of `record_type` and the class byte; null
    // for an unknown type.
    DATABASE_RECORD* create_record(int32_t record_type, uint8_t class_byte) const;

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

    uint16_t loaded_data_version = CURRENT_DATA_VERSION;
    vhcore::FILE_ITEM_REFERENCE database_folder;
    BLOCKED_NAME_LIST blocked_names;
    SWEAR_WORD_LIST swear_words;

private:
    std::vector<TABLE_ENTRY> tables_;
    bool made_hooks_ = false;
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

// The record a reference names in the current database: none for type -1,
// for the index 0x7fffff, or for a type without a table. While the game mode
// is on, indexes count in the tables' active lists.
DATABASE_RECORD* record_from_reference(const RECORD_REFERENCE& reference);

// Set to 1 when the database unit starts; nothing clears it.
extern uint8_t game_mode;

// Taken shared around each read of the person table by the search threads,
// exclusive by whoever adds or removes persons meanwhile.
std::shared_mutex& person_table_lock();

}  // namespace db
