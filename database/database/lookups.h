#pragma once
// Look-ups of the current database by unique id and by position. A
// position addresses a table's record vector (empty slots included); -1 and
// out-of-range positions give none, and so does a unique id of -1.
#include <cstdint>
#include <vector>

#include "database/records/record_classes.h"

namespace db {

COMP* find_comp_by_id(int32_t unique_id);
CLUB* find_club_by_id(int32_t unique_id);
LANGUAGE* find_language_by_id(int32_t unique_id);
PERSON* find_person_by_id(int32_t unique_id);
TEAM_BASE* find_team_by_id(int32_t unique_id);
NATION* find_nation_by_id(int32_t unique_id);

COMP* get_comp_by_index(int32_t index);
// With direct indexing off: the team table's active-list entry.
TEAM_BASE* get_team_by_index(int32_t index);
NATION* get_nation_by_index(int32_t index);
PERSON* get_person_by_index(int32_t index);

// Slots of the table's record vector, empty ones included.
uint64_t get_comp_count();
uint64_t get_city_count();
uint64_t get_team_count();
uint64_t get_continent_count();
uint64_t get_nation_count();

// The tables' record vectors themselves (empty when there is no database).
const std::vector<NATION*>& get_nation_records();
const std::vector<CLUB*>& get_club_records();

// Counts a player for his nation: one more in `counters` at the nation's
// table index and, while the test game has not started, in the nation's
// count of selected players. Nothing with `skip` or without a nation.
void count_selected_player(bool skip, const PERSON* person, std::vector<int32_t>& counters);

}  // namespace db
