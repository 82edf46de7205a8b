#include "database/database/record_orders.h"

#include <algorithm>

#include "database/database/database_lists.h"
#include "database/records/comp_records.h"
#include "generic/core/unicode.h"

namespace db {

namespace {

int32_t id_of(const RECORD_FIELD& field) {
    const DATABASE_RECORD* record = field.get();
    return record ? record->unique_id : -1;
}

}  // namespace

FIXTURE_NAME_KEY get_fixture_name_key(const FIXTURE_NAME& name) {
    return {id_of(name.comp), id_of(name.stage_names[0]), id_of(name.stage_names[1]), id_of(name.stage_names[2]),
            id_of(name.linked_comp)};
}

bool compare_fixture_name_keys(const FIXTURE_NAME* a, const FIXTURE_NAME* b) {
    if (!a) return false;
    if (!b) return true;
    return get_fixture_name_key(*a) < get_fixture_name_key(*b);
}

void sort_fixture_name_index(FIXTURE_NAME** first, FIXTURE_NAME** last) {
    std::sort(first, last, compare_fixture_name_keys);
}

bool compare_common_name_links(const COMMON_NAME_LINK* a, const COMMON_NAME_LINK* b) {
    const PERSON_NAME* name_a = a ? a->name.get() : nullptr;
    const PERSON_NAME* name_b = b ? b->name.get() : nullptr;
    if (!name_a) return false;
    if (!name_b) return true;
    return vhcore::compare_utf8(name_a->text.c_str(), name_b->text.c_str(), -1, name_a->text.length(),
                                name_b->text.length()) < 0;
}

void sort_common_name_links(COMMON_NAME_LINK** first, COMMON_NAME_LINK** last) {
    std::sort(first, last, compare_common_name_links);
}

}  // namespace db
