#pragma once
// What a record answers about its relations to other records and to the
// current human manager: its place in a hierarchy, an export of itself with
// its sub-objects, the human's notes, marks and entries, and its alternative
// names.
#include <cstdint>
#include <vector>

#include "database/records/human_part.h"
#include "database/records/record_reference.h"
#include "generic/object/property_record.h"

namespace db {

class DATABASE_RECORD;

// From the top-most level down: {'id  ': the level's reference, 'sibs': the
// references of its parent's children, its own among them}.
void get_hierarchy_value(const DATABASE_RECORD& record, vhcore::TYPED_VALUE& out);

// 0 without a current human; 1 for a record to be marked; otherwise 2 to 6
// from the human service's flags.
int32_t get_tracking_status(const DATABASE_RECORD& record);
// Marks or unmarks the record when its status is above 1 and changes.
void set_tracking_status(const DATABASE_RECORD& record, int32_t status);

// 'alnm': false (value untouched) in English on every record type but 35;
// otherwise a list of {'name', 'type', 'numb'} records, true.
bool get_alternative_names_value(const DATABASE_RECORD& record, vhcore::TYPED_VALUE& out);
// An edit record ('lsop', 'olvl', 'id  ', 'valu') or a whole list.
bool set_alternative_names(DATABASE_RECORD& record, const vhcore::TYPED_VALUE& value);

// {'objL': one exported record per record of `records` up to and including
// `record` (appended when absent), each {'objt', 'hsub', 'xsub', codes...}}.
bool export_records_to_value(const DATABASE_RECORD& record, const std::vector<const DATABASE_RECORD*>& records,
                             vhcore::TYPED_VALUE& out);

// A data value holding the entry in the human's binary form.
vhcore::TYPED_VALUE human_entry_to_data_value(const HUMAN_PART& human, const HUMAN_ENTRY& entry);

// The codes of the human's note fields.
bool is_note_field_code(FOUR_CHAR_CODE code);

// 'nots', 'noni', 'ntfl', 'ntgs', 'nsss', 'sLst', 'sbin' on get; false for
// other codes.
bool get_human_property(const DATABASE_RECORD& record, FOUR_CHAR_CODE code, vhcore::TYPED_VALUE& out);
// 'note', 'nots', 'ndet', 'noni', 'ntfl', 'ntgs', 'nsss', 'sbin' on set. False
// in `handled` for a code it leaves to the caller (also the note fields
// without a current human).
bool set_human_property(const DATABASE_RECORD& record, FOUR_CHAR_CODE code, const vhcore::TYPED_VALUE& value,
                        bool& handled);

}  // namespace db
