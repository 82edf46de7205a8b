// Who manages a team, which teams stand above and below it in its club's
// ladder and beside it through club links, how a team looks from another
// club, how strong it is, and which member of its staff fits a role.
#include <algorithm>
#include <cmath>

#include "database/host/database_host.h"
#include "database/records/club_link.h"
#include "database/records/person_records.h"
#include "database/records/staff_responsibilities.h"
#include "database/records/team_person_queries.h"
#include "database/records/team_records.h"

namespace db {

namespace {

constexpr uint8_t TYPE_NONE = 255;
constexpr uint8_t RESPONSIBILITY_MANAGER = 170;
constexpr uint8_t RESPONSIBILITY_MATCH_MANAGER = 171;
constexpr uint32_t CLUB_FLAG_STAFF_FALL_BACK = 0x100;

TEAM* as_team(TEAM_BASE* team) { return dynamic_cast<TEAM*>(team); }

// The team type a parent link's kind gives the linked club's first team.
uint8_t type_of_parent_link_kind(uint8_t kind) {
    switch (kind) {
        case 4: return 3;
        case 5: return 13;
        case 6: return 16;
        case 7: return 17;
        case 8: return 15;
        case 20: return 30;
        default: return TYPE_NONE;
    }
}

// A first team limited to the age of a youth team is seen as that team.
uint8_t youth_type_of_age(int8_t age) {
    switch (age) {
        case 18: return 12;
        case 19: return 11;
        case 20: return 18;
        case 21: return 10;
        case 22: return 33;
        case 23: return 9;
        default: return TYPE_NONE;
    }
}

bool passes_human_test(PERSON* manager, bool quick) {
    if (!manager || !person_queries().is_human(*manager)) return false;
    return quick || person_queries().passes_human_profile(*manager);
}

// The manager of the first team: stored for it.
PERSON* first_team_manager(const TEAM_CONTAINER* container) {
    const TEAM* first = container ? dynamic_cast<const TEAM*>(container->get_first_team()) : nullptr;
    return first ? first->get_stored_manager() : nullptr;
}

// The human manager, in his human form, of the container's first team.
PERSON* first_team_human_form(const TEAM_CONTAINER* container) {
    PERSON* manager = first_team_manager(container);
    if (!manager || !person_queries().is_human(*manager)) return nullptr;
    return person_queries().get_human_form(*manager);
}

// The teams of a club's own list, then its counted affiliate teams.
std::vector<TEAM_BASE*> combined_teams(const TEAM_CONTAINER& container) {
    std::vector<TEAM_BASE*> all(container.teams.begin(), container.teams.end());
    for (TEAM_BASE* team : container.affiliate_teams)
        if (TEAM_CONTAINER::affiliate_team_counts(team)) all.push_back(team);
    return all;
}

// A scaled staff attribute: (value + 2) / 5, at least 1 and at most 20.
int32_t scaled(int8_t value) { return std::clamp((value + 2) / 5, 1, 20); }

// The person's contract with the team's container names the team with one
// of the jobs, as its main job or as its second.
bool holds_job_at(const TEAM& team, const PERSON& person, std::initializer_list<uint16_t> jobs) {
    const TEAM_CONTAINER* owner = team.get_container();
    PERSON_CONTRACT_VIEW contract;
    if (!owner || !person_queries().get_contract(person, *owner, contract)) return false;
    const auto listed = [&jobs](uint16_t job) { return std::find(jobs.begin(), jobs.end(), job) != jobs.end(); };
    return (listed(contract.job) && contract.team == &team) ||
           (contract.second_job != 0 && listed(contract.second_job) && contract.second_team == &team);
}

}  // namespace

// ---- club links

const CLUB_LINK* CLUB::get_parent_link() const {
    for (const CLUB_LINK* link : links)
        if (link && link->second_club.get() == this && link->is_parent_link()) return link;
    return nullptr;
}

CLUB* CLUB::get_parent_club() const {
    const CLUB_LINK* link = get_parent_link();
    return link ? link->first_club.as<CLUB>() : nullptr;
}

// ---- managers

PERSON* TEAM::get_manager() const {
    const TEAM_CONTAINER* owner = get_container();
    const CLUB* club = get_club();
    if (team_type == TEAM_TYPE_LINKED && club)
        if (PERSON* human = first_team_human_form(club)) return human;
    if (PERSON* stored = manager.get()) return stored;
    const TEAM_CONTAINER* chosen = owner;
    if (club && !is_national()) {
        const CLUB* parent = club->get_parent_club();
        if (parent && first_team_human_form(parent)) chosen = parent;
    }
    if (!chosen) return nullptr;
    PERSON* person = chosen->get_responsible_person(RESPONSIBILITY_MANAGER, this, true, true);
    return person ? person_queries().get_staff_form(*person) : nullptr;
}

PERSON* TEAM::get_match_manager(const COMP* fixture_competition) const {
    PERSON* chosen = get_manager();
    const RUNNING_COMP* running = fixture_competition ? engine_host().get_running_comp(*fixture_competition) : nullptr;
    if (!running) return chosen;
    const uint8_t type = running->get_running_type();
    if (type != 13 && type != 24 && type != 104) return chosen;
    const TEAM_CONTAINER* owner = get_container();
    const CLUB* club = get_club();
    if (club && !is_national()) {
        const CLUB* parent = club->get_parent_club();
        if (parent && passes_human_test(first_team_manager(parent), true)) owner = parent;
    }
    if (!owner) return nullptr;
    PERSON* person = owner->get_responsible_person(RESPONSIBILITY_MATCH_MANAGER, this, true, true);
    return person ? person_queries().get_staff_form(*person) : nullptr;
}

PERSON* TEAM::get_human_manager() const {
    PERSON* stored = manager.get();
    if (!stored || !person_queries().is_human(*stored)) return nullptr;
    return person_queries().get_human_form(*stored);
}

bool TEAM::has_human_manager(bool quick, bool fall_back) const {
    const TEAM_CONTAINER* owner = get_container();
    const bool first = owner && owner->get_first_team() == this;
    if (passes_human_test(first ? manager.get() : get_manager(), quick)) return true;
    if (!fall_back) return false;
    if (passes_human_test(first_team_manager(owner), quick)) return true;
    if (is_national()) return false;
    const CLUB* club = get_club();
    const CLUB* parent = club ? club->get_parent_club() : nullptr;
    return parent && passes_human_test(first_team_manager(parent), quick);
}

// ---- related teams

TEAM* TEAM::get_senior_team(bool follow_links, bool use_club_link) const {
    const TEAM_CONTAINER* owner = get_container();
    if (!owner) return nullptr;
    const auto position = std::find(owner->teams.begin(), owner->teams.end(), this);
    if (position != owner->teams.end() && position != owner->teams.begin()) return as_team(*(position - 1));
    const CLUB* club = is_national() ? nullptr : get_club();
    if (!club) return nullptr;
    if (follow_links) {
        if (const CLUB* parent = club->get_parent_club()) {
            TEAM* last_first_team = nullptr;
            for (TEAM_BASE* team : combined_teams(*parent)) {
                if (!team) continue;
                if (team->get_container() == owner) return last_first_team;
                if (team->team_type == TEAM_TYPE_FIRST) last_first_team = as_team(team);
            }
            return last_first_team;
        }
    }
    if (use_club_link) {
        for (const CLUB_LINK* link : club->links) {
            if (!link || link->second_club.get() != club || (link->flags & 0x8040) != 0x8040) continue;
            const CLUB* first_club = link->first_club.as<CLUB>();
            return first_club ? as_team(first_club->get_first_team()) : nullptr;
        }
    }
    return nullptr;
}

TEAM* TEAM::get_junior_team(bool follow_links, bool skip_inactive) const {
    const TEAM_CONTAINER* owner = get_container();
    if (!owner) return nullptr;
    if (follow_links && owner->get_first_team() == this) {
        for (TEAM_BASE* team : owner->affiliate_teams)
            if (TEAM_CONTAINER::affiliate_team_counts(team)) return as_team(team);
    }
    const auto& list = owner->teams;
    const auto position = std::find(list.begin(), list.end(), this);
    if (position == list.end()) return nullptr;
    if (position + 1 != list.end()) {
        for (auto next = position + 1; next != list.end(); ++next) {
            TEAM* team = as_team(*next);
            if (!team) return nullptr;
            if (!skip_inactive) return team;
            const bool inactive = (team->status_flags & 0x0C) != 0 || (team->team_type >= 38 && team->team_type <= 42);
            if (!inactive) return team;
        }
        return nullptr;
    }
    if (!follow_links) return nullptr;
    const CLUB* club = is_national() ? nullptr : get_club();
    const CLUB* parent = club ? club->get_parent_club() : nullptr;
    if (!parent) return nullptr;
    const std::vector<TEAM_BASE*> all = combined_teams(*parent);
    const auto here = std::find(all.begin(), all.end(), this);
    if (here == all.end()) return nullptr;
    if (here + 1 != all.end()) return as_team(*(here + 1));
    for (TEAM_BASE* team : parent->teams)
        if (team && team->team_type != TEAM_TYPE_FIRST) return as_team(team);
    return nullptr;
}

bool TEAM::is_related_team(const TEAM* other) const {
    if (!other || other->get_container() == get_container()) return false;
    const TEAM* senior = get_senior_team(true, false);
    if (senior && senior->get_container() == other->get_container()) return true;
    const TEAM* other_senior = other->get_senior_team(true, false);
    if (other_senior) {
        if (other_senior->get_container() == get_container()) return true;
        if (senior && other_senior->get_container() == senior->get_container()) return true;
        const TEAM* above = other_senior->get_senior_team(true, false);
        if (above && above->get_container() == get_container()) return true;
    }
    return false;
}

uint8_t TEAM::get_type_seen_from_club(const TEAM_CONTAINER* club) const {
    const TEAM_CONTAINER* owner = get_container();
    const CLUB* own_club = is_national() ? nullptr : get_club();
    if (own_club) {
        const CLUB_LINK* link = own_club->get_parent_link();
        const CLUB* parent = link ? link->first_club.as<CLUB>() : nullptr;
        if (club == parent) {
            if (team_type == TEAM_TYPE_FIRST) return link ? type_of_parent_link_kind(link->kind) : TYPE_NONE;
            if (team_type == 9) return 43;
            if (team_type == 11) return 36;
            if (team_type == 12) return 37;
        }
    }
    if (!owner || owner->teams.empty()) return team_type;
    if (club != owner) return owner->get_first_team() == this ? TYPE_NONE : team_type;
    if (owner->get_first_team() == this) {
        const uint8_t youth = youth_type_of_age(get_max_age());
        return youth != TYPE_NONE ? youth : team_type;
    }
    return team_type;
}

int32_t TEAM::get_club_relationship(const TEAM* other) const {
    if (!other || team_type != TEAM_TYPE_FIRST || other->team_type != TEAM_TYPE_FIRST) return 0;
    const TEAM_CONTAINER* owner = get_container();
    const TEAM_CONTAINER* other_owner = other->get_container();
    if (!owner || !other_owner) return 0;
    for (const RELATIONSHIP& entry : owner->relationships)
        if (entry.record == other_owner) return entry.level();
    return 0;
}

bool TEAM::is_main_youth_team() const {
    if (engine_host().is_in_game_mode()) {
        int32_t settings_index = -1;
        switch (team_type) {
            case 1: settings_index = 3; break;
            case 11: settings_index = 4; break;
            case 10: settings_index = 5; break;
            case 12: settings_index = 6; break;
            case 18: settings_index = 7; break;
            case 21: settings_index = 8; break;
            case 9: settings_index = 9; break;
            case 29: settings_index = 10; break;
            default: break;
        }
        const NATION* nation = get_nation();
        const int32_t value = nation && settings_index >= 0 ? engine_host().get_youth_settings_byte(*nation, settings_index)
                                                            : -1;
        if (value >= 0 && (value & 0x03) != 0) return (value & 0x01) != 0;
    }
    const TEAM_CONTAINER* owner = get_container();
    if (!owner) return false;
    for (const TEAM_BASE* team : owner->teams)
        if (team && is_age_limited_team_type(team->team_type)) return team == this;
    return false;
}

int32_t TEAM::get_strength_rating(int32_t flag) const {
    const TEAM_CONTAINER* owner = get_container();
    int32_t result = reputation;
    if (owner && container_kind == 1) {
        const float d = std::trunc(static_cast<float>(person_queries().get_squad_rating(*owner, 8, flag)) * 0.25f);
        const auto r = static_cast<float>(reputation);
        if (flag == 1 && d > 1.6f * r)
            result = static_cast<int32_t>(std::trunc(0.3f * d) + 0.7f * r);
        else if (flag == 1 && d > 1.5f * r)
            result = static_cast<int32_t>(std::trunc(0.5f * d) + 0.5f * r);
        else
            result = static_cast<int32_t>(std::trunc(0.7f * d) + 0.3f * r);
    } else if (owner && container_kind == 0) {
        const bool first = owner->get_first_team() == this;
        const float d =
            std::trunc(static_cast<float>(person_queries().get_squad_rating(*owner, first ? 8 : 6, flag)) * 0.25f);
        // A reputation of 0 or below counts as 1 rather than dividing by it.
        float g = static_cast<float>(std::max<int32_t>(reputation, 1));
        if (first) {
            const float excess = d / g - 1.2f;
            if (excess > 0.0f) g += std::trunc(excess * g);
        }
        result = static_cast<int32_t>(0.3f * g + std::trunc(0.7f * d));
    }
    return std::clamp(result, 1, 10000);
}

int32_t score_staff_for_role(int32_t role_kind, const STAFF_ATTRIBUTES& staff) {
    const auto& v = staff.values;
    switch (role_kind) {
        case 0:
            return staff.ncra;
        case 1: {
            int32_t sum = v[2];
            for (const int index : {26, 27, 34, 35, 36, 37, 38, 39, 41, 42}) sum += scaled(v[static_cast<size_t>(index)]);
            return sum;
        }
        case 2:
            return scaled(v[31]) + scaled(v[33]);
        case 3:
            return staff.ppro + staff.pspo + staff.ptem - staff.pcvy + 21;
        case 4:
            return scaled(v[28]) + scaled(v[29]) + scaled(v[50]);
        case 5:
            return scaled(v[31]) + scaled(v[30]) + v[4];
        default:
            return 0;
    }
}

PERSON* TEAM::find_best_staff_member(int32_t role_kind) const {
    const TEAM_CONTAINER* owner = get_container();
    if (!owner) return nullptr;
    const std::vector<PERSON*> people = person_queries().collect_staff(*owner);
    PERSON* best = nullptr;
    int32_t best_score = 0;
    if (role_kind >= 0 && role_kind <= 5) {
        for (PERSON* person : people) {
            if (!holds_job_at(*this, *person, {20, 21})) continue;
            STAFF_ATTRIBUTES staff;
            if (!person_queries().get_staff_attributes(*person, staff)) continue;
            const int32_t score = score_staff_for_role(role_kind, staff);
            if (score > best_score) {
                best = person;
                best_score = score;
            }
        }
    }
    if (best || people.empty() || is_national()) return best;
    const CLUB* club = get_club();
    if (club && ((club->flags & CLUB_FLAG_STAFF_FALL_BACK) != 0 || host().is_season_check_exempt_club(club->unique_id)))
        return people.front();
    return nullptr;
}

// ---- person pickers

namespace {

// The job at this team, as main job or as second job, from any of the codes.
bool holds_any_at(const TEAM& team, const PERSON& person, std::initializer_list<uint16_t> jobs, bool any_team) {
    const TEAM_CONTAINER* owner = team.get_container();
    PERSON_CONTRACT_VIEW contract;
    if (!owner || !person_queries().get_contract(person, *owner, contract)) return false;
    const auto listed = [&jobs](uint16_t job) { return std::find(jobs.begin(), jobs.end(), job) != jobs.end(); };
    return (listed(contract.job) && (any_team || contract.team == &team)) ||
           (contract.second_job != 0 && listed(contract.second_job) && (any_team || contract.second_team == &team));
}

template <class MATCHES, class SCORE>
PERSON* best_of(const std::vector<PERSON*>& people, MATCHES matches, SCORE score) {
    PERSON* best = nullptr;
    int32_t best_score = 0;
    for (PERSON* person : people) {
        if (!person || !matches(*person)) continue;
        const int32_t value = score(*person);
        if (value > best_score) {
            best = person;
            best_score = value;
        }
    }
    return best;
}

template <class MATCHES>
PERSON* next_of(const std::vector<PERSON*>& people, const PERSON* after, MATCHES matches) {
    bool passed = after == nullptr;
    for (PERSON* person : people) {
        if (!person) continue;
        if (!passed) {
            passed = person == after;
            continue;
        }
        if (matches(*person)) return person;
    }
    return nullptr;
}

int32_t scaled_attribute(const PERSON& person, size_t index) {
    STAFF_ATTRIBUTES staff;
    if (!person_queries().get_staff_attributes(person, staff)) return 0;
    return scaled(staff.values[index]);
}

bool has_staff_form(PERSON& person) { return person_queries().get_staff_form(person) != nullptr; }

std::vector<PERSON*> people_of(const TEAM& team) {
    const TEAM_CONTAINER* owner = team.get_container();
    return owner ? person_queries().collect_staff(*owner) : std::vector<PERSON*>{};
}

const std::vector<PERSON*>& list_of(const TEAM& team, int which) {
    static const std::vector<PERSON*> none;
    const TEAM_CONTAINER* owner = team.get_container();
    if (!owner) return none;
    return which == 2 ? owner->staff_list_2 : owner->staff_list_3;
}

}  // namespace

PERSON* TEAM::find_best_for_job(uint16_t job, const std::vector<PERSON*>& excluded) const {
    if (job != 2 && job != 26 && job != 34 && job != 64) return nullptr;
    const uint16_t next = static_cast<uint16_t>(job + 1);
    return best_of(
        people_of(*this),
        [&](PERSON& person) {
            return std::find(excluded.begin(), excluded.end(), &person) == excluded.end() && has_staff_form(person) &&
                   holds_any_at(*this, person, {job, next}, false);
        },
        [&](PERSON& person) {
            return person_queries().rate_staff_for_job(*person_queries().get_staff_form(person), job, *this);
        });
}

PERSON* TEAM::find_best_job_2_member_of_club() const {
    return best_of(
        people_of(*this),
        [&](PERSON& person) {
            return has_staff_form(person) && holds_any_at(*this, person, {2, 3, 26, 27, 34, 35, 64, 65}, true);
        },
        [&](PERSON& person) {
            PERSON& staff = *person_queries().get_staff_form(person);
            return person_queries().rate_staff_for_job(staff, person_queries().get_own_job_value(person), *this);
        });
}

PERSON* TEAM::find_best_job_14_member() const {
    return best_of(
        list_of(*this, 3), [&](PERSON& person) { return holds_any_at(*this, person, {14, 15, 44, 45}, false); },
        [](PERSON& person) { return scaled_attribute(person, 33); });
}

PERSON* TEAM::find_best_job_60_member() const {
    return best_of(
        list_of(*this, 3), [&](PERSON& person) { return holds_any_at(*this, person, {60, 61, 62, 63}, false); },
        [](PERSON& person) { return scaled_attribute(person, 44); });
}

PERSON* TEAM::next_job_2_member(const PERSON* after) const {
    return next_of(people_of(*this), after, [&](PERSON& person) {
        return has_staff_form(person) && holds_any_at(*this, person, {2, 3, 26, 27, 34, 35, 64, 65}, false);
    });
}

PERSON* TEAM::next_job_20_member(const PERSON* after) const {
    return next_of(people_of(*this), after,
                   [&](PERSON& person) { return holds_any_at(*this, person, {20, 21}, false); });
}

PERSON* TEAM::next_job_14_member(const PERSON* after) const {
    return next_of(list_of(*this, 3), after, [&](PERSON& person) {
        return has_staff_form(person) && holds_any_at(*this, person, {14, 15, 44, 45}, false);
    });
}

PERSON* TEAM::next_job_58_member(const PERSON* after) const {
    return next_of(list_of(*this, 3), after,
                   [&](PERSON& person) { return holds_any_at(*this, person, {58, 59}, false); });
}

PERSON* TEAM::next_job_60_member(const PERSON* after) const {
    return next_of(list_of(*this, 2), after,
                   [&](PERSON& person) { return holds_any_at(*this, person, {60, 61, 62, 63}, false); });
}

}  // namespace db
