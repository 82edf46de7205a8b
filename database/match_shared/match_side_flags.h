#pragma once
// The match side's flag table: one byte of four flag bits per item number
// (items 1 to 64 in the data; the table may be shorter or longer). The
// database's simple variables carry it as a byte list.
#include <cstdint>
#include <vector>

#include "generic/streams/stream.h"

namespace vhmatchshared {

// Flag kinds and their bits: 0 -> 0x01, 1 -> 0x02, 2 -> 0x08, 3 -> 0x04.
inline constexpr uint8_t MATCH_SIDE_FLAG_ALL = 0x0F;

// The table, indexed by item number. One thread at a time (the loader's).
std::vector<uint8_t>& match_side_flag_table();
// The flags of an item; 0 beyond the table.
uint8_t get_match_side_flags(uint32_t item);
// Sets or clears one flag of an item below 128, growing the table to the
// item; items of 128 or more and kinds above 3 are ignored.
void set_match_side_flag(uint32_t item, uint8_t kind, bool set);
// Empties the table, then reads a uint32 count and that many bytes. False
// on a stream error or a count at or above 134,217,728 (the bytes read
// before an error stay).
bool read_match_side_flag_table(vhcore::INPUT_STREAM& stream);
bool write_match_side_flag_table(vhcore::OUTPUT_STREAM& stream);

}  // namespace vhmatchshared
