#pragma once
// League-body clubs and the fix-ups of freshly loaded extractor data.
// Competitions and teams refer to the bodies that run leagues as clubs: one
// `LEAGUE_BODY_CLUB` per nation that has a continent, and fixed ones for
// the bodies of single competitions (2000000000 for competition 40,
// 2000000001 for 100000023, 2000000002 for 20502998).
#include <cstdint>

#include "database/database/database.h"

namespace db {

inline constexpr int32_t LEAGUE_BODY_CLUB_OF_COMP_40 = 2000000000;
inline constexpr int32_t LEAGUE_BODY_CLUB_OF_FIX_MARKER = 2000000001;
inline constexpr int32_t LEAGUE_BODY_CLUB_OF_COMP_20502998 = 2000000002;
inline constexpr int32_t FIX_MARKER_COMP = 100000023;

// The fixed league bodies (main edition), then one per nation with a
// continent, with fresh ids from the shared club range.
void create_league_body_clubs(DATABASE& database);
// The league body of that id (made when missing) stands for the
// competition, taking its nation. A plain club that already has the id is
// left alone and no second club is made (logged).
void link_league_body_club(DATABASE& database, int32_t comp_unique_id, int32_t club_unique_id);
// Each nation's league body gets copies of the nation's first and away
// kits (kits it has stay; a second call copies again).
void give_league_bodies_nation_kits(DATABASE& database);
// Applies the changes put aside while the tables loaded, then empties the
// list. Changes put aside again while they are applied are applied in
// further rounds (at most DEFERRED_REPLAY_ROUNDS; what remains is logged
// and dropped).
inline constexpr int DEFERRED_REPLAY_ROUNDS = 8;
void replay_deferred_changes(DATABASE& database);
// Runs the change-file lines put aside while the tables loaded (no file
// name, line -1, no reports); lines put aside again stay for the next replay.
void replay_deferred_edt_lines(DATABASE& database);
// The editor's fixed corrections of extracted data, with the change
// archives' main pass when asked. Nothing happens once league body
// 2000000001 has its competition.
void apply_post_load_fixes(DATABASE& database, bool load_archives);

// The container's team of a kind: with team id -1 its own (made and added to
// the team table when it has none), else the team of that id attached to it
// as that kind. None when the id names no team.
TEAM_BASE* get_or_create_team(DATABASE& database, TEAM_CONTAINER& container, uint8_t kind, bool flag,
                              int32_t team_unique_id);

}  // namespace db
