#pragma once
// The database language: the names of one language come from the language
// database files of the installed database (and of older installed
// databases of the same major version that carry them), then from the
// ".lnc" change files and the language pass over the change archives.
//
// Language slots: 0 the database language, 1-16 further languages, 18 slot
// 0 and the main language together, 19 the main language only.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "database/database/database.h"
#include "database/records/small_records.h"
#include "generic/files/file_item.h"
#include "generic/object/property_record.h"
#include "generic/object/symbol.h"

namespace db {

using PROGRESS_FUNCTION = std::function<void()>;

// Reads an archive's language tables into a set: the flags are apply mode,
// the first and the second group (the fourth is not used), the slot is the
// table selector. By default LANGUAGE_NAME_SET::read_archive; tests may put
// another in (null: the default again).
using LANGUAGE_TABLE_READER =
    std::function<bool(LANGUAGE_NAME_SET& table, vhcore::FILE_ITEM& archive, bool nation_table_empty, bool flag_a,
                       bool flag_b, bool flag_c, bool flag_d, uint8_t slot, bool not_newer)>;
void set_language_table_reader(LANGUAGE_TABLE_READER reader);

// The number of LANGUAGE records, and the record at a position of the
// table's record list (none outside it).
int32_t get_language_count(const DATABASE& database);
LANGUAGE* get_language_at(const DATABASE& database, int32_t position);

// The name of a database's language file for a language, by preference:
// "lang_update_db_<L>", "lang_db_<L>", "lang_update_db", "lang_db" (the last
// also when none exists).
vhcore::STRING language_file_name(const vhcore::FILE_ITEM& folder, int32_t language_id);
// Whether the folder holds "lang_db" or "lang_db_<L>" (".dat").
bool has_language_files(const vhcore::FILE_ITEM& folder, int32_t language_id);
// The descriptions of the databases whose language files are read for the
// database in `folder`, oldest first: the nearest database of the same
// edition and major version, not newer than it, that has language files,
// preceded by the ones in between that have none; with `include_newer`
// also newer ones (at most one with files).
std::vector<vhcore::RECORD> language_database_candidates(const vhcore::FILE_ITEM& folder, int32_t language_id,
                                                         bool include_newer);

// A language table for the language with the names of every candidate
// database read into it; none when the folder has no description or a file
// does not read (a file that cannot be opened is reported as a load error).
std::unique_ptr<LANGUAGE_NAME_SET> load_language_database(DATABASE& database, int32_t language_id,
                                                       const vhcore::FILE_ITEM* folder, bool nation_table_empty,
                                                       bool flag_a, bool flag_b, bool flag_c, bool flag_d,
                                                       uint8_t slot, bool include_newer);

// Switches the slot's language (folder none: `database_folder`) and then
// reloads the language-dependent changes (".lnc" files, the archives'
// language pass, the setting "additional_lnc_folder", the client changes).
// Whether or not it loads, the LANGUAGE records and the database summary's
// languages then take their names in the current translation (host
// get_language_name). A slot that already holds the language only reloads
// the changes. True
// when the language was loaded or was there already.
bool set_database_language(DATABASE& database, int32_t language_id, const vhcore::FILE_ITEM* folder,
                           const PROGRESS_FUNCTION& progress, bool flag_b, bool flag_c, uint8_t slot);

// The language id of a language symbol ("english" 8, "german" 11 ...; any
// other symbol 8).
int32_t language_id_from_symbol(vhcore::SYMBOL symbol);
// With `forget_slot` the slot is marked unknown first, so that the language
// is read again even when the slot holds it.
bool set_database_language_from_symbol(DATABASE& database, vhcore::SYMBOL language, const vhcore::FILE_ITEM* folder,
                                       const PROGRESS_FUNCTION& progress, bool flag_b, bool flag_c, bool forget_slot,
                                       uint8_t slot);

}  // namespace db
