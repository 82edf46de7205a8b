#include "database/match_shared/set_piece_collection.h"

#include <algorithm>

#include "generic/streams/stream.h"

namespace vhmatch {

namespace {

// The kinds of one side's block, a group of six defaults then their lists.
constexpr uint8_t FIRST_GROUP[6] = {DEFEND_CORNER,         ATTACK_CORNER,        DEFEND_FREE_KICK_EDGE_OF_AREA,
                                    ATTACK_FREE_KICK_EDGE_OF_AREA, DEFEND_LONG_THROW_IN, ATTACK_THROW_IN};
constexpr uint8_t SECOND_GROUP[6] = {DEFEND_FREE_KICK_CENTRAL, ATTACK_FREE_KICK_CENTRAL, DEFEND_FREE_KICK_WIDE,
                                     ATTACK_FREE_KICK_WIDE,    DEFEND_FREE_KICK_DEEP,    ATTACK_FREE_KICK_DEEP};

constexpr const uint8_t* GROUPS[2] = {FIRST_GROUP, SECOND_GROUP};

}  // namespace

bool uses_old_set_piece_rules(const VERSION_STAMP& v) {
    if (v.bytes[0] != 22) return v.bytes[0] < 22;
    if (v.bytes[1] != 8) return v.bytes[1] < 8;
    if (v.bytes[2] != 2) return v.bytes[2] < 2;
    return v.bytes[3] <= 3;
}

SET_PIECE_ROUTINE_COLLECTION::SET_PIECE_ROUTINE_COLLECTION(bool reset_now) {
    for (uint8_t kind = 0; kind < SET_PIECE_KINDS; ++kind) {
        for (int side = 0; side < SET_PIECE_SIDES; ++side) defaults_[kind][side] = make_set_piece_routine(kind);
    }
    if (reset_now) reset();
}

SET_PIECE_ROUTINE_COLLECTION::SET_PIECE_ROUTINE_COLLECTION(const SET_PIECE_ROUTINE_COLLECTION& other)
    : SET_PIECE_ROUTINE_COLLECTION(false) {
    *this = other;
}

SET_PIECE_ROUTINE_COLLECTION& SET_PIECE_ROUTINE_COLLECTION::operator=(const SET_PIECE_ROUTINE_COLLECTION& other) {
    if (&other == this) return *this;
    std::copy(std::begin(other.counters), std::end(other.counters), counters);
    for (uint8_t kind = 0; kind < SET_PIECE_KINDS; ++kind) {
        for (int side = 0; side < SET_PIECE_SIDES; ++side) {
            defaults_[kind][side]->assign(*other.defaults_[kind][side]);
            SET_PIECE_ROUTINE_LIST& list = stored_[kind][side];
            list.clear();
            list.reserve(other.stored_[kind][side].size());
            for (const SET_PIECE_ROUTINE_POINTER& routine : other.stored_[kind][side])
                list.push_back(copy_set_piece_routine(*routine));
        }
    }
    return *this;
}

void SET_PIECE_ROUTINE_COLLECTION::reset() {
    for (int side = 0; side < SET_PIECE_SIDES; ++side) {
        for (uint8_t kind = 0; kind < SET_PIECE_KINDS; ++kind) {
            defaults_[kind][side]->reset();
            stored_[kind][side].clear();
        }
    }
    static constexpr uint8_t STORE_ORDER[SET_PIECE_KINDS] = {0, 1, 2, 4, 3, 5, 6, 7, 8, 10, 9, 11};
    for (int side = 0; side < SET_PIECE_SIDES; ++side) {
        for (const uint8_t kind : STORE_ORDER) store_copy(kind, side);
    }
}

void SET_PIECE_ROUTINE_COLLECTION::store_copy(uint8_t kind, int side) {
    if (kind >= SET_PIECE_KINDS) return;
    stored_[kind][side & 1].push_back(copy_set_piece_routine(*defaults_[kind][side & 1]));
}

bool read_set_piece_block(SET_PIECE_ROUTINE_COLLECTION& collection, vhcore::INPUT_STREAM& stream, int16_t) {
    for (int side = 0; side < SET_PIECE_SIDES; ++side) {
        for (const uint8_t* group : GROUPS) {
            for (int i = 0; i < 6; ++i) {
                if (!collection.default_routine(group[i], side).read(stream)) return false;
            }
            for (int i = 0; i < 6; ++i) {
                const uint8_t kind = group[i];
                if (!read_routine_list(collection.stored_routines(kind, side), kind, stream)) return false;
            }
        }
    }
    return stream.is_good();
}

bool write_set_piece_block(const SET_PIECE_ROUTINE_COLLECTION& collection, vhcore::OUTPUT_STREAM& stream) {
    for (int side = 0; side < SET_PIECE_SIDES; ++side) {
        for (const uint8_t* group : GROUPS) {
            for (int i = 0; i < 6; ++i) {
                if (!collection.default_routine(group[i], side).write(stream)) return false;
            }
            for (int i = 0; i < 6; ++i) {
                const uint8_t kind = group[i];
                if (!write_routine_list(collection.stored_routines(kind, side), kind, stream)) return false;
            }
        }
    }
    return stream.is_good();
}

const SET_PIECE_FILE_NAMES& set_piece_file_names() {
    static const SET_PIECE_FILE_NAMES names{
        vhcore::SYMBOL::intern(".dcspr"), vhcore::SYMBOL::intern(".acspr"), vhcore::SYMBOL::intern(".dfkspr"),
        vhcore::SYMBOL::intern(".afkspr"), vhcore::SYMBOL::intern(".tispr"), vhcore::SYMBOL::intern(".sprc"),
        vhcore::STRING("tactics"),        vhcore::STRING("set pieces"),
    };
    return names;
}

}  // namespace vhmatch
