#pragma once
// The player slots of a tactic and what a tactic file stores beside them:
// each slot's per-role option entries and keyed values, two keyed lists
// (further slots and code items under 32-bit keys) and a fixed block of
// further settings. Their stream forms, readers and the writers that mirror
// them, and the default fill of a slot's entries from its position.
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "database/match_shared/position_mask.h"
#include "database/match_shared/tactical_roles.h"
#include "generic/memory/stl_allocator.h"

namespace vhcore {
class INPUT_STREAM;
class OUTPUT_STREAM;
}  // namespace vhcore

namespace vhmatchshared {

template <class T>
using MATCH_VECTOR = std::vector<T, vhcore::MULTI_THREADED_STL_ALLOCATOR<T>>;

// Option bits 0 to 35.
constexpr uint64_t OPTION_BITS_MASK = 0xFFFFFFFFFull;

struct ROLE_OPTION_ENTRY {
    ROLE_SET role_key = 0;  // one role, duty bits cleared
    uint64_t option_bits = 0;
    uint32_t entry_value = 0;
    uint8_t entry_byte = 255;

    bool operator==(const ROLE_OPTION_ENTRY&) const = default;
};

struct KEYED_VALUE {
    int32_t key = 0;
    uint64_t value = 0;

    bool operator==(const KEYED_VALUE&) const = default;
};

// Both vectors are kept sorted by key with unique keys.
struct SLOT_INSTRUCTION_BLOCK {
    MATCH_VECTOR<ROLE_OPTION_ENTRY> role_entries;
    uint8_t block_byte = 1;
    MATCH_VECTOR<KEYED_VALUE> keyed_values;

    bool operator==(const SLOT_INSTRUCTION_BLOCK&) const = default;
};

// One of the eleven players of a tactic: one role bit and at most one duty
// bit, the position mask, two bytes and the per-role options.
struct TACTIC_PLAYER_SLOT {
    ROLE_SET role_flags = 0;
    POSITION_MASK position_flags = 0;
    uint8_t slot_byte_a = 255;
    uint8_t slot_byte_b = 0;
    SLOT_INSTRUCTION_BLOCK block;

    bool operator==(const TACTIC_PLAYER_SLOT&) const = default;
};

struct CODE_LIST_ITEM {
    uint8_t first = 0;
    uint8_t second = 0;
    uint32_t code = 0;

    bool operator==(const CODE_LIST_ITEM&) const = default;
};

template <class T>
using KEYED_LISTS = std::map<uint32_t, MATCH_VECTOR<T>, std::less<uint32_t>,
                             vhcore::MULTI_THREADED_STL_ALLOCATOR<std::pair<const uint32_t, MATCH_VECTOR<T>>>>;
using SLOT_LISTS = KEYED_LISTS<TACTIC_PLAYER_SLOT>;
using CODE_LISTS = KEYED_LISTS<CODE_LIST_ITEM>;

struct EXTRA_ENTRY {
    uint64_t value = 0;
    uint8_t b0 = 0, b1 = 0, b2 = 0, b3 = 0, b4 = 0;

    bool operator==(const EXTRA_ENTRY&) const = default;
};

struct EXTRA_RECORD {
    uint32_t value = 0;
    uint8_t c[10] = {};

    bool operator==(const EXTRA_RECORD&) const = default;
};

struct TACTIC_EXTRA_BLOCK {
    EXTRA_ENTRY extra_entries[11];
    EXTRA_RECORD extra_record;
    uint8_t first_bytes[7] = {};
    uint8_t second_bytes[7] = {};
    uint8_t tail_bytes[4] = {};

    bool operator==(const TACTIC_EXTRA_BLOCK&) const = default;
};
constexpr int64_t EXTRA_BLOCK_STREAM_SIZE = 179;

// The entry of `entry.role_key` (binary search), else `entry` inserted at its
// place; the answer's second is true when inserted.
std::pair<ROLE_OPTION_ENTRY*, bool> find_or_insert_role_entry(SLOT_INSTRUCTION_BLOCK& block,
                                                              const ROLE_OPTION_ENTRY& entry);

// Readers answer false at the first stream error and keep what they read.
// The body version of the tactic file is passed on but not used.
bool read_option_bits(uint64_t& bits, vhcore::INPUT_STREAM& stream);
// Adds the entries read to those present; a repeated key keeps the last.
bool read_slot_instruction_block(SLOT_INSTRUCTION_BLOCK& block, vhcore::INPUT_STREAM& stream);
bool read_slot_record(TACTIC_PLAYER_SLOT& slot, vhcore::INPUT_STREAM& stream);
bool read_slot_vector(MATCH_VECTOR<TACTIC_PLAYER_SLOT>& slots, vhcore::INPUT_STREAM& stream, int16_t body_version);
// Empties the map first.
bool read_slot_lists(SLOT_LISTS& lists, vhcore::INPUT_STREAM& stream, int16_t body_version);
// Replaces the lists of the keys read; other keys stay.
bool read_code_lists(CODE_LISTS& lists, vhcore::INPUT_STREAM& stream, int16_t body_version);
bool read_extra_block(TACTIC_EXTRA_BLOCK& block, vhcore::INPUT_STREAM& stream);

// Option bits in the counted form (format 2, two words).
bool write_option_bits(uint64_t bits, vhcore::OUTPUT_STREAM& stream);
bool write_slot_instruction_block(const SLOT_INSTRUCTION_BLOCK& block, vhcore::OUTPUT_STREAM& stream);
bool write_slot_record(const TACTIC_PLAYER_SLOT& slot, vhcore::OUTPUT_STREAM& stream);
bool write_slot_vector(const MATCH_VECTOR<TACTIC_PLAYER_SLOT>& slots, vhcore::OUTPUT_STREAM& stream);
bool write_slot_lists(const SLOT_LISTS& lists, vhcore::OUTPUT_STREAM& stream);
bool write_code_lists(const CODE_LISTS& lists, vhcore::OUTPUT_STREAM& stream);
bool write_extra_block(const TACTIC_EXTRA_BLOCK& block, vhcore::OUTPUT_STREAM& stream);

// With a role (`role` not 0): that role's entry gets no option bits. With 0:
// every role allowed at the slot's position gets an entry and loses the
// option bits of the slot's own role, whose own bits are then cleared.
void fill_slot_block_defaults(TACTIC_PLAYER_SLOT& slot, ROLE_SET role);

}  // namespace vhmatchshared
