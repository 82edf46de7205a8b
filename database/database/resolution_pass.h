#pragma once
// The reference steps the loaders run on single start-data tables right
// after reading them: each walks the table's records with the table's
// resolved status as it stands, then sets the status to the database's
// load resolve flags.
namespace db {

class DATABASE;
class DATABASE_TABLE_BASE;

void resolve_derbies(DATABASE_TABLE_BASE& table, DATABASE& database);
void resolve_start_award_history(DATABASE_TABLE_BASE& table, DATABASE& database);
void resolve_start_injuries(DATABASE_TABLE_BASE& table, DATABASE& database);
// Start confidence and start bans.
void resolve_start_person_refs(DATABASE_TABLE_BASE& table, DATABASE& database);
void resolve_start_club_debts(DATABASE_TABLE_BASE& table, DATABASE& database);
void resolve_start_club_staff_job_status(DATABASE_TABLE_BASE& table, DATABASE& database);
void resolve_start_manager_hof(DATABASE_TABLE_BASE& table, DATABASE& database);
void resolve_start_team_cup_history(DATABASE_TABLE_BASE& table, DATABASE& database);
void resolve_start_team_league_history(DATABASE_TABLE_BASE& table, DATABASE& database);
void resolve_start_average_points(DATABASE_TABLE_BASE& table, DATABASE& database);
void resolve_start_reserve_teams(DATABASE_TABLE_BASE& table, DATABASE& database);
void resolve_start_player_happiness(DATABASE_TABLE_BASE& table, DATABASE& database);
void resolve_start_media_expectations(DATABASE_TABLE_BASE& table, DATABASE& database);
void resolve_start_vision_objectives(DATABASE_TABLE_BASE& table, DATABASE& database);

}  // namespace db
