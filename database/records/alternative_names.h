#pragma once
// Alternative names of a record: entries {name, type, number} from the
// "ALTERNATIVE_NAME" pool, kept in a list object that the record owns and
// makes when the first entry comes.
#include <cstdint>
#include <vector>

#include "generic/core/string.h"
#include "generic/dates/four_char_code.h"
#include "generic/object/property_record.h"
#include "generic/object/typed_value.h"

namespace db {

struct ALTERNATIVE_NAME_ENTRY {
    vhcore::STRING name;
    int16_t type = 0;
    int16_t number = 0;
};

using ALTERNATIVE_NAME_LIST = std::vector<ALTERNATIVE_NAME_ENTRY*>;

// Appends a new entry, making the list when the holder has none.
ALTERNATIVE_NAME_ENTRY* make_alternative_name_entry(ALTERNATIVE_NAME_LIST*& holder, const vhcore::STRING& name,
                                                   int16_t type, int16_t number);
// 'name' (string), 'type', 'numb' (int); other codes are refused.
bool set_alternative_name_field(ALTERNATIVE_NAME_ENTRY& entry, vhcore::FOUR_CHAR_CODE code,
                                const vhcore::TYPED_VALUE& value);
bool get_alternative_name_field(const ALTERNATIVE_NAME_ENTRY& entry, vhcore::FOUR_CHAR_CODE code,
                                vhcore::TYPED_VALUE& out);
// {'name', 'type', 'numb'}.
vhcore::RECORD alternative_name_to_record(const ALTERNATIVE_NAME_ENTRY& entry);
// The first entry, from the start, whose record equals `record`; -1 for none.
int32_t find_alternative_name_index(const ALTERNATIVE_NAME_LIST* list, const vhcore::RECORD& record);
// Releases the entry's text and returns it to its pool; null is ignored.
void free_alternative_name_entry(ALTERNATIVE_NAME_ENTRY* entry);
// Releases every entry and the list's storage; the caller frees the list.
void clear_owned_entry_vector(ALTERNATIVE_NAME_LIST& list);
// Both together: the holder is left null.
void release_alternative_names(ALTERNATIVE_NAME_LIST*& holder);
// Live entries of the pool (for tests and leak checks).
int32_t alternative_name_entries_alive();

}  // namespace db
