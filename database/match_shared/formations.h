#pragma once
// Formations: eleven player slots, each an exact position with a tactical
// role and a duty. The built-in formations (codes 2 to 64), their
// availability and menu sets, their class, conversions between setups,
// position codes and masks, and the duties handed out over a side for a
// mentality.
#include <cstdint>

#include "database/match_shared/position_codes.h"
#include "database/match_shared/tactic_slots.h"
#include "database/match_shared/tactical_roles.h"
#include "generic/object/symbol.h"

namespace vhmatchshared {

// A built-in formation, 2 to 64. Codes 3, 13, 17, 48, 49 and every code
// outside 2..64 give the setup of code 3.
using FORMATION_CODE = uint8_t;

// Bits 0-5 position code, 6-12 role code, 13-15 duty code, each signed.
using FORMATION_SLOT = uint16_t;
constexpr FORMATION_SLOT EMPTY_FORMATION_SLOT = 0x638C;

FORMATION_SLOT pack_formation_slot(int32_t position_code, int32_t role_code, int32_t duty_code);
int8_t slot_position_code(FORMATION_SLOT slot);
int8_t slot_role_code(FORMATION_SLOT slot);
int8_t slot_duty_code(FORMATION_SLOT slot);

struct FORMATION_SETUP {
    FORMATION_SLOT slots[11];
    uint32_t mentality = 4;  // 1 to 7; 4 is balanced
    uint32_t second_value = 2;
};

// Stable, ascending by (position, role, duty) compared as signed fields.
void sort_formation_slots(FORMATION_SETUP& setup);
// `context` is the version the setup is built for, its four stamp bytes
// most significant first; the built-in setups are the same for every version.
void get_formation_setup(FORMATION_SETUP& out, FORMATION_CODE code, uint32_t context = 0);
// Mentality 4; each slot's role is the lowest role of its position in
// formation mode and its duty the lowest duty of that role (from the
// installed role services; without them no role and the first duty).
void build_formation_setup(FORMATION_SETUP& out, const FORMATION_LAYOUT& codes);
// Each slot's position code normalised through its mask (-16 for none).
void get_formation_position_codes(const FORMATION_SETUP& setup, FORMATION_LAYOUT& out);
// Every slot names a position and none is STR or STL.
bool is_listable_formation(const FORMATION_SETUP& setup);

bool is_formation_available(FORMATION_CODE code);
// Uses 0 to 3 (with no flags loaded, uses above 3 count as use 2).
bool is_formation_available_for(FORMATION_CODE code, uint32_t use);
bool is_top_level_formation(FORMATION_CODE code);
bool is_menu_formation(FORMATION_CODE code);
// The class of a built-in code (1 for codes outside 2..64), or, with
// position codes, of those: 6 with fewer than four defenders or more than
// three attacking midfielders and strikers, else 1 for four defenders, else 2.
int32_t get_formation_class(FORMATION_CODE code, const FORMATION_LAYOUT* codes = nullptr);
// -1 for an unavailable code (without position codes); else class x 2 + 6.
int32_t get_formation_class_weight(FORMATION_CODE code, const FORMATION_LAYOUT* codes = nullptr);

// The lowest available built-in code whose positions equal the layout's in
// any order; 0 when none does. `context` goes to the setups' builder.
FORMATION_CODE find_formation_for_layout(const FORMATION_LAYOUT& layout, uint32_t context = 0);

struct DUTY_DISTRIBUTION {
    int32_t with_sub_duty = 0;  // duty bit 34
    int32_t defend = 3;         // duty bit 21
    int32_t support = 2;        // duty bit 22
    int32_t attack = 1;         // duty bit 23
    int32_t centre_forwards = 0;
    // Set by the first centre forward with role bit 10 or 40, cleared by a
    // second centre forward, left alone otherwise.
    bool single_forward = false;
};
// Mentality 1 to 7 (else four slots of duty 34 and the defaults), setting 0
// to 4 as the caller chooses.
void get_duty_distribution(const TACTIC_PLAYER_SLOT (&slots)[11], int32_t mentality, int32_t setting,
                           DUTY_DISTRIBUTION& out);

const vhcore::SYMBOL& formation_type_symbol();  // "formation"

}  // namespace vhmatchshared
