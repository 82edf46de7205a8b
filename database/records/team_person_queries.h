#pragma once
// What the team and container queries ask of persons, staff and contracts.
// The person classes are scaffolds that know no contracts, jobs or staff
// attributes yet, so the default answers from what they hold (the human
// part, the staff part) and finds no contract; the person classes install
// their own answers once they carry them.
#include <array>
#include <cstdint>
#include <vector>

#include "database/records/record_reference.h"
#include "generic/dates/game/game_date.h"
#include "generic/object/typed_value.h"

namespace db {

class PERSON;
class TEAM;
class TEAM_CONTAINER;

// A person's contract with a club or nation as the team queries read it.
struct PERSON_CONTRACT_VIEW {
    uint16_t job = 0;
    TEAM* team = nullptr;
    uint16_t second_job = 0;  // 0: none
    TEAM* second_team = nullptr;
    uint8_t kind = 0;
};

// The staff record's attributes (51 signed bytes), its 'Ncra' value and the
// person's personality attributes.
struct STAFF_ATTRIBUTES {
    std::array<int8_t, 51> values{};
    int16_t ncra = 0;
    int8_t ppro = 0;
    int8_t pspo = 0;
    int8_t ptem = 0;
    int8_t pcvy = 0;
};

class TEAM_PERSON_QUERIES {
public:
    virtual ~TEAM_PERSON_QUERIES();
    // A human, user-controlled manager.
    virtual bool is_human(const PERSON& person) const;
    virtual PERSON* get_human_form(PERSON& person) const;
    virtual PERSON* get_staff_form(PERSON& person) const;
    // The human-manager profile exists.
    virtual bool has_human_profile(const PERSON& person) const;
    // The profile is not blocked and its linked object exists and answers
    // false to its test.
    virtual bool passes_human_profile(const PERSON& person) const;
    virtual bool get_contract(const PERSON& person, const TEAM_CONTAINER& container, PERSON_CONTRACT_VIEW& out) const;
    virtual bool get_staff_attributes(const PERSON& person, STAFF_ATTRIBUTES& out) const;
    // The people of a club or nation: its staff lists, each person once.
    virtual std::vector<PERSON*> collect_staff(const TEAM_CONTAINER& container) const;
    // The team type a job belongs to (255: none) and its job group.
    virtual uint8_t get_job_team_type(uint16_t job) const;
    virtual int32_t get_job_group(uint16_t job) const;
    // The job code of a contract job held at a team.
    virtual uint16_t get_job_code_at_team(uint16_t job, const TEAM* team) const;
    // The club's manager (his first or second job 4, 5, 24, 25, 70, 71, 84
    // or 85, else 68 or 69) and his preference value for a team code.
    virtual PERSON* find_club_manager(const TEAM_CONTAINER& club) const;
    virtual int32_t get_team_code_preference(const PERSON& person, uint8_t team_code) const;
    // The person's status byte and his other-club test for a club.
    virtual uint8_t get_status_byte(const PERSON& person) const;
    virtual bool is_at_other_club(const PERSON& person, const TEAM_CONTAINER& club) const;
    // Fills `change` with the change that gives the person the job at the
    // team ('Pjat' for a club team); false when it cannot.
    virtual bool build_job_change(bool club_team, const RECORD_KEY& person, const RECORD_KEY& team, uint16_t job,
                                  vhcore::RECORD& change) const;
    // In a running game, the object that stands for the person; none
    // without one.
    virtual PERSON* get_current_player_object(PERSON& person) const;
    // The person's present job code (for a national team its national-team
    // job); 16 without one.
    virtual uint16_t get_present_job(const PERSON& person, bool national) const;
    // What the squad-candidate list asks of a player of `team`, rated for
    // `rated_for` by `chooser`; false for a person without player data.
    struct PLAYER_FACTS {
        bool personal_relationship = false;  // kind 11 or 12 towards the team
        uint8_t contract_kind = 0;           // 1-5, 0 without a contract
        // For kind 1: his secondary club record confirms a kind-1 contract.
        bool secondary_confirms = false;
        bool absence_kind_25 = false;
        bool has_club_date = false;
        cvdate::VH_DATE club_date;
        bool handler_unavailable = false;  // the team handler's test
        bool has_absence = false;
        uint8_t absence_reason = 0;
        int32_t rating = 0;
    };
    virtual bool get_player_facts(const PERSON& player, const TEAM& team, const TEAM& rated_for,
                                  const PERSON* chooser, PLAYER_FACTS& out) const;
    // The non-player handler's rating of a member of staff for a job at a
    // team (0 in the editor) and the person's own job value.
    virtual int32_t rate_staff_for_job(const PERSON& staff, int32_t job, const TEAM& team) const;
    virtual int32_t get_own_job_value(const PERSON& person) const;
    // A person who is not an active player, and whether bit 7 of his
    // further data's status byte is set.
    virtual bool is_inactive(const PERSON& person) const;
    virtual bool has_further_status_bit_7(const PERSON& person) const;
    // The team of the person's second team query; none.
    virtual const TEAM* get_second_team(const PERSON& person) const;
    // The club's extra person list.
    virtual std::vector<PERSON*> get_club_extra_persons(const TEAM_CONTAINER& club) const;
    // The squad rating of a club's (or national team's) players for a
    // position group.
    virtual int32_t get_squad_rating(const TEAM_CONTAINER& container, int32_t group, int32_t flag) const;
};

// A member of staff's score for a role kind 0-5 (0 for any other).
int32_t score_staff_for_role(int32_t role_kind, const STAFF_ATTRIBUTES& staff);

TEAM_PERSON_QUERIES& person_queries();
// Not owned; null restores the default. Answers the previous one.
TEAM_PERSON_QUERIES* install_person_queries(TEAM_PERSON_QUERIES* replacement);

}  // namespace db
