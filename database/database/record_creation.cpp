#include <algorithm>

#include "database/database/database.h"
#include "database/records/context_values.h"
#include "generic/object/random_number_generator.h"

namespace db {

namespace {

constexpr vhcore::FOUR_CHAR_CODE REPLACING_BASIC_PERSONS = vhcore::make_four_char_code("NRBP");

bool replacing_basic_persons() { return context_values().get_bool(REPLACING_BASIC_PERSONS); }

// A random original id from 1 to 999,999,999.
int32_t draw_original_id() {
    static vhcore::RANDOM_NUMBER_GENERATOR generator;
    uint32_t id = 0;
    while (id == 0) id = generator.next_below(1000000000);
    return static_cast<int32_t>(id);
}

int32_t highest_id(const DATABASE_TABLE_BASE* table) { return table ? table->get_highest_unique_id() : 0; }

void add_replacement(DATABASE_TABLE_BASE* table, const REPLACED_ID& entry) {
    if (!table) return;
    table->add_replaced_id(entry);
    table->mark_replaced_ids_unsorted();
}

}  // namespace

DATABASE_RECORD* create_record(int32_t type, uint8_t kind) {
    switch (type) {
        case 10:
        case 11:
        case 13:
        case 15:
        case 16:
        case 17:
        case 20:
        case 40:
        case RECORD_TYPE_REMOVED_RECORD:
        case RECORD_TYPE_FIXTURE_RECORD:
        case RECORD_TYPE_GAME_DATABASE_RECORD:
        case RECORD_TYPE_APP_DATABASE_RECORD:
            return nullptr;
        case RECORD_TYPE_PERSON: {
            const DATABASE* database = DATABASE::get_instance_pointer();
            if (database && database->basic_person_mode) {
                BASIC_PERSON* person = BASIC_PERSON::create();
                person->person_kind = kind;
                return person;
            }
            return make_registered_record(RECORD_TYPE_PERSON, kind == 0 ? 2 : kind);
        }
        case RECORD_TYPE_CLUB:
            return make_registered_record(type, kind == LEAGUE_BODY_CLUB::spec.class_byte ? kind : 0);
        case RECORD_TYPE_TEAM:
            // The class marker of the team table: any other is a read error.
            if (kind != TEAM_BASE::spec.class_byte && kind != TEAM::spec.class_byte &&
                kind != NATIONAL_TEAM::spec.class_byte)
                return nullptr;
            return make_registered_record(type, kind);
        case RECORD_TYPE_STARTING_DRAFT_TRANSFER: {
            if (get_game_start_year() >= 2023) store_game_start_year(2022);
            auto* transfer = dynamic_cast<STARTING_DRAFT_TRANSFER*>(make_registered_record(type, 0));
            if (transfer) transfer->year = get_game_start_year();
            return transfer;
        }
        default:
            if (type < 0 || type > RECORD_TYPE_LAST) return nullptr;
            return make_registered_record(type, 0);
    }
}

int32_t DATABASE::get_next_unique_id(int32_t type) const {
    const DATABASE_TABLE_BASE* table = get_table(static_cast<uint32_t>(type));
    if (!table) return 0;
    const int32_t highest = table->get_highest_unique_id();
    const DATABASE_TABLE_BASE* clubs = get_table(RECORD_TYPE_CLUB);
    if (!clubs || clubs->get_count() == 0) return highest + 1;
    // Clubs, nations and their teams draw from one range.
    const int32_t teams = highest_id(get_table(RECORD_TYPE_TEAM));
    if (type == RECORD_TYPE_CLUB || type == RECORD_TYPE_NATION) return std::max(highest, teams) + 1;
    if (type == RECORD_TYPE_TEAM)
        return std::max({clubs->get_highest_unique_id(), highest, highest_id(get_table(RECORD_TYPE_NATION))}) + 1;
    return highest + 1;
}

int32_t DATABASE::add_new_record(int32_t type, DATABASE_RECORD* record) {
    DATABASE_TABLE_BASE* table = get_table(static_cast<uint32_t>(type));
    if (!table || !record) return -1;
    if (record->unique_id >= 0 && type == RECORD_TYPE_PERSON && replacing_basic_persons()) {
        // A full person of the people database takes the place of the basic
        // person that stood in for it.
        const RECORD_KEY key{record->unique_id, record->random_id != 0 ? record->random_id : record->unique_id};
        auto* basic = dynamic_cast<BASIC_PERSON*>(table->find_by_key(key));
        auto* person = dynamic_cast<PERSON*>(record);
        if (!basic || !person || (basic->flags & BASIC_PERSON::KEPT_MASK) == 0) {
            record->destroy(1);
            return -1;
        }
        if (basic->state & BASIC_PERSON::STATE_SUBSTITUTE) person->flags_word |= PERSON_FLAG_SUBSTITUTE_TAKEN;
        replaced_persons.push_back(basic);
        record->unique_id = basic->unique_id;
        const int32_t index = basic->table_index;
        table->set_record_at(record, index, false);
        record->inserted();
        return index;
    }
    record->unique_id = get_next_unique_id(type);
    table->add_record(record);
    if (table->get_record(record->table_index) != record) {
        // A record of a class the table does not hold.
        record->destroy(1);
        return -1;
    }
    record->inserted();
    return record->table_index;
}

DATABASE_RECORD* DATABASE::find_or_create_record(int32_t type, uint8_t kind, int32_t unique_id, int32_t original_id,
                                                 int32_t requested_id, bool* existed) {
    if (existed) *existed = false;
    DATABASE_TABLE_BASE* table = get_table(static_cast<uint32_t>(type));
    if (unique_id >= 0 && table) {
        if (DATABASE_RECORD* found = table->find_by_key({unique_id, original_id})) {
            const bool replaced_by_full_person = type == RECORD_TYPE_PERSON &&
                                                 found->get_record_subtype() == BASIC_PERSON::spec.class_byte &&
                                                 replacing_basic_persons();
            if (!replaced_by_full_person) {
                if (existed) *existed = true;
                return found;
            }
        }
    }
    DATABASE_RECORD* record = create_record(type, kind);
    if (!record) return nullptr;
    if (!table) {
        record->destroy(1);
        return nullptr;
    }
    record->random_id = original_id != 0 ? original_id : draw_original_id();
    if (unique_id >= 0) {
        record->unique_id = unique_id;
        if (add_new_record(type, record) < 0) return nullptr;
        const int32_t new_id = record->unique_id;
        const int32_t new_original = record->random_id != 0 ? record->random_id : new_id;
        const bool shared_range = type == RECORD_TYPE_CLUB || type == RECORD_TYPE_NATION;
        DATABASE_TABLE_BASE* teams = shared_range ? get_table(RECORD_TYPE_TEAM) : nullptr;
        if (new_id >= 0 && new_id != unique_id) {
            add_replacement(table, {unique_id, new_id, new_original});
            add_replacement(teams, {unique_id, new_id, new_original});
        }
        if (new_id >= 0 && requested_id >= 0 && requested_id != new_id && requested_id != unique_id) {
            add_replacement(table, {requested_id, new_id, record->random_id});
            add_replacement(teams, {requested_id, new_id, record->random_id});
        }
    } else if (add_new_record(type, record) < 0) {
        return nullptr;
    }
    if (created_record_list) created_record_list->push_back(record);
    return record;
}

}  // namespace db
