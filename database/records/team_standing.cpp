// A team's place in its competitions: its league now, promotion and
// relegation, its table position, whether it is a top team, what is left of
// its season, affiliation and the division order.
#include <algorithm>
#include <cmath>

#include "database/host/database_host.h"
#include "database/records/club_link.h"
#include "database/records/comp_records.h"
#include "database/records/database_table.h"
#include "database/records/small_records.h"
#include "database/records/team_person_queries.h"
#include "database/records/team_records.h"
#include "database/records/team_unit.h"

namespace db {

namespace {

constexpr uint8_t NO_LEVEL = 100;
constexpr uint8_t UNKNOWN_POSITION = 255;
constexpr uint16_t LAST_POSITION_YEAR = 2022;
constexpr int32_t MAX_STAGES = 128;

RUNNING_COMP* running_of(const COMP* competition) {
    return competition ? engine_host().get_running_comp(*competition) : nullptr;
}

bool in_progress(const COMP* competition) { return competition && engine_host().is_comp_in_progress(*competition); }

const TEAM_IN_GAME_DATA::COMPETITION_ENTRY* find_entry(const TEAM& team, const COMP* competition, uint8_t stage) {
    if (!team.in_game_data || !competition) return nullptr;
    const RUNNING_COMP* running = running_of(competition);
    for (const TEAM_IN_GAME_DATA::COMPETITION_ENTRY& entry : team.in_game_data->competition_entries) {
        if (entry.competition == competition && entry.stage == stage) return &entry;
        if (!entry.table_object) continue;
        if (entry.competition == competition && stage == 255 && running && running->get_record() != competition)
            return &entry;
        if (entry.competition != competition && running && entry.competition &&
            running_of(entry.competition) == running && entry.stage == stage && static_cast<int8_t>(stage) >= 0)
            return &entry;
    }
    return nullptr;
}

uint8_t level_of(const COMP* competition) { return competition ? competition->level : NO_LEVEL; }

// Bit 7 of the competition's nation's flags is clear (true without a nation).
bool nation_allows(const COMP* competition) {
    const auto* nation = competition ? dynamic_cast<const NATION*>(competition->nation) : nullptr;
    return !nation || (nation->flags_word & 0x80) == 0;
}

bool is_parent_kind(uint8_t kind) { return (kind >= 4 && kind <= 8) || kind == 20; }

// The first link of `club` whose second club is `other`.
const CLUB_LINK* link_to(const CLUB& club, const CLUB& other) {
    for (const CLUB_LINK* link : club.links)
        if (link && link->second_club.get() == &other) return link;
    return nullptr;
}

}  // namespace

COMP* TEAM::get_next_or_current_division(bool use_division, bool sub_competition) const {
    COMP* result = next_division.get() ? next_division.get() : use_division ? division.get() : nullptr;
    COMP* first = nullptr;
    if (sub_competition && result)
        if (const RUNNING_COMP* running = running_of(result); running && running->get_first_sub_competition(first))
            return first;
    return result;
}

COMP* TEAM::get_next_or_current_other_division(bool use_division, bool sub_competition) const {
    COMP* result =
        next_other_division.get() ? next_other_division.get() : use_division ? other_division.get() : nullptr;
    COMP* first = nullptr;
    if (sub_competition && result)
        if (const RUNNING_COMP* running = running_of(result); running && running->get_first_sub_competition(first))
            return first;
    return result;
}

COMP* TEAM::get_current_league(bool must_be_active) const {
    COMP* league = get_container() ? division.get() : nullptr;
    COMP* stats_comp = nullptr;
    uint8_t stats_stage = 0;
    if (league && in_progress(league)) {
        const RUNNING_COMP* running = running_of(league);
        if (running && running->get_stats(stats_comp, stats_stage) && stats_comp) {
            const auto* entry = find_entry(*this, stats_comp, stats_stage);
            if (entry && engine_host().is_table_entry_active(entry->table_object, *stats_comp)) return league;
        }
    }
    COMP* other = other_division.get();
    if (other && in_progress(other)) {
        const RUNNING_COMP* running = running_of(other);
        if (running && running->get_stats(stats_comp, stats_stage) && stats_comp) {
            const auto* entry = find_entry(*this, stats_comp, stats_stage);
            if (entry && (must_be_active ? engine_host().is_table_entry_active(entry->table_object, *stats_comp)
                                         : entry->table_object != nullptr))
                return other;
        }
    }
    if (!league) return nullptr;
    const RUNNING_COMP* running = running_of(league);
    if (running && !running->is_active() && running->get_parent()) return running->get_parent()->get_record();
    return league;
}

bool TEAM::is_active_team() const {
    if ((team_type >= 4 && team_type <= 7) || (team_type >= 22 && team_type <= 26) || team_type == TEAM_TYPE_LINKED)
        return false;
    if (status_flags & STATUS_DISABLED) return false;
    if (division.get() || (status_flags & STATUS_MADE_ACTIVE) == 0) return true;
    if (!engine_host().is_in_game_mode()) return false;
    const NATION* nation = get_nation();
    if (!nation) return false;
    const int32_t entry = engine_host().get_reserve_table_entry(*nation, team_type);
    return entry >= 0 && (entry & 0x04) == 0;
}

bool TEAM::takes_part_in_reserves() const {
    if ((team_type >= 4 && team_type <= 7) || (team_type >= 22 && team_type <= 26) || team_type == TEAM_TYPE_LINKED)
        return false;
    if (status_flags & STATUS_DISABLED) return false;
    return !engine_host().takes_part_in_reserve_comp(*this);
}

bool TEAM::was_promoted() const {
    const COMP* current = division.get();
    const COMP* last = last_division.get();
    if (last && current && last->level != NO_LEVEL && current->level < last->level) return true;
    const COMP* next = next_division.get() ? next_division.get() : current;
    if (!current || next == current || !in_progress(next) || !in_progress(current)) return false;
    const RUNNING_COMP* next_running = running_of(next);
    const RUNNING_COMP* running = running_of(current);
    return next_running && running && next_running->get_record() == running->get_upper_division_record();
}

bool TEAM::was_relegated() const {
    const COMP* current = division.get();
    const COMP* last = last_division.get();
    if (last && current && last->level != NO_LEVEL && last->level < current->level) return true;
    const COMP* next = next_division.get() ? next_division.get() : current;
    if (!current || next == current || !in_progress(next) || !in_progress(current)) return false;
    const RUNNING_COMP* next_running = running_of(next);
    const RUNNING_COMP* running = running_of(current);
    return next_running && running && next_running->get_record() == running->get_lower_division_record();
}

bool TEAM::are_teams_affiliated(const TEAM* other, bool reverse) const {
    if (!other) return false;
    if (get_container() && other->get_container() == get_container()) return true;
    if (is_national() || other->is_national()) return false;
    const CLUB* club = get_club();
    const CLUB* other_club = other->get_club();
    if (!club || !other_club) return false;
    if (const CLUB_LINK* link = link_to(*club, *other_club)) {
        if (is_parent_kind(link->kind) || link->kind == 1) return true;
        if (!reverse) return false;
    } else if (!reverse) {
        return false;
    }
    const CLUB_LINK* back = link_to(*other_club, *club);
    return back && (back->kind == 1 || is_parent_kind(back->kind));
}

uint8_t TEAM::get_league_position(const void* stage_context) const {
    const COMP* league = division.get();
    const RUNNING_COMP* running = get_container() ? running_of(league) : nullptr;
    if (!running) return UNKNOWN_POSITION;
    // The year is read held at 2022; the shared year itself is capped where
    // it is set.
    const uint16_t year = std::min(get_game_start_year(), LAST_POSITION_YEAR);
    if (running->get_season_year() == year) {
        const void* club = is_national() ? nullptr : static_cast<const void*>(get_club());
        const uint8_t stored = engine_host().get_stored_position(*league, stage_context, club);
        if (stored != 0) return stored;
    }
    const auto position_in = [this](COMP* competition, uint8_t stage) -> int32_t {
        const auto* entry = find_entry(*this, competition, stage);
        return entry ? engine_host().get_table_position(entry->table_object) : -1;
    };
    COMP* competition = nullptr;
    uint8_t stage = 0;
    if (running->get_stats(competition, stage) && competition) {
        const int32_t position = position_in(competition, stage);
        if (position >= 0) return static_cast<uint8_t>(position + 1);
    }
    const int32_t stages = std::min(running->count_stages(), MAX_STAGES);
    for (int32_t index = 0; index < stages; ++index) {
        uint8_t kind = 0;
        bool finished = true;
        bool has_stats = false;
        if (!running->get_stage_state(index, kind, finished, has_stats) || kind == 6 || finished || !has_stats)
            continue;
        if (!running->get_stage_stats(index, competition, stage) || !competition) continue;
        const int32_t position = position_in(competition, stage);
        if (position >= 0) return static_cast<uint8_t>(position + 1);
    }
    return UNKNOWN_POSITION;
}

bool TEAM::is_top_team(int32_t given_reputation, bool lenient, bool by_position) const {
    if (is_national()) return false;
    const CLUB* club = get_club();
    const NATION* nation = club ? club->nation : nullptr;
    if (!nation) return false;
    const int32_t g = std::max<int32_t>(1, static_cast<int32_t>(std::lround(nation->standing_value / 10.0)));
    const COMP* league = division.get();
    const RUNNING_COMP* running = running_of(league);
    if (!running || league->level != 0) return false;
    int32_t l = 1;
    int32_t h = 1;
    const int32_t n = running->count_teams();
    if (n >= 9) l = 2;
    if (n >= 15) {
        h = 2;
        l = g <= 16 ? 3 : 4;
    }
    if (by_position) {
        // The 1-based position as it stands; an unknown position is never
        // a top team.
        const int32_t q = get_league_position(nullptr);
        if (q == UNKNOWN_POSITION || q < 1) return false;
        if (q <= l) return true;
        return lenient && q <= h + l;
    }
    const COMP* last = last_division.get();
    if (!last) return false;
    if (last->level == 0 && last_position > 0) {
        if (last_position <= l) return true;
        if (lenient && last_position <= h + l) return true;
    }
    const int32_t r = given_reputation > 0 ? given_reputation : reputation;
    const int32_t t = 5000 + 200 * g;
    if (r > t) return true;
    return lenient && r > 0.8 * t;
}

void TEAM::estimate_remaining_season(int32_t& matches_left, int32_t& months_left) const {
    matches_left = 36;
    months_left = 12;
    if (is_national() || !get_club()) return;
    const COMP* league = division.get();
    const RUNNING_COMP* running = in_progress(league) ? running_of(league) : nullptr;
    if (!running) return;
    int32_t total = 36;
    int32_t played = 0;
    if (!running->keeps_average_points() && running->count_stages() > 0) {
        for (int32_t index = 0; index < running->count_stages(); ++index) {
            STAGE_PAIR_DATA data;
            if (running->has_league_stage(index) && !running->is_league_stage_complete(index) &&
                running->get_league_stage_pair_data(index, *this, data)) {
                total = data.total_matches;
                played = data.matches_played;
                break;
            }
        }
    }
    matches_left = total - std::min(played, total / 2);
    cvdate::VH_DATE end;
    if (!running->get_end_date(end)) return;
    const cvdate::VH_DATE today = get_current_game_date();
    const int32_t days = (end.get_day_of_year() - today.get_day_of_year()) + 365 * (end.get_year() - today.get_year());
    if (days <= 0) {
        months_left = 6;
        return;
    }
    months_left = std::max<int32_t>(6, static_cast<int32_t>(std::lround(days / 30.44)));
}

bool TEAM::is_in_comp_40(bool in_progress_only) const {
    if (!host().game_type_is_cv()) return false;
    const COMP* league = get_container() ? division.get()
                                         : (next_division.get() ? next_division.get() : division.get());
    if (!league || league->unique_id != 40 || !nation_allows(league)) return false;
    return !in_progress_only || in_progress(league);
}

bool TEAM::is_in_comp_129985() const {
    if (!host().game_type_is_cv()) return false;
    const COMP* league = get_container() ? division.get()
                                         : (next_division.get() ? next_division.get() : division.get());
    return league && league->unique_id == 129985 && nation_allows(league);
}

bool TEAM::is_listed_special_team() const {
    if (!host().game_type_is_cv()) return false;
    if (unique_id >= 72006961 && unique_id <= 72006974 && unique_id != 72006969) return true;
    static constexpr int32_t LISTED[] = {164040,   31051842, 72023745, 72023748,   72023794,   72037352,
                                         72037354, 72042356, 72042360, 72047536,   72049317,   72053495,
                                         90086693, 2000034550, 2000034551, 2000153734};
    return std::find(std::begin(LISTED), std::end(LISTED), unique_id) != std::end(LISTED);
}

bool TEAM::order_by_division(const TEAM* first, const TEAM* second) {
    if (!first || !second) return false;
    const COMP* first_last = first->last_division.get();
    const COMP* second_last = second->last_division.get();
    const auto by_extra_byte = [&] {
        return static_cast<int8_t>(first->extra_byte_1) < static_cast<int8_t>(second->extra_byte_1);
    };
    if (first_last == second_last || (first_last && second_last && first_last->level == second_last->level))
        return by_extra_byte();
    if (host().game_type_is_cv()) {
        const auto league_of = [](const TEAM* team) -> const COMP* {
            if (team->division.get()) return team->division.get();
            return team->next_division.get();
        };
        for (const int32_t id : {40, 129985}) {
            const COMP* league = league_of(first);
            if (!league || league->unique_id != id || !nation_allows(league)) continue;
            const COMP* other = league_of(second);
            if (other != league || first_last == second_last) continue;
            if (second->division.get() == first->division.get()) return by_extra_byte();
        }
    }
    return static_cast<int8_t>(level_of(first_last)) < static_cast<int8_t>(level_of(second_last));
}

bool TEAM::order_by_parent_link_type(const TEAM* first, const TEAM* second) {
    const auto implied = [](const TEAM* team) -> int32_t {
        const CLUB* club = team && !team->is_national() ? team->get_club() : nullptr;
        const CLUB_LINK* link = club ? club->get_parent_link() : nullptr;
        if (!link) return -1;
        static constexpr std::pair<uint8_t, uint8_t> TYPES[] = {{4, 3}, {5, 13}, {6, 16}, {7, 17}, {8, 15}, {20, 30}};
        for (const auto& [kind, type] : TYPES)
            if (link->kind == kind) return get_team_type_order(type);
        return -1;
    };
    const int32_t a = implied(first);
    const int32_t b = implied(second);
    return a >= 0 && b >= 0 && a < b;
}

int32_t TEAM::get_seed() const { return team_seed_table().get(table_index); }

uint8_t TEAM::get_group_id() const { return team_group_table().get(table_index); }

bool TEAM::can_enter_competition(const COMP& competition, uint8_t* entry, const void* rules, bool first_flag,
                                 bool second_flag) const {
    if (const RUNNING_COMP* running = running_of(&competition)) {
        const uint8_t type = running->get_running_type();
        if (type == 9 || type == 13 || type == 24 || type == 104) return false;
    } else if (competition.comp_type == 9 || competition.comp_type == 24) {
        return false;
    }
    const COMP* league = division.get();
    if (team_type != TEAM_TYPE_FIRST && !is_national() && !is_b_team(true)) {
        const RUNNING_COMP* running = in_progress(league) ? running_of(league) : nullptr;
        if (competition.unique_id != 19158846 && !(running && running->has_fixture_rules())) return false;
    }
    uint8_t data[16] = {0, 0, 0, 0, 0, 0, 0, 0, 99, 255, 1, 255, 0, 0, 0, 0};
    if (engine_host().check_entry_rules(*this, competition, data, rules, first_flag, second_flag)) {
        const CLUB* club = is_national() ? nullptr : get_club();
        if (club && club->get_parent_club() && (data[2] & 0x01)) return false;
        if (data[9] == 255 || data[9] == 11) return false;
        if (entry) std::copy(std::begin(data), std::end(data), entry);
        return true;
    }
    if (is_national() || team_type != TEAM_TYPE_FIRST || !league || in_progress(league) || competition.nation)
        return false;
    switch (competition.comp_type) {
        case 2: case 4: case 5: case 12: case 21: case 22:
            return true;
        default:
            return false;
    }
}

void TEAM::set_kind_24_relationship_level(uint8_t level) {
    TEAM_CONTAINER* owner = get_container();
    if (!owner) return;
    std::vector<RELATIONSHIP>& entries = owner->relationships;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].kind() != 24) continue;
        if (level != 0) {
            entries[i].data[4] = level;
        } else {
            // The last entry takes its place.
            entries[i] = entries.back();
            entries.pop_back();
        }
        return;
    }
    if (level == 0 || entries.size() >= TEAM_CONTAINER::RELATIONSHIP_LIMIT) return;
    RELATIONSHIP added;
    added.data = {0, 0, RELATIONSHIP::TARGET_NONE, 24, level, 255, 0, 255};
    entries.push_back(added);
}

namespace {

// The city of a team's stadium, or of the first team's along the chain.
DATABASE_RECORD* stadium_city(const TEAM* team) {
    const TEAM* step = team;
    while (step) {
        if (const STADIUM* ground = step->stadium.get()) {
            if (ground->city) return ground->city;
        }
        const TEAM_CONTAINER* owner = step->get_container();
        const auto* first = owner ? dynamic_cast<const TEAM*>(owner->get_first_team()) : nullptr;
        if (!first || first == step) return nullptr;
        step = first;
    }
    return nullptr;
}

}  // namespace

DATABASE_RECORD* TEAM::get_city() const {
    if (DATABASE_RECORD* city = stadium_city(this)) return city;
    if (is_national()) return nullptr;
    const CLUB* club = get_club();
    if (!club) return nullptr;
    // The club's own city comes with the club's fields; in a game the first
    // team's ground stands for it, then the parent club's.
    if (engine_host().is_in_game_mode())
        if (DATABASE_RECORD* city = stadium_city(dynamic_cast<const TEAM*>(club->get_first_team()))) return city;
    const CLUB* parent = club->get_parent_club();
    return parent ? stadium_city(dynamic_cast<const TEAM*>(parent->get_first_team())) : nullptr;
}

uint8_t TEAM::get_reference_flags() const {
    uint8_t flags = 0;
    const TEAM_CONTAINER* owner = get_container();
    PERSON* chosen = owner && owner->get_first_team() == this ? manager.get() : get_manager();
    if (chosen && person_queries().is_human(*chosen) && person_queries().passes_human_profile(*chosen)) flags |= 0x01;
    // The team handler marks nothing until the game side installs one; the
    // human's rival-club bit needs the human's contract, which the person
    // records do not carry yet.
    flags |= static_cast<uint8_t>(team_flags & 0x10);
    return flags;
}

bool TEAM::is_in_special_league_system() const {
    if (!host().game_type_is_cv() || !get_container()) return false;
    const COMP* league = division.get();
    if (!league || !nation_allows(league)) return false;
    if (unique_id == 72006973 || league->unique_id == 72023762) return true;
    const RUNNING_COMP* running = running_of(league);
    const COMP* parent = running ? (running->get_parent() ? running->get_parent()->get_record() : nullptr)
                                 : (league->parent_comp != league ? league->parent_comp : nullptr);
    // The partner clubs of the nations 390 and 364 come with the club
    // records' fixed table.
    return parent && parent->unique_id == 72023762;
}

bool TEAM::plays_in_special_league() const {
    if (!host().game_type_is_cv() || !get_container()) return false;
    const COMP* league = division.get();
    if (!league || !nation_allows(league)) return false;
    if (is_in_special_league_system()) return true;
    const int32_t id = league->unique_id;
    return (id >= 164021 && id <= 164028) || id == 981733 || id == 20016870 || id == 20031727;
}

}  // namespace db
