#pragma once
// A test save's database: "game_db" ".dat" in the test's archive (or any
// folder), read into a freshly reset database in eleven stages, and the
// save's playing and non-playing history ("pl_hist" / "non_pl_hist" ".dat",
// one file each or list files) taken into the working lists. No part of the
// program writes a test save; the writer serves the sample world, tests
// and fuzzing.
//
// Layout after the data-file header (any type, version 3036-3506): the
// simple variables (game mode), the saved-game flags byte, table blocks
// (award, city; club; comp, continent, currency, injury, media source,
// language; nation), the three person-name lists, table blocks (region,
// local region, stadium, stadium change, stage name, team, weather, player
// type, derby, agreement), the in-game data of teams, clubs and nations, the
// three name lists' extra data, the person and comp-history blocks, the
// start-data blocks (up to version 3042 an extra average-points block that
// must hold no slots), the fixture names, the saved history index lists, the
// link lists, the non-player bans, two ids, the client changes, the blocked
// name pairs, a text list and the swear words.
#include <cstdint>

#include "database/database/database.h"
#include "database/loading/language_switch.h"
#include "generic/files/file_item.h"

namespace db {

inline constexpr int32_t TEST_SAVE_STAGES = 11;
// Saves up to this version carry the extra average-points block.
inline constexpr uint16_t OLD_AVERAGE_POINTS_DATA_VERSION = 3042;

// The counting pass (`count_only`) sets the load state byte and adds the
// eleven stages to the counter; the loading pass reads the save. False on
// any failure: a missing file is reported to the user, a version outside
// 3036-3506 is refused silently, and what was read before a failure stays.
// With `load_index_files`, a database numbered 2300-2399 must have its
// history index files in the database folder.
bool load_game_db(DATABASE& database, vhcore::FILE_ITEM& archive, bool load_index_files, bool count_only,
                  uint16_t* step_counter, const PROGRESS_FUNCTION& progress);

// "game_db" ".dat" of the database into the folder (or archive). A save up
// to version 3042 gets the extra average-points block from `old_average_points`
// (an empty block when null). False when a table has gaps or a write fails.
bool write_game_db(const DATABASE& database, vhcore::FILE_ITEM& folder, uint16_t version,
                   const DATABASE_TABLE_BASE* old_average_points = nullptr);

// A person-name list's extra data: u32 count, then the entries. No entry
// form exists yet, so only an empty list reads.
bool read_person_name_list_extra(PERSON_NAME_LIST& list, vhcore::INPUT_STREAM& stream);
bool write_person_name_list_extra(const PERSON_NAME_LIST& list, vhcore::OUTPUT_STREAM& stream);

// The number a database version text names: decimal digits, or hexadecimal
// after "0x"; 0 without digits.
uint32_t database_version_number(const vhcore::STRING& text);

}  // namespace db
