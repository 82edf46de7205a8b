#include "database/records/start_data_records.h"

#include "database/records/database.h"
#include "database/records/database_table.h"
#include "database/records/team_records.h"

namespace db {

void STARTING_AVERAGE_POINTS::resolve_team(DATABASE& database) {
    const DATABASE_TABLE_BASE* teams = database.get_table(RECORD_TYPE_TEAM);
    if (!teams || !teams->is_populated()) return;
    team = nullptr;
    if (teams->get_count() == 0 || team_index < 0) return;
    const int32_t slot = teams->map_old_table_index(team_index);
    if (slot < 0) return;
    team = dynamic_cast<TEAM_BASE*>(teams->get_record(slot));
}

void STARTING_MEDIA_EXPECTATIONS::clean_up() {
    for (MEDIA_SOURCE_EXPECTATION* entry : expectations) free_to_pool(entry);
    release_plain_list(expectations);
}

MEDIA_SOURCE_EXPECTATION* STARTING_MEDIA_EXPECTATIONS::add_expectation() {
    expectations.push_back(allocate_record<MEDIA_SOURCE_EXPECTATION>());
    return expectations.back();
}

}  // namespace db
