#include "database/match_shared/tactic_slots.h"

#include <algorithm>

#include "generic/streams/stream_reading.h"
#include "generic/streams/stream_values.h"

namespace vhmatchshared {

using vhcore::INPUT_STREAM;
using vhcore::OUTPUT_STREAM;

namespace {

// The fewest bytes of one slot record: two skipped fields, the position and
// role flags, an instruction block without entries and the two slot bytes.
constexpr int64_t SLOT_RECORD_MINIMUM = 2 + 1 + 4 + 8 + (1 + 1 + 4 + 4) + 2;

template <class T>
void read_value(INPUT_STREAM& stream, T& value) {
    value = vhcore::read_little_endian<T>(stream);
}

template <class T>
void write_value(OUTPUT_STREAM& stream, T value) {
    vhcore::write_little_endian(stream, value);
}

void place_keyed_value(SLOT_INSTRUCTION_BLOCK& block, int32_t key, uint64_t value) {
    auto at = std::lower_bound(block.keyed_values.begin(), block.keyed_values.end(), key,
                               [](const KEYED_VALUE& entry, int32_t k) { return entry.key < k; });
    if (at != block.keyed_values.end() && at->key == key)
        at->value = value;
    else
        block.keyed_values.insert(at, KEYED_VALUE{key, value});
}

// The roles the default fill gives entries, by the slot's position.
ROLE_SET default_fill_roles(POSITION_MASK f) {
    if (f & 0x1) return 0x1001;
    if (f & 0xC) return 0x10500000000Cull;
    if (f & 0x10) return 0x8000021004002ull;
    if (f & 0x60) return 0x104000000008ull;
    if (f & 0x80) return 0x4408A10008010ull;
    if (f & 0x300) return 0x20800400000C0ull;
    if (f & 0x400) return 0x1C00010038020ull;
    if ((f & 0x1F800) && (f & 0x19B6C)) return 0x2240108020080ull;
    if (f & 0x3800) return 0x22100020200ull;
    if (f & 0x1C000) return 0x101801C0C00ull;
    return 0;
}

ROLE_OPTION_ENTRY& entry_for(SLOT_INSTRUCTION_BLOCK& block, ROLE_SET role) {
    ROLE_OPTION_ENTRY fresh;
    fresh.role_key = role;
    return *find_or_insert_role_entry(block, fresh).first;
}

}  // namespace

std::pair<ROLE_OPTION_ENTRY*, bool> find_or_insert_role_entry(SLOT_INSTRUCTION_BLOCK& block,
                                                              const ROLE_OPTION_ENTRY& entry) {
    auto& entries = block.role_entries;
    auto at = std::lower_bound(entries.begin(), entries.end(), entry.role_key,
                               [](const ROLE_OPTION_ENTRY& e, ROLE_SET key) { return e.role_key < key; });
    if (at != entries.end() && at->role_key == entry.role_key) return {&*at, false};
    at = entries.insert(at, entry);
    return {&*at, true};
}

// ---------------------------------------------------------------- readers

bool read_option_bits(uint64_t& bits, INPUT_STREAM& stream) {
    uint8_t format = 0;
    vhcore::read_uint8(stream, format);
    if (format < 2) {
        uint64_t stored = 0;
        vhcore::read_uint64(stream, stored);
        bits = stored & OPTION_BITS_MASK;
        return stream.is_good();
    }
    uint8_t count = 0;
    vhcore::read_uint8(stream, count);
    for (uint32_t k = 0; k < count; ++k) {
        uint32_t word = 0;
        vhcore::read_uint32(stream, word);
        const uint32_t first = 32 * k;
        if (first > 35) continue;
        const uint64_t covered = (OPTION_BITS_MASK >> first) & 0xFFFFFFFFull;
        bits = (bits & ~(covered << first)) | ((uint64_t{word} & covered) << first);
    }
    return stream.is_good();
}

bool read_slot_instruction_block(SLOT_INSTRUCTION_BLOCK& block, INPUT_STREAM& stream) {
    uint8_t skipped = 0;
    vhcore::read_uint8(stream, skipped);
    if (!stream.is_good()) return false;
    vhcore::read_uint8(stream, block.block_byte);
    if (!stream.is_good()) return false;
    int32_t entries = 0;
    vhcore::read_int32(stream, entries);
    if (!stream.is_good()) return false;
    for (int32_t i = 0; i < entries; ++i) {
        uint64_t key = 0;
        vhcore::read_uint64(stream, key);
        if (!stream.is_good()) return false;
        vhcore::read_uint8(stream, skipped);
        uint64_t bits = 0;
        const bool bits_read = read_option_bits(bits, stream);
        uint8_t entry_byte = 0;
        uint32_t entry_value = 0;
        vhcore::read_uint8(stream, entry_byte);
        vhcore::read_uint32(stream, entry_value);
        if (!bits_read || !stream.is_good()) return false;
        ROLE_OPTION_ENTRY fresh;
        fresh.role_key = key & ~DUTY_BITS_MASK;
        ROLE_OPTION_ENTRY& entry = *find_or_insert_role_entry(block, fresh).first;
        entry.option_bits = bits;
        entry.entry_value = entry_value;
        entry.entry_byte = entry_byte;
    }
    int32_t values = 0;
    vhcore::read_int32(stream, values);
    if (!stream.is_good()) return false;
    for (int32_t i = 0; i < values; ++i) {
        int32_t key = 0;
        uint64_t value = 0;
        vhcore::read_int32(stream, key);
        if (!stream.is_good()) return false;
        vhcore::read_uint64(stream, value);
        if (!stream.is_good()) return false;
        place_keyed_value(block, key, value);
    }
    return true;
}

bool read_slot_record(TACTIC_PLAYER_SLOT& slot, INPUT_STREAM& stream) {
    uint16_t skipped_word = 0;
    uint8_t skipped_byte = 0;
    vhcore::read_uint16(stream, skipped_word);
    vhcore::read_uint8(stream, skipped_byte);
    vhcore::read_uint32(stream, slot.position_flags);
    if (!stream.is_good()) return false;
    vhcore::read_uint64(stream, slot.role_flags);
    if (!read_slot_instruction_block(slot.block, stream)) return false;
    vhcore::read_uint8(stream, slot.slot_byte_a);
    vhcore::read_uint8(stream, slot.slot_byte_b);
    return stream.is_good();
}

bool read_slot_vector(MATCH_VECTOR<TACTIC_PLAYER_SLOT>& slots, INPUT_STREAM& stream, int16_t) {
    uint32_t count = 0;
    vhcore::read_uint32(stream, count);
    if (!stream.is_good()) return false;
    slots.clear();
    // Outside input: no more room than the bytes left can fill.
    const int64_t remaining = vhcore::get_remaining_size(stream);
    const int64_t fit = remaining >= 0 ? remaining / SLOT_RECORD_MINIMUM : 16;
    slots.reserve(static_cast<size_t>(std::min<int64_t>(count, fit)));
    for (uint32_t i = 0; i < count; ++i) {
        TACTIC_PLAYER_SLOT slot;
        if (!read_slot_record(slot, stream)) return false;
        slots.push_back(std::move(slot));
    }
    return stream.is_good();
}

bool read_slot_lists(SLOT_LISTS& lists, INPUT_STREAM& stream, int16_t body_version) {
    uint32_t count = 0;
    vhcore::read_uint32(stream, count);
    if (!stream.is_good()) return false;
    lists.clear();
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t key = 0;
        vhcore::read_uint32(stream, key);
        if (!read_slot_vector(lists[key], stream, body_version)) return false;
    }
    return stream.is_good();
}

bool read_code_lists(CODE_LISTS& lists, INPUT_STREAM& stream, int16_t) {
    int32_t count = 0;
    vhcore::read_int32(stream, count);
    if (!stream.is_good()) return false;
    for (int32_t i = 0; i < count; ++i) {
        uint32_t key = 0;
        vhcore::read_uint32(stream, key);
        if (!stream.is_good()) return false;
        int32_t items = 0;
        vhcore::read_int32(stream, items);
        if (!stream.is_good()) return false;
        MATCH_VECTOR<CODE_LIST_ITEM> read;
        for (int32_t n = 0; n < items; ++n) {
            CODE_LIST_ITEM item;
            vhcore::read_uint8(stream, item.first);
            if (!stream.is_good()) return false;
            vhcore::read_uint8(stream, item.second);
            if (!stream.is_good()) return false;
            vhcore::read_uint32(stream, item.code);
            if (!stream.is_good()) return false;
            read.push_back(item);
        }
        lists[key] = std::move(read);
    }
    return true;
}

bool read_extra_block(TACTIC_EXTRA_BLOCK& block, INPUT_STREAM& stream) {
    uint32_t skipped = 0;
    vhcore::read_uint32(stream, skipped);
    for (EXTRA_ENTRY& entry : block.extra_entries) {
        read_value(stream, entry.value);
        for (uint8_t* byte : {&entry.b0, &entry.b1, &entry.b3, &entry.b2, &entry.b4}) read_value(stream, *byte);
        if (!stream.is_good()) return false;
    }
    EXTRA_RECORD& record = block.extra_record;
    read_value(stream, record.value);
    for (const int i : {1, 0, 2, 3, 4, 6, 7, 8, 5, 9}) read_value(stream, record.c[i]);
    if (!stream.is_good()) return false;
    for (int i = 0; i < 7; ++i) {
        read_value(stream, block.first_bytes[i]);
        read_value(stream, block.second_bytes[i]);
    }
    for (uint8_t& byte : block.tail_bytes) read_value(stream, byte);
    return stream.is_good();
}

// ---------------------------------------------------------------- writers

bool write_option_bits(uint64_t bits, OUTPUT_STREAM& stream) {
    vhcore::write_uint8(stream, 2);
    vhcore::write_uint8(stream, 2);
    vhcore::write_uint32(stream, static_cast<uint32_t>(bits));
    vhcore::write_uint32(stream, static_cast<uint32_t>((bits & OPTION_BITS_MASK) >> 32));
    return stream.is_good();
}

bool write_slot_instruction_block(const SLOT_INSTRUCTION_BLOCK& block, OUTPUT_STREAM& stream) {
    vhcore::write_uint8(stream, 1);
    vhcore::write_uint8(stream, block.block_byte);
    vhcore::write_int32(stream, static_cast<int32_t>(block.role_entries.size()));
    for (const ROLE_OPTION_ENTRY& entry : block.role_entries) {
        vhcore::write_uint64(stream, entry.role_key);
        vhcore::write_uint8(stream, 1);
        write_option_bits(entry.option_bits, stream);
        vhcore::write_uint8(stream, entry.entry_byte);
        vhcore::write_uint32(stream, entry.entry_value);
    }
    vhcore::write_int32(stream, static_cast<int32_t>(block.keyed_values.size()));
    for (const KEYED_VALUE& value : block.keyed_values) {
        vhcore::write_int32(stream, value.key);
        vhcore::write_uint64(stream, value.value);
    }
    return stream.is_good();
}

bool write_slot_record(const TACTIC_PLAYER_SLOT& slot, OUTPUT_STREAM& stream) {
    vhcore::write_uint16(stream, 0);
    vhcore::write_uint8(stream, 0);
    vhcore::write_uint32(stream, slot.position_flags);
    vhcore::write_uint64(stream, slot.role_flags);
    if (!write_slot_instruction_block(slot.block, stream)) return false;
    vhcore::write_uint8(stream, slot.slot_byte_a);
    vhcore::write_uint8(stream, slot.slot_byte_b);
    return stream.is_good();
}

bool write_slot_vector(const MATCH_VECTOR<TACTIC_PLAYER_SLOT>& slots, OUTPUT_STREAM& stream) {
    vhcore::write_uint32(stream, static_cast<uint32_t>(slots.size()));
    for (const TACTIC_PLAYER_SLOT& slot : slots) {
        if (!write_slot_record(slot, stream)) return false;
    }
    return stream.is_good();
}

bool write_slot_lists(const SLOT_LISTS& lists, OUTPUT_STREAM& stream) {
    vhcore::write_uint32(stream, static_cast<uint32_t>(lists.size()));
    for (const auto& [key, slots] : lists) {
        vhcore::write_uint32(stream, key);
        if (!write_slot_vector(slots, stream)) return false;
    }
    return stream.is_good();
}

bool write_code_lists(const CODE_LISTS& lists, OUTPUT_STREAM& stream) {
    vhcore::write_int32(stream, static_cast<int32_t>(lists.size()));
    for (const auto& [key, items] : lists) {
        vhcore::write_uint32(stream, key);
        vhcore::write_int32(stream, static_cast<int32_t>(items.size()));
        for (const CODE_LIST_ITEM& item : items) {
            vhcore::write_uint8(stream, item.first);
            vhcore::write_uint8(stream, item.second);
            vhcore::write_uint32(stream, item.code);
        }
    }
    return stream.is_good();
}

bool write_extra_block(const TACTIC_EXTRA_BLOCK& block, OUTPUT_STREAM& stream) {
    vhcore::write_uint32(stream, 0);
    for (const EXTRA_ENTRY& entry : block.extra_entries) {
        write_value(stream, entry.value);
        for (const uint8_t byte : {entry.b0, entry.b1, entry.b3, entry.b2, entry.b4}) write_value(stream, byte);
    }
    const EXTRA_RECORD& record = block.extra_record;
    write_value(stream, record.value);
    for (const int i : {1, 0, 2, 3, 4, 6, 7, 8, 5, 9}) write_value(stream, record.c[i]);
    for (int i = 0; i < 7; ++i) {
        write_value(stream, block.first_bytes[i]);
        write_value(stream, block.second_bytes[i]);
    }
    for (const uint8_t byte : block.tail_bytes) write_value(stream, byte);
    return stream.is_good();
}

// ---------------------------------------------------------------- defaults

void fill_slot_block_defaults(TACTIC_PLAYER_SLOT& slot, ROLE_SET role) {
    if (role != 0) {
        entry_for(slot.block, role & ~DUTY_BITS_MASK).option_bits = 0;
        return;
    }
    const ROLE_SET own = slot.role_flags & ~DUTY_BITS_MASK;
    const uint64_t own_bits = entry_for(slot.block, own).option_bits;
    const ROLE_SET allowed = default_fill_roles(slot.position_flags) & ROLE_BITS_MASK;
    for (int b = 0; b < 64; ++b) {
        const ROLE_SET single = role_bit(b);
        if (!(allowed & single) || single == own) continue;
        entry_for(slot.block, single).option_bits &= ~own_bits;
    }
    entry_for(slot.block, own).option_bits = 0;
}

}  // namespace vhmatchshared
