#pragma once
// A tactic as the match side keeps it: a header naming it, eleven player
// slots (a position, a tactical role with its duty and per-role options
// each), the set-piece routines, two keyed lists, a further settings block,
// a title and three more texts. Built from a formation's setup or read from
// a tactic file; the tactic loader keeps the stock tactics of each style.
#include <cstdint>

#include "database/match_shared/formations.h"
#include "database/match_shared/position_set.h"
#include "database/match_shared/set_piece_collection.h"
#include "database/match_shared/tactic_slots.h"
#include "generic/core/string.h"

namespace vhmatch {

using vhmatchshared::CODE_LISTS;
using vhmatchshared::FORMATION_LAYOUT;
using vhmatchshared::FORMATION_SETUP;
using vhmatchshared::POSITION_MASK;
using vhmatchshared::POSITION_SET;
using vhmatchshared::ROLE_SET;
using vhmatchshared::SLOT_LISTS;
using vhmatchshared::TACTIC_EXTRA_BLOCK;
using vhmatchshared::TACTIC_PLAYER_SLOT;

// The style id of a tactic that belongs to no style: 'NULL'.
constexpr int32_t NO_STYLE_ID = 0x4E554C4C;
constexpr int TACTIC_SLOTS = 11;
// The six duty bits in the order the duty quotas name them.
constexpr ROLE_SET DUTY_D1 = 0x200000, DUTY_D2 = 0x400000, DUTY_D3 = 0x800000, DUTY_D4 = 0x2000000,
                   DUTY_D5 = 0x4000000, DUTY_D6 = 0x400000000ull;

struct TACTIC_HEADER {
    POSITION_SET position_set;
    VERSION_STAMP header_stamp;
    uint8_t header_flag = 255;
    int32_t first_setting = 2;
    int32_t second_setting = 4;
    vhcore::STRING name;
    int32_t style_id = NO_STYLE_ID;
};

class TACTIC {
public:
    // Every part at its default and the three stamps set to `stamp`; with
    // `reset`, then reset_to_defaults (formation code 3 with its title).
    explicit TACTIC(const VERSION_STAMP& stamp = CURRENT_VERSION_STAMP, bool reset = false);
    TACTIC(const TACTIC&) = delete;
    TACTIC& operator=(const TACTIC&) = delete;
    ~TACTIC() = default;

    // Copies every part of the other tactic, its header stamp included; with
    // `copy_stamps` the three stamps become the other's tactic stamp.
    void copy_from(const TACTIC& other, bool copy_stamps);
    // The formation of code 3 on cleared slots, with one stored routine per
    // set-piece list; the header stamp and flag stay.
    void reset_to_defaults();
    // The formation's setup (given the tactic stamp) applied, the slots
    // optionally put in shirt-number order, each slot's role checked.
    void set_from_formation(vhmatchshared::FORMATION_CODE code, bool order_slots, bool reset_header, bool with_title);
    // Each slot takes the position, role and duty of its packed code; the
    // routines' defaults follow the new positions. With `reset_header` the
    // header's settings become the setup's two values.
    void apply_layout(const FORMATION_SETUP& layout, bool reset_header, bool with_title);
    // Goalkeeper first, then the back four, midfield wings, forwards and
    // playmaker on their classic shirt places; the rest fill the gaps.
    void order_slots_canonically();
    // The setup's formation text; with `with_name` and a header name, both
    // joined by the text 515873 (without a translation manager the
    // formation text alone).
    vhcore::STRING build_title(const FORMATION_SETUP& layout, bool with_name) const;
    // The slots' position codes in position order.
    FORMATION_LAYOUT formation_layout() const;

    // Roles and duties of the slots.
    // The slots whose position and role flags meet the masks.
    int8_t count_slots(POSITION_MASK position_mask, ROLE_SET role_mask) const;
    // Gives the slot a role its position allows and a duty its role allows,
    // keeping the duties of the side within their quotas; a slot above 10
    // is ignored.
    void check_slot_role(int slot);
    // Clears the slot's role and gives every slot without a role the default
    // role of its position.
    void assign_default_roles(int slot);
    // Clears the slot's duty and hands out duties lane by lane.
    void assign_slot_duty(int slot);

    TACTIC_HEADER header;
    TACTIC_PLAYER_SLOT slots[TACTIC_SLOTS];
    VERSION_STAMP slot_stamp;
    SET_PIECE_ROUTINE_COLLECTION routines;
    TACTIC_EXTRA_BLOCK extra;
    SLOT_LISTS slot_lists;
    CODE_LISTS code_lists;
    VERSION_STAMP tactic_stamp;
    vhcore::STRING title;
    vhcore::STRING texts[3];
    uint8_t built_flag = 0;
    uint8_t state_flag = 0;

private:
    void set_all_stamps(const VERSION_STAMP& stamp);
};

}  // namespace vhmatch
