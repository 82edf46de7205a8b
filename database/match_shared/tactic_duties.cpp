// The role and duty of each player slot of a tactic: a role its position
// allows, a duty its role allows, and duties within fixed quotas over the
// side, handed out lane by lane from the centre outwards.
#include "database/match_shared/role_ability_services.h"
#include "database/match_shared/tactic.h"

namespace vhmatch {

using namespace vhmatchshared;

namespace {

constexpr int LANE_ORDER_A[5] = {2, 3, 1, 4, 0};
constexpr int LANE_ORDER_B[5] = {2, 1, 3, 0, 4};
constexpr ROLE_SET D6_ROLE_MASKS[] = {0x4, 0x8, 0x40, 0x20};
constexpr ROLE_SET D1_ROLE_MASKS[] = {0x8000021000002ull, 0x200000000ull, 0x10,  0x1000000000ull,
                                      0x800000000ull,     0x10000000,     0x20,  0x8000};
constexpr ROLE_SET D3_ROLE_MASKS[] = {0x240008000080ull, 0x4000000000ull, 0x40,           0x80800,
                                      0x20,              0x80000020200ull, 0x10000,        0x20100140400ull,
                                      0x800000000000ull, 0x4000000000000ull, 0x2000000000000ull};

int lane_of(POSITION_MASK p) {
    if (p & 0x11248) return 0;
    if (p & 0x8924) return 4;
    if (p & 0x100000) return 1;
    if (p & 0x200000) return 3;
    return 2;
}

ROLE_SET allowed_roles(POSITION_MASK position, int32_t centre_backs) {
    const ROLE_ABILITY_SERVICES* services = get_role_ability_services();
    return services ? services->get_position_roles(position, true, centre_backs) : 0;
}

ROLE_SET allowed_duties(ROLE_SET roles) {
    const ROLE_ABILITY_SERVICES* services = get_role_ability_services();
    return services ? services->get_role_duties(roles & ROLE_BITS_MASK) : 0;
}

}  // namespace

int8_t TACTIC::count_slots(POSITION_MASK position_mask, ROLE_SET role_mask) const {
    int8_t n = 0;
    for (const TACTIC_PLAYER_SLOT& slot : slots) {
        if ((slot.position_flags & position_mask) && (slot.role_flags & role_mask)) ++n;
    }
    return n;
}

void TACTIC::check_slot_role(int i) {
    if (i < 0 || i >= TACTIC_SLOTS) return;
    TACTIC_PLAYER_SLOT& slot = slots[i];
    const int8_t centre_backs = count_slots(0x10, ROLE_BITS_MASK);
    const ROLE_SET roles = allowed_roles(slot.position_flags, centre_backs);
    if (!(slot.role_flags & roles & ROLE_BITS_MASK)) {
        slot.role_flags &= ~DUTY_BITS_MASK;
        assign_default_roles(i);
        fill_slot_block_defaults(slot, 0);
    }
    if (slot.role_flags & allowed_duties(slot.role_flags) & DUTY_BITS_MASK) return;
    assign_slot_duty(i);
    fill_slot_block_defaults(slot, 0);
}

void TACTIC::assign_default_roles(int i) {
    if (i < 0 || i >= TACTIC_SLOTS) return;
    slots[i].role_flags = 0;
    if (slots[i].position_flags & 0x1) {
        slots[i].role_flags = 0x1;
        return;
    }
    int strikers_first = 0, strikers_second = 0;
    for (int bit = 2; bit <= 17; ++bit) {
        const POSITION_MASK b = POSITION_MASK{1} << bit;
        POSITION_MASK variants[3] = {b, 0, 0};
        int variant_count = 1;
        if (b & 0x6490) {
            variants[1] = b | 0x200000;
            variants[2] = b | 0x100000;
            variant_count = 3;
        }
        for (int v = 0; v < variant_count; ++v) {
            const POSITION_MASK variant = variants[v];
            for (TACTIC_PLAYER_SLOT& slot : slots) {
                if ((slot.role_flags & ROLE_BITS_MASK) || slot.position_flags != variant) continue;
                ROLE_SET role = 0;
                if (variant & 0xC)
                    role = 0x4;
                else if (variant & 0x10)
                    role = 0x2;
                else if (variant & 0x60)
                    role = 0x8;
                else if (variant & 0x80)
                    role = 0x10;
                else if (variant & 0x300)
                    role = 0x40;
                else if (variant & 0x400)
                    role = 0x20;
                else if (variant & (0x800 | 0x1000 | 0x8000 | 0x10000))
                    role = 0x80;
                else if (variant & 0x2000)
                    role = 0x200;
                else if (variant & 0x4000) {
                    // Forwards alternate between the two striker roles.
                    if (strikers_second < strikers_first) {
                        role = 0x800;
                        ++strikers_second;
                    } else {
                        role = 0x400;
                        ++strikers_first;
                    }
                }
                slot.role_flags |= role;
            }
        }
    }
}

void TACTIC::assign_slot_duty(int i) {
    if (i < 0 || i >= TACTIC_SLOTS) return;
    slots[i].role_flags &= ~DUTY_BITS_MASK;

    int lane[TACTIC_SLOTS];
    bool central_midfield[TACTIC_SLOTS], midfield_band[TACTIC_SLOTS], used[TACTIC_SLOTS] = {};
    for (int k = 0; k < TACTIC_SLOTS; ++k) {
        const POSITION_MASK p = slots[k].position_flags;
        lane[k] = lane_of(p);
        central_midfield[k] = (p & 0x2480) != 0;
        midfield_band[k] = (p & 0x3F80) != 0;
    }
    auto role = [this](int k) -> ROLE_SET& { return slots[k].role_flags; };
    auto has_no_duty = [&](int k) { return !(role(k) & DUTY_BITS_MASK); };
    int d1 = 0, d2 = 0, d3 = 0, d6 = 0;
    bool central_midfielder_taken = false;

    // D6, at most one per lane and one central midfielder: first the slots
    // that hold it, then slots without a duty.
    for (const bool giving : {false, true}) {
        if (d6 >= 3) break;
        for (const int l : LANE_ORDER_A) {
            if (d6 >= 3) break;
            bool found = false;
            for (const ROLE_SET m : D6_ROLE_MASKS) {
                for (int k = 0; k < TACTIC_SLOTS && !found; ++k) {
                    if (central_midfield[k] && central_midfielder_taken) continue;
                    const bool eligible = giving ? has_no_duty(k) : (role(k) & DUTY_D6) != 0;
                    if (!eligible || used[k] || !(role(k) & m) || lane[k] != l) continue;
                    if (giving) role(k) |= DUTY_D6;
                    used[k] = true;
                    ++d6;
                    if (central_midfield[k]) central_midfielder_taken = true;
                    found = true;
                }
                if (found) break;
            }
        }
    }
    for (int k = 0; k < TACTIC_SLOTS; ++k) {
        if (has_no_duty(k) && !used[k] && (role(k) & 0x1000)) role(k) |= DUTY_D6, used[k] = true, ++d6;
    }

    // D1: the slots holding D1, D4 or D5 count, then slots without a duty.
    for (const ROLE_SET m : D1_ROLE_MASKS) {
        if (d1 >= 3) break;
        for (const int l : LANE_ORDER_A) {
            if (d1 >= 3) break;
            for (int k = 0; k < TACTIC_SLOTS; ++k) {
                if ((role(k) & (DUTY_D1 | DUTY_D4 | DUTY_D5)) && !used[k] && (role(k) & m) && lane[k] == l)
                    used[k] = true, ++d1;
            }
        }
    }
    if (d1 < 3) {
        for (const ROLE_SET m : D1_ROLE_MASKS) {
            for (const int l : LANE_ORDER_A) {
                for (int k = 0; k < TACTIC_SLOTS && d1 < 3; ++k) {
                    if (has_no_duty(k) && !used[k] && (role(k) & m) && lane[k] == l)
                        role(k) |= DUTY_D1, used[k] = true, ++d1;
                }
            }
        }
    }

    // D3 (D2 for the seventh mask), by lane order B.
    constexpr int SUPPORT_MASK_INDEX = 6;
    for (int m = 0; m < static_cast<int>(std::size(D3_ROLE_MASKS)) && d3 < 2; ++m) {
        const ROLE_SET held = m == SUPPORT_MASK_INDEX ? DUTY_D2 : DUTY_D3;
        for (const int l : LANE_ORDER_B) {
            if (d3 >= 2) break;
            for (int k = 0; k < TACTIC_SLOTS; ++k) {
                if ((role(k) & held) && !used[k] && (role(k) & D3_ROLE_MASKS[m]) && lane[k] == l) used[k] = true, ++d3;
            }
        }
    }
    if (d3 < 2) {
        for (int m = 0; m < static_cast<int>(std::size(D3_ROLE_MASKS)); ++m) {
            for (const int l : LANE_ORDER_B) {
                for (int k = 0; k < TACTIC_SLOTS && d3 < 2; ++k) {
                    if (!has_no_duty(k) || used[k] || !(role(k) & D3_ROLE_MASKS[m]) || lane[k] != l) continue;
                    used[k] = true;
                    if (m == SUPPORT_MASK_INDEX)
                        role(k) |= DUTY_D2, ++d2;
                    else
                        role(k) |= DUTY_D3, ++d3;
                }
            }
        }
    }

    for (int k = 0; k < TACTIC_SLOTS; ++k) {
        if (!has_no_duty(k)) continue;
        if (role(k) & 0x1000) {
            role(k) |= DUTY_D2;
            continue;
        }
        if (slots[k].position_flags & 0x1) {
            role(k) |= DUTY_D1;
            continue;
        }
        const ROLE_SET duties = allowed_duties(role(k));
        if (d1 < 3 && (duties & DUTY_D1) && !midfield_band[k])
            role(k) |= DUTY_D1, ++d1;
        else if (d6 < 3 && (duties & DUTY_D6))
            role(k) |= DUTY_D6, ++d6;
        else if (d2 < 2 && (duties & DUTY_D2))
            role(k) |= DUTY_D2, ++d2;
        else if (d3 < 2 && (duties & DUTY_D3))
            role(k) |= DUTY_D3, ++d3;
        else if (duties & DUTY_D2)
            role(k) |= DUTY_D2, ++d2;
        else if (duties & DUTY_D1)
            role(k) |= DUTY_D1, ++d1;
        else
            role(k) |= DUTY_D3, ++d3;
    }
}

}  // namespace vhmatch
