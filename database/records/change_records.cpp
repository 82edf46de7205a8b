#include "database/records/change_records.h"

#include "database/records/database.h"
#include "database/records/database_record.h"
#include "database/records/database_table.h"

namespace db {

using vhcore::make_four_char_code;

DATABASE_RECORD* find_change_record(const vhcore::RECORD& change, bool& existing) {
    existing = false;
    DATABASE_BASE* database = DATABASE_BASE::get_instance_pointer();
    if (!database) return nullptr;
    const vhcore::TYPED_VALUE& type = change.get(make_four_char_code("dtty"));
    const vhcore::TYPED_VALUE& unique = change.get(make_four_char_code("duni"));
    if (type.is_null() || unique.is_null()) return nullptr;
    DATABASE_TABLE_BASE* table = database->get_table(static_cast<uint32_t>(type.get_int()));
    if (!table) return nullptr;
    const int32_t unique_id = typed_value_to_record_key(unique).unique_id;
    const int32_t random_id = static_cast<int32_t>(change.get(make_four_char_code("rdui")).get_int());
    if (DATABASE_RECORD* found = table->find_by_key({unique_id, random_id})) {
        existing = true;
        return found;
    }
    DATABASE_RECORD* made = database->create_registered_record(table->get_record_type(), 0);
    if (!made) return nullptr;
    made->unique_id = unique_id;
    made->random_id = random_id;
    table->add_record(made);
    if (made->table_index < 0) {
        // The factory made a record the table does not take.
        made->destroy(1);
        return nullptr;
    }
    return made;
}

}  // namespace db
