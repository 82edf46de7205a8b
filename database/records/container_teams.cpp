// The teams of a club or nation: finding a team of a type with fall-backs
// along the age chains, making or taking over a team, counting and
// indexing the own and affiliate teams, and the first team's reputation.
#include <algorithm>

#include "database/host/database_host.h"
#include "database/records/database.h"
#include "database/records/database_log.h"
#include "database/records/database_table.h"
#include "database/records/team_records.h"

namespace db {

namespace {

// The team and nation that stand in for each other (see TEAM_BASE).
constexpr int32_t SPECIAL_TEAM_ID = 145174;
constexpr int32_t SPECIAL_TEAM_CONTAINER_ID = 765;
// Above this data version taking over teams of live owners is reported.
constexpr uint16_t TAKE_OVER_REPORT_VERSION = 3505;

// The age a request for a type stands for: 255 and 100 are not youth
// requests.
uint8_t requested_age_limit(uint8_t team_type) {
    switch (team_type) {
        case 0:
        case 36:
        case 37:
        case 43:
            return 255;
        case 9:
            return 23;
        case 10:
        case 21:
            return 21;
        case 11:
            return 19;
        case 12:
            return 18;
        case 18:
            return 20;
        case 29:
            return 17;
        case 33:
            return 22;
        default:
            return 100;
    }
}

// The next older and next younger type of the age chain; 255 for none.
struct CHAIN_STEP {
    uint8_t type;
    uint8_t older;
    uint8_t younger;
};
constexpr uint8_t NO_TYPE = 255;
constexpr CHAIN_STEP AGE_CHAIN[] = {{1, NO_TYPE, 9}, {9, 1, 43},  {43, 9, 33},  {33, 43, 14},
                                    {14, 33, 10},    {10, 14, 18}, {18, 10, 11}, {11, 18, 36},
                                    {36, 11, 12},    {12, 36, 37}, {37, 12, 29}, {29, 37, NO_TYPE}};

uint8_t chained_type(uint8_t team_type, bool older) {
    for (const CHAIN_STEP& step : AGE_CHAIN)
        if (step.type == team_type) return older ? step.older : step.younger;
    return NO_TYPE;
}

bool is_disabled(const TEAM_BASE& team) {
    const auto* club_team = dynamic_cast<const TEAM*>(&team);
    return club_team && (club_team->status_flags & TEAM::STATUS_DISABLED) != 0;
}

DATABASE_TABLE_BASE* team_table() {
    const DATABASE_BASE* database = DATABASE_BASE::get_instance_pointer();
    return database ? database->get_table(RECORD_TYPE_TEAM) : nullptr;
}

void report(const char* text) { host().add_comp_error(vhcore::STRING(text), false, 0); }

}  // namespace

int32_t get_team_type_order(uint8_t team_type) {
    // By type 0-45; -1: not a valid type.
    static constexpr int8_t ORDER[46] = {0,  1,  2,  3,  5,  6,  7,  8,  9,  10, 12, 14, 16, 4,  1,  3,
                                         3,  4,  13, -1, 20, 12, 21, 5,  6,  7,  8,  22, 23, 18, 1,  24,
                                         25, 11, 26, 26, 15, 16, -1, -1, -1, -1, -1, 10, 9,  27};
    if (team_type < sizeof(ORDER) && ORDER[team_type] >= 0) return ORDER[team_type];
    DATABASE_LOG("team types: ", int{team_type}, " has no order");
    return 21;
}

size_t TEAM_CONTAINER::count_teams() const {
    size_t count = teams.size();
    for (const TEAM_BASE* team : affiliate_teams)
        if (affiliate_team_counts(team)) ++count;
    return count;
}

TEAM_BASE* TEAM_CONTAINER::get_team_at(size_t index) const {
    if (index < teams.size()) return teams[index];
    index -= teams.size();
    for (TEAM_BASE* team : affiliate_teams) {
        if (!affiliate_team_counts(team)) continue;
        if (index-- == 0) return team;
    }
    return nullptr;
}

bool TEAM_CONTAINER::affiliate_team_counts(const TEAM_BASE* team) {
    if (!team) return false;
    // In the editor only teams of live owners count.
    if (!host().is_editor()) return true;
    const TEAM_CONTAINER* owner = team->get_container();
    if (team->is_national()) return owner != nullptr;
    const CLUB* club = team->get_club();
    return club && club->nation;
}

int32_t TEAM_CONTAINER::get_reputation_band() const {
    if (teams.empty()) return 11;
    const auto value = static_cast<int32_t>(get_first_team_reputation() * 0.0011 + 10);
    if (value <= 11) return 11;
    return value > 19 ? 20 : value;
}

TEAM_BASE* TEAM_CONTAINER::find_in_direction(uint8_t team_type, bool older) const {
    if (older && team_type == TEAM_TYPE_RESERVE) {
        const auto* club = dynamic_cast<const CLUB*>(this);
        if (!club) return nullptr;
        if (club->get_parent_club()) return teams.empty() ? nullptr : teams.front();
        for (TEAM_BASE* team : teams)
            if (team && team->is_b_team(true)) return team;
        return nullptr;
    }
    const uint8_t next = chained_type(team_type, older);
    if (next == NO_TYPE) return nullptr;
    return get_team_for_kind(next, older ? 1 : 2, false, true, false);
}

TEAM_BASE* TEAM_CONTAINER::get_team_for_kind(uint8_t team_type, uint8_t mode, bool allow_equivalent,
                                             bool include_disabled, bool match_first_team_by_age) const {
    const uint8_t limit = requested_age_limit(team_type);
    const bool youth_request = limit >= 10 && limit <= 30;
    const NATION* nation = get_container_nation();
    for (TEAM_BASE* team : teams) {
        if (!team || (!include_disabled && is_disabled(*team))) continue;
        if (team->team_type == team_type) return team;
        if (allow_equivalent && nation &&
            host().are_team_types_equivalent(nation, team->team_type, team_type, true))
            return team;
        if (!youth_request) continue;
        // Teams of types 36, 37 and 43 match only by their type.
        const uint8_t own = team->team_type;
        if (own != 36 && own != 37 && own != 43 && is_age_limited_team_type(own) &&
            get_team_type_age_limit(team->team_type) == limit)
            return team;
        if (match_first_team_by_age && team->team_type == TEAM_TYPE_FIRST) {
            const auto* first = dynamic_cast<const TEAM*>(team);
            if (first && first->get_max_age() == static_cast<int8_t>(limit)) return team;
        }
    }
    const auto nearest = [&]() -> TEAM_BASE* {
        TEAM_BASE* older = find_in_direction(team_type, true);
        TEAM_BASE* younger = find_in_direction(team_type, false);
        if (!older || !younger) return older ? older : younger;
        const int32_t rank = get_team_type_order(team_type);
        return get_team_type_order(younger->team_type) - rank <= rank - get_team_type_order(older->team_type)
                   ? younger
                   : older;
    };
    const auto affiliate_first = [&]() -> TEAM_BASE* {
        if (!affiliate_teams.empty() && affiliate_teams.front()) return affiliate_teams.front();
        if (TEAM_BASE* b_team = get_team_of_type(3)) return b_team;
        return nearest();
    };
    switch (mode) {
        case 0:
            return nullptr;
        case 1:
            return find_in_direction(team_type, true);
        case 2:
            return find_in_direction(team_type, false);
        case 3:
            return is_b_team_type(team_type) || team_type == 9 ? affiliate_first() : nearest();
        case 4:
            if (TEAM_BASE* found = find_in_direction(team_type, true)) return found;
            return find_in_direction(team_type, false);
        case 5:
            if (TEAM_BASE* found = find_in_direction(team_type, false)) return found;
            return find_in_direction(team_type, true);
        case 6:
            return affiliate_first();
        default:
            return nullptr;
    }
}

void TEAM_CONTAINER::insert_team(TEAM_BASE& team) {
    const bool own = team.unique_id == SPECIAL_TEAM_ID ? unique_id == SPECIAL_TEAM_ID : team.get_container() == this;
    if (!own) {
        teams.push_back(&team);
        return;
    }
    const int32_t rank = get_team_type_order(team.team_type);
    auto position = teams.begin();
    while (position != teams.end() && *position && (*position)->get_container() == this &&
           get_team_type_order((*position)->team_type) <= rank)
        ++position;
    teams.insert(position, &team);
}

TEAM_BASE* TEAM_CONTAINER::get_or_create_team(uint8_t team_type, bool active, int32_t team_unique_id) {
    DATABASE_TABLE_BASE* table = team_table();
    if (unique_id == SPECIAL_TEAM_CONTAINER_ID && team_type == 9 && table) {
        if (auto* special = dynamic_cast<TEAM*>(table->find_by_id(SPECIAL_TEAM_ID))) {
            special->team_type = 9;
            if (std::find(teams.begin(), teams.end(), special) == teams.end()) teams.push_back(special);
            special->container = this;
            special->container_kind = container_kind;
            if (active) special->status_flags = static_cast<uint8_t>((special->status_flags & 0x7E) | 0x80);
            else special->status_flags |= TEAM::STATUS_DISABLED;
            special->reputation = static_cast<int16_t>(std::clamp<int32_t>(special->derive_reputation(), 1, 10000));
            return special;
        }
    }
    if (get_team_for_kind(team_type, 0, false, true, false)) return nullptr;
    if ((team_type == 30 || team_type == 1) && get_team_of_type(3)) return nullptr;
    const auto* club = dynamic_cast<const CLUB*>(this);
    if (club && club->nation && !teams.empty() && teams.front() &&
        host().are_team_types_equivalent(club->nation, teams.front()->team_type, team_type, true))
        return nullptr;
    if (club && team_type != 22 && team_type != 23 && team_type != 24 && team_type != TEAM_TYPE_LINKED &&
        !is_league_body()) {
        size_t count = teams.size();
        if (get_team_of_type(22)) --count;
        if (get_team_of_type(TEAM_TYPE_LINKED)) --count;
        if (count > (club->nation ? 3u : 10u)) return nullptr;
    }
    // The stream counts a container's teams in one byte.
    if (teams.size() >= TEAM_LIMIT) {
        DATABASE_LOG("container ", unique_id, ": a team beyond the ", TEAM_LIMIT, "th is refused");
        return nullptr;
    }
    TEAM* team = nullptr;
    if (team_unique_id == -1) {
        team = container_kind == KIND_NATION ? NATIONAL_TEAM::create() : TEAM::create();
        const bool generated = team_type != TEAM_TYPE_FIRST || !host().is_editor();
        TEAM::initialise_new_team(*team, *this, team_type, generated, active);
        if (table) table->insert_record_sorted(team);
    } else {
        team = table ? dynamic_cast<TEAM*>(table->find_by_id(team_unique_id)) : nullptr;
        if (!team || team->get_container() == this) return nullptr;
        TEAM_CONTAINER* old_owner = team->get_container();
        if (team->is_national()) {
            // A nation's team stays with its nation.
            report("team should not be a nation");
            return nullptr;
        }
        if (old_owner) {
            team->long_name = old_owner->name;
            team->short_name = old_owner->short_name;
            team->long_name_form = old_owner->get_long_name_form();
            team->short_name_form = old_owner->get_short_name_form();
            if (auto* old_club = dynamic_cast<CLUB*>(old_owner); old_club && old_club->nation) {
                if (get_loaded_data_version() > TAKE_OVER_REPORT_VERSION)
                    report("Club we are taking teams from should be extinct");
                old_club->nation = nullptr;
            }
            auto& old_teams = old_owner->teams;
            old_teams.erase(std::remove(old_teams.begin(), old_teams.end(), team), old_teams.end());
        }
        team->container = this;
        team->container_kind = container_kind;
        team->team_type = team_type;
    }
    insert_team(*team);
    return team;
}

}  // namespace db
