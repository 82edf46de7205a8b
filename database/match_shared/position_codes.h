#pragma once
// Position codes: one signed byte names one pitch position (-16 an empty
// slot, -15 the goalkeeper, -13 to 11 the outfield positions of five lines)
// and converts to and from position masks. Role and duty codes are the
// packed forms of one tactical role bit and one duty bit. An 11-byte
// formation layout holds one position code per player slot; the
// availability flags say which numbered formations a use may offer.
#include <array>
#include <cstdint>

#include "database/match_shared/position_mask.h"

#include "generic/dates/four_char_code.h"

namespace vhcore {
class INPUT_STREAM;
class OUTPUT_STREAM;
class TYPED_LIST;
class TYPED_VALUE;
}  // namespace vhcore

namespace vhmatchshared {

using POSITION_CODE = int8_t;
constexpr POSITION_CODE NO_POSITION_CODE = -16;
constexpr POSITION_CODE GOALKEEPER_CODE = -15;

// 0 for codes outside -15..11 (and for -14, which names no position).
POSITION_MASK position_mask_from_code(int32_t code);
POSITION_CODE position_code_from_mask(POSITION_MASK mask);
// Lines 0 (goalkeeper, any lane) and 2 to 6, lanes 0 (left) to 4 (right);
// 0 for anything else.
POSITION_MASK position_mask_for_line_and_lane(int32_t line, int32_t lane);

// Role codes -31..14 (14: no role) and duty codes -3..2.
constexpr int8_t NO_ROLE_CODE = 14;
int8_t role_code_from_flags(uint64_t flags);
uint64_t role_flags_from_code(int32_t code);
// Bit 34 gives 2, then 21 -3, 22 -2, 23 -1, 26 1, 25 0; none gives -3.
int8_t duty_code_from_flags(uint64_t flags);
// 0 for codes outside -3..2.
uint64_t duty_flags_from_code(int32_t code);

// Both on the same flank, both in the centre (a lone centre bit or bit
// 22), or sharing the centre-pair bit 20 or 21.
bool positions_share_lane(POSITION_MASK a, POSITION_MASK b);
// Whether a player of `source` may stand in for one of `target`: the same
// mask, the same position, or the next one up or down the same flank; the
// defensive midfielder may move to midfield and the central midfielder
// forward only when allowed.
bool position_can_cover(POSITION_MASK target, POSITION_MASK source, bool allow_dm_to_m, bool allow_m_to_am);

// A staff member's packed position-role-duty value: bits 0-5 the position
// code, 6-12 the role code, 13-15 the duty code, each signed. Its property
// codes 'PRDp' (a 32-bit position mask), 'PRDr' (64-bit role flags) and
// 'PRDd' (64-bit duty flags). A set converts its value to the code; flags
// without a role bit give -31, without a duty bit -3. Both answer false for
// any other code.
constexpr vhcore::FOUR_CHAR_CODE PRD_POSITION = vhcore::make_four_char_code("PRDp");
constexpr vhcore::FOUR_CHAR_CODE PRD_ROLE = vhcore::make_four_char_code("PRDr");
constexpr vhcore::FOUR_CHAR_CODE PRD_DUTY = vhcore::make_four_char_code("PRDd");
bool set_prd_property(uint16_t& value, vhcore::FOUR_CHAR_CODE code, const vhcore::TYPED_VALUE& typed);
bool get_prd_property(uint16_t value, vhcore::FOUR_CHAR_CODE code, vhcore::TYPED_VALUE& out);
// Appends the three codes, as property lists hold them.
void list_prd_properties(vhcore::TYPED_LIST& list);

// The order of positions in lists and formation layouts: goalkeeper first,
// then by line and, within a line, by side (the mirrored order puts the
// centre first). A hint above 10 or an empty mask gives hint + 10,000,000.
int32_t position_sort_key(POSITION_MASK mask, int8_t hint, bool mirrored);

using FORMATION_LAYOUT = std::array<POSITION_CODE, 11>;

void empty_formation_layout(FORMATION_LAYOUT& layout);
// The codes of the masks, ordered by their sort keys.
void formation_layout_from_masks(FORMATION_LAYOUT& layout, const POSITION_MASK (&masks)[11]);

// The codes of the eleven players' masks in player order, unsorted.
void formation_layout_from_team(FORMATION_LAYOUT& layout, const POSITION_MASK (&positions)[11]);
// A version byte (written as 1, not checked when read), then the 11 codes.
bool write_formation_layout(const FORMATION_LAYOUT& layout, vhcore::OUTPUT_STREAM& stream);
bool read_formation_layout(FORMATION_LAYOUT& layout, vhcore::INPUT_STREAM& stream);

struct FORMATION_LINE_COUNTS {
    int32_t defence = 0;
    int32_t defensive_midfield = 0;
    int32_t midfield = 0;
    int32_t attacking_midfield = 0;
    int32_t attack = 0;
};
// Wing-backs count with the defence; the goalkeeper and empty or unknown
// codes count nowhere.
FORMATION_LINE_COUNTS count_formation_lines(const FORMATION_LAYOUT& layout);
// Every code is -15 or lies in -13..11.
bool is_valid_formation_layout(const FORMATION_LAYOUT& layout);
// Valid and holding a goalkeeper.
bool is_describable_formation_layout(const FORMATION_LAYOUT& layout);
// The same position masks with the same multiplicities, in any order.
bool formation_layouts_match(const FORMATION_LAYOUT& a, const FORMATION_LAYOUT& b);

// Formation availability flags: one byte per formation number, empty until
// loaded; bit 0 use 0, bit 1 use 1, bit 3 use 2, bit 2 use 3. Loaded once at
// start-up; readers may ask from any thread.
void set_formation_flag(uint32_t number, uint32_t kind, bool on);
// Empties the list, then reads a 32-bit count and that many bytes.
bool read_formation_flags(vhcore::INPUT_STREAM& stream);
void clear_formation_flags();
uint32_t formation_flag_count();
// The byte of a number; 0 past the list.
uint8_t get_formation_flags(uint32_t number);

}  // namespace vhmatchshared
