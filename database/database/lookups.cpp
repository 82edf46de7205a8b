#include "database/database/lookups.h"

#include "database/database/database.h"
#include "database/host/database_host.h"
#include "database/records/record_keys.h"

namespace db {

namespace {

template <class T>
DATABASE_TABLE<T>* table_of(int32_t type) {
    const DATABASE* database = DATABASE::get_instance_pointer();
    return database ? database->typed_table<T>(type) : nullptr;
}

template <class T>
T* find_in(int32_t type, int32_t unique_id) {
    if (unique_id == -1) return nullptr;
    DATABASE_TABLE<T>* table = table_of<T>(type);
    return table ? table->find_typed_by_id(unique_id) : nullptr;
}

template <class T>
T* at_index(int32_t type, int32_t index) {
    if (index < 0) return nullptr;
    const DATABASE_TABLE<T>* table = table_of<T>(type);
    return table ? table->get_typed_record(index) : nullptr;
}

template <class T>
uint64_t count_of(int32_t type) {
    const DATABASE_TABLE<T>* table = table_of<T>(type);
    return table ? table->get_count() : 0;
}

template <class T>
const std::vector<T*>& records_of(int32_t type) {
    static const std::vector<T*> none;
    const DATABASE_TABLE<T>* table = table_of<T>(type);
    return table ? table->records() : none;
}

}  // namespace

COMP* find_comp_by_id(int32_t unique_id) { return find_in<COMP>(RECORD_TYPE_COMP, unique_id); }
CLUB* find_club_by_id(int32_t unique_id) { return find_in<CLUB>(RECORD_TYPE_CLUB, unique_id); }
LANGUAGE* find_language_by_id(int32_t unique_id) { return find_in<LANGUAGE>(RECORD_TYPE_LANGUAGE, unique_id); }
PERSON* find_person_by_id(int32_t unique_id) { return find_in<PERSON>(RECORD_TYPE_PERSON, unique_id); }
TEAM_BASE* find_team_by_id(int32_t unique_id) { return find_in<TEAM_BASE>(RECORD_TYPE_TEAM, unique_id); }
NATION* find_nation_by_id(int32_t unique_id) { return find_in<NATION>(RECORD_TYPE_NATION, unique_id); }

COMP* get_comp_by_index(int32_t index) { return at_index<COMP>(RECORD_TYPE_COMP, index); }
TEAM_BASE* get_team_by_index(int32_t index) {
    if (index < 0) return nullptr;
    DATABASE_TABLE<TEAM_BASE>* table = table_of<TEAM_BASE>(RECORD_TYPE_TEAM);
    if (!table) return nullptr;
    // Without direct indexing a stored team index names an active-list entry.
    if (is_direct_indexing()) return table->get_typed_record(index);
    return static_cast<size_t>(index) < table->active_records().size() ? table->active_records()[index] : nullptr;
}
NATION* get_nation_by_index(int32_t index) { return at_index<NATION>(RECORD_TYPE_NATION, index); }
PERSON* get_person_by_index(int32_t index) { return at_index<PERSON>(RECORD_TYPE_PERSON, index); }

uint64_t get_comp_count() { return count_of<COMP>(RECORD_TYPE_COMP); }
uint64_t get_city_count() { return count_of<CITY>(RECORD_TYPE_CITY); }
uint64_t get_team_count() { return count_of<TEAM_BASE>(RECORD_TYPE_TEAM); }
uint64_t get_continent_count() { return count_of<CONTINENT>(RECORD_TYPE_CONTINENT); }
uint64_t get_nation_count() { return count_of<NATION>(RECORD_TYPE_NATION); }

const std::vector<NATION*>& get_nation_records() { return records_of<NATION>(RECORD_TYPE_NATION); }
const std::vector<CLUB*>& get_club_records() { return records_of<CLUB>(RECORD_TYPE_CLUB); }

void count_selected_player(bool skip, const PERSON* person, std::vector<int32_t>& counters) {
    if (skip || !person) return;
    auto* nation = dynamic_cast<NATION*>(person->nation);
    if (!nation) return;
    const int32_t index = nation->table_index;
    if (index >= 0) {
        if (static_cast<size_t>(index) >= counters.size()) counters.resize(static_cast<size_t>(index) + 1, 0);
        ++counters[static_cast<size_t>(index)];
    }
    if (!host().is_game_started()) ++nation->selected_player_count;
}

}  // namespace db
