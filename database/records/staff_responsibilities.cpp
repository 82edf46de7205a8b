// The container's side of staff responsibilities: which kinds it may hold,
// team codes, the responsible person with its fall-backs, and keeping the
// list right as staff join and leave.
#include "database/records/staff_responsibilities.h"

#include <algorithm>
#include <atomic>

#include "database/host/database_host.h"
#include "database/records/club_link.h"
#include "database/records/comp_records.h"
#include "database/records/database.h"
#include "database/records/database_table.h"
#include "database/records/person_records.h"
#include "database/records/team_person_queries.h"
#include "database/records/team_records.h"

namespace db {

namespace {

std::atomic<RESPONSIBILITY_LIBRARY*> installed{nullptr};

RESPONSIBILITY_LIBRARY& default_library() {
    static RESPONSIBILITY_LIBRARY instance;
    return instance;
}

constexpr uint8_t KIND_MANAGER = 170;
constexpr uint8_t KIND_MATCH_MANAGER = 171;

bool is_nation_kind(uint8_t kind) {
    switch (kind) {
        case 110: case 111: case 112: case 162: case 170: case 171: case 172: case 174: case 175: case 176:
        case 180: case 182:
            return true;
        default:
            return false;
    }
}

// Team types a counted team may have a responsibility for.
bool is_fitting_type(uint8_t type) {
    return type <= 3 || (type >= 9 && type <= 18) || type == 21 || type == 29 || type == 30 || type == 33 ||
           type == 36 || type == 37 || type == 43;
}

bool is_youth_code_type(uint8_t type) {
    switch (type) {
        case 9: case 10: case 11: case 12: case 18: case 21: case 29: case 33: case 36: case 37: case 43:
            return true;
        default:
            return false;
    }
}

bool is_disabled(const TEAM_BASE* team) {
    const auto* full = dynamic_cast<const TEAM*>(team);
    return full && (full->status_flags & TEAM::STATUS_DISABLED) != 0;
}

PERSON* stored_manager(const TEAM_BASE* team) {
    const auto* full = dynamic_cast<const TEAM*>(team);
    return full ? full->get_stored_manager() : nullptr;
}

const CLUB* as_club(const TEAM_CONTAINER* container) {
    return container && container->container_kind == TEAM_CONTAINER::KIND_CLUB ? static_cast<const CLUB*>(container)
                                                                              : nullptr;
}

// The parent a club's parent link names; none for a nation.
const CLUB* parent_of(const TEAM_CONTAINER& container) {
    const CLUB* club = as_club(&container);
    return club ? club->get_parent_club() : nullptr;
}

bool is_human(const PERSON* person) { return person && person_queries().is_human(*person); }

bool has_profile(const PERSON* person) { return person && person_queries().has_human_profile(*person); }

bool job_is(uint16_t job, std::initializer_list<uint16_t> jobs) {
    return std::find(jobs.begin(), jobs.end(), job) != jobs.end();
}

}  // namespace

// ---- the library

RESPONSIBILITY_LIBRARY::~RESPONSIBILITY_LIBRARY() = default;
bool RESPONSIBILITY_LIBRARY::is_excluded(uint8_t) const { return false; }
bool RESPONSIBILITY_LIBRARY::is_delegated_to_parent(uint8_t, uint8_t) const { return false; }
bool RESPONSIBILITY_LIBRARY::may_follow_parent(uint8_t) const { return false; }
bool RESPONSIBILITY_LIBRARY::needs_team(uint8_t) const { return false; }
bool RESPONSIBILITY_LIBRARY::is_tied_to_active_team(uint8_t) const { return false; }
bool RESPONSIBILITY_LIBRARY::adjust_team_code(uint8_t, uint8_t&) const { return true; }
bool RESPONSIBILITY_LIBRARY::lists_kind_for_code(uint8_t, uint8_t) const { return false; }
bool RESPONSIBILITY_LIBRARY::job_conflicts(uint8_t, uint8_t, int32_t, const TEAM_BASE*) const { return false; }
std::vector<uint16_t> RESPONSIBILITY_LIBRARY::suitable_jobs(uint8_t, uint8_t) const { return {}; }
PERSON* RESPONSIBILITY_LIBRARY::find_person(uint16_t, uint16_t, const TEAM_CONTAINER&, const TEAM_BASE*, bool) const {
    return nullptr;
}
std::vector<PERSON*> RESPONSIBILITY_LIBRARY::candidates(const TEAM_CONTAINER&, uint8_t, const TEAM_BASE*) const {
    return {};
}
bool RESPONSIBILITY_LIBRARY::find_default_job(const DATABASE_RECORD&, uint8_t, uint8_t, uint16_t&) const {
    return false;
}

bool RESPONSIBILITY_LIBRARY::is_personal(uint8_t kind) {
    return (kind >= 122 && kind <= 125) || (kind >= 128 && kind <= 131) || kind == 134 || kind == 135 ||
           (kind >= 138 && kind <= 145) || (kind >= 150 && kind <= 156) || kind == 158;
}

RESPONSIBILITY_ENTRY* RESPONSIBILITY_LIBRARY::find_entry(RESPONSIBILITY_LIST& list, uint8_t kind, uint8_t team_code) {
    for (RESPONSIBILITY_ENTRY& entry : list.entries)
        if (entry.kind == kind && entry.team_code == team_code) return &entry;
    return nullptr;
}

void RESPONSIBILITY_LIBRARY::add_entry(RESPONSIBILITY_LIST& list, uint8_t kind, uint8_t team_code, uint16_t job_code,
                                       const PERSON* person) {
    RESPONSIBILITY_ENTRY* entry = find_entry(list, kind, team_code);
    if (!entry) {
        list.entries.push_back(RESPONSIBILITY_ENTRY{});
        entry = &list.entries.back();
        entry->kind = kind;
        entry->team_code = team_code;
    } else if (!person) {
        // Adding nobody never vacates a held entry.
        return;
    }
    entry->job_code = job_code;
    entry->person = person ? static_cast<uint32_t>(person->table_index) : RESPONSIBILITY_ENTRY::VACANT;
    entry->person_is_index = 1;
}

RESPONSIBILITY_LIBRARY& responsibility_library() {
    RESPONSIBILITY_LIBRARY* current = installed.load(std::memory_order_acquire);
    return current ? *current : default_library();
}

RESPONSIBILITY_LIBRARY* install_responsibility_library(RESPONSIBILITY_LIBRARY* replacement) {
    return installed.exchange(replacement, std::memory_order_acq_rel);
}

void RESPONSIBILITY_LIST_DELETER::operator()(RESPONSIBILITY_LIST* list) const { delete list; }

PERSON* get_entry_person(const RESPONSIBILITY_ENTRY& entry) {
    if (entry.is_vacant()) return nullptr;
    const DATABASE_BASE* database = DATABASE_BASE::get_instance_pointer();
    DATABASE_TABLE_BASE* persons = database ? database->get_table(RECORD_TYPE_PERSON) : nullptr;
    if (!persons) return nullptr;
    if (entry.person_is_index) {
        if (entry.person >= persons->get_count()) return nullptr;
        return dynamic_cast<PERSON*>(persons->get_record(static_cast<int32_t>(entry.person)));
    }
    return dynamic_cast<PERSON*>(persons->find_by_id(static_cast<int32_t>(entry.person)));
}

// ---- the container

RESPONSIBILITY_LIST& TEAM_CONTAINER::get_or_create_responsibilities() {
    ensure_in_game_data();
    if (!in_game_data->responsibilities) in_game_data->responsibilities.reset(new RESPONSIBILITY_LIST());
    return *in_game_data->responsibilities;
}

bool TEAM_CONTAINER::is_responsibility_allowed(const TEAM_CONTAINER* container, uint8_t kind) {
    if (responsibility_library().is_excluded(kind)) return false;
    if (!container) return true;
    if (!container->get_container_nation()) return false;
    if (container->container_kind == KIND_NATION) return is_nation_kind(kind);
    return !parent_of(*container) || responsibility_library().may_follow_parent(kind);
}

std::vector<TEAM_BASE*> TEAM_CONTAINER::get_counted_teams() const {
    std::vector<TEAM_BASE*> all(teams.begin(), teams.end());
    for (TEAM_BASE* team : affiliate_teams)
        if (affiliate_team_counts(team)) all.push_back(team);
    return all;
}

uint8_t TEAM_CONTAINER::get_team_code(const TEAM_BASE* team) const {
    if (!team) return NO_TEAM_CODE;
    if (team->team_type == TEAM_TYPE_LINKED) return 0;
    const TEAM_CONTAINER* owner = team->get_container();
    if (owner == this) return team->team_type;
    const CLUB* club = as_club(owner);
    if (!club) return NO_TEAM_CODE;
    const CLUB* parent = club->get_parent_club();
    if (!parent) return NO_TEAM_CODE;
    return parent->get_next_affiliate_club() == club ? 3 : 13;
}

TEAM_BASE* TEAM_CONTAINER::get_team_for_code(uint8_t code) const {
    const std::vector<TEAM_BASE*> counted = get_counted_teams();
    for (TEAM_BASE* team : counted)
        if (team && team->team_type == code) return team;
    if (code != 3 && code != 13) return nullptr;
    for (TEAM_BASE* team : counted) {
        const CLUB* owner = team ? as_club(team->get_container()) : nullptr;
        const CLUB* parent = owner ? owner->get_parent_club() : nullptr;
        if (!parent) continue;
        if ((parent->get_next_affiliate_club() == owner) == (code == 3)) return team;
    }
    return nullptr;
}

PERSON* TEAM_CONTAINER::get_responsible_person(uint8_t kind, const TEAM_BASE* team, bool fall_back,
                                               bool include_humans) const {
    const uint8_t code = get_team_code(team);
    const RESPONSIBILITY_LIBRARY& library = responsibility_library();
    const TEAM_CONTAINER* chosen = this;
    if (const CLUB* parent = parent_of(*this)) {
        if (library.is_delegated_to_parent(kind, code)) {
            chosen = parent;
        } else if (library.may_follow_parent(kind)) {
            PERSON* own_manager = stored_manager(get_first_team());
            const auto* parent_first = dynamic_cast<const TEAM*>(parent->get_first_team());
            if (!(is_human(own_manager) && has_profile(own_manager)) && parent_first &&
                parent_first->has_human_manager(true, false))
                chosen = parent;
        }
    }
    if (chosen->in_game_data && chosen->in_game_data->responsibilities) {
        if (const RESPONSIBILITY_ENTRY* entry =
                RESPONSIBILITY_LIBRARY::find_entry(*chosen->in_game_data->responsibilities, kind, code)) {
            PERSON* person = get_entry_person(*entry);
            if (person && (include_humans || !is_human(person))) return person;
        }
    }
    return fall_back ? chosen->find_default_responsible_person(kind, code, team, include_humans) : nullptr;
}

PERSON* TEAM_CONTAINER::find_default_responsible_person(uint8_t kind, uint8_t team_code, const TEAM_BASE* team,
                                                        bool include_humans) const {
    int32_t group = 0;
    uint16_t preferred = 0;
    choose_default_job(kind, team_code, group, preferred);
    const RESPONSIBILITY_LIBRARY& library = responsibility_library();
    for (const uint16_t job : library.suitable_jobs(kind, team_code))
        if (PERSON* person = library.find_person(job, preferred, *this, team, include_humans)) return person;
    return nullptr;
}

TEAM_BASE* TEAM_CONTAINER::choose_default_job(uint8_t kind, uint8_t team_code, int32_t& job_group,
                                              uint16_t& job) const {
    const RESPONSIBILITY_LIBRARY& library = responsibility_library();
    const TEAM_PERSON_QUERIES& persons = person_queries();
    const auto conflicts = [&](uint16_t x) {
        return library.job_conflicts(kind, team_code, persons.get_job_group(x),
                                     get_team_for_code(persons.get_job_team_type(x)));
    };
    const auto answer = [&](uint16_t chosen) -> TEAM_BASE* {
        job = chosen;
        job_group = chosen ? persons.get_job_group(chosen) : 0;
        return chosen ? get_team_for_code(persons.get_job_team_type(chosen)) : nullptr;
    };
    // A default list's job for the kind and the adjusted code.
    const auto default_job = [&](const DATABASE_RECORD& owner, uint16_t& found) {
        uint8_t adjusted = team_code;
        if (!library.adjust_team_code(kind, adjusted)) return false;
        return library.find_default_job(owner, kind, adjusted, found);
    };
    job = 0;
    job_group = 0;
    const CLUB* club = as_club(this);
    const CLUB* parent = club && library.may_follow_parent(kind) ? club->get_parent_club() : nullptr;
    const TEAM_CONTAINER& list_owner = parent ? *static_cast<const TEAM_CONTAINER*>(parent) : *this;

    uint16_t chosen = 0;
    if (club) {
        uint8_t preference = 0;
        if (kind >= 150 && kind <= 156 && team_code == 0)
            preference = 39;
        else if (library.lists_kind_for_code(kind, team_code))
            preference = 40;
        if (preference != 0) {
            if (const PERSON* manager = persons.find_club_manager(*club)) {
                const PERSON* first_manager = stored_manager(get_first_team());
                if (persons.get_team_code_preference(*manager, preference) > 14 ||
                    (first_manager && persons.get_team_code_preference(*first_manager, preference) >= 15))
                    chosen = 4;
            }
            if (conflicts(chosen)) chosen = 0;
            if (chosen != 0) return answer(chosen);
        }
    }

    if (list_owner.in_game_data && list_owner.in_game_data->responsibilities) {
        uint8_t adjusted = team_code;
        if (library.adjust_team_code(kind, adjusted)) {
            for (const RESPONSIBILITY_ENTRY& entry : list_owner.in_game_data->responsibilities->entries) {
                if (entry.kind == kind && entry.team_code == adjusted) {
                    chosen = entry.job_code;
                    break;
                }
            }
        }
        if (conflicts(chosen)) chosen = 0;
        if (chosen != 0) return answer(chosen);
    }

    if (club) {
        const auto* first = dynamic_cast<const TEAM*>(get_first_team());
        const COMP* division = first && first->get_container() ? first->division.get() : nullptr;
        if (division) {
            if (default_job(*division, chosen) && conflicts(chosen)) chosen = 0;
            if (chosen != 0) return answer(chosen);
        }
    }

    if (const NATION* nation = get_container_nation()) {
        uint16_t found = 0;
        if (default_job(*nation, found)) {
            if (conflicts(found) || found == 100 || found == 4) return answer(0);
            return answer(found);
        }
    }
    return answer(chosen);
}

void TEAM_CONTAINER::set_responsibility(const PERSON* person, uint8_t kind, const TEAM_BASE* team) {
    if (!in_game_data || !in_game_data->responsibilities) return;
    const uint8_t code = get_team_code(team);
    uint16_t job = 0;
    if (person) {
        PERSON_CONTRACT_VIEW contract;
        const CLUB* club = as_club(this);
        const TEAM_CONTAINER* next = club ? club->get_next_affiliate_club() : nullptr;
        if (person_queries().get_contract(*person, *this, contract) ||
            (next && person_queries().get_contract(*person, *next, contract)))
            job = contract.job;
    }
    RESPONSIBILITY_LIST& list = *in_game_data->responsibilities;
    RESPONSIBILITY_ENTRY* entry = RESPONSIBILITY_LIBRARY::find_entry(list, kind, code);
    if (entry && !person) {
        entry->person = RESPONSIBILITY_ENTRY::VACANT;
        entry->person_is_index = 1;
        entry->job_code = job;
        return;
    }
    RESPONSIBILITY_LIBRARY::add_entry(list, kind, code, job, person);
}

void TEAM_CONTAINER::check_responsibilities() {
    if (!in_game_data || !in_game_data->responsibilities) return;
    const RESPONSIBILITY_LIBRARY& library = responsibility_library();
    const TEAM_PERSON_QUERIES& persons = person_queries();
    std::vector<RESPONSIBILITY_ENTRY>& entries = in_game_data->responsibilities->entries;
    const TEAM_BASE* first_team = get_first_team();
    PERSON* first_manager = stored_manager(first_team);

    // Entries no longer allowed, and people who no longer qualify.
    for (size_t i = entries.size(); i-- > 0;) {
        RESPONSIBILITY_ENTRY& entry = entries[i];
        bool remove = !is_responsibility_allowed(this, entry.kind);
        if (!remove && library.is_tied_to_active_team(entry.kind)) {
            const auto* team = dynamic_cast<const TEAM*>(get_team_for_code(entry.team_code));
            remove = team && !team->is_active_team();
        }
        if (remove) {
            entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        PERSON* person = get_entry_person(entry);
        if (!person) continue;
        PERSON_CONTRACT_VIEW contract;
        if (!persons.get_contract(*person, *this, contract)) {
            entry.vacate();
            continue;
        }
        const auto holds = [&contract](std::initializer_list<uint16_t> jobs) {
            return job_is(contract.job, jobs) || (contract.second_job != 0 && job_is(contract.second_job, jobs));
        };
        if (entry.kind == 138 && entry.team_code == 0 && holds({10, 11})) {
            entry.vacate();
        } else if (holds({4, 5, 24, 25, 70, 71, 84, 85}) && (entry.kind == 111 || entry.kind == 112)) {
            entry.vacate();
        } else if ((entry.kind == KIND_MANAGER || entry.kind == KIND_MATCH_MANAGER) &&
                   entry.team_code != NO_TEAM_CODE) {
            PERSON* manager = stored_manager(get_team_for_code(entry.team_code));
            if (manager && !is_human(manager) && manager != person) entry.vacate();
        }
        if (!entry.is_vacant() && has_profile(person) && first_manager != person) entry.vacate();
    }

    // Contract-held entries of a first team without a running division.
    if (first_team) {
        const auto* first = dynamic_cast<const TEAM*>(first_team);
        const COMP* division = first ? first->division.get() : nullptr;
        const bool without_league =
            !first_team->get_container() || !division || engine_host().is_comp_finished(*division);
        if (without_league)
            std::erase_if(entries, [](const RESPONSIBILITY_ENTRY& entry) {
                return entry.job_code == 62 || entry.job_code == 63;
            });
    }

    // Team codes: the group codes 38-42 become one entry per fitting team.
    const std::vector<TEAM_BASE*> counted = get_counted_teams();
    for (size_t i = 0; i < entries.size();) {
        RESPONSIBILITY_ENTRY entry = entries[i];
        const bool needs = library.needs_team(entry.kind);
        if (entry.team_code >= 38 && entry.team_code <= 42 && needs) {
            entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
            const PERSON* person = get_entry_person(entry);
            const TEAM_BASE* last = nullptr;
            for (const TEAM_BASE* team : counted)
                if (team && !is_disabled(team) && is_fitting_type(team->team_type)) last = team;
            for (const TEAM_BASE* team : counted) {
                if (!team || is_disabled(team) || !is_fitting_type(team->team_type)) continue;
                const uint8_t type = team->team_type;
                bool fits = false;
                switch (entry.team_code) {
                    case 38: fits = true; break;
                    case 39: fits = is_youth_code_type(type); break;
                    case 40: {
                        const auto* full = dynamic_cast<const TEAM*>(team);
                        fits = full && full->is_main_youth_team();
                        break;
                    }
                    case 41: fits = is_youth_code_type(type) && team == last; break;
                    default: fits = type != TEAM_TYPE_FIRST; break;
                }
                if (!fits) continue;
                RESPONSIBILITY_LIBRARY::add_entry(*in_game_data->responsibilities, entry.kind, type, entry.job_code,
                                                  person);
            }
            continue;
        }
        if (!needs) {
            entries[i].team_code = NO_TEAM_CODE;
            ++i;
            continue;
        }
        bool keep = false;
        if (entry.team_code != NO_TEAM_CODE) {
            const TEAM_BASE* team = get_team_for_code(entry.team_code);
            keep = team && (container_kind == KIND_NATION || !is_disabled(team));
        }
        if (keep)
            ++i;
        else
            entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
    }

    // Entries held through a contract job: re-checked against the contract.
    for (size_t i = entries.size(); i-- > 0;) {
        RESPONSIBILITY_ENTRY& entry = entries[i];
        PERSON* person = get_entry_person(entry);
        if (!person || !persons.get_staff_form(*person)) continue;
        const bool contract_job = entry.job_code == 62 || entry.job_code == 63;
        PERSON_CONTRACT_VIEW contract;
        if (!persons.get_contract(*person, *this, contract)) {
            if (contract_job) entry.job_code = 0;
            continue;
        }
        const uint16_t j1 = persons.get_job_code_at_team(contract.job, contract.team);
        const uint16_t j2 = contract.second_job ? persons.get_job_code_at_team(contract.second_job, contract.second_team)
                                                : uint16_t{0};
        if (j1 == 0 && j2 == 0) {
            if (contract_job) entry.job_code = 0;
            continue;
        }
        if (!contract_job) continue;
        const auto conflicts = [&](uint16_t x) {
            return library.job_conflicts(entry.kind, entry.team_code, persons.get_job_group(x),
                                         get_team_for_code(persons.get_job_team_type(x)));
        };
        const auto first_team_job = [](uint16_t job, const TEAM* team) {
            return (job == 16 || job == 17) && team && team->team_type == TEAM_TYPE_FIRST;
        };
        if (conflicts(entry.job_code))
            entry.vacate();
        else if (first_team_job(contract.job, contract.team) ||
                 (contract.second_job != 0 && first_team_job(contract.second_job, contract.second_team)))
            entry.job_code = 5;
        if (stored_manager(get_first_team())) {
            entry.vacate();
            entry.job_code = 0;
        } else if (conflicts(j1) || conflicts(j2)) {
            entry.vacate();
        }
    }
}

void TEAM_CONTAINER::fill_vacant_responsibilities(const PERSON* person) {
    if (!in_game_data || !in_game_data->responsibilities) return;
    const RESPONSIBILITY_LIBRARY& library = responsibility_library();
    RESPONSIBILITY_LIST& list = *in_game_data->responsibilities;
    for (size_t i = 0; i < list.entries.size(); ++i) {
        RESPONSIBILITY_ENTRY& entry = list.entries[i];
        const TEAM_BASE* team = get_team_for_code(entry.team_code);
        if (entry.team_code == NO_TEAM_CODE && library.needs_team(entry.kind)) {
            entry.team_code = 0;
            team = get_first_team();
        }
        PERSON* holder = get_entry_person(entry);
        if (person && team && holder && (entry.kind == KIND_MANAGER || entry.kind == KIND_MATCH_MANAGER)) {
            PERSON* manager = stored_manager(team);
            if ((is_human(person) || person == manager) && manager != holder) {
                entry.vacate();
                holder = nullptr;
            }
        }
        if (holder) continue;
        const std::vector<PERSON*> candidates = library.candidates(*this, entry.kind, team);
        const PERSON* chosen = candidates.empty() ? nullptr : candidates.front();
        if ((entry.flags & RESPONSIBILITY_ENTRY::FLAG_SECOND_CANDIDATE) && is_human(chosen))
            chosen = candidates.size() > 1 ? candidates[1] : nullptr;
        entry.flags = static_cast<uint8_t>(entry.flags & ~RESPONSIBILITY_ENTRY::FLAG_SECOND_CANDIDATE);
        if (chosen) {
            entry.person = static_cast<uint32_t>(chosen->table_index);
            entry.person_is_index = 1;
        }
    }
}

void TEAM_CONTAINER::release_responsibilities(const PERSON* person, bool all) {
    if (!in_game_data) return;
    if (in_game_data->responsibilities) {
        const TEAM_PERSON_QUERIES& persons = person_queries();
        std::vector<RESPONSIBILITY_ENTRY>& entries = in_game_data->responsibilities->entries;
        // With both a person and `all`, only what the person can no longer
        // hold.
        bool every_entry = !(all && person);
        bool person_lost_post = false;
        if (!every_entry) {
            PERSON_CONTRACT_VIEW contract;
            const bool has_contract = persons.get_contract(*person, *this, contract);
            const bool no_job = (contract.job <= 1) && (contract.second_job <= 1);
            const TEAM_CONTAINER* owner = contract.team ? contract.team->get_container() : nullptr;
            person_lost_post = !has_contract || no_job || !contract.team || contract.team->is_national() || !owner ||
                               ((persons.get_status_byte(*person) & 0x0E) == 0 &&
                                !persons.is_at_other_club(*person, *owner));
        }
        const bool human = is_human(person);
        for (size_t i = entries.size(); i-- > 0;) {
            RESPONSIBILITY_ENTRY& entry = entries[i];
            if (!every_entry && !person_lost_post && !RESPONSIBILITY_LIBRARY::is_personal(entry.kind)) continue;
            const PERSON* holder = get_entry_person(entry);
            if (person && human) {
                if (entry.flags & RESPONSIBILITY_ENTRY::FLAG_KEEP_VACANT)
                    entry.vacate();
                else
                    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
            } else if (person) {
                if (holder == person) entry.vacate();
            } else if (!holder) {
                entry.vacate();
            }
        }
    }
    check_responsibilities();
    fill_vacant_responsibilities(nullptr);
}

void TEAM_CONTAINER::update_responsibilities_for_person(const PERSON* person, const TEAM_BASE* team) {
    if (!in_game_data) return;
    if (!host().is_editor()) check_responsibilities();
    if (!person) return;
    if (!is_human(person)) {
        fill_vacant_responsibilities(person);
    } else if (team && team->team_type != TEAM_TYPE_FIRST) {
        assign_default_responsibilities(team, person);
    } else {
        ensure_responsibility_entries(person);
    }
}

namespace {

// The team code of a counted team; false for a team passed over.
bool counted_team_code(const TEAM_CONTAINER& container, const TEAM_BASE& team, uint8_t& code) {
    if (is_disabled(&team)) return false;
    if (team.team_type == TEAM_TYPE_LINKED) {
        code = 0;
        return true;
    }
    if (team.get_container() == &container) {
        code = team.team_type;
        return is_fitting_type(code);
    }
    const CLUB* owner = as_club(team.get_container());
    const CLUB* parent = owner ? owner->get_parent_club() : nullptr;
    if (!parent) return false;
    code = parent->get_next_affiliate_club() == owner ? 3 : 13;
    return true;
}

}  // namespace

void TEAM_CONTAINER::assign_default_responsibilities(const TEAM_BASE* team, const PERSON* person) {
    const auto* first = dynamic_cast<const TEAM*>(get_first_team());
    PERSON* manager = first ? first->get_stored_manager() : nullptr;
    if (!manager) return;
    const auto* given = dynamic_cast<const TEAM*>(team);
    PERSON* given_manager = given ? given->get_stored_manager() : nullptr;
    const bool allowed = has_profile(manager) || (given && given->team_type != TEAM_TYPE_FIRST &&
                                                  is_human(given_manager) && has_profile(given_manager));
    if (!allowed) return;
    RESPONSIBILITY_LIST& list = get_or_create_responsibilities();
    const RESPONSIBILITY_LIBRARY& library = responsibility_library();
    uint8_t code = NO_TEAM_CODE;
    const std::vector<TEAM_BASE*> counted = get_counted_teams();
    const bool counted_here = team && std::find(counted.begin(), counted.end(), team) != counted.end() &&
                              counted_team_code(*this, *team, code);
    for (const uint8_t kind : library.kinds()) {
        if (!is_responsibility_allowed(this, kind) || !library.needs_team(kind) || !counted_here) continue;
        RESPONSIBILITY_LIBRARY::add_entry(list, kind, code, 0, person);
    }
    fill_vacant_responsibilities(nullptr);
}

void TEAM_CONTAINER::ensure_responsibility_entries(const PERSON* person) {
    const auto* first = dynamic_cast<const TEAM*>(get_first_team());
    if (!first || !has_profile(first->get_stored_manager())) return;
    RESPONSIBILITY_LIST& list = get_or_create_responsibilities();
    const RESPONSIBILITY_LIBRARY& library = responsibility_library();
    const std::vector<TEAM_BASE*> counted = get_counted_teams();
    for (const uint8_t kind : library.kinds()) {
        if (!is_responsibility_allowed(this, kind)) continue;
        if (!library.needs_team(kind)) {
            RESPONSIBILITY_LIBRARY::add_entry(list, kind, NO_TEAM_CODE, 0, nullptr);
            continue;
        }
        for (const TEAM_BASE* team : counted) {
            uint8_t code = NO_TEAM_CODE;
            if (team && counted_team_code(*this, *team, code))
                RESPONSIBILITY_LIBRARY::add_entry(list, kind, code, 0, nullptr);
        }
    }
    fill_vacant_responsibilities(person);
}

void CLUB::clear_responsibilities() {
    if (in_game_data) in_game_data->responsibilities.reset();
}

bool CLUB::has_squad_responsibility(uint32_t which) const {
    if (!in_game_data || !in_game_data->responsibilities) return false;
    for (const RESPONSIBILITY_ENTRY& entry : in_game_data->responsibilities->entries) {
        if (entry.kind != KIND_MANAGER || entry.team_code != 0) continue;
        return ((which & 2) && entry.job_code == 63) || ((which & 1) && entry.job_code == 62);
    }
    return false;
}

}  // namespace db
