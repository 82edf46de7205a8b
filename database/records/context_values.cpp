#include "database/records/context_values.h"

#include "database/host/database_host.h"
#include "database/records/database.h"
#include "database/records/database_record.h"
#include "database/records/team_records.h"

namespace db {

using vhcore::TYPED_VALUE;
using vhcore::make_four_char_code;

namespace {

DATABASE_RECORD* context_record(FOUR_CHAR_CODE code) {
    const TYPED_VALUE& value = context_values().get(code);
    if (value.is_null()) return nullptr;
    RECORD_REFERENCE reference;
    typed_value_get_record_reference(value, reference);
    return record_from_reference(reference);
}

DATABASE_RECORD* context_record_of_type(FOUR_CHAR_CODE code, int32_t type) {
    DATABASE_RECORD* record = context_record(code);
    return record && record->get_record_type() == type ? record : nullptr;
}

void set_reference_entry(FOUR_CHAR_CODE code, const DATABASE_RECORD* record) {
    if (!record) return;
    set_context_value(code, record_reference_value(record->get_reference()));
}

}  // namespace

vhcore::RECORD& context_values() {
    static vhcore::RECORD values;
    return values;
}

void set_context_value(FOUR_CHAR_CODE code, const TYPED_VALUE& value) { context_values().set(code, value); }

void set_context_hhum_record(const DATABASE_RECORD* record) { set_reference_entry(make_four_char_code("Hhum"), record); }
void set_context_team_record(const DATABASE_RECORD* record) { set_reference_entry(make_four_char_code("Ttea"), record); }
void set_context_club_record(const DATABASE_RECORD* record) { set_reference_entry(make_four_char_code("Cclu"), record); }

void set_context_version(int32_t version) { set_context_value(make_four_char_code("vers"), TYPED_VALUE(version)); }

int32_t get_context_version() {
    const TYPED_VALUE& value = context_values().get(make_four_char_code("vers"));
    return value.is_null() ? 0 : static_cast<int32_t>(value.get_int());
}

HUMAN_PART* get_context_hhum_record() { return host().get_current_human(); }

DATABASE_RECORD* get_context_hhum_person() {
    return context_record_of_type(make_four_char_code("Hhum"), RECORD_TYPE_PERSON);
}

DATABASE_RECORD* get_context_team_container_record() {
    DATABASE_RECORD* record = context_record(make_four_char_code("Tcon"));
    if (!record) return nullptr;
    const int32_t type = record->get_record_type();
    return type == RECORD_TYPE_NATION || type == RECORD_TYPE_CLUB ? record : nullptr;
}

DATABASE_RECORD* get_context_team_record() {
    if (DATABASE_RECORD* team = context_record_of_type(make_four_char_code("Ttea"), RECORD_TYPE_TEAM)) return team;
    auto* container = dynamic_cast<TEAM_CONTAINER*>(get_context_team_container_record());
    return container ? container->get_first_team() : nullptr;
}

DATABASE_RECORD* get_context_comp_record() { return context_record_of_type(make_four_char_code("comp"), RECORD_TYPE_COMP); }

DATABASE_RECORD* get_context_club_record() { return context_record_of_type(make_four_char_code("Cclu"), RECORD_TYPE_CLUB); }

DATABASE_RECORD* as_team_record(DATABASE_RECORD* record) {
    return record && record->get_record_type() == RECORD_TYPE_TEAM ? record : nullptr;
}

}  // namespace db
