#include "database/records/alternative_names.h"

#include <new>

#include "database/records/record_pool.h"

namespace db {

using vhcore::TYPED_VALUE;
using vhcore::make_four_char_code;

namespace {

constexpr vhcore::FOUR_CHAR_CODE NAME = make_four_char_code("name");
constexpr vhcore::FOUR_CHAR_CODE TYPE = make_four_char_code("type");
constexpr vhcore::FOUR_CHAR_CODE NUMBER = make_four_char_code("numb");

vhcore::SINGLE_THREADED_POOL& entry_pool() {
    static vhcore::SINGLE_THREADED_POOL pool("ALTERNATIVE_NAME", 1024, sizeof(ALTERNATIVE_NAME_ENTRY), false, false,
                                             1024, record_pool_alignment_flags());
    return pool;
}

}  // namespace

ALTERNATIVE_NAME_ENTRY* make_alternative_name_entry(ALTERNATIVE_NAME_LIST*& holder, const vhcore::STRING& name,
                                                   int16_t type, int16_t number) {
    if (!holder) holder = new ALTERNATIVE_NAME_LIST();
    auto* entry = new (entry_pool().allocate()) ALTERNATIVE_NAME_ENTRY{name, type, number};
    holder->push_back(entry);
    return entry;
}

bool set_alternative_name_field(ALTERNATIVE_NAME_ENTRY& entry, vhcore::FOUR_CHAR_CODE code, const TYPED_VALUE& value) {
    if (code == NAME) {
        entry.name = value.get_string();
    } else if (code == TYPE) {
        entry.type = static_cast<int16_t>(value.get_int());
    } else if (code == NUMBER) {
        entry.number = static_cast<int16_t>(value.get_int());
    } else {
        return false;
    }
    return true;
}

bool get_alternative_name_field(const ALTERNATIVE_NAME_ENTRY& entry, vhcore::FOUR_CHAR_CODE code, TYPED_VALUE& out) {
    if (code == NAME) {
        out = TYPED_VALUE(entry.name);
    } else if (code == TYPE) {
        out = TYPED_VALUE(static_cast<int>(entry.type));
    } else if (code == NUMBER) {
        out = TYPED_VALUE(static_cast<int>(entry.number));
    } else {
        return false;
    }
    return true;
}

vhcore::RECORD alternative_name_to_record(const ALTERNATIVE_NAME_ENTRY& entry) {
    vhcore::RECORD record;
    record.reserve(3);
    record.add_moved(NAME, TYPED_VALUE(entry.name));
    record.add_moved(TYPE, TYPED_VALUE(static_cast<int>(entry.type)));
    record.add_moved(NUMBER, TYPED_VALUE(static_cast<int>(entry.number)));
    return record;
}

int32_t find_alternative_name_index(const ALTERNATIVE_NAME_LIST* list, const vhcore::RECORD& record) {
    if (!list) return -1;
    for (size_t i = 0; i < list->size(); ++i) {
        if ((*list)[i] && alternative_name_to_record(*(*list)[i]).equals(record)) return static_cast<int32_t>(i);
    }
    return -1;
}

void free_alternative_name_entry(ALTERNATIVE_NAME_ENTRY* entry) {
    vhcore::SINGLE_THREADED_POOL& pool = entry_pool();
    if (!entry) return;
    entry->~ALTERNATIVE_NAME_ENTRY();
    pool.free(entry);
}

void clear_owned_entry_vector(ALTERNATIVE_NAME_LIST& list) {
    for (ALTERNATIVE_NAME_ENTRY* entry : list) free_alternative_name_entry(entry);
    list.clear();
    list.shrink_to_fit();
}

void release_alternative_names(ALTERNATIVE_NAME_LIST*& holder) {
    if (!holder) return;
    clear_owned_entry_vector(*holder);
    delete holder;
    holder = nullptr;
}

int32_t alternative_name_entries_alive() { return entry_pool().live_count(); }

}  // namespace db
