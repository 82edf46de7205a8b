#include "database/database/database.h"
#include "database/host/database_host.h"

namespace db {

namespace {

constexpr int32_t HIGHEST_MATCH_COMP_INDEX = 99999;

// The container's team of a type; none when it has none.
TEAM_BASE* team_for_kind(const TEAM_CONTAINER& container, uint8_t type) {
    for (TEAM_BASE* team : container.teams)
        if (team && team->team_type == type) return team;
    return nullptr;
}

template <class T>
T* at_index_with_id(const DATABASE_TABLE<T>* table, int32_t index, int32_t unique_id) {
    T* record = table && index >= 0 ? table->get_typed_record(index) : nullptr;
    return record && static_cast<const DATABASE_RECORD&>(*record).unique_id == unique_id ? record : nullptr;
}

}  // namespace

CONTINENT* DATABASE::get_continent_by_number(int32_t number) const {
    const DATABASE_TABLE<CONTINENT>* continents = continent_table();
    return continents && number >= 1 && number <= 7 ? continents->get_typed_record(number - 1) : nullptr;
}

bool DATABASE::find_comp_for_match(int32_t index, int32_t unique_id, uint8_t name_type, int32_t nation_index,
                                   int32_t nation_unique_id, int32_t continent_number, uint8_t level,
                                   const vhcore::STRING& name, const vhcore::STRING& short_name, COMP*& out) {
    out = nullptr;
    DATABASE_TABLE<COMP>* comps = comp_table();
    if (!comps) return false;
    if (COMP* at_index = at_index_with_id(comps, index, unique_id)) {
        out = at_index;
        return true;
    }
    if (index > HIGHEST_MATCH_COMP_INDEX) return false;
    COMP* found = nullptr;
    for (COMP* comp : comps->records()) {
        if (comp && comp->unique_id == unique_id) {
            found = comp;
            break;
        }
    }
    // Only a competition carrying the id is updated: the one at the index
    // is another competition.
    if (!found) return false;
    found->name_type = name_type;
    DATABASE_TABLE<NATION>* nations = nation_table();
    NATION* nation = nations && nation_index >= 0 ? nations->get_typed_record(nation_index) : nullptr;
    if (nation_unique_id != -1 && (!nation || nation->unique_id != nation_unique_id))
        nation = nations ? nations->find_typed_by_id(nation_unique_id) : nullptr;
    found->nation = nation;
    found->continent = get_continent_by_number(continent_number);
    found->level = level;
    if (!name.is_empty()) found->name = name;
    if (!short_name.is_empty()) found->short_name = short_name;
    out = found;
    return true;
}

bool DATABASE::find_person_for_match(int32_t index, int32_t, PERSON*& out) const {
    const DATABASE_TABLE<PERSON>* persons = person_table();
    out = persons && index >= 0 ? persons->get_typed_record(index) : nullptr;
    return out != nullptr;
}

bool DATABASE::find_team_for_match(int32_t index, int32_t unique_id, uint8_t type, bool container_is_club,
                                   int32_t container_index, int32_t container_unique_id, TEAM_BASE*& out) {
    out = nullptr;
    DATABASE_TABLE<TEAM_BASE>* teams = team_base_table();
    if (TEAM_BASE* team = at_index_with_id(teams, index, unique_id)) {
        out = team;
        return true;
    }
    TEAM_CONTAINER* container = nullptr;
    if (container_is_club) {
        DATABASE_TABLE<CLUB>* clubs = club_table();
        container = at_index_with_id(clubs, container_index, container_unique_id);
        if (!container && clubs && container_unique_id != -1) container = clubs->find_typed_by_id(container_unique_id);
    } else {
        DATABASE_TABLE<NATION>* nations = nation_table();
        container = at_index_with_id(nations, container_index, container_unique_id);
        if (!container && nations && container_unique_id != -1)
            container = nations->find_typed_by_id(container_unique_id);
    }
    if (!container || !host().is_editor()) return false;
    out = team_for_kind(*container, type);
    if (!out) {
        // The container gets its team of that kind.
        const bool national = dynamic_cast<NATION*>(container) != nullptr;
        DATABASE_RECORD* made = create_record(RECORD_TYPE_TEAM, national ? NATIONAL_TEAM::spec.class_byte : TEAM::spec.class_byte);
        auto* team = dynamic_cast<TEAM_BASE*>(made);
        if (!team) {
            if (made) made->destroy(1);
            return false;
        }
        team->team_type = type;
        team->container = container;
        if (add_new_record(RECORD_TYPE_TEAM, team) < 0) return false;
        container->teams.push_back(team);
        out = team;
    }
    return out != nullptr;
}

}  // namespace db
