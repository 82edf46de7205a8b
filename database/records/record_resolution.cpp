#include "database/records/record_resolution.h"

#include "database/records/database.h"
#include "database/records/database_record.h"
#include "database/records/database_table.h"
#include "database/records/person_records.h"

namespace db {

namespace {

bool is_placeholder(const DATABASE_RECORD* record, bool basic_person_too) {
    if (!record) return false;
    if (record->unique_id == -1) return true;
    return basic_person_too && record->get_record_subtype() == BASIC_PERSON_SUBTYPE;
}

// The record at a table index, for a placeholder: an index outside the
// table's record vector is refused (false).
bool record_at_placeholder(const DATABASE_TABLE_BASE* table, const DATABASE_RECORD& placeholder,
                           DATABASE_RECORD*& out) {
    out = nullptr;
    if (!table) return false;
    const int32_t index = placeholder.table_index;
    if (index < 0 || static_cast<uint64_t>(index) >= table->get_count()) return false;
    out = table->get_record(index);
    return true;
}

enum class POSITION_RESULT { REFUSED, NONE, RECORD, KEPT };

// Position mode: the record a stored position names in the table, through
// its position map. A field that holds a record already keeps it.
template <class FIELD>
POSITION_RESULT record_at_position(const FIELD& field, const DATABASE_TABLE_BASE& table, DATABASE_RECORD*& out) {
    out = nullptr;
    if (field.is_resolved()) return POSITION_RESULT::KEPT;
    if (!field.holds_position()) return POSITION_RESULT::REFUSED;
    const int32_t position = field.get_position();
    if (table.get_count() == 0 || position < 0) return POSITION_RESULT::NONE;
    const int32_t mapped = table.map_old_table_index(position);
    if (mapped < 0) return POSITION_RESULT::NONE;
    out = table.get_record(mapped);
    return out ? POSITION_RESULT::RECORD : POSITION_RESULT::NONE;
}

bool resolve_in_table(RECORD_FIELD& field, const DATABASE_TABLE_BASE* table, uint8_t flags, uint8_t kind,
                      bool basic_person_too) {
    if ((flags & RESOLVE_PERSONS_ONLY) && kind != RESOLVED_KIND_PERSON) return false;
    if ((flags & RESOLVE_NO_PERSONS) && kind == RESOLVED_KIND_PERSON) return false;
    if (flags & RESOLVE_POINTER_MODE) {
        const DATABASE_RECORD* placeholder = field.get_placeholder();
        if (!is_placeholder(placeholder, basic_person_too)) return false;
        DATABASE_RECORD* record = nullptr;
        if (!record_at_placeholder(table, *placeholder, record)) return false;
        field.set(record);
        return true;
    }
    if ((flags & kind) == kind) return false;
    if (!table || !table->is_populated()) return false;
    DATABASE_RECORD* record = nullptr;
    switch (record_at_position(field, *table, record)) {
        case POSITION_RESULT::REFUSED:
            return false;
        case POSITION_RESULT::KEPT:
            return true;
        case POSITION_RESULT::NONE:
        case POSITION_RESULT::RECORD:
            field.set(record);
            return true;
    }
    return false;
}

PERSON* as_person(DATABASE_RECORD* record) { return dynamic_cast<PERSON*>(record); }

void mark_referenced(DATABASE_RECORD* record) {
    if (PERSON* person = as_person(record)) person->flags_word |= PERSON_FLAG_REFERENCED;
}

// The person of the substitute table that the stored value names; none
// when there is no such person.
DATABASE_RECORD* substitute_candidate(const DATABASE_TABLE_BASE& substitute, const DATABASE_RECORD* placeholder,
                                      int32_t position, bool holds_position, uint8_t flags) {
    DATABASE_RECORD* candidate = nullptr;
    if (flags & RESOLVE_POINTER_MODE) {
        if (is_placeholder(placeholder, true)) record_at_placeholder(&substitute, *placeholder, candidate);
        return candidate;
    }
    if ((flags & RESOLVED_KIND_PERSON) || !substitute.is_populated() || substitute.get_count() == 0) return nullptr;
    if (!holds_position || position < 0) return nullptr;
    const int32_t mapped = substitute.map_old_table_index(position);
    return mapped < 0 ? nullptr : substitute.get_record(mapped);
}

bool may_be_taken(const DATABASE_RECORD* candidate) {
    const PERSON* person = dynamic_cast<const PERSON*>(candidate);
    return person && (person->flags_word & PERSON_FLAG_SUBSTITUTE_TAKEN) != 0;
}

}  // namespace

uint8_t apply_resolve_mode(uint8_t status, uint8_t mode) {
    uint8_t result = status | mode;
    if (mode == RESOLVE_PERSONS_ONLY) result &= static_cast<uint8_t>(~RESOLVED_KIND_PERSON);
    return result;
}

bool resolve_record_pointer(const DATABASE_BASE*, RECORD_FIELD& field, const DATABASE_TABLE_BASE* table,
                            uint8_t flags, uint8_t kind, uint8_t) {
    return resolve_in_table(field, table, flags, kind, false);
}

bool resolve_record_pointer_checked(const DATABASE_BASE*, RECORD_FIELD& field, const DATABASE_TABLE_BASE* table,
                                    uint8_t flags, uint8_t kind, uint8_t) {
    return resolve_in_table(field, table, flags, kind, true);
}

bool DATABASE_BASE::resolve_award_pointer(RECORD_FIELD& field, uint8_t flags) const {
    return resolve_in_table(field, get_table(RECORD_TYPE_AWARD), flags, RESOLVED_KIND_AWARD, false);
}
bool DATABASE_BASE::resolve_comp_pointer(RECORD_FIELD& field, uint8_t flags) const {
    return resolve_in_table(field, get_table(RECORD_TYPE_COMP), flags, RESOLVED_KIND_OTHER, false);
}
bool DATABASE_BASE::resolve_continent_pointer(RECORD_FIELD& field, uint8_t flags) const {
    return resolve_in_table(field, get_table(RECORD_TYPE_CONTINENT), flags, RESOLVED_KIND_OTHER, false);
}
bool DATABASE_BASE::resolve_currency_pointer(RECORD_FIELD& field, uint8_t flags) const {
    return resolve_in_table(field, get_table(RECORD_TYPE_CURRENCY), flags, RESOLVED_KIND_OTHER, false);
}
bool DATABASE_BASE::resolve_fixture_name_pointer(RECORD_FIELD& field, uint8_t flags) const {
    return resolve_in_table(field, get_table(RECORD_TYPE_FIXTURE_NAME), flags, RESOLVED_KIND_OTHER, false);
}
bool DATABASE_BASE::resolve_injury_pointer(RECORD_FIELD& field, uint8_t flags) const {
    return resolve_in_table(field, get_table(RECORD_TYPE_INJURY), flags, RESOLVED_KIND_AWARD, false);
}
bool DATABASE_BASE::resolve_language_pointer(RECORD_FIELD& field, uint8_t flags) const {
    return resolve_in_table(field, get_table(RECORD_TYPE_LANGUAGE), flags, RESOLVED_KIND_OTHER, false);
}
bool DATABASE_BASE::resolve_local_region_pointer(RECORD_FIELD& field, uint8_t flags) const {
    return resolve_in_table(field, get_table(RECORD_TYPE_LOCAL_REGION), flags, RESOLVED_KIND_OTHER, false);
}
bool DATABASE_BASE::resolve_media_source_pointer(RECORD_FIELD& field, uint8_t flags) const {
    return resolve_in_table(field, get_table(RECORD_TYPE_MEDIA_SOURCE), flags, RESOLVED_KIND_AWARD, false);
}
bool DATABASE_BASE::resolve_nation_pointer(RECORD_FIELD& field, uint8_t flags) const {
    return resolve_in_table(field, get_table(RECORD_TYPE_NATION), flags, RESOLVED_KIND_OTHER, false);
}
bool DATABASE_BASE::resolve_region_pointer(RECORD_FIELD& field, uint8_t flags) const {
    return resolve_in_table(field, get_table(RECORD_TYPE_REGION), flags, RESOLVED_KIND_OTHER, false);
}
bool DATABASE_BASE::resolve_stadium_pointer(RECORD_FIELD& field, uint8_t flags) const {
    return resolve_in_table(field, get_table(RECORD_TYPE_STADIUM), flags, RESOLVED_KIND_OTHER, false);
}
bool DATABASE_BASE::resolve_stage_name_pointer(RECORD_FIELD& field, uint8_t flags) const {
    return resolve_in_table(field, get_table(RECORD_TYPE_STAGE_NAME), flags, RESOLVED_KIND_OTHER, false);
}
bool DATABASE_BASE::resolve_weather_pointer(RECORD_FIELD& field, uint8_t flags) const {
    return resolve_in_table(field, get_table(RECORD_TYPE_WEATHER), flags, RESOLVED_KIND_OTHER, false);
}
bool DATABASE_BASE::resolve_agreement_pointer(RECORD_FIELD& field, uint8_t flags) const {
    return resolve_in_table(field, get_table(RECORD_TYPE_AGREEMENT), flags, RESOLVED_KIND_OTHER, false);
}
bool DATABASE_BASE::resolve_team_pointer(RECORD_FIELD& field, uint8_t flags) const {
    return resolve_in_table(field, get_table(RECORD_TYPE_TEAM), flags, RESOLVED_KIND_OTHER, true);
}

bool DATABASE_BASE::resolve_person_pointer(RECORD_FIELD& field, uint8_t flags) const {
    if (substitute_person_table && !(flags & RESOLVE_NO_PERSONS)) {
        DATABASE_RECORD* candidate = substitute_candidate(*substitute_person_table, field.get_placeholder(),
                                                          field.get_position(), field.holds_position(), flags);
        if (candidate) {
            mark_referenced(candidate);
            if (may_be_taken(candidate)) {
                field.set(candidate);
                return true;
            }
        }
    }
    if (!resolve_in_table(field, get_table(RECORD_TYPE_PERSON), flags, RESOLVED_KIND_PERSON, true)) return false;
    mark_referenced(field.get());
    return true;
}

bool DATABASE_BASE::resolve_person_part(PERSON_PART_FIELD& field, uint8_t flags, uint8_t kind) const {
    if (flags & RESOLVE_NO_PERSONS) return false;
    const auto part_kind = static_cast<PERSON_PART_KIND>(kind);
    const bool pointer_mode = (flags & RESOLVE_POINTER_MODE) != 0;
    // A placeholder part stands for the placeholder person that holds it.
    PERSON* placeholder = nullptr;
    if (pointer_mode) {
        PERSON_PART* part = field.get_placeholder();
        placeholder = part ? part->get_person() : nullptr;
    }
    if (substitute_person_table) {
        DATABASE_RECORD* candidate =
            substitute_candidate(*substitute_person_table, placeholder, field.get_position(), field.holds_position(), flags);
        if (candidate) {
            mark_referenced(candidate);
            if (may_be_taken(candidate)) {
                PERSON* person = as_person(candidate);
                field.set(person ? person->get_part(part_kind) : nullptr);
                return true;
            }
        }
    }
    const DATABASE_TABLE_BASE* persons = get_table(RECORD_TYPE_PERSON);
    DATABASE_RECORD* taken = nullptr;
    if (pointer_mode) {
        if (!is_placeholder(placeholder, true)) return false;
        if (!record_at_placeholder(persons, *placeholder, taken)) return false;
    } else {
        if ((flags & RESOLVED_KIND_PERSON) || !persons || !persons->is_populated()) return false;
        switch (record_at_position(field, *persons, taken)) {
            case POSITION_RESULT::REFUSED:
                return false;
            case POSITION_RESULT::KEPT:
                return true;
            case POSITION_RESULT::NONE:
            case POSITION_RESULT::RECORD:
                break;
        }
    }
    PERSON* person = as_person(taken);
    if (person) person->flags_word |= PERSON_FLAG_REFERENCED;
    field.set(person ? person->get_part(part_kind) : nullptr);
    return true;
}

bool DATABASE_BASE::resolve_player_pointer(PERSON_PART_FIELD& field, uint8_t flags) const {
    return resolve_person_part(field, flags, PERSON_PART_PLAYER);
}
bool DATABASE_BASE::resolve_non_player_pointer(PERSON_PART_FIELD& field, uint8_t flags) const {
    return resolve_person_part(field, flags, PERSON_PART_NON_PLAYER);
}
bool DATABASE_BASE::resolve_support_staff_pointer(PERSON_PART_FIELD& field, uint8_t flags) const {
    return resolve_person_part(field, flags, PERSON_PART_SUPPORT_STAFF);
}
bool DATABASE_BASE::resolve_journalist_pointer(PERSON_PART_FIELD& field, uint8_t flags) const {
    return resolve_person_part(field, flags, PERSON_PART_JOURNALIST);
}
bool DATABASE_BASE::resolve_agent_pointer(PERSON_PART_FIELD& field, uint8_t flags) const {
    return resolve_person_part(field, flags, PERSON_PART_AGENT);
}

}  // namespace db
