#pragma once
// The position set of a tactic header: up to 81 position indexes (0 to 80)
// in two 64-bit words, index i at bit i % 64 of word i / 64. Stored as a
// numbering byte (0 and 1: the old numbering, which lacked the indexes 59,
// 73 and 74), a form byte (below 2: one 64-bit word; else a count of 32-bit
// words), the words, and then the header's flag byte.
#include <cstdint>

namespace vhcore {
class INPUT_STREAM;
class OUTPUT_STREAM;
}  // namespace vhcore

namespace vhmatchshared {

struct POSITION_SET {
    uint64_t words[2] = {0, 0};

    bool test(uint32_t index) const { return index < 128 && ((words[index / 64] >> (index % 64)) & 1); }
    void set(uint32_t index, bool on) {
        if (index >= 128) return;
        const uint64_t bit = uint64_t{1} << (index % 64);
        words[index / 64] = on ? words[index / 64] | bit : words[index / 64] & ~bit;
    }
    bool operator==(const POSITION_SET& other) const {
        return words[0] == other.words[0] && words[1] == other.words[1];
    }
};

constexpr uint32_t POSITION_SET_LAST_INDEX = 80;

// Reads every field even after an error; true only when the stream is good
// just before and just after the flag byte. Indexes that the words do not
// cover keep their values; words past index 80 are read and ignored.
bool read_position_set(POSITION_SET& set, uint8_t& flag_byte, vhcore::INPUT_STREAM& stream);
// The current numbering in three 32-bit words (indexes 0 to 80), then the
// flag byte.
bool write_position_set(const POSITION_SET& set, uint8_t flag_byte, vhcore::OUTPUT_STREAM& stream);

}  // namespace vhmatchshared
