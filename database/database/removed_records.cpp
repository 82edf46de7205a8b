#include "database/database/database.h"

namespace db {

REMOVED_RECORD* DATABASE::set_removed_record_name(int32_t unique_id, const vhcore::STRING& name) {
    DATABASE_TABLE<REMOVED_RECORD>* table = removed_record_table();
    if (!table) return nullptr;
    if (REMOVED_RECORD* found = table->find_typed_by_id(unique_id)) {
        found->texts[0] = name;
        return found;
    }
    REMOVED_RECORD* record = REMOVED_RECORD::create();
    record->unique_id = unique_id;
    record->texts[0] = name;
    record->removed_record_value = -1;
    table->insert_record_sorted(record);
    return record;
}

void DATABASE::drop_nameless_removed_records() {
    DATABASE_TABLE<REMOVED_RECORD>* table = removed_record_table();
    if (!table) return;
    for (int64_t slot = static_cast<int64_t>(table->get_count()) - 1; slot >= 0; --slot) {
        const REMOVED_RECORD* record = table->get_typed_record(static_cast<int32_t>(slot));
        if (!record || record->get_name().is_empty()) table->erase_record_at(static_cast<int32_t>(slot));
    }
    table->sort_records(
        [](const DATABASE_RECORD* a, const DATABASE_RECORD* b) {
            if (!a || !b) return a != nullptr && b == nullptr;
            return a->unique_id < b->unique_id;
        },
        true);
}

}  // namespace db
