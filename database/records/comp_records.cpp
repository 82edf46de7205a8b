#include "database/records/comp_records.h"

namespace db {

ATTACHED_FIXTURE::~ATTACHED_FIXTURE() = default;

TEAM_FUTURE_FIXTURE* allocate_team_future_fixture() { return allocate_record<TEAM_FUTURE_FIXTURE>(); }

void free_team_future_fixture(TEAM_FUTURE_FIXTURE* entry) { free_to_pool(entry); }

void FIXTURE_RECORD::clean_up() {
    if (owns_links) {
        if (fixture) fixture->destroy(1);
        if (future_fixture) free_team_future_fixture(future_fixture);
    }
    fixture = nullptr;
    future_fixture = nullptr;
    further_link = nullptr;
    owns_links = 0;
}

void FIXTURE_RECORD::bind_fixture(ATTACHED_FIXTURE* owned_fixture) {
    clean_up();
    fixture = owned_fixture;
    owns_links = owned_fixture ? 1 : 0;
}

void FIXTURE_RECORD::bind_future_fixture(TEAM_FUTURE_FIXTURE* owned_entry, DATABASE_RECORD* team) {
    clean_up();
    future_fixture = owned_entry;
    if (owned_entry) owned_entry->team = team;
    owns_links = owned_entry ? 1 : 0;
}

cvdate::VH_DATE FIXTURE_RECORD::get_date() const {
    if (fixture) return fixture->get_date();
    if (future_fixture) return future_fixture->date;
    return cvdate::VH_DATE();
}

bool FIXTURE_RECORD::involves_team(const DATABASE_RECORD* team) const {
    if (!team) return false;
    if (fixture) return fixture->get_home_team() == team || fixture->get_away_team() == team;
    return future_fixture && future_fixture->team == team;
}

}  // namespace db
