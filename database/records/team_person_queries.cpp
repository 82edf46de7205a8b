#include "database/records/team_person_queries.h"

#include <algorithm>
#include <atomic>

#include "database/records/person_records.h"
#include "database/records/team_records.h"

namespace db {

namespace {

std::atomic<TEAM_PERSON_QUERIES*> installed{nullptr};

TEAM_PERSON_QUERIES& default_queries() {
    static TEAM_PERSON_QUERIES instance;
    return instance;
}

}  // namespace

TEAM_PERSON_QUERIES::~TEAM_PERSON_QUERIES() = default;

bool TEAM_PERSON_QUERIES::is_human(const PERSON& person) const { return person.get_human_part() != nullptr; }

PERSON* TEAM_PERSON_QUERIES::get_human_form(PERSON& person) const {
    return person.get_human_part() ? &person : nullptr;
}

PERSON* TEAM_PERSON_QUERIES::get_staff_form(PERSON& person) const {
    return person.get_part(PERSON_PART_NON_PLAYER) ? &person : nullptr;
}

bool TEAM_PERSON_QUERIES::has_human_profile(const PERSON&) const { return false; }

bool TEAM_PERSON_QUERIES::passes_human_profile(const PERSON&) const { return false; }

bool TEAM_PERSON_QUERIES::get_contract(const PERSON&, const TEAM_CONTAINER&, PERSON_CONTRACT_VIEW&) const {
    return false;
}

bool TEAM_PERSON_QUERIES::get_staff_attributes(const PERSON&, STAFF_ATTRIBUTES&) const { return false; }

std::vector<PERSON*> TEAM_PERSON_QUERIES::collect_staff(const TEAM_CONTAINER& container) const {
    std::vector<PERSON*> people;
    for (const std::vector<PERSON*>* list : {&container.staff_list_1, &container.staff_list_2, &container.staff_list_3})
        for (PERSON* person : *list)
            if (person && std::find(people.begin(), people.end(), person) == people.end()) people.push_back(person);
    return people;
}

uint8_t TEAM_PERSON_QUERIES::get_job_team_type(uint16_t) const { return 255; }

int32_t TEAM_PERSON_QUERIES::get_job_group(uint16_t) const { return 0; }

uint16_t TEAM_PERSON_QUERIES::get_job_code_at_team(uint16_t, const TEAM*) const { return 0; }

PERSON* TEAM_PERSON_QUERIES::find_club_manager(const TEAM_CONTAINER&) const { return nullptr; }

int32_t TEAM_PERSON_QUERIES::get_team_code_preference(const PERSON&, uint8_t) const { return 0; }

uint8_t TEAM_PERSON_QUERIES::get_status_byte(const PERSON&) const { return 0; }

bool TEAM_PERSON_QUERIES::is_at_other_club(const PERSON&, const TEAM_CONTAINER&) const { return false; }

bool TEAM_PERSON_QUERIES::build_job_change(bool, const RECORD_KEY&, const RECORD_KEY&, uint16_t, vhcore::RECORD&) const {
    return false;
}

PERSON* TEAM_PERSON_QUERIES::get_current_player_object(PERSON&) const { return nullptr; }

uint16_t TEAM_PERSON_QUERIES::get_present_job(const PERSON&, bool) const { return 16; }

bool TEAM_PERSON_QUERIES::get_player_facts(const PERSON&, const TEAM&, const TEAM&, const PERSON*, PLAYER_FACTS&) const {
    return false;
}

int32_t TEAM_PERSON_QUERIES::rate_staff_for_job(const PERSON&, int32_t, const TEAM&) const { return 0; }

int32_t TEAM_PERSON_QUERIES::get_own_job_value(const PERSON&) const { return 0; }

bool TEAM_PERSON_QUERIES::is_inactive(const PERSON& person) const { return person.as_actual_player_const() == nullptr; }

bool TEAM_PERSON_QUERIES::has_further_status_bit_7(const PERSON&) const { return false; }

const TEAM* TEAM_PERSON_QUERIES::get_second_team(const PERSON&) const { return nullptr; }

std::vector<PERSON*> TEAM_PERSON_QUERIES::get_club_extra_persons(const TEAM_CONTAINER&) const { return {}; }

int32_t TEAM_PERSON_QUERIES::get_squad_rating(const TEAM_CONTAINER&, int32_t, int32_t) const { return 0; }

TEAM_PERSON_QUERIES& person_queries() {
    TEAM_PERSON_QUERIES* current = installed.load(std::memory_order_acquire);
    return current ? *current : default_queries();
}

TEAM_PERSON_QUERIES* install_person_queries(TEAM_PERSON_QUERIES* replacement) {
    return installed.exchange(replacement, std::memory_order_acq_rel);
}

}  // namespace db
