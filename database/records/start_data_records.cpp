#include "database/records/start_data_records.h"

#include "database/records/database.h"
#include "database/records/database_table.h"
#include "database/records/team_records.h"

namespace db {

void STARTING_AVERAGE_POINTS::resolve_team(DATABASE_BASE& database) {
    const DATABASE_TABLE_BASE* teams = database.get_table(RECORD_TYPE_TEAM);
    if (!teams || !teams->is_populated()) return;
    team = nullptr;
    if (teams->get_count() == 0 || team_index < 0) return;
    const int32_t slot = teams->map_old_table_index(team_index);
    if (slot < 0) return;
    team = dynamic_cast<TEAM_BASE*>(teams->get_record(slot));
}

bool STARTING_AWARD_HISTORY::resolve_record_references(DATABASE_BASE& database, bool, uint8_t status) {
    bool resolved = database.resolve_award_pointer(award, status);
    for (RECORD_FIELD& person : persons) resolved = database.resolve_person_pointer(person, status) && resolved;
    for (RECORD_FIELD& nation : nations) resolved = database.resolve_nation_pointer(nation, status) && resolved;
    return resolved;
}

bool STARTING_TEAM_CUP_HISTORY::resolve_record_references(DATABASE_BASE& database, bool, uint8_t status) {
    bool resolved = database.resolve_comp_pointer(comp, status);
    resolved = database.resolve_team_pointer(team, status) && resolved;
    for (RECORD_FIELD& stage : stage_names) resolved = database.resolve_stage_name_pointer(stage, status) && resolved;
    resolved = database.resolve_comp_pointer(second_comp, status) && resolved;
    return database.resolve_team_pointer(second_team, status) && resolved;
}

void STARTING_MEDIA_EXPECTATIONS::clean_up() {
    for (MEDIA_SOURCE_EXPECTATION* entry : expectations) free_to_pool(entry);
    release_plain_list(expectations);
}

MEDIA_SOURCE_EXPECTATION* STARTING_MEDIA_EXPECTATIONS::add_expectation() {
    expectations.push_back(allocate_record<MEDIA_SOURCE_EXPECTATION>());
    return expectations.back();
}

bool load_start_data(DATABASE_TABLE<STARTING_AVERAGE_POINTS>& table,
                     const START_DATA_VISITOR<STARTING_AVERAGE_POINTS>& visitor, bool visit_existing,
                     bool load_from_file) {
    return load_start_data_table<STARTING_AVERAGE_POINTS>(
        table, visitor, visit_existing, load_from_file,
        [](STARTING_AVERAGE_POINTS& record, DATABASE_BASE& database) { record.resolve_team(database); });
}

bool load_start_data(DATABASE_TABLE<STARTING_RESERVE_TEAM>& table,
                     const START_DATA_VISITOR<STARTING_RESERVE_TEAM>& visitor, bool visit_existing,
                     bool load_from_file) {
    return load_start_data_table<STARTING_RESERVE_TEAM>(
        table, visitor, visit_existing, load_from_file,
        [](STARTING_RESERVE_TEAM& record, DATABASE_BASE&) { record.resolve_references(); });
}

}  // namespace db
