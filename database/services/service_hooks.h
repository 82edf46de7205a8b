#pragma once
// What the database services read from the game and its loaders: today's
// game date, the version of the database stream being loaded and the data
// version of the loaded competition rules. Each has a headless default; the
// competition engine and the loaders set their own.
#include <cstdint>

#include "generic/dates/game/game_date.h"

namespace db {

// Today's date in the game; without an installed source, today's local date.
using GAME_DATE_SOURCE = cvdate::VH_DATE (*)();
cvdate::VH_DATE current_game_date();
// Null restores the default.
void install_game_date_source(GAME_DATE_SOURCE source);

// The version of the database stream being read (test saves 3036 to 3506);
// info records choose their old forms by it. 3506 until a loader sets it.
uint16_t get_loading_database_version();
void set_loading_database_version(uint16_t version);

// The data version of the loaded competition rules (0 until rules load).
uint16_t get_loaded_rules_data_version();
void set_loaded_rules_data_version(uint16_t version);

}  // namespace db
