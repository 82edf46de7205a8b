#pragma once
// The small accessors through which the editor and the competition engine
// reach the global database: records of fixed tables by table index (the
// table-index rule of record_keys.h) and by unique id, whole lists, the
// player list, club-link removal and the display names of record types.
// Every look-up answers none for what it cannot find and never logs.
#include <cstdint>
#include <vector>

#include "database/records/record_classes.h"
#include "generic/core/string.h"

namespace db {

class CLUB_LINK;
class FIXTURE_NAME;

CLUB* get_club_by_index(int32_t index);
INJURY* get_injury_by_index(int32_t index);
REGION* get_region_by_index(int32_t index);
WEATHER* get_weather_by_index(int32_t index);

AWARD* get_award_by_id(int32_t unique_id);
CITY* get_city_by_id(int32_t unique_id);
// Under the fixture-name lock, also for -1.
FIXTURE_NAME* get_fixture_name_by_id(int32_t unique_id);
CURRENCY_RECORD* get_currency_by_id(int32_t unique_id);
INJURY* get_injury_by_id(int32_t unique_id);
LOCAL_REGION* get_local_region_by_id(int32_t unique_id);
REGION* get_region_by_id(int32_t unique_id);
STADIUM* get_stadium_by_id(int32_t unique_id);
WEATHER* get_weather_by_id(int32_t unique_id);

// The database's player list: its length, and the player at a position
// (none outside it).
size_t get_player_count();
PERSON_PART* get_player_at(size_t position);
// The INJURY table's record list and its length; empty without the table.
size_t get_injury_count();
const std::vector<INJURY*>& get_injury_list();
const std::vector<REGION*>& get_region_list();
// The first record of the app-database table (the first active one with
// direct indexing off); none when the table is missing or empty.
DATABASE_RECORD* get_app_database_record();

// Takes the link out of its clubs and the database's list; a parent link
// (kinds 4-8, 20) stays while the test game runs. Freed when asked and it
// was listed.
void remove_club_link(CLUB_LINK* link, bool free);
// The first link from `club` to `linked_club` that is not protected (kinds
// 17 and 24, flag-word bit 30) unless forced.
void remove_link_between_clubs(const CLUB* club, const CLUB* linked_club, bool force);

// The record type's display name in the current language; empty for types
// without one and while no language is loaded.
vhcore::STRING& get_record_type_name(vhcore::STRING& out, int32_t record_type);

}  // namespace db
