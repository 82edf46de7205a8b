#include "database/match_shared/match_side_flags.h"

#include <algorithm>

#include "generic/streams/stream_reading.h"
#include "generic/streams/stream_values.h"

namespace vhmatchshared {

namespace {

constexpr uint32_t COUNT_LIMIT = 134217728;
constexpr uint32_t ITEM_LIMIT = 128;
constexpr uint8_t KIND_BITS[4] = {0x01, 0x02, 0x08, 0x04};

}  // namespace

std::vector<uint8_t>& match_side_flag_table() {
    static std::vector<uint8_t> table;
    return table;
}

uint8_t get_match_side_flags(uint32_t item) {
    const std::vector<uint8_t>& table = match_side_flag_table();
    return item < table.size() ? table[item] : 0;
}

void set_match_side_flag(uint32_t item, uint8_t kind, bool set) {
    if (item >= ITEM_LIMIT || kind > 3) return;
    std::vector<uint8_t>& table = match_side_flag_table();
    if (table.size() <= item) table.resize(item + 1, 0);
    if (set) {
        table[item] |= KIND_BITS[kind];
    } else {
        table[item] &= static_cast<uint8_t>(~KIND_BITS[kind]);
    }
}

bool read_match_side_flag_table(vhcore::INPUT_STREAM& stream) {
    std::vector<uint8_t>& table = match_side_flag_table();
    table.clear();
    uint32_t count = 0;
    if (vhcore::read_uint32(stream, count) != vhcore::STREAM_STATUS_GOOD) return false;
    if (count >= COUNT_LIMIT) return false;
    // The bytes come in pieces, so a corrupt count costs no more memory than
    // the data that is really there.
    uint8_t piece[4096];
    uint32_t left = count;
    while (left > 0) {
        const uint32_t take = std::min<uint32_t>(left, sizeof(piece));
        const int64_t got = stream.read(piece, take);
        if (got > 0) table.insert(table.end(), piece, piece + got);
        if (got != take || !stream.is_good()) return false;
        left -= take;
    }
    return true;
}

bool write_match_side_flag_table(vhcore::OUTPUT_STREAM& stream) {
    const std::vector<uint8_t>& table = match_side_flag_table();
    if (vhcore::write_uint32(stream, static_cast<uint32_t>(table.size())) != 0) return false;
    if (!table.empty()) stream.write(table.data(), static_cast<int64_t>(table.size()));
    return stream.is_good();
}

}  // namespace vhmatchshared
