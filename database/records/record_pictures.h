#pragma once
// Record pictures: the picture kinds with their folders, the candidate paths
// a record offers for a kind (best first) and the choice of the first one that
// exists among the known resources.
#include "database/records/record_reference.h"
#include "generic/core/string.h"
#include "generic/object/property_record.h"

namespace db {

class DATABASE_RECORD;

// Sets or replaces the folder and prefix of a kind.
void register_picture_kind(FOUR_CHAR_CODE kind, const vhcore::STRING& prefix, const vhcore::STRING& folder);
// The 38 kinds of the database, each with an empty prefix.
void register_database_picture_kinds();
// A kind whose folder entry holds a value.
bool is_picture_kind(FOUR_CHAR_CODE kind);
vhcore::STRING picture_kind_folder(FOUR_CHAR_CODE kind);
vhcore::STRING picture_kind_prefix(FOUR_CHAR_CODE kind);

// The base's candidates: the unique id's folder (where the record's own
// picture belongs, 'shph'), the random id's, the name's, then the default.
void build_picture_paths(const DATABASE_RECORD& record, vhcore::TYPED_LIST& out, FOUR_CHAR_CODE kind,
                         const vhcore::RECORD& context, bool default_only);

// The first candidate (with defaults_only, the first default one) whose
// "graphics/" + path is a known resource, copied to `out`; false for none.
bool select_existing_picture(vhcore::RECORD& out, const vhcore::TYPED_LIST& candidates, bool defaults_only);
// Fills an empty candidate list from the record first.
bool choose_existing_picture(const DATABASE_RECORD& record, vhcore::TYPED_LIST& candidates, FOUR_CHAR_CODE kind,
                             const vhcore::RECORD& context);

// The property forms: a picture kind code (candidates of the record and of
// the records its kind is delegated to), 'apRP' ... 'tpRP' (the existing own
// picture) and 'apRS' ... 'tpRS' (the own picture's path). False for other codes.
bool get_picture_property(const DATABASE_RECORD& record, FOUR_CHAR_CODE code, vhcore::TYPED_VALUE& out);

}  // namespace db
