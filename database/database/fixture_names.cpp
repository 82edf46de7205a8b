#include <algorithm>

#include "database/database/database.h"
#include "database/services/sorted_record_lists.h"

namespace db {

namespace {

int32_t id_of(const DATABASE_RECORD* record) { return record ? record->unique_id : -1; }

}  // namespace

FIXTURE_NAME* DATABASE::find_or_create_fixture_name(COMP* comp, STAGE_NAME* first_stage, STAGE_NAME* second_stage,
                                                    STAGE_NAME* third_stage, COMP* linked_comp) {
    const bool comp_alone = comp && !first_stage && !second_stage && !third_stage && !linked_comp;
    // The commonest key is answered by the competition without the lock.
    if (comp_alone)
        if (FIXTURE_NAME* cached = comp->cached_fixture_name.load(std::memory_order_acquire)) return cached;

    std::lock_guard<std::recursive_mutex> lock(fixture_name_lock);
    const FIXTURE_NAME_KEY key = {id_of(comp), id_of(first_stage), id_of(second_stage), id_of(third_stage),
                                  id_of(linked_comp)};
    DATABASE_TABLE<FIXTURE_NAME>* table = fixture_name_table();
    if (fixture_name_index.empty() && table) {
        for (FIXTURE_NAME* name : table->records())
            if (name) fixture_name_index.push_back(name);
        sort_fixture_name_index(fixture_name_index.data(), fixture_name_index.data() + fixture_name_index.size());
    }
    const auto position = std::lower_bound(fixture_name_index.begin(), fixture_name_index.end(), key,
                                           [](const FIXTURE_NAME* name, const FIXTURE_NAME_KEY& wanted) {
                                               if (!name) return false;
                                               const FIXTURE_NAME_KEY found = get_fixture_name_key(*name);
                                               return fixture_name_key_before(&found, &wanted);
                                           });
    FIXTURE_NAME* result = nullptr;
    if (position != fixture_name_index.end() && *position && get_fixture_name_key(**position) == key) {
        result = *position;
    } else {
        result = FIXTURE_NAME::create();
        result->comp = comp;
        result->stage_names = {first_stage, second_stage, third_stage};
        result->linked_comp = linked_comp;
        result->unique_id = get_next_unique_id(RECORD_TYPE_FIXTURE_NAME);
        if (table) {
            table->append_record(result);
        } else {
            // Before set-up there is no table to own it.
            unfiled_fixture_names.push_back(result);
        }
        fixture_name_index.insert(position, result);
    }
    if (comp_alone) comp->cached_fixture_name.store(result, std::memory_order_release);
    return result;
}

FIXTURE_NAME* find_fixture_name_by_id(int32_t unique_id) {
    DATABASE* database = DATABASE::get_instance_pointer();
    if (unique_id == -1 || !database) return nullptr;
    std::lock_guard<std::recursive_mutex> lock(database->fixture_name_lock);
    DATABASE_TABLE<FIXTURE_NAME>* table = database->fixture_name_table();
    return table ? table->find_typed_by_id(unique_id) : nullptr;
}

}  // namespace db
