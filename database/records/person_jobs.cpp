// Where a person works (club, team, nation, job) and his job preferences:
// the queries every person answers through the interface, and the ratings
// of staff work an actual person carries.
#include <algorithm>

#include "database/host/database_host.h"
#include "database/records/context_values.h"
#include "database/records/job_codes.h"
#include "database/records/person_records.h"
#include "database/records/team_records.h"
#include "generic/core/thread.h"

namespace db {

namespace {

const TEAM_BASE* as_team(const DATABASE_RECORD* record) { return dynamic_cast<const TEAM_BASE*>(record); }

// The club of a club team; none for a national team or no team.
CLUB* club_of_team(const DATABASE_RECORD* record) {
    const TEAM_BASE* team = as_team(record);
    if (!team || team->is_national()) return nullptr;
    return dynamic_cast<CLUB*>(team->get_container());
}

bool is_first_team(const DATABASE_RECORD* record) {
    const TEAM_BASE* team = as_team(record);
    return team && team->team_type == 0;
}

bool is_staff_contract(const BASIC_CONTRACT* contract) {
    return contract && (contract->job >= 2 || contract->second_job >= 2);
}

bool among(uint8_t value, std::initializer_list<uint8_t> values) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

// A stored attribute (1-100) as a rating of 1-20.
int32_t rating(uint8_t stored) { return std::clamp((stored + 2) / 5, 1, 20); }
int32_t limit(int32_t value) { return std::clamp(value, 1, 20); }

// Jobs whose holders get no ratings from their job.
bool is_job_without_preferences(uint8_t job) {
    return (job >= 4 && job <= 9) || among(job, {24, 25, 28, 29, 38, 39, 46, 47, 84, 85}) || (job >= 66 && job <= 70);
}

}  // namespace

// ---- queries of every person

DATABASE_RECORD* PERSON::get_staff_club() const {
    const BASIC_CONTRACT* main = get_main_contract();
    return is_staff_contract(main) ? club_of_team(main->team.get()) : nullptr;
}

DATABASE_RECORD* PERSON::get_staff_club_first_team() const {
    const auto* club = dynamic_cast<const CLUB*>(get_staff_club());
    return club ? club->get_first_team() : nullptr;
}

DATABASE_RECORD* PERSON::get_contract_club() const {
    if (CLUB* club = club_of_team(get_team())) return club;
    return get_staff_club();
}

bool PERSON::passes_job_filter() const {
    if (is_virtual_player()) return false;
    // The person helper's own filter answers nothing here.
    if (!get_staff_club()) return false;
    return is_senior_job(get_club_job());
}

bool PERSON::is_unattached() const { return !get_team() && !get_staff_club() && !get_staff_nation_team(); }

bool PERSON::has_variant_job() const {
    const BASIC_CONTRACT* main = get_main_contract();
    return main && ((main->job & 1) || (main->second_job & 1));
}

bool PERSON::has_staff_job() const {
    const auto outside = [](uint8_t job) { return job <= 1 || !is_non_staff_job(job); };
    if (const BASIC_CONTRACT* main = get_main_contract()) {
        if (outside(main->job)) return true;
        return main->second_job != 0 && outside(main->second_job);
    }
    const auto* actual = as_actual_person_const();
    uint8_t job = actual ? actual->get_club_job_of_kind(1) : get_club_job();
    if (job == 0 && actual) job = actual->get_club_job_of_kind(3);
    return !is_non_staff_job(job);
}

DATABASE_RECORD* PERSON::get_coached_team(bool exclude_64, bool require_affiliation) const {
    const BASIC_CONTRACT* main = get_main_contract();
    if (!main) return nullptr;
    const auto coaches = [&](uint8_t job, DATABASE_RECORD* team) -> bool {
        if (!team) return false;
        bool first = is_first_team(team);
        if (require_affiliation) {
            const CLUB* club = club_of_team(team);
            if (club && club->get_parent_club()) first = false;
        }
        const uint8_t even = job_even_part(job);
        const bool coaching = among(even, {2, 20, 26, 34, 64}) || (even == 16 && !first);
        return coaching && (!exclude_64 || even != 64);
    };
    if (coaches(main->job, main->team.get())) return main->team.get();
    if (coaches(main->second_job, main->second_team.get())) return main->second_team.get();
    return nullptr;
}

uint8_t PERSON::get_coaching_job(bool exclude_64, bool require_affiliation) const {
    const BASIC_CONTRACT* main = get_main_contract();
    const DATABASE_RECORD* team = get_coached_team(exclude_64, require_affiliation);
    if (!main || !team) return 0;
    return team == main->team.get() ? main->job : main->second_job;
}

DATABASE_RECORD* PERSON::get_employment_nation(bool ignore_contract_type) const {
    const CLUB* club = club_of_team(get_team());
    if (club && !ignore_contract_type) {
        const BASIC_CONTRACT* contract = find_contract_with_club(club, 0);
        if (contract && contract->kind != CONTRACT_KIND_BASIC && contract->kind == CONTRACT_KIND_TRIAL) club = nullptr;
    }
    if (!club) club = dynamic_cast<const CLUB*>(get_staff_club());
    if (club && club->nation) return club->nation;
    if (const ACTUAL_PERSON* actual = as_actual_person_const()) {
        if (const auto* linked = dynamic_cast<const CLUB*>(actual->linked_club.get()); linked && linked->nation)
            return linked->nation;
    }
    return get_main_nation();
}

BASIC_CONTRACT* PERSON::find_non_basic_contract_with_club(const DATABASE_RECORD* club, uint32_t flags) const {
    BASIC_CONTRACT* contract = find_contract_with_club(club, flags);
    return contract && contract->kind != CONTRACT_KIND_BASIC ? contract : nullptr;
}

DATABASE_RECORD* PERSON::get_junior_staff_team() const {
    DATABASE_RECORD* club_job_team = get_staff_club_team();
    DATABASE_RECORD* second_team = get_staff_second_team();
    if (!club_job_team || !second_team) return club_job_team ? club_job_team : second_team;
    const int32_t first_order = get_team_type_order(as_team(club_job_team) ? as_team(club_job_team)->team_type : 0);
    const int32_t second_order = get_team_type_order(as_team(second_team) ? as_team(second_team)->team_type : 0);
    return second_order > first_order ? second_team : club_job_team;
}

bool PERSON::holds_first_team_job_16(DATABASE_RECORD** team) const {
    const BASIC_CONTRACT* main = get_main_contract();
    if (!main) return false;
    DATABASE_RECORD* found = nullptr;
    if (job_even_part(main->job) == 16 && is_first_team(main->team.get())) found = main->team.get();
    else if ((main->second_job == 16 || main->second_job == 17) && is_first_team(main->second_team.get()))
        found = main->second_team.get();
    if (team) *team = found;
    return found != nullptr;
}

namespace {
bool team_of_jobs(const BASIC_CONTRACT* main, std::initializer_list<uint8_t> jobs, DATABASE_RECORD** team) {
    if (!main) return false;
    DATABASE_RECORD* found = nullptr;
    bool held = false;
    if (among(main->job, jobs)) {
        found = main->team.get();
        held = true;
    } else if (among(main->second_job, jobs)) {
        found = main->second_team.get();
        held = true;
    }
    if (team) *team = found;
    return held;
}
}  // namespace

bool PERSON::get_team_of_job_group_48(DATABASE_RECORD** team) const {
    return team_of_jobs(get_main_contract(), {40, 41, 48, 49}, team);
}

bool PERSON::get_team_of_job_group_46(DATABASE_RECORD** team) const {
    return team_of_jobs(get_main_contract(), {38, 39, 46, 47}, team);
}

// ---- jobs of actual persons

uint8_t ACTUAL_PERSON::get_club_job_of_kind(int kind) const {
    if (main_contract) return main_contract->job;
    if (const BASIC_CONTRACT* temporary = get_contract_slot(1)) return temporary->job;
    if (kind == 0) return 0;
    if (!is_non_player()) return 1;
    // The staff data's stored job and the preferences' best job belong to
    // the staff and person data; none is known here.
    return 0;
}

uint8_t ACTUAL_PERSON::get_nation_job() const {
    const BASIC_CONTRACT* contract = get_nation_contract();
    uint8_t job = contract ? contract->job : 0;
    if (is_player() && get_player_team()) job |= 1;
    return job;
}

uint8_t ACTUAL_PERSON::get_job_state(bool club) const {
    const uint8_t job = club ? get_club_job() : get_second_job();
    const DATABASE_RECORD* team = club ? get_staff_club_team() : get_staff_second_team();
    if (host().is_console_edition() && job != 0 && team) return map_job_to_console_role(job, as_team(team));
    return job;
}

JOB_PREFERENCES* ACTUAL_PERSON::get_or_create_job_preferences(bool create) {
    if (!job_preferences && create && vhcore::is_main_thread()) {
        job_preferences = std::make_unique<JOB_PREFERENCES>();
        // The check passes for a record that did not exist before.
        if (as_actual_player() && get_age(cvdate::VH_DATE()) >= 28) generate_player_job_preferences(false, false);
    }
    return job_preferences.get();
}

void ACTUAL_PERSON::generate_player_job_preferences(bool check, bool restrict) {
    ACTUAL_PLAYER* player = as_actual_player();
    if (!player) return;
    if (check && (job_preferences || get_age(cvdate::VH_DATE()) < 28)) return;
    if (!job_preferences) job_preferences = std::make_unique<JOB_PREFERENCES>();
    std::array<uint8_t, 14>& b = job_preferences->ratings;
    const ACTUAL_PLAYER_PARTS::JOB_VALUES& v = player->job_values;
    vhcore::RANDOM_NUMBER_GENERATOR& random = vhcore::thread_random_number_generator();
    const auto draw = [&random](int32_t n) { return n > 0 ? static_cast<int32_t>(random.next_below(static_cast<uint32_t>(n))) : 0; };
    const int32_t w = v.world_reputation;
    const int32_t influence = rating(v.influence);
    const int32_t d = influence + 3;
    const int32_t amb = get_personality(AMBITION);
    const int32_t loy = get_personality(LOYALTY);
    const int32_t pro = get_personality(PROFESSIONALISM);
    const int32_t spo = get_personality(SPORTSMANSHIP);
    const int32_t tem = get_personality(TEMPERAMENT);
    const int32_t con = get_personality(CONTROVERSY);
    const int32_t pre = get_personality(PRESSURE);
    const int32_t teamwork = rating(v.teamwork);
    const int32_t inspiration = rating(v.inspiration);

    if (w > 6750 && influence <= 12) {
        b.fill(1);
        return;
    }
    const bool humble = w <= 3250 && amb <= 6;
    b[3] = static_cast<uint8_t>(humble ? limit((inspiration + spo + draw(d) + 21 - amb) / 4) : 1);
    b[12] = static_cast<uint8_t>(humble ? limit((pro + spo + inspiration + draw(d)) / 4) : 1);
    const int32_t further = v.personality_value;
    b[0] = 1;
    if (further > 5 && amb > 5 && (pro > 10 || pre > 5))
        b[0] = static_cast<uint8_t>(std::min((amb + pro + draw(pro) + further + draw(d) + 3 * influence) / 6, 20));
    b[1] = static_cast<uint8_t>(tem >= 6 && con <= 16 && pro >= 6
                                    ? limit((loy + pro + draw(d) + teamwork + 3 * influence) / 6)
                                    : 1);
    bool ended = false;
    if (v.first_attribute <= 14) {
        if (restrict) {
            b[2] = 1;
            ended = true;
        }
    } else if (!restrict && tem > 5 && con <= 15 && pro > 5) {
        b[5] = static_cast<uint8_t>(limit((amb + 4 * pro + rating(v.kicking) + draw(d) + 8) / 6));
    } else {
        b[5] = 1;
        if (restrict) {
            b[2] = 1;
            ended = true;
        }
    }
    if (!ended) {
        if (tem < 6 || con > 15 || pro < 6) b[2] = 1;
        else if (b[5] == 1) b[2] = static_cast<uint8_t>(limit((2 * influence + loy + pro + draw(d) + teamwork) / 5));
    }
    b[4] = 1;
    if (b[0] <= 12 && b[1] <= 12 && b[2] <= 12 && b[3] <= 12 && con <= 17 && pro >= 4) {
        int32_t value = ((21 - b[0]) + (21 - b[1]) + (21 - b[2]) + (21 - b[3])) / 4;
        if (draw(25) < teamwork) value -= draw(d);
        b[4] = static_cast<uint8_t>(limit(value));
    }
    if (b[1] > 10 && draw(35) > teamwork && !(random.next() & 0x80000000u)) {
        b[8] = static_cast<uint8_t>(std::clamp<int32_t>(b[1], 15, 20));
        b[1] = 10;
    }
    const auto hand_over = [&](size_t target, std::array<int32_t, 3> odds) {
        for (size_t source = 0; source < 3; ++source) {
            if (b[source] <= 10) continue;
            if (draw(odds[source]) != 0) continue;
            b[target] = static_cast<uint8_t>(std::clamp<int32_t>(b[source], 15, 20));
            b[source] = 10;
            return;
        }
    };
    hand_over(9, {6, 6, 5});
    hand_over(10, {50, 50, 40});
    // The nation's counters belong to the nations; without them the
    // exchanges of the last step do not happen.
}

void ACTUAL_PERSON::set_job_preferences_for_job(std::unique_ptr<JOB_PREFERENCES> given, uint8_t job) {
    if (!is_non_player() || job_preferences) return;
    if (given) {
        job_preferences = std::move(given);
        return;
    }
    if (is_job_without_preferences(job)) return;
    job_preferences = std::make_unique<JOB_PREFERENCES>();
    std::array<uint8_t, 14>& b = job_preferences->ratings;
    const auto set = [&b](std::initializer_list<std::pair<size_t, uint8_t>> values) {
        for (const auto& [byte, value] : values) b[byte] = value;
    };
    switch (job_even_part(job)) {
        case 16: {
            if (get_staff_club()) {
                const BASIC_CONTRACT* main = get_valid_main_contract();
                const auto plain = [](uint16_t position) { return among(static_cast<uint8_t>(position), {0, 5, 12}) || position == 236; };
                if (main && !plain(main->job_position) &&
                    (main->second_job_position == 0 || !plain(main->second_job_position))) {
                    set({{0, 12}, {1, 15}, {2, 20}});
                    return;
                }
                b[0] = 20;
            } else {
                set({{0, 20}, {1, 12}, {2, 12}});
            }
            if (get_age(cvdate::VH_DATE()) >= 60) set({{8, 12}, {4, 12}});
            return;
        }
        case 20: set({{0, 12}, {1, 20}, {2, 15}}); return;
        case 26: set({{12, 12}, {6, 20}}); return;
        case 34: b[5] = 20; return;
        case 64: set({{9, 20}, {0, 12}, {1, 15}, {2, 15}}); return;
        case 2: b[2] = 20; return;  // the coaching flags are the staff data's
        case 40: case 48: set({{3, 10}, {12, 20}, {6, 10}}); return;
        case 12: case 50: b[3] = 20; return;
        case 58: case 60: case 62: set({{11, 20}, {4, 12}, {10, 12}}); return;
        case 14: case 44: set({{4, 20}, {8, 12}, {10, 12}}); return;
        case 88: set({{13, 20}, {8, 15}, {0, 10}}); return;
        case 86: set({{10, 20}, {1, 12}, {2, 12}}); return;
        case 10: set({{8, 20}, {13, 15}, {0, 10}}); return;
        default: break;
    }
    const ACTUAL_PLAYER* player = as_actual_player_const();
    if (!player) return;
    const ACTUAL_PLAYER_PARTS::JOB_VALUES& v = player->job_values;
    const int32_t amb = get_personality(AMBITION);
    const int32_t pro = get_personality(PROFESSIONALISM);
    const int32_t tem = get_personality(TEMPERAMENT);
    const int32_t con = get_personality(CONTROVERSY);
    const int32_t influence = rating(v.influence);
    if (v.world_reputation <= 2250 && amb <= 5 && get_personality(SPORTSMANSHIP) > 19 && rating(v.inspiration) > 19)
        b[3] = 20;
    else if (v.personality_value >= 10 && amb >= 15 && influence >= 12) set({{0, 15}, {1, 20}, {2, 15}});
    else if (tem >= 15 && con <= 10 && pro >= 15 && influence >= 8) set({{0, 12}, {1, 20}, {2, 15}});
    else if (rating(v.teamwork) < 10 || (tem <= 9 && con > 10 && pro < 10)) set({{4, 20}, {8, 10}, {10, 15}});
    else {
        set({{0, 12}, {1, 15}});
        if (v.first_attribute >= 15) b[5] = 20;
        else if (rating(v.nationality_feel) < 17) b[2] = 20;
        else b[6] = 20;
    }
}

void ACTUAL_PERSON::adjust_job_preferences_for_age() {
    const BASIC_CONTRACT* main = get_valid_main_contract();
    if (!job_preferences || !main) return;
    std::array<uint8_t, 14>& b = job_preferences->ratings;
    const uint8_t age = get_age(cvdate::VH_DATE());
    const auto youth_coach = [](uint8_t job, uint16_t position) {
        return among(job_even_part(job), {2, 16, 26, 34, 64}) &&
               among(get_job_team_type(position), {9, 10, 11, 12, 18, 21, 29, 33, 36, 37, 43});
    };
    if (b[9] <= 9 && age > 35 &&
        (youth_coach(main->job, main->job_position) || youth_coach(main->second_job, main->second_job_position)))
        b[9] = 10;
    if (b[8] <= 9 && age > 40 && (among(main->job, {14, 15, 44, 45}) || among(main->second_job, {14, 15, 44, 45})))
        b[8] = 10;
}

}  // namespace db

namespace db {

namespace {

bool is_colour_code(FOUR_CHAR_CODE property) {
    static constexpr std::array<FOUR_CHAR_CODE, 12> COLOURS{
        vhcore::make_four_char_code("NULL"), vhcore::make_four_char_code("bgnd"), vhcore::make_four_char_code("bkcl"),
        vhcore::make_four_char_code("fcol"), vhcore::make_four_char_code("ktgb"), vhcore::make_four_char_code("mbpc"),
        vhcore::make_four_char_code("mnpc"), vhcore::make_four_char_code("ocol"), vhcore::make_four_char_code("sbpc"),
        vhcore::make_four_char_code("scpc"), vhcore::make_four_char_code("tbcl"), vhcore::make_four_char_code("ttcl")};
    return std::find(COLOURS.begin(), COLOURS.end(), property) != COLOURS.end();
}

const NATION* nation_of(const DATABASE_RECORD* record) {
    const TEAM_BASE* team = as_team(record);
    return team ? team->get_nation() : nullptr;
}

}  // namespace

DATABASE_RECORD* PERSON::get_property_record(FOUR_CHAR_CODE property) const {
    if (is_colour_code(property)) {
        DATABASE_RECORD* context = get_context_team_record();
        const TEAM_BASE* context_team = as_team(context);
        if (context_team && !as_human_non_player_const()) {
            if (!context_team->is_national()) {
                const BASIC_CONTRACT* contract = find_contract_with_club(context_team->get_container(), 0);
                // The player's own team in that club is the players' data;
                // until then a player falls through to his own teams.
                if (contract && contract->kind != CONTRACT_KIND_BASIC && !is_player()) return context;
            } else {
                const NATION* context_nation = context_team->get_nation();
                if (DATABASE_RECORD* player_team = get_player_team(); player_team && nation_of(player_team) == context_nation)
                    return context;
                if (DATABASE_RECORD* job_team = get_staff_nation_team(); job_team && nation_of(job_team) == context_nation)
                    return context;
            }
        }
        for (DATABASE_RECORD* candidate : {get_team(), get_staff_club_team(), get_player_team(), get_staff_nation_team()})
            if (candidate) return candidate;
        return get_main_nation();
    }
    if (property == vhcore::make_four_char_code("hier")) {
        DATABASE_RECORD* answer = nullptr;
        if (is_player()) {
            answer = get_team() ? get_team() : get_player_team();
        } else if (DATABASE_RECORD* club = get_staff_club()) {
            answer = club;
        } else if (const NATION* job_nation = nation_of(get_staff_nation_team())) {
            answer = const_cast<NATION*>(job_nation);
        }
        return answer ? answer : get_main_nation();
    }
    return nullptr;
}

}  // namespace db
