#pragma once
// The readers of the link lists: each reads a uint32 count and that many
// entries, appending to the list (which is never emptied here). A failed
// count, a count at or above 134,217,728 or a failed entry gives false; the
// entries read before stay. Common-name links with the common-name
// position -1 and club links between one club and itself are dropped.
#include "database/database/database_lists.h"

namespace db {

inline constexpr uint32_t LINK_LIST_COUNT_LIMIT = 134217728;

bool read_common_name_link_list(LINK_LIST<COMMON_NAME_LINK>& list, vhcore::INPUT_STREAM& stream);
bool read_potential_targets(LINK_LIST<POTENTIAL_TARGET>& list, vhcore::INPUT_STREAM& stream);
bool read_manager_player_preferences(LINK_LIST<MANAGER_PLAYER_PREFERENCE>& list, vhcore::INPUT_STREAM& stream);
bool read_club_links(LINK_LIST<CLUB_LINK>& list, vhcore::INPUT_STREAM& stream);

// The writing side (the count, then each entry), for the test saves.
bool write_common_name_link_list(const LINK_LIST<COMMON_NAME_LINK>& list, vhcore::OUTPUT_STREAM& stream);
bool write_potential_targets(const LINK_LIST<POTENTIAL_TARGET>& list, vhcore::OUTPUT_STREAM& stream);
bool write_manager_player_preferences(const LINK_LIST<MANAGER_PLAYER_PREFERENCE>& list,
                                      vhcore::OUTPUT_STREAM& stream);
bool write_club_links(const LINK_LIST<CLUB_LINK>& list, vhcore::OUTPUT_STREAM& stream);

}  // namespace db
