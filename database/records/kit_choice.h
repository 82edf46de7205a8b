#pragma once
// Which kits two teams wear against each other: each team's candidate
// outfits are built from its kit owner's kits for the kit year, plus derived
// and default outfits; pairs are scored with the clash score and picked in
// fixed passes that prefer both first kits, then the home team's first kit.
// Whoever builds a candidate list gives its outfits back to the pool
// (release_kit_combinations).
#include <cstdint>
#include <functional>
#include <vector>

#include "database/records/kit_clash.h"
#include "generic/logging/log_manager.h"

namespace db {

class COMP;
class TEAM_BASE;

using KIT_COMBINATION_LIST = std::vector<TEAM_KIT_COMBINATION*>;

// Writes each scored pair when the log settings enable it.
extern vhcore::LOG_CHANNEL_DEFINITION kit_clash_scores_channel;

// Building stops once a list holds more than this many outfits.
inline constexpr size_t KIT_COMBINATION_LIST_LIMIT = 399;
inline constexpr uint32_t DARK_RED_COLOUR = 0xFFE00000;

// Gives every outfit of the list back to the pool and empties it.
void release_kit_combinations(KIT_COMBINATION_LIST& list);

// A default outfit: shirt and the two further parts in `main` with `trim`
// details, shorts and socks plain `main`, part indexes -2.
TEAM_KIT_COMBINATION* make_default_kit_combination(uint32_t main, uint32_t trim);

void build_team_kit_combinations(const TEAM_BASE& team, const COMP* competition, KIT_COMBINATION_LIST& list,
                                 bool outfield, bool first_kit_only, bool shirt_only, const TEAM_BASE* other_team);

// The best clash score; the chosen indexes into the two lists, -1 when no
// pair was chosen. May add default outfits to both lists.
int32_t get_best_kits(KIT_COMBINATION_LIST& first, KIT_COMBINATION_LIST& second, bool allow_both_first_shirts,
                      bool first_has_priority, int16_t& first_index, int16_t& second_index, bool keep_first_kit,
                      bool no_default_kits, bool neutral_venue, bool strong_relationship);

// The candidate that clashes least with every opponent; -1 for no
// candidates, 0 for no opponents.
int16_t choose_kit_combination_against(const KIT_COMBINATION_LIST& candidates, const KIT_COMBINATION_LIST& opponents,
                                       bool shirt_only, bool two_colour_detail, bool soften_socks,
                                       bool forbid_part2_clash, int8_t skip_index);

// Eleven official colours by name ("official colour 1" ...), two outfits
// each.
void add_official_colour_kit_combinations(KIT_COMBINATION_LIST& list,
                                          const std::function<uint32_t(const char* name)>& colour_of);
// Nine plain colours, one outfit each.
void add_plain_colour_kit_combinations(KIT_COMBINATION_LIST& list);

}  // namespace db
