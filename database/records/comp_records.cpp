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
}

}  // namespace db
