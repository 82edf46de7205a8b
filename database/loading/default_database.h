#pragma once
// Choosing the database to work on. The choice is published as the file
// manager's special item `database_folder`, which every loader reads from:
// the folder the setting `database_location` names (a folder, or the name
// of a database in the user's "db" folders) when it is an installed
// database, else the newest installed database.
#include <cstdint>

#include "generic/core/string.h"
#include "generic/files/file_item.h"
#include "generic/object/property_record.h"

namespace db {

inline constexpr const char* NO_DEFAULT_DATABASE_MESSAGE =
    "Failed to find a default database to use. Please make sure your installation is not corrupt.";

// Establishes `database_folder` (see above); with `force` false it keeps a
// folder it already holds. No database at all is reported (log and
// standard error) and leaves the item empty.
void find_default_database(bool force);
// The name ('file') of the newest database of the list (an empty list: the
// default listing), with its position; equal versions go to the later
// entry unless it is a console or mobile database. "db" and -1, false, when
// there is none.
bool choose_newest_database(vhcore::STRING& name, int16_t* index, const vhcore::TYPED_LIST& list);
// The position of the first entry whose 'file' equals the name ignoring
// case; -1 for none. An empty list is replaced by the default listing.
int32_t find_database_index_by_name(const vhcore::STRING& name, const vhcore::TYPED_LIST& list);
// The folder this program keeps its own files of a database in:
// preferences/"db"/"default"/<name> for an installed database,
// preferences/"db"/<name> for one kept elsewhere, preferences/"db" when
// the database has no "db" folder above it or a folder cannot be made.
// Folders are made as needed; `out` is unchanged for a null database.
void get_database_preferences_folder(const vhcore::FILE_ITEM* database_folder, vhcore::FILE_ITEM_REFERENCE& out);
// The preferences folder of the last search's database.
vhcore::FILE_ITEM_REFERENCE get_current_database_preferences_folder();

}  // namespace db
