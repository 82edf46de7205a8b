// The default instructions of a tactic's set-piece routines, handed out by
// quotas over the slots' positions in a fixed visiting order, so that the
// first eligible slots fill each quota.
#include "database/match_shared/set_piece_collection.h"

#include <algorithm>

namespace vhmatch {

using vhmatchshared::POSITION_MASK;

namespace {

// Routine labels: the kind; the side is given with each use.
enum : uint8_t {
    DC = DEFEND_CORNER,
    DFE = DEFEND_FREE_KICK_EDGE_OF_AREA,
    DFC = DEFEND_FREE_KICK_CENTRAL,
    DFW = DEFEND_FREE_KICK_WIDE,
    DFD = DEFEND_FREE_KICK_DEEP,
    DLT = DEFEND_LONG_THROW_IN,
    AC = ATTACK_CORNER,
    AFE = ATTACK_FREE_KICK_EDGE_OF_AREA,
    AFC = ATTACK_FREE_KICK_CENTRAL,
    AFW = ATTACK_FREE_KICK_WIDE,
    AFD = ATTACK_FREE_KICK_DEEP,
    ATI = ATTACK_THROW_IN,
};

// The two flank position sets, and the same with the centre-back bit.
constexpr POSITION_MASK FLANK_A = 0x208924;
constexpr POSITION_MASK FLANK_B = 0x111248;
constexpr POSITION_MASK FLANK_A_CB = 0x208934;
constexpr POSITION_MASK FLANK_B_CB = 0x111258;
constexpr POSITION_MASK DEFENDERS = 0x7C;
constexpr POSITION_MASK ALL_SIDES = 0x19B6C;
constexpr POSITION_MASK FORWARD_LINES = 0x1F800;
constexpr POSITION_MASK CENTRE_BACK = 0x10;
constexpr POSITION_MASK STRIKER = 0x4000;

class ASSIGNMENT {
public:
    ASSIGNMENT(SET_PIECE_ROUTINE_COLLECTION& collection, const VERSION_STAMP& version,
               const POSITION_MASK (&slot_flags)[ROUTINE_SLOTS])
        : c_(collection), counter_(collection.counters), flags_(slot_flags),
          old_(uses_old_set_piece_rules(version)) {}

    void run();

private:
    uint8_t get(uint8_t kind, int side, int slot) const {
        return c_.default_routine(kind, side).get_instruction(static_cast<uint8_t>(slot));
    }
    void set(uint8_t kind, int side, int slot, uint8_t value) {
        c_.default_routine(kind, side).set_instruction(static_cast<uint8_t>(slot), value);
    }
    // In pass 1 a rule may overwrite what an earlier rule gave.
    bool is_free(uint8_t kind, int side, int slot) const { return pass_ == 1 || get(kind, side, slot) == 0; }
    bool is_goalkeeper(int slot) const { return (flags_[slot] & 0x1) != 0; }
    int count_holding(uint8_t kind, int side, uint8_t value) const {
        int n = 0;
        for (int slot = 0; slot < ROUTINE_SLOTS; ++slot) n += get(kind, side, slot) == value;
        return n;
    }

    void first_visit(int slot);
    void forward_visit();
    void backward_visit();
    void corner_rule();
    void fill_remaining();

    void rule_corner_defence(int slot, int side);
    void rule_long_throw(int slot, int side);
    void rule_edge_free_kick(int slot);
    void rule_attacking_free_kicks(int slot, int side);
    void rule_throw_in(int slot, int side);
    void rule_wide_free_kick(int slot);
    void rule_attacking_corner(int slot, int side);
    void rules_backward_free_kicks(int slot);

    SET_PIECE_ROUTINE_COLLECTION& c_;
    uint8_t* counter_;
    const POSITION_MASK (&flags_)[ROUTINE_SLOTS];
    const bool old_;
    int pass_ = 0;
};

void ASSIGNMENT::first_visit(int slot) {
    const POSITION_MASK f = flags_[slot];
    uint8_t* C = counter_;
    if (f & 0x1) {
        for (uint8_t kind = 0; kind < SET_PIECE_KINDS; ++kind) {
            for (int side = 0; side < SET_PIECE_SIDES; ++side) set(kind, side, slot, is_attacking_kind(kind) ? 2 : 0);
        }
        return;
    }
    if (f & CENTRE_BACK) {
        if (C[7] == 0) set(DFW, 0, slot, 11), C[7] = 1;
        if (C[8] == 0) set(DC, 0, slot, 11), C[8] = 1;
        if (C[29] == 0) set(DC, 1, slot, 11), C[29] = 1;
        return;
    }
    if (!(f & FORWARD_LINES)) return;
    if (C[18] == 0 && (f & STRIKER)) {
        if (old_) set(DC, 0, slot, 2), set(DC, 1, slot, 2);
        for (const uint8_t kind : {DFW, DFC, DFE, DFD}) set(kind, 0, slot, 2);
        C[18] = 1;
    } else if (C[16] == 0) {
        set(DC, 0, slot, 14), set(DC, 1, slot, 14), set(DFC, 0, slot, 14);
        C[16] = 1;
    } else if (C[17] == 0) {
        set(DFW, 0, slot, 14), set(DFD, 0, slot, 14);
        C[17] = 1;
    }
    if (C[0] < 5 && get(DFE, 0, slot) == 0) set(DFE, 0, slot, 6), ++C[0];
}

// Rules A (side 0) and B (side 1).
void ASSIGNMENT::rule_corner_defence(int slot, int side) {
    const POSITION_MASK f = flags_[slot];
    uint8_t* C = counter_;
    // Counters of A2 to A6 and the masks, side 1 with the flanks swapped.
    uint8_t& c2 = C[side ? 23 : 2];
    uint8_t& c3 = C[side ? 24 : 3];
    uint8_t& c4 = C[side ? 32 : 11];
    uint8_t& c5 = C[side ? 29 : 8];
    uint8_t& c6 = C[side ? 35 : 14];
    const POSITION_MASK own_cb = side ? FLANK_B_CB : FLANK_A_CB;
    const POSITION_MASK other_cb = side ? FLANK_A_CB : FLANK_B_CB;
    const POSITION_MASK own = side ? FLANK_B : FLANK_A;
    const POSITION_MASK other = side ? FLANK_A : FLANK_B;
    const bool narrow = !(f & ALL_SIDES) || !(f & DEFENDERS);

    if (get(DC, side, slot) == 2 && pass_ == 0) return;
    if (c2 == 0 && !(f & own_cb)) {
        set(DC, side, slot, 3), ++c2;
        return;
    }
    if (old_ && c3 == 0 && !(f & other_cb)) {
        set(DC, side, slot, 4), ++c3;
        return;
    }
    // A4 and A5 pass on to A6 when the slot's instruction is taken.
    if (c4 == 0 && !(f & own) && narrow) {
        if (is_free(DC, side, slot)) {
            set(DC, side, slot, 10), ++c4;
            return;
        }
    } else if (c5 == 0 && is_free(DC, side, slot)) {
        set(DC, side, slot, 11), ++c5;
        return;
    }
    if (c6 == 0 && !(f & other) && narrow && is_free(DC, side, slot)) set(DC, side, slot, 12), ++c6;
}

// Rule H.
void ASSIGNMENT::rule_long_throw(int slot, int side) {
    const POSITION_MASK f = flags_[slot];
    uint8_t* C = counter_;
    uint8_t& c1 = C[side ? 33 : 12];
    uint8_t& c2 = C[side ? 30 : 9];
    uint8_t& c3 = C[side ? 36 : 15];
    uint8_t& c4 = C[side ? 37 : 16];
    const POSITION_MASK m = side ? FLANK_B : FLANK_A;
    const POSITION_MASK n = side ? FLANK_A : FLANK_B;
    const bool takes = (get(DLT, side, slot) == 0 && (f & DEFENDERS)) || pass_ == 1;
    if (c1 == 0 && !(f & m) && takes) {
        set(DLT, side, slot, 10), ++c1;
    } else if (c2 == 0 && takes) {
        set(DLT, side, slot, 11), ++c2;
    } else if (c3 == 0 && !(f & n) && takes) {
        set(DLT, side, slot, 12), ++c3;
    }
    if (c4 < 3 && (f & 0x3F80) && (f & m) && is_free(DLT, side, slot)) set(DLT, side, slot, 14), ++c4;
}

// Rule E.
void ASSIGNMENT::rule_edge_free_kick(int slot) {
    const POSITION_MASK f = flags_[slot];
    uint8_t* C = counter_;
    if (C[0] < 5 && !(f & CENTRE_BACK)) {
        set(DFE, 0, slot, 6), ++C[0];
    } else if (C[19] < 4 && is_free(DFE, 0, slot)) {
        set(DFE, 0, slot, 7), ++C[19];
    }
}

// Rules F1 (side 0) and F2 (side 1).
void ASSIGNMENT::rule_attacking_free_kicks(int slot, int side) {
    const POSITION_MASK f = flags_[slot];
    uint8_t& c = counter_[side ? 71 : 55];
    const bool placed = (f & 0xEC) || ((f & 0x3F80) && !(f & 0x3800));
    if (c >= 4 || !placed || !is_free(AFE, side, slot)) return;
    set(AFE, side, slot, 2), set(AFC, side, slot, 2), set(AFD, side, slot, 2);
    if (c < 3) set(AFW, side, slot, 2);
    if (c < 2) set(AC, side, slot, 2);
    ++c;
}

// Rule T.
void ASSIGNMENT::rule_throw_in(int slot, int side) {
    const POSITION_MASK f = flags_[slot];
    uint8_t* C = counter_;
    uint8_t& c1 = C[side ? 58 : 42];
    uint8_t& c2 = C[side ? 69 : 53];
    uint8_t& c3 = C[side ? 72 : 56];
    uint8_t& c4 = C[side ? 73 : 57];
    const POSITION_MASK m = side ? FLANK_B : FLANK_A;
    if (!is_free(ATI, side, slot)) return;
    if (c1 < 3 && !(f & m) && (f & 0x3FE0)) {
        set(ATI, side, slot, 12), ++c1;
    } else if (c2 < 2 && !(f & 0x7810) && (f & m)) {
        set(ATI, side, slot, 10), ++c2;
    } else if (c3 < 2 && !(f & FORWARD_LINES)) {
        set(ATI, side, slot, 2), ++c3;
    } else if (c4 == 0 && !(f & FORWARD_LINES)) {
        set(ATI, side, slot, 3), ++c4;
    }
}

// Rule G.
void ASSIGNMENT::rule_wide_free_kick(int slot) {
    const POSITION_MASK f = flags_[slot];
    uint8_t* C = counter_;
    const uint8_t wide = get(DFW, 0, slot);
    if (C[1] < 2 && !(f & DEFENDERS) && wide != 2 && wide != 14) set(DFW, 0, slot, 6), set(DFC, 0, slot, 6), ++C[1];
    if (!is_free(DFW, 0, slot)) return;
    if (C[10] == 0) {
        set(DFW, 0, slot, 10), ++C[10];
    } else if (C[7] == 0) {
        set(DFW, 0, slot, 11), ++C[7];
    } else if (C[13] == 0) {
        set(DFW, 0, slot, 12), ++C[13];
    } else if (C[17] == 0 && !(f & STRIKER)) {
        set(DFW, 0, slot, 14), set(DFD, 0, slot, 14), ++C[17];
    }
}

// Rule K.
void ASSIGNMENT::rule_attacking_corner(int slot, int side) {
    const POSITION_MASK f = flags_[slot];
    uint8_t* C = counter_;
    uint8_t& c1 = C[side ? 67 : 51];
    uint8_t& c2 = C[side ? 66 : 50];
    uint8_t& c3 = C[side ? 61 : 45];
    uint8_t& c4 = C[side ? 59 : 43];
    const POSITION_MASK x = side ? FLANK_A : FLANK_B;
    const POSITION_MASK y = side ? FLANK_B : FLANK_A;
    if (!is_free(AC, side, slot)) return;
    const bool first_quota = old_ ? c1 < 1 : (c1 < 2 && c1 + c4 < 2);
    if (first_quota && !(f & DEFENDERS) && (f & 0x3F80) && !(f & x)) {
        set(AC, side, slot, 10), ++c1;
    } else if (c2 == 0 && !(f & y) && (f & 0x3800) && !(f & 0x6490)) {
        set(AC, side, slot, 8), ++c2;
    } else if (c3 == 0 && !(f & x) && (f & STRIKER)) {
        set(AC, side, slot, 6), ++c3;
    } else if (old_ && c4 == 0 && (f & 0x2480)) {
        set(AC, side, slot, 7), ++c4;
    }
}

// Rules Q1, Q2, then (after rule K) Q4 to Q6: side 0's free kicks.
void ASSIGNMENT::rules_backward_free_kicks(int slot) {
    const POSITION_MASK f = flags_[slot];
    uint8_t* C = counter_;
    if (C[52] == 0 && !(f & DEFENDERS) && (f & 0x3800) && is_free(AFE, 0, slot)) {
        set(AFE, 0, slot, 10), set(AFW, 0, slot, 10), ++C[52];
    } else if (C[44] == 0 && !(f & DEFENDERS) && (f & 0x3800) && is_free(AFE, 0, slot)) {
        set(AFE, 0, slot, 7), ++C[44];
    }
    if (C[48] == 0 && (f & 0x3800) && (f & FLANK_B) && is_free(AFC, 0, slot)) {
        set(AFC, 0, slot, 5), set(AFW, 0, slot, 5), set(AFD, 0, slot, 5), ++C[48];
    } else if (C[46] == 0 && (f & 0x3800) && (f & FLANK_A) && is_free(AFC, 0, slot)) {
        set(AFC, 0, slot, 6), set(AFW, 0, slot, 6), set(AFD, 0, slot, 6), ++C[46];
    }
    if (C[18] < 2 && (f & STRIKER) && is_free(DFD, 0, slot)) set(DFD, 0, slot, 2), ++C[18];
}

void ASSIGNMENT::forward_visit() {
    for (int slot = 0; slot < ROUTINE_SLOTS; ++slot) {
        if (is_goalkeeper(slot)) continue;
        rule_corner_defence(slot, 0);
        rule_long_throw(slot, 0);
        rule_corner_defence(slot, 1);
        rule_long_throw(slot, 1);
        rule_edge_free_kick(slot);
        rule_attacking_free_kicks(slot, 0);
        rule_attacking_free_kicks(slot, 1);
        rule_throw_in(slot, 0);
        rule_throw_in(slot, 1);
        rule_wide_free_kick(slot);
    }
}

void ASSIGNMENT::backward_visit() {
    uint8_t* C = counter_;
    for (int slot = ROUTINE_SLOTS - 1; slot >= 0; --slot) {
        if (is_goalkeeper(slot)) continue;
        const POSITION_MASK f = flags_[slot];
        const bool outfield_back = !(f & FORWARD_LINES) && !(f & CENTRE_BACK);
        if (C[55] < 3 && outfield_back && is_free(AC, 0, slot)) {
            set(AFW, 0, slot, 2);
            if (C[55] < 2) {
                for (const uint8_t kind : {AC, AFE, AFC, AFD}) set(kind, 0, slot, 2);
            }
            ++C[55];
        }
        if (C[71] < 2 && outfield_back && is_free(AC, 1, slot)) set(AC, 1, slot, 2), set(AFW, 1, slot, 2), ++C[71];
        rule_attacking_corner(slot, 0);
        rule_attacking_corner(slot, 1);
        rules_backward_free_kicks(slot);
        rule_throw_in(slot, 0);
        rule_throw_in(slot, 1);
    }
}

void ASSIGNMENT::corner_rule() {
    uint8_t* C = counter_;
    bool done0 = false, done1 = false;
    for (int slot = ROUTINE_SLOTS - 1; slot >= 0; --slot) {
        if (is_goalkeeper(slot)) continue;
        const POSITION_MASK f = flags_[slot];
        const bool back_line = !(f & (FORWARD_LINES | CENTRE_BACK));
        if (old_) {
            if (!back_line) continue;
            if (!done0 && count_holding(AC, 0, 2) < 4 && get(AC, 0, slot) != 2) set(AC, 0, slot, 3), done0 = true;
            if (!done1) {
                if (count_holding(AC, 1, 2) >= 4 || get(AC, 1, slot) == 2) continue;
                set(AC, 1, slot, 3), done1 = true;
            }
            if (done0 && done1) return;
            continue;
        }
        const POSITION_MASK near_sides[2] = {0x11248, 0x8924};
        uint8_t* near_counters[2] = {&C[51], &C[67]};
        for (int side = 0; side < SET_PIECE_SIDES; ++side) {
            const bool few = count_holding(AC, side, 10) + count_holding(AC, side, 7) < 2;
            const bool away = !(f & (0x1C | STRIKER | near_sides[side]));
            if (few && away && (get(AC, side, slot) == 0 || (f & 0x60))) set(AC, side, slot, 10), ++*near_counters[side];
        }
        if (back_line) {
            if (!done0 && count_holding(AC, 0, 2) < 4 && get(AC, 0, slot) == 0) set(AC, 0, slot, 3), ++C[57], done0 = true;
            if (!done1) {
                if (count_holding(AC, 1, 2) >= 4 || get(AC, 1, slot) != 0) continue;
                set(AC, 1, slot, 3), ++C[73], done1 = true;
            }
        }
        if (done0 && done1 && C[43] + C[51] >= 2 && C[59] + C[67] >= 2) return;
    }
}

void ASSIGNMENT::fill_remaining() {
    for (int slot = 0; slot < ROUTINE_SLOTS; ++slot) {
        if (is_goalkeeper(slot)) continue;
        auto fill = [&](uint8_t kind, int side, uint8_t value) {
            if (get(kind, side, slot) == 0) set(kind, side, slot, value);
        };
        for (const uint8_t kind : {DC, DLT}) fill(kind, 0, 1), fill(kind, 1, 1);
        for (const uint8_t kind : {DFC, DFW, DFD}) fill(kind, 0, 1);
        fill(DFE, 0, 7);
        for (const uint8_t kind : {AC, ATI}) fill(kind, 0, 4), fill(kind, 1, 4);
        for (const uint8_t kind : {AFE, AFC, AFW, AFD}) fill(kind, 0, 4);
    }
}

void ASSIGNMENT::run() {
    for (uint8_t kind = 0; kind < SET_PIECE_KINDS; ++kind) {
        for (int side = 0; side < SET_PIECE_SIDES; ++side) {
            for (int slot = 0; slot < ROUTINE_SLOTS; ++slot) set(kind, side, slot, 0);
        }
    }
    std::fill(counter_, counter_ + SET_PIECE_COUNTERS, uint8_t{0});
    for (int slot = 0; slot < ROUTINE_SLOTS; ++slot) first_visit(slot);
    for (pass_ = 0; pass_ < 2; ++pass_) {
        forward_visit();
        backward_visit();
    }
    pass_ = 0;

    if (old_) {
        ensure_instruction_present(c_.default_routine(DC, 0), 2);
        ensure_instruction_present(c_.default_routine(DC, 1), 2);
    }
    ensure_instruction_present(c_.default_routine(DLT, 0), 2);
    ensure_instruction_present(c_.default_routine(DLT, 1), 2);
    for (const uint8_t kind : {DFE, DFC, DFW, DFD}) ensure_instruction_present(c_.default_routine(kind, 0), 2);
    for (const uint8_t kind : {DC, DLT}) {
        ensure_instruction_present(c_.default_routine(kind, 0), 14);
        ensure_instruction_present(c_.default_routine(kind, 1), 14);
    }
    ensure_instruction_present(c_.default_routine(DFW, 0), 14);

    corner_rule();
    ensure_instruction_present(c_.default_routine(AC, 0), 3);
    ensure_instruction_present(c_.default_routine(AC, 1), 3);
    fill_remaining();

    for (const uint8_t kind : {AFE, AFC, AFW, AFD, DFE, DFC, DFW, DFD})
        c_.default_routine(kind, 1).assign(c_.default_routine(kind, 0));

    for (int side = 0; side < SET_PIECE_SIDES; ++side) {
        for (uint8_t kind = 0; kind < SET_PIECE_KINDS; ++kind) {
            const SET_PIECE_ROUTINE& defaults = c_.default_routine(kind, side);
            for (SET_PIECE_ROUTINE_POINTER& stored : c_.stored_routines(kind, side)) stored->fill_unset_instructions(defaults);
        }
    }
}

}  // namespace

void ensure_instruction_present(SET_PIECE_ROUTINE& routine, uint8_t value) {
    for (uint8_t slot = 0; slot < ROUTINE_SLOTS; ++slot) {
        if (routine.get_instruction(slot) == value) return;
    }
    for (int slot = ROUTINE_SLOTS - 1; slot >= 0; --slot) {
        if (routine.get_instruction(static_cast<uint8_t>(slot)) == 0) {
            routine.set_instruction(static_cast<uint8_t>(slot), value);
            return;
        }
    }
}

void assign_default_set_pieces(SET_PIECE_ROUTINE_COLLECTION& collection, const VERSION_STAMP& version,
                               const POSITION_MASK (&slot_flags)[ROUTINE_SLOTS]) {
    ASSIGNMENT(collection, version, slot_flags).run();
}

}  // namespace vhmatch
