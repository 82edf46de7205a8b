// A team's remaining record operations: the record that answers a property
// the team does not hold, its export codes and kind, and its squad
// candidates.
#include <algorithm>

#include "database/host/database_host.h"
#include "database/records/comp_records.h"
#include "database/records/context_values.h"
#include "database/records/database.h"
#include "database/records/database_table.h"
#include "database/records/person_records.h"
#include "database/records/team_person_queries.h"
#include "database/records/record_reference.h"
#include "database/records/small_records.h"
#include "database/records/team_records.h"
#include "database/records/team_unit.h"

namespace db {

using vhcore::TYPED_LIST;
using vhcore::TYPED_VALUE;
using vhcore::make_four_char_code;

namespace {

constexpr FOUR_CHAR_CODE code(const char (&text)[5]) { return make_four_char_code(text); }

// The team whose name codes answer through the club of the same id.
constexpr int32_t CLUB_NAMED_TEAM_ID = 145174;
constexpr int32_t DIVISION_RECORD_NATION_ID = 390;
constexpr size_t SQUAD_SIZE = 30;
constexpr size_t SQUAD_MINIMUM = 11;

bool is_container_code(FOUR_CHAR_CODE property) {
    switch (property) {
        case code("BeAy"): case code("Cfap"): case code("Cfmr"): case code("Cfrt"): case code("Cilb"):
        case code("Clep"): case code("Crmb"): case code("Csvp"): case code("Ctbu"): case code("FiLi"):
        case code("SeSu"): case code("TCAL"): case code("TCaI"): case code("TCaL"): case code("TCcs"):
        case code("TCem"): case code("TCkN"): case code("TCmg"): case code("TCsC"): case code("TCsL"):
        case code("TCst"): case code("Tcon"): case code("Tcot"): case code("ccno"): case code("dsub"):
        case code("edyr"): case code("hier"): case code("link"): case code("nbgc"): case code("nfgc"):
        case code("nolc"): case code("seov"): case code("styr"):
            return true;
        default:
            return false;
    }
}

bool is_name_code(FOUR_CHAR_CODE property) {
    switch (property) {
        case code("TClg"): case code("TCln"): case code("TCna"): case code("TCsg"): case code("TCsn"):
        case code("Tftm"):
            return true;
        default:
            return false;
    }
}

bool is_picture_code(FOUR_CHAR_CODE property) {
    switch (property) {
        case code("hgpc"): case code("icnp"): case code("ktgb"): case code("logo"): case code("mbpc"):
        case code("mnpc"): case code("prpc"): case code("sbpc"): case code("scpc"): case code("smpc"):
            return true;
        default:
            return false;
    }
}

}  // namespace

DATABASE_RECORD* TEAM::get_property_record(FOUR_CHAR_CODE property) const {
    TEAM_CONTAINER* owner = get_container();
    const auto naming_record = [&]() -> DATABASE_RECORD* {
        if (unique_id == CLUB_NAMED_TEAM_ID) {
            const DATABASE_BASE* database = DATABASE_BASE::get_instance_pointer();
            DATABASE_TABLE_BASE* clubs = database ? database->get_table(RECORD_TYPE_CLUB) : nullptr;
            if (DATABASE_RECORD* club = clubs ? clubs->find_by_id(CLUB_NAMED_TEAM_ID) : nullptr) return club;
        }
        return owner;
    };
    if (is_container_code(property)) return owner;
    if (is_name_code(property)) return naming_record();
    if (is_picture_code(property)) return TEAM_BASE::get_property_record(property);
    if (property == code("team") || property == code("teaX")) {
        if (DATABASE_RECORD* context = get_context_team_container_record()) return context;
        return naming_record();
    }
    if (is_national()) {
        const NATION* nation = get_nation();
        return nation ? nation->continent : nullptr;
    }
    const CLUB* club = get_club();
    if (!club) return nullptr;
    COMP* league = division.get();
    if (league) {
        const RUNNING_COMP* running = engine_host().get_running_comp(*league);
        if (running && running->is_active()) return league;
        if (club->nation && club->nation->unique_id == DIVISION_RECORD_NATION_ID) return league;
    }
    return club->nation;
}

FOUR_CHAR_CODE TEAM::get_handler_value() const {
    // The team handler's test answers no in the editor and until the game
    // side installs a handler.
    constexpr bool handler_marks = false;
    return (status_flags & STATUS_DISABLED) && handler_marks ? code("TeFi") : code("TeSq");
}

bool TEAM::collect_xsub_values(TYPED_LIST& out) const {
    const TEAM_CONTAINER* owner = get_container();
    if (!owner) return true;
    for (const TEAM_BASE* team : owner->teams)
        if (const auto* full = dynamic_cast<const TEAM*>(team); full && full->get_nation()) full->get_max_age();
    for (const TEAM_BASE* team : owner->affiliate_teams)
        if (const auto* full = dynamic_cast<const TEAM*>(team); full && full->get_nation()) full->get_max_age();
    const auto add = [&out](const char (&text)[5]) { out.push_back_moved(TYPED_VALUE(static_cast<unsigned>(code(text)))); };
    const DATABASE_RECORD* human = get_context_hhum_person();
    if (owner->container_kind == TEAM_CONTAINER::KIND_NATION) {
        if (human && human != get_manager()) add("TeMt");
    } else if (owner->teams.empty() || owner->get_first_team() != this) {
        add("TeMt");
    }
    // The human manager's contract and national-team posts come with the
    // person records; without them the export codes follow.
    add("atan");
    add("sddh");
    add("glan");
    add("shan");
    return true;
}

void TEAM::collect_players(std::vector<SQUAD_CANDIDATE>& out, bool all, std::vector<PERSON*>* unavailable,
                           const TEAM* other, const PERSON* chooser) const {
    const TEAM& rated_for = other ? *other : *this;
    const PERSON* rater = chooser ? chooser : get_manager();
    const PERSON* excluded = rated_for.get_manager();
    const TEAM_PERSON_QUERIES& persons = person_queries();
    const cvdate::VH_DATE today = get_current_game_date();
    const size_t first_own = out.size();
    for (PERSON_PART* part : players) {
        PERSON* player = part ? part->get_person() : nullptr;
        if (!player || player == excluded) continue;
        TEAM_PERSON_QUERIES::PLAYER_FACTS facts;
        if (!persons.get_player_facts(*player, *this, rated_for, rater, facts) || facts.personal_relationship)
            continue;
        int32_t status = 0;
        bool ever_unavailable = false;
        const auto set = [&](int32_t value) {
            status = value;
            ever_unavailable |= value != 0;
        };
        if (facts.contract_kind == 1) set(facts.secondary_confirms ? 0 : 5);
        if (facts.contract_kind == 2 || facts.contract_kind == 4) set(6);
        if (facts.absence_kind_25) set(1);
        const bool is_captain = captain.get() == player;
        const bool is_vice_captain = vice_captain.get() == player;
        if (!is_national() && !is_captain && facts.has_club_date && facts.club_date.minus_days(186) < today) set(2);
        if (!is_captain && !is_vice_captain) {
            if (facts.handler_unavailable) {
                set(3);
                if (unavailable) unavailable->push_back(player);
            }
            if (facts.has_absence && facts.absence_reason != 31)
                set(facts.absence_reason >= 26 && facts.absence_reason <= 40 ? 10 : 4);
        }
        if (!all && ever_unavailable) continue;
        out.push_back({player, status, facts.rating});
    }
    const TEAM_CONTAINER* owner = get_container();
    if (out.size() - first_own < SQUAD_MINIMUM && owner) {
        const auto position = std::find(owner->teams.begin(), owner->teams.end(), this);
        if (position != owner->teams.end() && position + 1 != owner->teams.end())
            if (const auto* next = dynamic_cast<const TEAM*>(*(position + 1)))
                next->collect_players(out, all, unavailable, &rated_for, nullptr);
    }
    if (other && other != this) return;
    const auto better = [](const SQUAD_CANDIDATE& a, const SQUAD_CANDIDATE& b) { return a.rating > b.rating; };
    const auto begin = out.begin() + static_cast<std::ptrdiff_t>(first_own);
    if (out.size() - first_own <= SQUAD_SIZE) {
        std::sort(begin, out.end(), better);
        return;
    }
    std::partial_sort(begin, begin + SQUAD_SIZE, out.end(), better);
    // Past the best thirty only the captain and the vice-captain stay.
    const PERSON* kept_captain = captain.get();
    const PERSON* kept_vice = vice_captain.get();
    out.erase(std::remove_if(begin + SQUAD_SIZE, out.end(),
                             [&](const SQUAD_CANDIDATE& entry) {
                                 return entry.player != kept_captain && entry.player != kept_vice;
                             }),
              out.end());
}

size_t TEAM::select_players(std::vector<PERSON*>& out, bool include_inactive, bool sort) const {
    out.reserve(out.size() + players.size());
    const TEAM_PERSON_QUERIES& persons = person_queries();
    for (PERSON_PART* part : players) {
        PERSON* person = part ? part->get_person() : nullptr;
        if (!person) continue;
        if (!persons.is_inactive(*person) || (include_inactive && !persons.has_further_status_bit_7(*person)))
            out.push_back(person);
    }
    if (sort) sort_persons_by_name(out, vhcore::STRING("reversed"));
    return out.size();
}

bool TEAM::add_team_references(TYPED_LIST& out) const {
    std::vector<PERSON*> selected;
    select_players(selected, true, true);
    for (const PERSON* person : selected) out.push_back_moved(record_reference_value(person->get_reference()));
    return true;
}

size_t TEAM::collect_team_people(std::vector<PERSON*>& out, bool skip_club_list) const {
    const TEAM_CONTAINER* owner = get_container();
    if (!owner) return 0;
    const size_t before = out.size();
    const TEAM_PERSON_QUERIES& persons = person_queries();
    const bool club_team = !is_national();
    if (!skip_club_list && club_team)
        for (PERSON* person : persons.get_club_extra_persons(*owner)) out.push_back(person);
    if (PERSON* stored = manager.get()) out.push_back(stored);
    const auto contract_of = [&](const PERSON& person, PERSON_CONTRACT_VIEW& contract) {
        return persons.get_contract(person, *owner, contract);
    };
    const auto job_here = [this](const PERSON_CONTRACT_VIEW& contract, std::initializer_list<uint16_t> jobs) {
        return contract.team == this && std::find(jobs.begin(), jobs.end(), contract.job) != jobs.end();
    };
    for (PERSON* person : owner->staff_list_2) {
        if (!person) continue;
        PERSON_CONTRACT_VIEW contract;
        const bool has_contract = contract_of(*person, contract);
        if (has_contract && (contract.job == 16 || contract.job == 17)) continue;
        if (person->get_current_team() == this) out.push_back(person);
        if (persons.get_second_team(*person) == this) out.push_back(person);
        if (has_contract && job_here(contract, {60, 61, 62, 63})) out.push_back(person);
    }
    for (PERSON* person : owner->staff_list_1) {
        if (!person) continue;
        if (person->get_current_team() == this) out.push_back(person);
        PERSON_CONTRACT_VIEW contract;
        if (!contract_of(*person, contract)) continue;
        if (job_here(contract, {12, 13, 46, 47}) || job_here(contract, {38, 39, 46, 47}) ||
            job_here(contract, {40, 41, 48, 49}))
            out.push_back(person);
    }
    for (PERSON* person : owner->staff_list_3) {
        if (!person) continue;
        if (person->get_current_team() == this) out.push_back(person);
        PERSON_CONTRACT_VIEW contract;
        if (!club_team || !contract_of(*person, contract)) continue;
        if (job_here(contract, {14, 15, 44, 45}) || job_here(contract, {58, 59, 60, 61, 62, 63}) ||
            job_here(contract, {88, 89}) || job_here(contract, {86, 87}))
            out.push_back(person);
    }
    return out.size() - before;
}

void TEAM::collect_related_objects(TYPED_LIST& out) const {
    // The stadium, else the first team's along the chain.
    const STADIUM* found = stadium.get();
    const TEAM* step = this;
    while (!found && step) {
        const TEAM_CONTAINER* owner = step->get_container();
        const auto* first = owner ? dynamic_cast<const TEAM*>(owner->get_first_team()) : nullptr;
        if (!first || first == step) break;
        found = first->stadium.get();
        step = first;
    }
    if (found) {
        out.push_back_moved(record_reference_value(found->get_reference()));
        TYPED_VALUE city;
        record_to_typed_value(found->city, city);
        out.push_back_moved(std::move(city));
    }
    std::vector<PERSON*> people;
    collect_team_people(people, false);
    for (const PERSON* person : people) out.push_back_moved(record_reference_value(person->get_reference()));
    for (PERSON_PART* part : players)
        if (const PERSON* person = part ? part->get_person() : nullptr)
            out.push_back_moved(record_reference_value(person->get_reference()));
}

void TEAM::get_team_property_value(TYPED_LIST& out) const {
    TYPED_VALUE value;
    if (!get_property(code("team"), value) || !value.is_list()) return;
    const DATABASE_BASE* database = DATABASE_BASE::get_instance_pointer();
    DATABASE_TABLE_BASE* teams = database ? database->get_table(RECORD_TYPE_TEAM) : nullptr;
    if (!teams) return;
    const TYPED_LIST& entries = value.get_list();
    for (size_t index = 0; index < entries.size(); ++index) {
        const TYPED_VALUE* entry = entries.slot(index);
        if (!entry || !entry->is_record() || !entry->get_record().has(code("Ttea"))) continue;
        const RECORD_KEY key = typed_value_get_record_key(*entry, code("Ttea"));
        const DATABASE_RECORD* team = key.unique_id >= 0 ? teams->find_by_key(key) : nullptr;
        if (team && team != this) out.push_back_moved(record_reference_value(team->get_reference()));
    }
}

}  // namespace db
