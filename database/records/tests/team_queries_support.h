#pragma once
// Shared by the team query tests: fake persons, a fake competition engine
// and a fixture that builds clubs, teams, people and club links.
#include <map>
#include <set>

#include "database/records/club_link.h"
#include "database/records/comp_records.h"
#include "database/records/person_records.h"
#include "database/records/team_person_queries.h"
#include "database/records/team_records.h"
#include "database/records/tests/records_test_support.h"

namespace db::testing {

class FAKE_PERSONS final : public TEAM_PERSON_QUERIES {
public:
    bool is_human(const PERSON& person) const override { return humans.count(&person) != 0; }
    PERSON* get_human_form(PERSON& person) const override { return is_human(person) ? &person : nullptr; }
    PERSON* get_staff_form(PERSON& person) const override { return &person; }
    bool has_human_profile(const PERSON& person) const override { return profiles.count(&person) != 0; }
    bool passes_human_profile(const PERSON& person) const override { return has_human_profile(person); }
    bool get_contract(const PERSON& person, const TEAM_CONTAINER&, PERSON_CONTRACT_VIEW& out) const override {
        const auto found = contracts.find(&person);
        if (found == contracts.end()) return false;
        out = found->second;
        return true;
    }
    bool get_staff_attributes(const PERSON& person, STAFF_ATTRIBUTES& out) const override {
        const auto found = staff.find(&person);
        if (found == staff.end()) return false;
        out = found->second;
        return true;
    }
    int32_t get_squad_rating(const TEAM_CONTAINER&, int32_t, int32_t) const override { return squad_rating; }
    uint8_t get_job_team_type(uint16_t job) const override {
        const auto found = job_team_types.find(job);
        return found == job_team_types.end() ? 255 : found->second;
    }
    uint16_t get_job_code_at_team(uint16_t job, const TEAM*) const override { return job; }

    std::set<const PERSON*> humans;
    std::set<const PERSON*> profiles;
    std::map<const PERSON*, PERSON_CONTRACT_VIEW> contracts;
    std::map<const PERSON*, STAFF_ATTRIBUTES> staff;
    std::map<uint16_t, uint8_t> job_team_types;
    int32_t squad_rating = 0;
};

class FAKE_RUNNING_COMP final : public RUNNING_COMP {
public:
    COMP* get_record() const override { return record; }
    uint8_t get_running_type() const override { return type; }
    RUNNING_COMP* get_parent() const override { return parent; }
    bool is_active() const override { return active; }
    uint16_t get_season_year() const override { return season_year; }
    bool get_end_date(cvdate::VH_DATE& out) const override {
        out = end;
        return has_end;
    }
    int32_t count_teams() const override { return teams; }
    int32_t count_stages() const override { return static_cast<int32_t>(stages.size()); }
    bool has_league_stage(int32_t index) const override { return stages[static_cast<size_t>(index)].exists; }
    bool is_league_stage_complete(int32_t index) const override {
        return stages[static_cast<size_t>(index)].complete;
    }
    bool get_league_stage_pair_data(int32_t index, const TEAM&, STAGE_PAIR_DATA& out) const override {
        out = stages[static_cast<size_t>(index)].data;
        return stages[static_cast<size_t>(index)].answers;
    }
    bool get_stats(COMP*& competition, uint8_t& stage) const override {
        competition = stats_comp;
        stage = stats_stage;
        return stats_comp != nullptr;
    }

    struct STAGE {
        bool exists = true;
        bool complete = false;
        bool answers = true;
        STAGE_PAIR_DATA data;
    };
    COMP* record = nullptr;
    uint8_t type = 0;
    RUNNING_COMP* parent = nullptr;
    bool active = true;
    uint16_t season_year = 0;
    cvdate::VH_DATE end;
    bool has_end = false;
    int32_t teams = -1;
    std::vector<STAGE> stages;
    COMP* stats_comp = nullptr;
    uint8_t stats_stage = 0;
};

class FAKE_ENGINE_HOST final : public ENGINE_HOST {
public:
    RUNNING_COMP* get_running_comp(const COMP& competition) const override {
        for (FAKE_RUNNING_COMP* instance : running)
            if (instance->record == &competition) return instance;
        return nullptr;
    }
    bool is_comp_in_progress(const COMP& competition) const override { return in_progress.count(&competition) != 0; }
    bool is_table_entry_active(const void* table_object, const COMP&) const override {
        return table_object != nullptr;
    }
    int32_t get_table_position(const void* table_object) const override {
        return table_object ? *static_cast<const int32_t*>(table_object) : -1;
    }
    uint8_t get_stored_position(const COMP&, const void*, const void*) const override { return stored_position; }

    std::vector<FAKE_RUNNING_COMP*> running;
    std::set<const COMP*> in_progress;
    uint8_t stored_position = 0;
};

class TeamQueriesTest : public DatabaseFixture {
protected:
    void SetUp() override {
        DatabaseFixture::SetUp();
        previous_persons = install_person_queries(&persons);
        previous_engine = install_engine_host(&engine);
    }
    void TearDown() override {
        for (CLUB_LINK* link : links) link->destroy();
        install_person_queries(previous_persons);
        install_engine_host(previous_engine);
        DatabaseFixture::TearDown();
    }
    template <class T>
    T* add(int32_t type, int32_t unique_id) {
        T* record = T::create();
        record->unique_id = unique_id;
        database->get_table(type)->add_record(record);
        return record;
    }
    CLUB* club(int32_t unique_id) { return add<CLUB>(RECORD_TYPE_CLUB, unique_id); }
    TEAM* team_of(TEAM_CONTAINER& container, uint8_t type, int32_t unique_id) {
        TEAM* team = add<TEAM>(RECORD_TYPE_TEAM, unique_id);
        team->team_type = type;
        team->container = &container;
        team->container_kind = container.container_kind;
        container.insert_team(*team);
        return team;
    }
    PERSON* person(int32_t unique_id) { return add<ACTUAL_PLAYER>(RECORD_TYPE_PERSON, unique_id); }
    // A link whose second club is `child` and first club `parent`.
    CLUB_LINK* link(CLUB& parent, CLUB& child, uint8_t kind, uint32_t flags = 0) {
        CLUB_LINK* made = CLUB_LINK::create();
        made->first_club = RECORD_FIELD(&parent);
        made->second_club = RECORD_FIELD(&child);
        made->kind = kind;
        made->flags = flags;
        parent.links.push_back(made);
        child.links.push_back(made);
        links.push_back(made);
        return made;
    }

    FAKE_PERSONS persons;
    FAKE_ENGINE_HOST engine;
    TEAM_PERSON_QUERIES* previous_persons = nullptr;
    ENGINE_HOST* previous_engine = nullptr;
    std::vector<CLUB_LINK*> links;
};

}  // namespace db::testing
