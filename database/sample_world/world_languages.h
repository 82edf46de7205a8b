#pragma once
// The sample world's language archives: one entry per named record of each
// of the sixteen kinds, and translated person names.
#include <cstdint>

#include "database/database/database.h"
#include "database/database/language_name_set.h"
#include "generic/files/file_item.h"

namespace db::sample {

// The entry that gives the record its present names; `prefix` goes in front
// of every text (none: the names as they are).
void fill_language_entry(uint8_t kind, const DATABASE_RECORD& record, const char* prefix, LANGUAGE_NAME_ENTRY& entry);
// "lang_db_<L>.dat" in the folder with every kind's table for the database's
// records and "<L>person_names.dat".
bool write_language_archive(const DATABASE& database, vhcore::FILE_ITEM& folder, int32_t language_id,
                            const char* prefix, uint16_t version);

}  // namespace db::sample
