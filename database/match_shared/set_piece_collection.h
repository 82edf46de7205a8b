#pragma once
// The set-piece routines of a tactic: for each of the twelve kinds and each
// of the two flanks a set piece is taken from (side 0 and side 1), one
// default routine computed from the formation and a list of stored routines
// that take the defaults for every slot not set by hand. The collection is
// read from and written to tactic files as one block; the default
// assignment fills the default routines from the slots' positions.
#include <cstdint>

#include "database/match_shared/position_mask.h"
#include "database/match_shared/set_piece_routines.h"
#include "generic/core/string.h"
#include "generic/object/symbol.h"

namespace vhmatch {

// The data version a tactic was made for, its most significant part first.
struct VERSION_STAMP {
    uint8_t bytes[4] = {23, 0, 0, 0};

    bool operator==(const VERSION_STAMP& other) const {
        return bytes[0] == other.bytes[0] && bytes[1] == other.bytes[1] && bytes[2] == other.bytes[2] &&
               bytes[3] == other.bytes[3];
    }
    // The four bytes as one number, the first byte highest.
    uint32_t packed() const {
        return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
    }
};
// The current data version, 23.0.0.0.
constexpr VERSION_STAMP CURRENT_VERSION_STAMP{};
// Set pieces of tactics made up to 22.8.2.3 follow the old rules.
bool uses_old_set_piece_rules(const VERSION_STAMP& version);

constexpr int SET_PIECE_SIDES = 2;
constexpr int SET_PIECE_COUNTERS = 74;

class SET_PIECE_ROUTINE_COLLECTION {
public:
    // Every default routine with all fields 0 and empty lists; with `reset`
    // then reset().
    explicit SET_PIECE_ROUTINE_COLLECTION(bool reset = false);
    // Copies of the default routines and of every stored routine.
    SET_PIECE_ROUTINE_COLLECTION(const SET_PIECE_ROUTINE_COLLECTION& other);
    SET_PIECE_ROUTINE_COLLECTION& operator=(const SET_PIECE_ROUTINE_COLLECTION& other);
    ~SET_PIECE_ROUTINE_COLLECTION() = default;

    // Resets every default routine, empties every list and stores one copy
    // of its default routine in each.
    void reset();
    // Appends a copy of the default routine to the list of the kind and side.
    void store_copy(uint8_t kind, int side);

    SET_PIECE_ROUTINE& default_routine(uint8_t kind, int side) { return *defaults_[kind][side & 1]; }
    const SET_PIECE_ROUTINE& default_routine(uint8_t kind, int side) const { return *defaults_[kind][side & 1]; }
    SET_PIECE_ROUTINE_LIST& stored_routines(uint8_t kind, int side) { return stored_[kind][side & 1]; }
    const SET_PIECE_ROUTINE_LIST& stored_routines(uint8_t kind, int side) const { return stored_[kind][side & 1]; }

    // Working state of the default assignment; not streamed.
    uint8_t counters[SET_PIECE_COUNTERS] = {};

private:
    SET_PIECE_ROUTINE_POINTER defaults_[SET_PIECE_KINDS][SET_PIECE_SIDES];
    SET_PIECE_ROUTINE_LIST stored_[SET_PIECE_KINDS][SET_PIECE_SIDES];
};

// Per side: the default routines of kinds 0, 6, 1, 7, 5, 11, their lists in
// the same order, then the default routines of kinds 2, 8, 3, 9, 4, 10 and
// their lists. Items before a failing one keep what was read; the body
// version is not used by the block.
bool read_set_piece_block(SET_PIECE_ROUTINE_COLLECTION& collection, vhcore::INPUT_STREAM& stream,
                          int16_t body_version);
bool write_set_piece_block(const SET_PIECE_ROUTINE_COLLECTION& collection, vhcore::OUTPUT_STREAM& stream);

// Fills the default routines from the slots' position flags (slot 0 to 10)
// by quotas per instruction, copies the side-0 free kicks to side 1 and
// lets every stored routine take the defaults of its slots not set by hand.
void assign_default_set_pieces(SET_PIECE_ROUTINE_COLLECTION& collection, const VERSION_STAMP& version,
                               const vhmatchshared::POSITION_MASK (&slot_flags)[ROUTINE_SLOTS]);
// When no slot holds the value, the highest-numbered slot still at 0 gets it.
void ensure_instruction_present(SET_PIECE_ROUTINE& routine, uint8_t value);

// The names of routine files and their folders; no file of these is read or
// written yet.
struct SET_PIECE_FILE_NAMES {
    vhcore::SYMBOL defend_corner;     // ".dcspr"
    vhcore::SYMBOL attack_corner;     // ".acspr"
    vhcore::SYMBOL defend_free_kick;  // ".dfkspr"
    vhcore::SYMBOL attack_free_kick;  // ".afkspr"
    vhcore::SYMBOL throw_in;          // ".tispr"
    vhcore::SYMBOL collection;        // ".sprc"
    vhcore::STRING first_folder;      // "tactics"
    vhcore::STRING second_folder;     // "set pieces"
};
const SET_PIECE_FILE_NAMES& set_piece_file_names();

}  // namespace vhmatch
