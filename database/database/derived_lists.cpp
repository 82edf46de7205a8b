#include <algorithm>

#include "database/database/database.h"
#include "database/host/database_host.h"

namespace db {

namespace {

constexpr std::array<PERSON_PART_KIND, ROLE_LIST_COUNT> ROLE_PARTS = {
    PERSON_PART_ACTUAL_PERSON, PERSON_PART_PLAYER,   PERSON_PART_NON_PLAYER,
    PERSON_PART_JOURNALIST,    PERSON_PART_OFFICIAL, PERSON_PART_SUPPORT_STAFF};

int32_t index_of(const DATABASE_RECORD* record) { return record ? record->table_index : -1; }

bool by_reputation(const CLUB* a, const CLUB* b) {
    return a->get_first_team_reputation() > b->get_first_team_reputation();
}

// How many leading clubs a nation keeps; 0 when its clubs are passed over.
size_t leading_club_cap(const NATION& nation) {
    const int32_t entries = host().get_rule_group_entry_count(nation.unique_id);
    if (entries == DATABASE_HOST::NO_RULE_GROUP_SETTINGS) return 0;
    if (entries == 1) return 120;
    if (entries == 2) return 160;
    if (entries > 2) return 240;
    return 80;
}

}  // namespace

void DATABASE::add_person_to_role_lists(PERSON* person) {
    if (!person) return;
    for (size_t role = 0; role < ROLE_LIST_COUNT; ++role)
        if (PERSON_PART* part = person->get_part(ROLE_PARTS[role])) record_lists[role].push_back(part);
}

void DATABASE::build_person_role_lists() {
    const DATABASE_TABLE<PERSON>* persons = person_table();
    std::array<size_t, ROLE_LIST_COUNT> counts{};
    if (persons) {
        for (PERSON* person : persons->records()) {
            if (!person) continue;
            for (size_t role = 0; role < ROLE_LIST_COUNT; ++role)
                if (person->get_part(ROLE_PARTS[role])) ++counts[role];
        }
    }
    for (size_t role = 0; role < ROLE_LIST_COUNT; ++role) {
        record_lists[role].clear();
        record_lists[role].reserve(counts[role]);
    }
    if (!persons) return;
    for (PERSON* person : persons->records())
        if (person) add_person_to_role_lists(person);
}

void DATABASE::build_cities_by_nation() {
    cities_by_nation.clear();
    const DATABASE_TABLE<CITY>* cities = city_table();
    if (!cities) return;
    for (CITY* city : cities->records())
        if (city) cities_by_nation.push_back(city);
    std::sort(cities_by_nation.begin(), cities_by_nation.end(),
              [](const CITY* a, const CITY* b) { return index_of(a->nation.get()) < index_of(b->nation.get()); });
    NATION* previous = nullptr;
    const int32_t count = static_cast<int32_t>(cities_by_nation.size());
    for (int32_t position = 0; position < count; ++position) {
        NATION* nation = cities_by_nation[static_cast<size_t>(position)]->nation.as<NATION>();
        if (!nation) continue;
        if (!previous) {
            nation->first_city_position = position;
        } else if (previous != nation) {
            previous->last_city_position = position - 1;
            nation->first_city_position = position;
        }
        if (position == count - 1) nation->last_city_position = position;
        previous = nation;
    }
}

void DATABASE::build_person_name_ranges() {
    const DATABASE_TABLE<NATION>* nations = nation_table();
    if (nations) {
        for (NATION* nation : nations->records()) {
            if (!nation) continue;
            nation->name_starts.fill(-1);
            nation->name_counts.fill(0);
            nation->cached_name_weights.fill(-1);
        }
    }
    if (const DATABASE_TABLE<REGION>* regions = region_table()) {
        for (REGION* region : regions->records()) {
            if (!region) continue;
            region->name_starts.fill(-1);
            region->name_counts.fill(0);
            region->cached_name_weights.fill(-1);
        }
    }
    auto nation_at = [nations](const PERSON_NAME* name) -> NATION* {
        const int32_t position = static_cast<int16_t>(name->nation_position);
        return nations && position >= 0 ? nations->get_typed_record(position) : nullptr;
    };
    if (sorted_person_names[0].empty()) {
        // Names of one region, and within it of one nation, lie together.
        auto group_of = [&](const PERSON_NAME* name) {
            const NATION* nation = nation_at(name);
            const auto* region = nation ? dynamic_cast<const REGION*>(nation->region) : nullptr;
            return std::pair<int32_t, int32_t>(index_of(region), index_of(nation));
        };
        for (size_t kind = 0; kind < sorted_person_names.size(); ++kind) {
            std::vector<PERSON_NAME*>& sorted = sorted_person_names[kind];
            sorted.clear();
            for (PERSON_NAME* name : person_name_lists[kind].entries)
                if (name) sorted.push_back(name);
            std::stable_sort(sorted.begin(), sorted.end(),
                             [&](const PERSON_NAME* a, const PERSON_NAME* b) { return group_of(a) < group_of(b); });
        }
    }
    for (size_t kind = 0; kind < sorted_person_names.size(); ++kind) {
        NATION* current_nation = nullptr;
        REGION* current_region = nullptr;
        const std::vector<PERSON_NAME*>& sorted = sorted_person_names[kind];
        for (size_t position = 0; position < sorted.size(); ++position) {
            NATION* nation = nation_at(sorted[position]);
            if (nation) {
                if (nation != current_nation) {
                    current_nation = nullptr;
                    if (nation->name_starts[kind] == -1) {
                        nation->name_starts[kind] = static_cast<int32_t>(position);
                        current_nation = nation;
                    }
                }
                auto* region = dynamic_cast<REGION*>(nation->region);
                if (region && region != current_region) {
                    current_region = nullptr;
                    if (region->name_starts[kind] == -1) {
                        region->name_starts[kind] = static_cast<int32_t>(position);
                        current_region = region;
                    }
                }
            } else if (kind == 2) {
                // A common name without a nation ends the nation's run.
                current_nation = nullptr;
            }
            if (current_nation) ++current_nation->name_counts[kind];
            if (current_region) ++current_region->name_counts[kind];
        }
    }
}

void DATABASE::build_nation_club_lists() {
    clubs_by_reputation.clear();
    if (const DATABASE_TABLE<CLUB>* clubs = club_table()) {
        for (CLUB* club : clubs->records())
            if (club) clubs_by_reputation.push_back(club);
    }
    std::sort(clubs_by_reputation.begin(), clubs_by_reputation.end(), by_reputation);
    const DATABASE_TABLE<NATION>* nations = nation_table();
    if (nations) {
        for (NATION* nation : nations->records())
            if (nation) nation->leading_clubs.clear();
    }
    for (CLUB* club : clubs_by_reputation) {
        NATION* nation = club->nation;
        if (!nation) continue;
        const size_t cap = leading_club_cap(*nation);
        if (nation->leading_clubs.size() >= cap) continue;
        if (nation->leading_clubs.empty()) nation->leading_clubs.reserve(cap);
        nation->leading_clubs.push_back(club);
    }
    if (!nations) return;
    for (NATION* nation : nations->records())
        if (nation) std::sort(nation->leading_clubs.begin(), nation->leading_clubs.end(), by_reputation);
}

void DATABASE::apply_test_save_fixes() {
    DATABASE_TABLE<NATION>* nations = nation_table();
    NATION* nation = nations ? nations->find_typed_by_id(771) : nullptr;
    if (!nation) return;
    for (NATION_ENTRY& entry : nation->entries)
        if (entry.record && entry.status == 255) entry.status = 254;
}

}  // namespace db
