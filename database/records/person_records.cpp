#include "database/records/person_records.h"

#include "database/records/database.h"
#include "database/records/database_table.h"

namespace db {

namespace {

constexpr FOUR_CHAR_CODE PERSON_CODE = vhcore::make_four_char_code("Pers");
// Bit 2 of the nation table's state byte.
constexpr uint8_t PERSONS_BY_RECORD = 0x04;

DATABASE_TABLE_BASE* table_of(int32_t type) {
    const DATABASE_BASE* database = DATABASE_BASE::get_instance_pointer();
    return database ? database->get_table(type) : nullptr;
}

}  // namespace

PERSON_PART::~PERSON_PART() = default;

void PERSON::set_generated_common_name(PERSON_NAME* entry, uint8_t kind) {
    if (!as_actual_person_base()) return;
    common_name = entry;
    flags_word &= ~PERSON_FLAG_COMMON_NAME_KINDS;
    // Kind 1 sets bit 29, kind 2 bit 30, kind 3 bit 31.
    if (kind >= 1 && kind <= 3) flags_word |= uint64_t{1} << (PERSON_COMMON_NAME_KIND_SHIFT + kind - 1);
}

PERSON* create_person(uint8_t kind) {
    DATABASE_RECORD* record = make_registered_record(RECORD_TYPE_PERSON, kind);
    auto* person = record && record->is_person() ? dynamic_cast<PERSON*>(record) : nullptr;
    if (!person && record) record->destroy(1);
    return person;
}

bool persons_linked_by_record() {
    const DATABASE_TABLE_BASE* nations = table_of(RECORD_TYPE_NATION);
    return nations && (nations->state & PERSONS_BY_RECORD) != 0;
}

bool set_person_value(const PERSON_LINK& person, vhcore::TYPED_VALUE& out) {
    if (persons_linked_by_record()) return typed_value_set_record(person.record, PERSON_CODE, out);
    RECORD_KEY key = NO_RECORD_KEY;
    const DATABASE_TABLE_BASE* persons = table_of(RECORD_TYPE_PERSON);
    const DATABASE_RECORD* record = persons && person.index >= 0 ? persons->get_record(person.index) : nullptr;
    const auto* basic = dynamic_cast<const BASIC_PERSON*>(record);
    if (record && !(basic && (basic->flags & BASIC_PERSON::REMOVED))) key = record->get_key(0);
    return typed_value_set_record_key(key, PERSON_CODE, out);
}

bool get_person_from_value(const vhcore::TYPED_VALUE& value, PERSON_LINK& out) {
    out = PERSON_LINK();
    DATABASE_TABLE_BASE* persons = table_of(RECORD_TYPE_PERSON);
    DATABASE_RECORD* found = persons ? persons->find_by_key(typed_value_get_record_key(value, PERSON_CODE)) : nullptr;
    if (persons_linked_by_record()) {
        const auto* basic = dynamic_cast<const BASIC_PERSON*>(found);
        out.record = basic && (basic->flags & BASIC_PERSON::KEPT_MASK) == 0 ? nullptr : found;
    } else {
        out.index = found ? found->table_index : -1;
    }
    return true;
}

}  // namespace db
