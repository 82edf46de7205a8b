#include "database/match_shared/position_codes.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "generic/object/property_record.h"
#include "generic/object/typed_value.h"
#include "generic/streams/stream_reading.h"
#include "generic/streams/stream_values.h"

namespace vhmatchshared {

namespace bits = position_bits;

namespace {

// Indexed by code + 15.
constexpr POSITION_MASK CODE_MASKS[27] = {
    0x1,      0,        0x4,      0x200010, 0x10,     0x100010, 0x8,      0x20,     0x200080,
    0x80,     0x100080, 0x40,     0x100,    0x200400, 0x400,    0x100400, 0x200,    0x800,
    0x202000, 0x2000,   0x102000, 0x1000,   0x8000,   0x204000, 0x4000,   0x104000, 0x10000,
};

constexpr POSITION_MASK LINE_LANES[5][5] = {
    {0x8, 0x100010, 0x10, 0x200010, 0x4},
    {0x40, 0x100080, 0x80, 0x200080, 0x20},
    {0x200, 0x100400, 0x400, 0x200400, 0x100},
    {0x1000, 0x102000, 0x2000, 0x202000, 0x800},
    {0x10000, 0x104000, 0x4000, 0x204000, 0x8000},
};

constexpr POSITION_MASK LINE_DEFENCE = 0x1C;
constexpr POSITION_MASK LINE_DEFENSIVE_MIDFIELD = 0xE0;
constexpr POSITION_MASK LINE_MIDFIELD = 0x700;
constexpr POSITION_MASK LINE_ATTACKING_MIDFIELD = 0x3800;
constexpr POSITION_MASK LINE_ATTACK = 0x1C000;

bool centre_alone(POSITION_MASK mask) {
    return (mask & bits::CENTRE) && !(mask & (bits::CENTRE_LEFT | bits::CENTRE_RIGHT));
}

bool centre_or_any(POSITION_MASK mask) { return centre_alone(mask) || (mask & bits::CENTRE_ANY); }

// Role bits in the order that picks a set's code.
constexpr uint8_t ROLE_CODE_ORDER[] = {0,  1,  2,  3,  4,  35, 5,  6,  7,  27, 9,  10, 11, 12, 14,
                                       24, 51, 15, 28, 16, 47, 50, 17, 18, 19, 20, 29, 30, 31, 32,
                                       33, 39, 36, 38, 42, 37, 40, 41, 44, 43, 45, 46, 48, 49};

int8_t role_code_of_bit(int bit) {
    if (bit <= 7) return static_cast<int8_t>(bit - 31);
    if (bit <= 20) return static_cast<int8_t>(bit - 32);
    if (bit == 24) return -11;
    if (bit <= 33) return static_cast<int8_t>(bit - 37);
    if (bit == 48) return 11;
    if (bit == 49) return 10;
    return static_cast<int8_t>(bit - 38);
}

std::mutex g_flags_lock;
std::vector<uint8_t>& flags_list() {
    static std::vector<uint8_t>* list = new std::vector<uint8_t>();
    return *list;
}

}  // namespace

POSITION_MASK position_mask_from_code(int32_t code) {
    if (code < -15 || code > 11) return 0;
    return CODE_MASKS[code + 15];
}

POSITION_CODE position_code_from_mask(POSITION_MASK mask) {
    if (mask == 0) return NO_POSITION_CODE;
    if (mask & bits::GOALKEEPER) return GOALKEEPER_CODE;
    int8_t first;
    if (mask & LINE_DEFENCE)
        first = -13;
    else if (mask & LINE_DEFENSIVE_MIDFIELD)
        first = -8;
    else if (mask & LINE_MIDFIELD)
        first = -3;
    else if (mask & LINE_ATTACKING_MIDFIELD)
        first = 2;
    else if (mask & LINE_ATTACK)
        first = 7;
    else
        return GOALKEEPER_CODE;
    if (mask & bits::RIGHT_SIDE) return first;
    if (mask & bits::CENTRE_RIGHT) return static_cast<int8_t>(first + 1);
    if (centre_or_any(mask)) return static_cast<int8_t>(first + 2);
    if (mask & bits::CENTRE_LEFT) return static_cast<int8_t>(first + 3);
    if (mask & bits::LEFT_SIDE) return static_cast<int8_t>(first + 4);
    return GOALKEEPER_CODE;
}

POSITION_MASK position_mask_for_line_and_lane(int32_t line, int32_t lane) {
    if (line == 0) return bits::GOALKEEPER;
    if (line < 2 || line > 6 || lane < 0 || lane > 4) return 0;
    return LINE_LANES[line - 2][lane];
}

int8_t role_code_from_flags(uint64_t flags) {
    if (flags == 0) return NO_ROLE_CODE;
    for (const uint8_t bit : ROLE_CODE_ORDER) {
        if (flags & (uint64_t{1} << bit)) return role_code_of_bit(bit);
    }
    return -31;
}

uint64_t role_flags_from_code(int32_t code) {
    int bit;
    if (code >= -31 && code <= -24)
        bit = code + 31;
    else if (code >= -23 && code <= -20)
        bit = code + 32;
    else if (code >= -18 && code <= -12)
        bit = code + 32;
    else if (code == -11)
        bit = 24;
    else if (code >= -10 && code <= -4)
        bit = code + 37;
    else if (code >= -3 && code <= 9)
        bit = code + 38;
    else if (code == 10)
        bit = 49;
    else if (code == 11)
        bit = 48;
    else if (code == 12 || code == 13)
        bit = code + 38;
    else
        return 0;
    return uint64_t{1} << bit;
}

int8_t duty_code_from_flags(uint64_t flags) {
    auto has = [flags](int bit) { return (flags & (uint64_t{1} << bit)) != 0; };
    if (has(34)) return 2;
    if (has(21)) return -3;
    if (has(22)) return -2;
    if (has(23)) return -1;
    if (has(26)) return 1;
    if (has(25)) return 0;
    return -3;
}

uint64_t duty_flags_from_code(int32_t code) {
    static constexpr int DUTY_BITS[6] = {21, 22, 23, 25, 26, 34};
    if (code < -3 || code > 2) return 0;
    return uint64_t{1} << DUTY_BITS[code + 3];
}

bool positions_share_lane(POSITION_MASK a, POSITION_MASK b) {
    if ((a & bits::LEFT_SIDE) && (b & bits::LEFT_SIDE)) return true;
    if ((a & bits::RIGHT_SIDE) && (b & bits::RIGHT_SIDE)) return true;
    if (centre_or_any(a) && centre_or_any(b)) return true;
    if ((a & bits::CENTRE_LEFT) && (b & bits::CENTRE_LEFT)) return true;
    return (a & bits::CENTRE_RIGHT) && (b & bits::CENTRE_RIGHT);
}

bool position_can_cover(POSITION_MASK target, POSITION_MASK source, bool allow_dm_to_m, bool allow_m_to_am) {
    if (source == target) return true;
    auto bit = [](int n) { return POSITION_MASK{1} << n; };
    struct COVER {
        int source_bit;
        POSITION_MASK targets;
    };
    const COVER rows[] = {
        {0, bit(0)},
        {3, bit(3) | bit(6)},
        {2, bit(2) | bit(5)},
        {4, bit(4)},
        {6, bit(3) | bit(6) | bit(9)},
        {5, bit(2) | bit(5) | bit(8)},
        {7, bit(7) | (allow_dm_to_m ? bit(10) : 0)},
        {9, bit(9) | bit(12)},
        {8, bit(8) | bit(11)},
        {10, bit(10) | (allow_dm_to_m ? bit(7) : 0) | (allow_m_to_am ? bit(13) : 0)},
        {12, bit(9) | bit(12) | bit(16)},
        {11, bit(8) | bit(11) | bit(15)},
        {13, bit(13) | (allow_m_to_am ? bit(10) : 0)},
        {16, bit(12) | bit(16)},
        {15, bit(11) | bit(15)},
        {14, bit(14)},
    };
    for (const COVER& row : rows) {
        if ((source & bit(row.source_bit)) && (target & row.targets)) return true;
    }
    return false;
}

namespace {

int8_t packed_field(uint16_t value, int shift, int width) {
    const uint32_t field = (uint32_t{value} >> shift) & ((1u << width) - 1);
    const uint32_t sign = 1u << (width - 1);
    return static_cast<int8_t>(static_cast<int32_t>((field ^ sign) - sign));
}

void store_field(uint16_t& value, int shift, int width, int32_t code) {
    const uint32_t mask = ((1u << width) - 1) << shift;
    value = static_cast<uint16_t>((value & ~mask) | ((static_cast<uint32_t>(code) << shift) & mask));
}

}  // namespace

bool set_prd_property(uint16_t& value, vhcore::FOUR_CHAR_CODE code, const vhcore::TYPED_VALUE& typed) {
    if (code == PRD_POSITION) {
        store_field(value, 0, 6, position_code_from_mask(static_cast<POSITION_MASK>(typed.get_unsigned())));
        return true;
    }
    if (code == PRD_ROLE) {
        store_field(value, 6, 7, role_code_from_flags(typed.get_unsigned()));
        return true;
    }
    if (code == PRD_DUTY) {
        store_field(value, 13, 3, duty_code_from_flags(typed.get_unsigned()));
        return true;
    }
    return false;
}

bool get_prd_property(uint16_t value, vhcore::FOUR_CHAR_CODE code, vhcore::TYPED_VALUE& out) {
    if (code == PRD_POSITION) {
        out = vhcore::TYPED_VALUE(static_cast<unsigned>(position_mask_from_code(packed_field(value, 0, 6))));
        return true;
    }
    if (code == PRD_ROLE) {
        out = vhcore::TYPED_VALUE(static_cast<unsigned long long>(role_flags_from_code(packed_field(value, 6, 7))));
        return true;
    }
    if (code == PRD_DUTY) {
        out = vhcore::TYPED_VALUE(static_cast<unsigned long long>(duty_flags_from_code(packed_field(value, 13, 3))));
        return true;
    }
    return false;
}

void list_prd_properties(vhcore::TYPED_LIST& list) {
    for (const vhcore::FOUR_CHAR_CODE code : {PRD_POSITION, PRD_ROLE, PRD_DUTY})
        list.push_back(vhcore::TYPED_VALUE(static_cast<unsigned>(code)));
}

int32_t position_sort_key(POSITION_MASK mask, int8_t hint, bool mirrored) {
    if (hint > 10 || mask == 0) return hint + 10'000'000;
    const bool dm = mask & LINE_DEFENSIVE_MIDFIELD, mid = mask & LINE_MIDFIELD;
    const bool am = mask & LINE_ATTACKING_MIDFIELD, attack = mask & LINE_ATTACK;
    int32_t base = 0;
    if (mask & bits::GOALKEEPER)
        base = 0;
    else if (mask & LINE_DEFENCE)
        base = dm ? 3100 : mid ? 3200 : am ? 3300 : attack ? 3400 : 3000;
    else if (dm)
        base = mid ? 4200 : am ? 4300 : attack ? 4400 : 4000;
    else if (mid)
        base = am ? 5300 : attack ? 5400 : 5000;
    else if (am)
        base = attack ? 6400 : 6000;
    else if (attack)
        base = 7000;
    if (mask & bits::LEFT_SIDE) return base + 5;
    if (!mirrored) {
        if (mask & bits::CENTRE_LEFT) return base + 4;
        if (centre_or_any(mask)) return base + 3;
        if (mask & bits::CENTRE_RIGHT) return base + 2;
        if (mask & bits::RIGHT_SIDE) return base + 1;
        return base;
    }
    if (mask & bits::RIGHT_SIDE) return base + 4;
    if (mask & bits::CENTRE_LEFT) return base + 3;
    if (mask & bits::CENTRE_RIGHT) return base + 2;
    if (centre_or_any(mask)) return base + 1;
    return base;
}

void empty_formation_layout(FORMATION_LAYOUT& layout) { layout.fill(NO_POSITION_CODE); }

void formation_layout_from_masks(FORMATION_LAYOUT& layout, const POSITION_MASK (&masks)[11]) {
    for (size_t i = 0; i < layout.size(); ++i) layout[i] = position_code_from_mask(masks[i]);
    std::stable_sort(layout.begin(), layout.end(), [](POSITION_CODE a, POSITION_CODE b) {
        return position_sort_key(position_mask_from_code(a), -1, false) <
               position_sort_key(position_mask_from_code(b), -1, false);
    });
}

void formation_layout_from_team(FORMATION_LAYOUT& layout, const POSITION_MASK (&positions)[11]) {
    for (size_t i = 0; i < layout.size(); ++i) layout[i] = position_code_from_mask(positions[i]);
}

bool write_formation_layout(const FORMATION_LAYOUT& layout, vhcore::OUTPUT_STREAM& stream) {
    vhcore::write_uint8(stream, 1);
    stream.write(layout.data(), static_cast<int64_t>(layout.size()));
    return stream.is_good();
}

bool read_formation_layout(FORMATION_LAYOUT& layout, vhcore::INPUT_STREAM& stream) {
    uint8_t version = 0;
    vhcore::read_uint8(stream, version);
    stream.read(layout.data(), static_cast<int64_t>(layout.size()));
    return stream.is_good();
}

FORMATION_LINE_COUNTS count_formation_lines(const FORMATION_LAYOUT& layout) {
    FORMATION_LINE_COUNTS counts;
    for (const POSITION_CODE code : layout) {
        if ((code >= -13 && code <= -8) || code == -4)
            ++counts.defence;
        else if (code >= -7 && code <= -5)
            ++counts.defensive_midfield;
        else if (code >= -3 && code <= 1)
            ++counts.midfield;
        else if (code >= 2 && code <= 6)
            ++counts.attacking_midfield;
        else if (code >= 7 && code <= 11)
            ++counts.attack;
    }
    return counts;
}

bool is_valid_formation_layout(const FORMATION_LAYOUT& layout) {
    return std::all_of(layout.begin(), layout.end(),
                       [](POSITION_CODE code) { return code == GOALKEEPER_CODE || (code >= -13 && code <= 11); });
}

bool is_describable_formation_layout(const FORMATION_LAYOUT& layout) {
    return std::find(layout.begin(), layout.end(), GOALKEEPER_CODE) != layout.end() &&
           is_valid_formation_layout(layout);
}

bool formation_layouts_match(const FORMATION_LAYOUT& a, const FORMATION_LAYOUT& b) {
    bool used[11] = {};
    for (const POSITION_CODE code : b) {
        const POSITION_MASK mask = position_mask_from_code(code);
        bool found = false;
        for (size_t i = 0; i < a.size() && !found; ++i) {
            if (!used[i] && position_mask_from_code(a[i]) == mask) used[i] = found = true;
        }
        if (!found) return false;
    }
    return true;
}

void set_formation_flag(uint32_t number, uint32_t kind, bool on) {
    if (number >= 128) return;
    std::lock_guard<std::mutex> hold(g_flags_lock);
    std::vector<uint8_t>& list = flags_list();
    if (list.size() <= number) list.resize(number + 1, 0);
    static constexpr uint8_t KIND_BITS[4] = {0x1, 0x2, 0x8, 0x4};
    if (kind > 3) return;
    if (on)
        list[number] |= KIND_BITS[kind];
    else
        list[number] &= static_cast<uint8_t>(~KIND_BITS[kind]);
}

bool read_formation_flags(vhcore::INPUT_STREAM& stream) {
    std::lock_guard<std::mutex> hold(g_flags_lock);
    std::vector<uint8_t>& list = flags_list();
    list.clear();
    uint32_t count = 0;
    if (vhcore::read_uint32(stream, count) != vhcore::STREAM_STATUS_GOOD) return false;
    if (count >= vhcore::STREAM_ELEMENT_LIMIT) {
        stream.status = vhcore::STREAM_STATUS_NOT_POSSIBLE;
        return false;
    }
    std::string bytes;
    if (!vhcore::read_sized_bytes(stream, count, bytes)) return false;
    list.assign(bytes.begin(), bytes.end());
    return stream.is_good();
}

void clear_formation_flags() {
    std::lock_guard<std::mutex> hold(g_flags_lock);
    flags_list().clear();
}

uint32_t formation_flag_count() {
    std::lock_guard<std::mutex> hold(g_flags_lock);
    return static_cast<uint32_t>(flags_list().size());
}

uint8_t get_formation_flags(uint32_t number) {
    std::lock_guard<std::mutex> hold(g_flags_lock);
    const std::vector<uint8_t>& list = flags_list();
    return number < list.size() ? list[number] : 0;
}

}  // namespace vhmatchshared
