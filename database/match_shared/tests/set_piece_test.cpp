#include <gtest/gtest.h>

#include "database/match_shared/set_piece_collection.h"
#include "generic/object/tests/byte_streams.h"
#include "generic/streams/stream_values.h"

namespace vhmatch {
namespace {

using vhcore::STRING;
using vhcore::testing::BYTE_INPUT_STREAM;
using vhcore::testing::BYTE_OUTPUT_STREAM;
using vhcore::testing::BYTES;

BYTES written(const SET_PIECE_ROUTINE& routine) {
    BYTE_OUTPUT_STREAM out;
    EXPECT_TRUE(routine.write(out));
    return out.bytes;
}

TEST(SetPieceRoutines, KindsStrategiesAndStreamSizes) {
    for (uint8_t kind = 0; kind < SET_PIECE_KINDS; ++kind) {
        SET_PIECE_ROUTINE_POINTER routine = make_set_piece_routine(kind);
        ASSERT_TRUE(routine);
        EXPECT_EQ(routine->get_kind(), kind);
        routine->set_strategy(6);
        EXPECT_EQ(routine->get_strategy(), is_attacking_kind(kind) ? 6 : NO_STRATEGY) << int(kind);
        // An empty name: 36 bytes (37 with the strategy) and its length word.
        EXPECT_EQ(written(*routine).size(), is_attacking_kind(kind) ? 41u : 40u) << int(kind);
    }
    EXPECT_FALSE(make_set_piece_routine(12));

    ATTACK_CORNER_ROUTINE corner;
    corner.set_strategy(3);
    corner.set_instruction(0, 9);
    corner.set_position(10, 0x12, 0x34);
    corner.routine_option = 5;
    corner.manual_mask = 0x401;
    corner.name = STRING("Near post");
    const BYTES bytes = written(corner);
    EXPECT_EQ(bytes[0], 3);                          // strategy first
    EXPECT_EQ(bytes[1], 9);                          // slot 0's instruction
    EXPECT_EQ((BYTES{bytes[32], bytes[33]}), (BYTES{0x12, 0x34}));  // slot 10's position, low byte first
    EXPECT_EQ((BYTES{bytes[34], bytes[35], bytes[36]}), (BYTES{5, 0x01, 0x04}));
    ATTACK_CORNER_ROUTINE back;
    BYTE_INPUT_STREAM in(bytes);
    ASSERT_TRUE(back.read(in));
    EXPECT_TRUE(back.equals(corner));
    EXPECT_EQ(back.name.view(), "Near post");
    uint8_t first = 0, second = 0;
    back.get_position(10, first, second);
    EXPECT_EQ(first, 0x12);
    EXPECT_EQ(second, 0x34);
    back.get_position(11, first, second);  // past slot 10: nothing written
    EXPECT_EQ(first, 0x12);
}

TEST(SetPieceRoutines, ResetAssignAndEquals) {
    DEFEND_CORNER_ROUTINE corner;
    corner.name = STRING("Zonal");
    corner.routine_option = 2;
    corner.manual_mask = 3;
    corner.set_instruction(4, 7);
    corner.reset();
    EXPECT_EQ(corner.manual_mask, 0);
    EXPECT_EQ(corner.get_instruction(4), 0);
    EXPECT_EQ(corner.positions[4], NO_ROUTINE_POSITION);
    EXPECT_EQ(corner.name.view(), "Zonal");
    EXPECT_EQ(corner.routine_option, 2);

    // Routines of different kinds compare only option and mask, and assign
    // only name, option and mask.
    DEFEND_LONG_THROW_IN_ROUTINE throw_in;
    throw_in.routine_option = 2;
    throw_in.set_instruction(0, 9);
    EXPECT_TRUE(corner.equals(throw_in));
    throw_in.name = STRING("Deep");
    throw_in.manual_mask = 0x10;
    corner.assign(throw_in);
    EXPECT_EQ(corner.get_instruction(0), 0);
    EXPECT_EQ(corner.positions[0], NO_ROUTINE_POSITION);
    EXPECT_EQ(corner.name.view(), "Deep");
    EXPECT_EQ(corner.manual_mask, 0x10);

    // The same kind: strategies must match, the name never counts.
    ATTACK_THROW_IN_ROUTINE a, b;
    b.name = STRING("Other");
    EXPECT_TRUE(a.equals(b));
    b.set_strategy(1);
    EXPECT_FALSE(a.equals(b));
    a.assign(b);
    EXPECT_TRUE(a.equals(b));
    EXPECT_EQ(a.get_strategy(), 1);
}

TEST(SetPieceRoutines, SwapsAndMerges) {
    ATTACK_CORNER_ROUTINE routine;
    routine.set_instruction(3, 5);
    routine.set_instruction(7, 6);
    routine.manual_mask = 1 << 3;
    EXPECT_TRUE(routine.swap_players(3, 3));
    EXPECT_EQ(routine.get_instruction(3), 5);
    EXPECT_EQ(routine.manual_mask, 1 << 3);
    EXPECT_TRUE(routine.swap_players(3, 7));
    EXPECT_EQ(routine.get_instruction(3), 6);
    EXPECT_EQ(routine.get_instruction(7), 5);
    EXPECT_EQ(routine.manual_mask, 1 << 7);
    // Past slot 10 nothing changes.
    EXPECT_FALSE(routine.swap_players(7, 11));
    EXPECT_EQ(routine.get_instruction(7), 5);
    EXPECT_EQ(routine.manual_mask, 1 << 7);

    ATTACK_CORNER_ROUTINE other;
    EXPECT_TRUE(routine.merge_manual_instructions(other));  // mask 0: nothing taken but the strategy
    EXPECT_EQ(routine.get_instruction(7), 5);
    other.set_instruction(1, 8);
    other.set_instruction(2, 9);
    other.manual_mask = 1 << 1;
    other.set_strategy(4);
    EXPECT_TRUE(routine.merge_manual_instructions(other));
    EXPECT_EQ(routine.get_instruction(1), 8);
    EXPECT_EQ(routine.get_instruction(2), 0);
    EXPECT_EQ(routine.manual_mask, (1 << 7) | (1 << 1));
    EXPECT_EQ(routine.get_strategy(), 4);
    DEFEND_CORNER_ROUTINE defend;
    EXPECT_FALSE(routine.merge_manual_instructions(defend));

    // Refreshing from the defaults keeps the hand-set slots.
    ATTACK_CORNER_ROUTINE defaults;
    for (uint8_t slot = 0; slot < ROUTINE_SLOTS; ++slot) defaults.set_instruction(slot, 1);
    routine.fill_unset_instructions(defaults);
    EXPECT_EQ(routine.get_instruction(7), 5);
    EXPECT_EQ(routine.get_instruction(1), 8);
    EXPECT_EQ(routine.get_instruction(0), 1);
}

TEST(SetPieceRoutines, ListsReadTheirCountAndStopAtTheFirstCut) {
    SET_PIECE_ROUTINE_LIST list;
    list.push_back(make_set_piece_routine(DEFEND_CORNER));
    BYTE_INPUT_STREAM empty({0, 0, 0, 0});
    EXPECT_TRUE(read_routine_list(list, DEFEND_CORNER, empty));
    EXPECT_TRUE(list.empty());

    SET_PIECE_ROUTINE_LIST three;
    for (int i = 0; i < 3; ++i) {
        three.push_back(make_set_piece_routine(ATTACK_FREE_KICK_WIDE));
        three.back()->set_instruction(0, static_cast<uint8_t>(i + 1));
    }
    BYTE_OUTPUT_STREAM out;
    ASSERT_TRUE(write_routine_list(three, ATTACK_FREE_KICK_WIDE, out));
    BYTE_INPUT_STREAM whole(out.bytes);
    ASSERT_TRUE(read_routine_list(list, ATTACK_FREE_KICK_WIDE, whole));
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[2]->get_instruction(0), 3);

    // The second routine cut short: two kept, false.
    BYTES cut(out.bytes.begin(), out.bytes.begin() + 4 + 41 + 20);
    BYTE_INPUT_STREAM short_stream(cut);
    EXPECT_FALSE(read_routine_list(list, ATTACK_FREE_KICK_WIDE, short_stream));
    EXPECT_EQ(list.size(), 2u);

    // A huge count reserves no more than the bytes hold and fails at once.
    BYTES huge{0xFF, 0xFF, 0xFF, 0xFF};
    BYTE_INPUT_STREAM hostile(huge);
    EXPECT_FALSE(read_routine_list(list, DEFEND_CORNER, hostile));
    EXPECT_EQ(list.size(), 1u);
    EXPECT_LT(list.capacity(), 16u);
}

TEST(SetPieceCollections, ResetStoresOneCopyPerList) {
    SET_PIECE_ROUTINE_COLLECTION collection(true);
    for (uint8_t kind = 0; kind < SET_PIECE_KINDS; ++kind) {
        for (int side = 0; side < SET_PIECE_SIDES; ++side) {
            ASSERT_EQ(collection.stored_routines(kind, side).size(), 1u);
            EXPECT_TRUE(collection.stored_routines(kind, side)[0]->equals(collection.default_routine(kind, side)));
            EXPECT_EQ(collection.default_routine(kind, side).get_kind(), kind);
        }
    }
    // A new collection's routines are all zero, positions included.
    SET_PIECE_ROUTINE_COLLECTION fresh;
    EXPECT_TRUE(fresh.stored_routines(0, 0).empty());
    EXPECT_EQ(static_cast<DEFEND_CORNER_ROUTINE&>(fresh.default_routine(0, 0)).positions[3], 0);

    // Copies are deep; assigning to itself changes nothing.
    collection.default_routine(ATTACK_CORNER, 1).name = STRING("Short");
    collection.stored_routines(ATTACK_CORNER, 1)[0]->set_instruction(2, 8);
    fresh = collection;
    collection.stored_routines(ATTACK_CORNER, 1)[0]->set_instruction(2, 9);
    EXPECT_EQ(fresh.stored_routines(ATTACK_CORNER, 1)[0]->get_instruction(2), 8);
    EXPECT_EQ(fresh.default_routine(ATTACK_CORNER, 1).name.view(), "Short");
    const SET_PIECE_ROUTINE_COLLECTION& same = fresh;
    fresh = same;
    EXPECT_EQ(fresh.stored_routines(ATTACK_CORNER, 1).size(), 1u);
}

TEST(SetPieceCollections, BlockOrderAndFailures) {
    SET_PIECE_ROUTINE_COLLECTION collection(true);
    // The block: per side six defaults, their lists, six more defaults and
    // their lists; with every count 0 each list ends up empty.
    BYTE_OUTPUT_STREAM zero_counts;
    for (int side = 0; side < 2; ++side) {
        for (const uint8_t group : {0, 1}) {
            const uint8_t kinds[2][6] = {{0, 6, 1, 7, 5, 11}, {2, 8, 3, 9, 4, 10}};
            for (const uint8_t kind : kinds[group]) {
                SET_PIECE_ROUTINE_POINTER routine = make_set_piece_routine(kind);
                routine->set_instruction(0, static_cast<uint8_t>(kind + 10 * side));
                routine->write(zero_counts);
            }
            for (int i = 0; i < 6; ++i) vhcore::write_uint32(zero_counts, 0);
        }
    }
    BYTE_INPUT_STREAM in(zero_counts.bytes);
    ASSERT_TRUE(read_set_piece_block(collection, in, 37));
    EXPECT_EQ(in.position, static_cast<int64_t>(zero_counts.bytes.size()));
    for (uint8_t kind = 0; kind < SET_PIECE_KINDS; ++kind) {
        for (int side = 0; side < 2; ++side) {
            EXPECT_EQ(collection.default_routine(kind, side).get_instruction(0), kind + 10 * side);
            EXPECT_TRUE(collection.stored_routines(kind, side).empty());
        }
    }

    // Written and read back the same.
    SET_PIECE_ROUTINE_COLLECTION source(true);
    source.default_routine(ATTACK_FREE_KICK_DEEP, 1).set_strategy(2);
    source.store_copy(DEFEND_FREE_KICK_WIDE, 0);
    BYTE_OUTPUT_STREAM out;
    ASSERT_TRUE(write_set_piece_block(source, out));
    SET_PIECE_ROUTINE_COLLECTION back;
    BYTE_INPUT_STREAM again(out.bytes);
    ASSERT_TRUE(read_set_piece_block(back, again, 37));
    EXPECT_EQ(back.default_routine(ATTACK_FREE_KICK_DEEP, 1).get_strategy(), 2);
    EXPECT_EQ(back.stored_routines(DEFEND_FREE_KICK_WIDE, 0).size(), 2u);

    // Cut inside side 1: false, with side 0 read.
    SET_PIECE_ROUTINE_COLLECTION cut_into;
    BYTES half(out.bytes.begin(), out.bytes.begin() + static_cast<std::ptrdiff_t>(out.bytes.size() - 30));
    BYTE_INPUT_STREAM cut(half);
    EXPECT_FALSE(read_set_piece_block(cut_into, cut, 37));
    EXPECT_EQ(cut_into.stored_routines(DEFEND_FREE_KICK_WIDE, 0).size(), 2u);
    EXPECT_EQ(cut_into.stored_routines(ATTACK_CORNER, 1).size(), 1u);
}

TEST(SetPieceCollections, FileNames) {
    const SET_PIECE_FILE_NAMES& names = set_piece_file_names();
    EXPECT_EQ(names.defend_free_kick.get_name().view(), ".dfkspr");
    EXPECT_EQ(names.collection.get_name().view(), ".sprc");
    EXPECT_EQ(names.second_folder.view(), "set pieces");
}

// A 4-4-2: keeper, left back, two centre backs, right back, four across
// midfield, two strikers.
constexpr vhmatchshared::POSITION_MASK FOUR_FOUR_TWO[ROUTINE_SLOTS] = {0x1,   0x8,   0x10,  0x10,  0x4,   0x200,
                                                                       0x400, 0x400, 0x100, 0x4000, 0x4000};
constexpr VERSION_STAMP OLD_STAMP{{22, 8, 2, 3}};
constexpr VERSION_STAMP NEW_STAMP{{22, 8, 2, 4}};

TEST(DefaultSetPieces, VersionsOfTheRules) {
    EXPECT_TRUE(uses_old_set_piece_rules(OLD_STAMP));
    EXPECT_FALSE(uses_old_set_piece_rules(NEW_STAMP));
    EXPECT_TRUE(uses_old_set_piece_rules(VERSION_STAMP{{21, 99, 9, 9}}));
    EXPECT_FALSE(uses_old_set_piece_rules(VERSION_STAMP{{22, 9, 0, 0}}));
    EXPECT_FALSE(uses_old_set_piece_rules(CURRENT_VERSION_STAMP));
}

TEST(DefaultSetPieces, AssignmentUnderBothRules) {
    for (const VERSION_STAMP& stamp : {OLD_STAMP, NEW_STAMP, CURRENT_VERSION_STAMP}) {
        const bool old = uses_old_set_piece_rules(stamp);
        SCOPED_TRACE(old ? "old rules" : "new rules");
        SET_PIECE_ROUTINE_COLLECTION c(true);
        // A stored routine with slots 2 and 5 set by hand keeps them.
        SET_PIECE_ROUTINE& stored = *c.stored_routines(DEFEND_LONG_THROW_IN, 1)[0];
        stored.set_instruction(2, 77);
        stored.set_instruction(5, 78);
        stored.manual_mask = (1 << 2) | (1 << 5);
        c.default_routine(ATTACK_FREE_KICK_CENTRAL, 0).name = STRING("Curl");
        assign_default_set_pieces(c, stamp, FOUR_FOUR_TWO);

        for (uint8_t kind = 0; kind < SET_PIECE_KINDS; ++kind) {
            for (int side = 0; side < 2; ++side) {
                const SET_PIECE_ROUTINE& r = c.default_routine(kind, side);
                // The keeper: 2 when attacking, 0 when defending.
                EXPECT_EQ(r.get_instruction(0), is_attacking_kind(kind) ? 2 : 0) << int(kind) << " " << side;
                for (uint8_t slot = 1; slot < ROUTINE_SLOTS; ++slot)
                    EXPECT_NE(r.get_instruction(slot), 0) << int(kind) << " " << side << " " << int(slot);
            }
        }
        // The first centre back takes 11 in both defended corners and the
        // wide free kick; the second does not.
        EXPECT_EQ(c.default_routine(DEFEND_CORNER, 0).get_instruction(2), 11);
        EXPECT_EQ(c.default_routine(DEFEND_CORNER, 1).get_instruction(2), 11);
        EXPECT_EQ(c.default_routine(DEFEND_FREE_KICK_WIDE, 0).get_instruction(2), 11);
        EXPECT_NE(c.default_routine(DEFEND_CORNER, 0).get_instruction(3), 11);
        EXPECT_NE(c.default_routine(DEFEND_FREE_KICK_WIDE, 0).get_instruction(3), 11);
        // The first striker defends corners on the post only under the old rules.
        EXPECT_EQ(c.default_routine(DEFEND_CORNER, 0).get_instruction(9) == 2, old);
        EXPECT_EQ(c.default_routine(DEFEND_FREE_KICK_EDGE_OF_AREA, 0).get_instruction(9), 2);
        // Quotas that must be met somewhere.
        for (const uint8_t kind : {DEFEND_LONG_THROW_IN, DEFEND_FREE_KICK_WIDE}) {
            const SET_PIECE_ROUTINE& r = c.default_routine(kind, 0);
            bool has_2 = false, has_14 = false;
            for (uint8_t slot = 0; slot < ROUTINE_SLOTS; ++slot) {
                has_2 |= r.get_instruction(slot) == 2;
                has_14 |= r.get_instruction(slot) == 14;
            }
            EXPECT_TRUE(has_2 && has_14) << int(kind);
        }
        bool corner_3 = false;
        for (uint8_t slot = 0; slot < ROUTINE_SLOTS; ++slot)
            corner_3 |= c.default_routine(ATTACK_CORNER, 1).get_instruction(slot) == 3;
        EXPECT_TRUE(corner_3);
        // Side 1's free kicks are whole copies of side 0's.
        for (const uint8_t kind : {1, 2, 3, 4, 7, 8, 9, 10}) {
            EXPECT_TRUE(c.default_routine(kind, 1).equals(c.default_routine(kind, 0))) << int(kind);
        }
        EXPECT_EQ(c.default_routine(ATTACK_FREE_KICK_CENTRAL, 1).name.view(), "Curl");
        // Stored routines took the new defaults except where set by hand.
        const SET_PIECE_ROUTINE& defaults = c.default_routine(DEFEND_LONG_THROW_IN, 1);
        for (uint8_t slot = 0; slot < ROUTINE_SLOTS; ++slot) {
            if (slot == 2 || slot == 5) continue;
            EXPECT_EQ(stored.get_instruction(slot), defaults.get_instruction(slot)) << int(slot);
        }
        EXPECT_EQ(stored.get_instruction(2), 77);
        EXPECT_EQ(stored.get_instruction(5), 78);
    }
}

TEST(DefaultSetPieces, EnsuringAnInstruction) {
    DEFEND_CORNER_ROUTINE routine;
    for (uint8_t slot = 0; slot < ROUTINE_SLOTS; ++slot) routine.set_instruction(slot, 1);
    routine.set_instruction(3, 0);
    routine.set_instruction(6, 0);
    ensure_instruction_present(routine, 5);
    EXPECT_EQ(routine.get_instruction(6), 5);  // the highest slot still 0
    ensure_instruction_present(routine, 5);
    EXPECT_EQ(routine.get_instruction(3), 0);  // present: nothing changes
    routine.set_instruction(3, 1);
    ensure_instruction_present(routine, 9);  // no slot at 0
    for (uint8_t slot = 0; slot < ROUTINE_SLOTS; ++slot) EXPECT_NE(routine.get_instruction(slot), 9);
}

}  // namespace
}  // namespace vhmatch
