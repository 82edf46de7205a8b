#include "database/match_shared/tactic.h"

#include <gtest/gtest.h>

#include "database/match_shared/formation_names.h"
#include "database/match_shared/role_ability_services.h"
#include "database/match_shared/tests/match_test_support.h"
#include "generic/object/tests/byte_streams.h"
#include "generic/streams/stream_values.h"

namespace vhmatch {
namespace {

using namespace vhmatchshared;
using vhcore::STRING;
using vhcore::testing::BYTE_INPUT_STREAM;
using vhcore::testing::BYTE_OUTPUT_STREAM;
using vhcore::testing::BYTES;

// Keepers may be role 0x1 or 0x1000, everybody else a role of the duty
// quotas' tables; role 0x1 allows D1, every other role D1, D2, D3 and D6.
class FAKE_ROLES final : public ROLE_ABILITY_SERVICES {
public:
    ROLE_SET get_position_roles(POSITION_MASK mask, bool, int32_t) const override {
        if (!mask) return 0;
        return (mask & 0x1) ? 0x1001 : 0xFFFFBF91FDEFEull;
    }
    ROLE_SET get_role_duties(ROLE_SET role) const override {
        return role == 0x1 ? DUTY_D1 : (DUTY_D1 | DUTY_D6 | DUTY_D2 | DUTY_D3);
    }
    int32_t compute_attribute_ability(const PLAYER_ATTRIBUTE_BLOCK&, int32_t, uint8_t) const override { return 1; }
    void get_position_attribute_weights(const PLAYER_ATTRIBUTE_BLOCK&, POSITION_ATTRIBUTE_WEIGHTS&,
                                        uint8_t) const override {}
    int32_t get_position_flexibility(int32_t, POSITION_MASK, int32_t&, int32_t&) const override { return 0; }
};

class TacticTest : public ::testing::Test {
protected:
    void SetUp() override { install_role_ability_services(&roles_); }
    void TearDown() override { install_role_ability_services(nullptr); }
    FAKE_ROLES roles_;
};

TEST_F(TacticTest, BuiltFromFormationThree) {
    TACTIC tactic(CURRENT_VERSION_STAMP, true);
    EXPECT_EQ(tactic.built_flag, 1);
    EXPECT_EQ(tactic.state_flag, 0);
    EXPECT_EQ(tactic.header.style_id, NO_STYLE_ID);
    EXPECT_EQ(tactic.header.first_setting, 2);
    EXPECT_EQ(tactic.header.second_setting, 4);
    EXPECT_EQ(tactic.header.header_flag, 255);
    FORMATION_SETUP setup;
    get_formation_setup(setup, 3);
    FORMATION_LAYOUT codes;
    get_formation_position_codes(setup, codes);
    EXPECT_EQ(tactic.formation_layout(), codes);
    // An empty name: the plain formation text.
    EXPECT_EQ(tactic.title.view(), get_setup_name(setup).view());
    for (uint8_t kind = 0; kind < SET_PIECE_KINDS; ++kind) {
        EXPECT_EQ(tactic.routines.stored_routines(kind, 0).size(), 1u);
        EXPECT_EQ(tactic.routines.stored_routines(kind, 1).size(), 1u);
    }
    // Every slot has one allowed role and one allowed duty.
    for (const TACTIC_PLAYER_SLOT& slot : tactic.slots) {
        const ROLE_SET role = slot.role_flags & ROLE_BITS_MASK;
        EXPECT_EQ(role & (role - 1), 0u);
        EXPECT_NE(role & roles_.get_position_roles(slot.position_flags, true, 0), 0u) << slot.position_flags;
        EXPECT_NE(slot.role_flags & roles_.get_role_duties(role), 0u) << slot.position_flags;
    }
}

TEST_F(TacticTest, LayoutCodesOutsideTheirRanges) {
    TACTIC tactic;
    FORMATION_SETUP layout;
    std::fill(std::begin(layout.slots), std::end(layout.slots), EMPTY_FORMATION_SLOT);
    layout.slots[1] = pack_formation_slot(-13, -19, -4);
    layout.slots[2] = pack_formation_slot(-11, 14, 3);
    layout.slots[3] = pack_formation_slot(-15, -31, -3);
    layout.mentality = 6;
    layout.second_value = 1;
    tactic.header.name = STRING("Kept?");
    tactic.apply_layout(layout, true, false);
    EXPECT_EQ(tactic.slots[0].position_flags, 0u);  // 0x638c: position code 12
    EXPECT_EQ(tactic.slots[0].role_flags, 0u);
    EXPECT_EQ(tactic.slots[1].position_flags, 0x4u);
    EXPECT_EQ(tactic.slots[1].role_flags, 0u);
    EXPECT_EQ(tactic.slots[2].position_flags, 0x10u);
    EXPECT_EQ(tactic.slots[2].role_flags, 0u);
    EXPECT_EQ(tactic.slots[3].role_flags, 0x1 | DUTY_D1);
    EXPECT_EQ(tactic.header.first_setting, 1);
    EXPECT_EQ(tactic.header.second_setting, 6);
    EXPECT_TRUE(tactic.header.name.is_empty());
}

TEST_F(TacticTest, SlotsInShirtNumberOrder) {
    TACTIC tactic;
    const POSITION_MASK scrambled[11] = {0x4000, 0x400, 0x8, 0x1, 0x10, 0x200, 0x4, 0x100, 0x10, 0x400, 0x4000};
    for (int i = 0; i < 11; ++i) {
        tactic.slots[i].position_flags = scrambled[i];
        tactic.slots[i].slot_byte_b = static_cast<uint8_t>(i);
    }
    tactic.order_slots_canonically();
    const POSITION_MASK ordered[11] = {0x1, 0x4, 0x8, 0x10, 0x10, 0x400, 0x100, 0x400, 0x4000, 0x4000, 0x200};
    for (int i = 0; i < 11; ++i) EXPECT_EQ(tactic.slots[i].position_flags, ordered[i]) << i;
    // Equal keys keep their order: the first forward in sorted order has
    // place 8 (shirt 9).
    EXPECT_EQ(tactic.slots[8].slot_byte_b, 0);
    EXPECT_EQ(tactic.slots[9].slot_byte_b, 10);
    // A keeper bit with another bit is not a keeper for the first pass.
    tactic.slots[0].position_flags = 0x1 | 0x4;
    tactic.slots[1].position_flags = 0x8000;
    tactic.order_slots_canonically();
    EXPECT_EQ(tactic.slots[1].position_flags, 0x1u | 0x4u);
}

TEST_F(TacticTest, CopyAndStamps) {
    const VERSION_STAMP old_stamp{{22, 1, 0, 0}};
    TACTIC source(old_stamp, true);
    source.header.name = STRING("High press");
    source.texts[2] = STRING("three");
    source.code_lists[7].push_back({1, 2, 3});
    source.extra.tail_bytes[3] = 9;
    source.routines.stored_routines(ATTACK_CORNER, 0)[0]->set_instruction(4, 12);
    TACTIC copy;
    copy.copy_from(source, false);
    EXPECT_EQ(copy.header.header_stamp, old_stamp);  // the whole header
    EXPECT_EQ(copy.tactic_stamp, CURRENT_VERSION_STAMP);
    EXPECT_EQ(copy.header.name.view(), "High press");
    EXPECT_EQ(copy.texts[2].view(), "three");
    EXPECT_EQ(copy.code_lists.at(7).size(), 1u);
    EXPECT_EQ(copy.extra, source.extra);
    EXPECT_EQ(copy.routines.stored_routines(ATTACK_CORNER, 0)[0]->get_instruction(4), 12);
    for (int i = 0; i < TACTIC_SLOTS; ++i) EXPECT_EQ(copy.slots[i], source.slots[i]);
    copy.copy_from(source, true);
    EXPECT_EQ(copy.tactic_stamp, old_stamp);
    EXPECT_EQ(copy.slot_stamp, old_stamp);
    copy.copy_from(copy, true);
    EXPECT_EQ(copy.header.name.view(), "High press");
}

TEST_F(TacticTest, GoalkeeperRoleAndForwards) {
    TACTIC tactic;
    tactic.slots[0].position_flags = 0x1;
    tactic.slots[0].role_flags = 0x2;  // not a keeper's role
    tactic.check_slot_role(0);
    EXPECT_EQ(tactic.slots[0].role_flags, 0x1 | DUTY_D1);
    // Its block now has entries for both keeper roles.
    EXPECT_EQ(tactic.slots[0].block.role_entries.size(), 2u);
    tactic.check_slot_role(11);  // past the slots: nothing

    // Forwards alternate between the striker roles, position 0x4000 first,
    // then 0x204000, then 0x104000.
    TACTIC forwards;
    forwards.slots[1].position_flags = 0x104000;
    forwards.slots[5].position_flags = 0x4000;
    forwards.slots[2].position_flags = 0x204000;
    forwards.slots[7].position_flags = 0x20000;  // no role for a lone bit 17
    forwards.assign_default_roles(3);
    EXPECT_EQ(forwards.slots[5].role_flags, 0x400u);
    EXPECT_EQ(forwards.slots[2].role_flags, 0x800u);
    EXPECT_EQ(forwards.slots[1].role_flags, 0x400u);
    EXPECT_EQ(forwards.slots[7].role_flags, 0u);
}

TEST_F(TacticTest, DutyQuotas) {
    TACTIC tactic;
    // Three D6 holders of the D6 role masks in lanes 2, 3 and 1.
    tactic.slots[0] = {0x4 | DUTY_D6, 0x10, 255, 0, {}};
    tactic.slots[1] = {0x8 | DUTY_D6, 0x200010, 255, 0, {}};
    tactic.slots[2] = {0x40 | DUTY_D6, 0x100010, 255, 0, {}};
    // A fourth such role without a duty, in lane 4.
    tactic.slots[3] = {0x20, 0x4, 255, 0, {}};
    tactic.slots[4] = {0x2 | DUTY_D3, 0x400, 255, 0, {}};
    tactic.assign_slot_duty(4);
    EXPECT_EQ(tactic.slots[0].role_flags & DUTY_BITS_MASK, DUTY_D6);
    EXPECT_EQ(tactic.slots[2].role_flags & DUTY_BITS_MASK, DUTY_D6);
    EXPECT_EQ(tactic.slots[3].role_flags & DUTY_D6, 0u);
    EXPECT_NE(tactic.slots[3].role_flags & DUTY_BITS_MASK, 0u);
    // Every slot ends with exactly one duty.
    for (const TACTIC_PLAYER_SLOT& slot : tactic.slots) {
        const ROLE_SET duty = slot.role_flags & DUTY_BITS_MASK;
        EXPECT_TRUE(duty && !(duty & (duty - 1))) << std::hex << slot.role_flags;
    }
    EXPECT_EQ(tactic.count_slots(0x10, ROLE_BITS_MASK), 3);
}

class TacticTitleTest : public match_test::MATCH_TEXT_FIXTURE {};

TEST_F(TacticTitleTest, TheNameJoinsTheFormationText) {
    load({}, {{515873, "[%string#1] ([%string#2])"}});
    TACTIC tactic;
    FORMATION_SETUP setup;
    get_formation_setup(setup, 3);
    const std::string plain = match_test::str(get_setup_name(setup));
    EXPECT_EQ(match_test::str(tactic.build_title(setup, true)), plain);
    tactic.header.name = STRING("Wing play");
    EXPECT_EQ(match_test::str(tactic.build_title(setup, true)), plain + " (Wing play)");
    EXPECT_EQ(match_test::str(tactic.build_title(setup, false)), plain);
}

// ---------------------------------------------------------------- slot records

BYTES le32(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }
BYTES le64(uint64_t v) {
    BYTES b = le32(uint32_t(v));
    const BYTES h = le32(uint32_t(v >> 32));
    b.insert(b.end(), h.begin(), h.end());
    return b;
}
BYTES cat(std::initializer_list<BYTES> parts) {
    BYTES all;
    for (const BYTES& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

TEST(TacticSlots, OptionBits) {
    uint64_t bits = 0;
    BYTE_INPUT_STREAM two_words(cat({{2, 2}, le32(0xFFFFFFFF), le32(0xFFFFFFFF)}));
    ASSERT_TRUE(read_option_bits(bits, two_words));
    EXPECT_EQ(bits, OPTION_BITS_MASK);
    // One word replaces bits 0 to 31 and keeps 32 to 35; a third changes nothing.
    BYTE_INPUT_STREAM three_words(cat({{2, 3}, le32(0), le32(0x5), le32(0xFFFFFFFF)}));
    ASSERT_TRUE(read_option_bits(bits, three_words));
    EXPECT_EQ(bits, 0x500000000ull);
    for (const uint8_t format : {0, 1}) {
        BYTE_INPUT_STREAM plain(cat({{format}, le64(~uint64_t{0})}));
        ASSERT_TRUE(read_option_bits(bits, plain));
        EXPECT_EQ(bits, OPTION_BITS_MASK);
    }
    BYTE_OUTPUT_STREAM out;
    ASSERT_TRUE(write_option_bits(0x812345678ull, out));
    BYTE_INPUT_STREAM back(out.bytes);
    bits = 0;
    ASSERT_TRUE(read_option_bits(bits, back));
    EXPECT_EQ(bits, 0x812345678ull);
}

TEST(TacticSlots, InstructionBlocks) {
    // Entry count -1 reads no entries and goes on with the values.
    SLOT_INSTRUCTION_BLOCK block;
    BYTE_INPUT_STREAM no_entries(cat({{0, 4}, le32(0xFFFFFFFF), le32(1), le32(5), le64(99)}));
    ASSERT_TRUE(read_slot_instruction_block(block, no_entries));
    EXPECT_TRUE(block.role_entries.empty());
    EXPECT_EQ(block.block_byte, 4);
    ASSERT_EQ(block.keyed_values.size(), 1u);
    EXPECT_EQ(block.keyed_values[0].value, 99u);

    // Two entries of one role with different duties: one entry, the second's
    // values; values sorted by key, a repeated key takes the last value.
    const BYTES entry_a = cat({le64(0x4 | DUTY_D1), {1, 0}, le64(0x3), {7}, le32(70)});
    const BYTES entry_b = cat({le64(0x4 | DUTY_D6), {1, 0}, le64(0x5), {8}, le32(80)});
    const BYTES entry_c = cat({le64(0x2), {1, 0}, le64(0), {9}, le32(90)});
    BYTE_INPUT_STREAM twice(cat({{0, 1}, le32(3), entry_a, entry_b, entry_c, le32(3), le32(9), le64(1), le32(2),
                                 le64(2), le32(9), le64(3)}));
    SLOT_INSTRUCTION_BLOCK merged;
    ASSERT_TRUE(read_slot_instruction_block(merged, twice));
    ASSERT_EQ(merged.role_entries.size(), 2u);
    EXPECT_EQ(merged.role_entries[0].role_key, 0x2u);
    EXPECT_EQ(merged.role_entries[1].role_key, 0x4u);
    EXPECT_EQ(merged.role_entries[1].option_bits, 0x5u);
    EXPECT_EQ(merged.role_entries[1].entry_byte, 8);
    EXPECT_EQ(merged.role_entries[1].entry_value, 80u);
    ASSERT_EQ(merged.keyed_values.size(), 2u);
    EXPECT_EQ(merged.keyed_values[0].key, 2);
    EXPECT_EQ(merged.keyed_values[1].value, 3u);

    BYTE_OUTPUT_STREAM out;
    ASSERT_TRUE(write_slot_instruction_block(merged, out));
    SLOT_INSTRUCTION_BLOCK back;
    BYTE_INPUT_STREAM in(out.bytes);
    ASSERT_TRUE(read_slot_instruction_block(back, in));
    EXPECT_EQ(back, merged);
    BYTE_INPUT_STREAM cut(BYTES(out.bytes.begin(), out.bytes.end() - 3));
    EXPECT_FALSE(read_slot_instruction_block(back, cut));
}

TEST(TacticSlots, KeyedListsAndTheExtraBlock) {
    // Slot lists empty the map first; code lists replace only the keys read.
    SLOT_LISTS slot_lists;
    slot_lists[1].resize(2);
    slot_lists[2].resize(1);
    slot_lists[2][0].position_flags = 0x10;
    SLOT_LISTS read_lists;
    read_lists[9].resize(1);
    BYTE_OUTPUT_STREAM slots_out;
    ASSERT_TRUE(write_slot_lists(slot_lists, slots_out));
    BYTE_INPUT_STREAM slots_in(slots_out.bytes);
    ASSERT_TRUE(read_slot_lists(read_lists, slots_in, 37));
    EXPECT_EQ(read_lists, slot_lists);

    CODE_LISTS code_lists;
    code_lists[7] = {{1, 1, 1}, {2, 2, 2}};
    code_lists[8] = {{3, 3, 3}};
    BYTE_INPUT_STREAM codes_in(cat({le32(1), le32(7), le32(1), {5, 6}, le32(0x11223344)}));
    ASSERT_TRUE(read_code_lists(code_lists, codes_in, 37));
    ASSERT_EQ(code_lists.at(7).size(), 1u);
    EXPECT_EQ(code_lists.at(7)[0], (CODE_LIST_ITEM{5, 6, 0x11223344}));
    EXPECT_EQ(code_lists.at(8).size(), 1u);

    // A slot vector whose count runs past the bytes fails without reserving it.
    MATCH_VECTOR<TACTIC_PLAYER_SLOT> slots;
    BYTE_INPUT_STREAM hostile(le32(0x7FFFFFFF));
    EXPECT_FALSE(read_slot_vector(slots, hostile, 37));
    EXPECT_LT(slots.capacity(), 4u);

    // The extra block: 179 bytes, an entry's bytes as b0 b1 b3 b2 b4.
    TACTIC_EXTRA_BLOCK extra;
    extra.extra_entries[0] = {0x0102030405060708ull, 10, 11, 12, 13, 14};
    extra.extra_record.value = 5;
    for (uint8_t i = 0; i < 10; ++i) extra.extra_record.c[i] = static_cast<uint8_t>(20 + i);
    extra.first_bytes[0] = 30;
    extra.second_bytes[0] = 31;
    extra.tail_bytes[3] = 40;
    BYTE_OUTPUT_STREAM extra_out;
    ASSERT_TRUE(write_extra_block(extra, extra_out));
    ASSERT_EQ(static_cast<int64_t>(extra_out.bytes.size()), EXTRA_BLOCK_STREAM_SIZE);
    EXPECT_EQ(BYTES(extra_out.bytes.begin() + 12, extra_out.bytes.begin() + 17), (BYTES{10, 11, 13, 12, 14}));
    const size_t record_at = 4 + 11 * 13;
    EXPECT_EQ(BYTES(extra_out.bytes.begin() + record_at + 4, extra_out.bytes.begin() + record_at + 14),
              (BYTES{21, 20, 22, 23, 24, 26, 27, 28, 25, 29}));
    EXPECT_EQ(extra_out.bytes[record_at + 14], 30);
    EXPECT_EQ(extra_out.bytes[record_at + 15], 31);
    TACTIC_EXTRA_BLOCK back;
    BYTE_INPUT_STREAM extra_in(extra_out.bytes);
    ASSERT_TRUE(read_extra_block(back, extra_in));
    EXPECT_EQ(back, extra);
}

TEST(TacticSlots, DefaultFill) {
    // A keeper whose own role is 0x1: the other keeper role 0x1000 gets an
    // entry without the bits role 0x1 had, and 0x1 loses its own.
    TACTIC_PLAYER_SLOT keeper;
    keeper.position_flags = 0x1;
    keeper.role_flags = 0x1 | DUTY_D1;
    ROLE_OPTION_ENTRY own;
    own.role_key = 0x1;
    own.option_bits = 0x6;
    find_or_insert_role_entry(keeper.block, own);
    ROLE_OPTION_ENTRY other;
    other.role_key = 0x1000;
    other.option_bits = 0xF;
    fill_slot_block_defaults(keeper, 0);
    ASSERT_EQ(keeper.block.role_entries.size(), 2u);
    EXPECT_EQ(keeper.block.role_entries[0].option_bits, 0u);
    EXPECT_EQ(keeper.block.role_entries[1].role_key, 0x1000u);
    EXPECT_EQ(keeper.block.role_entries[1].entry_byte, 255);

    TACTIC_PLAYER_SLOT back_four;
    back_four.position_flags = 0x1;
    back_four.role_flags = 0x1;
    find_or_insert_role_entry(back_four.block, other);
    find_or_insert_role_entry(back_four.block, own);
    fill_slot_block_defaults(back_four, 0);
    EXPECT_EQ(back_four.block.role_entries[1].option_bits, 0x9u);  // 0xF without 0x6

    // With a role, only that role's bits are cleared.
    back_four.block.role_entries[1].option_bits = 0x3;
    fill_slot_block_defaults(back_four, 0x1000 | DUTY_D2);
    EXPECT_EQ(back_four.block.role_entries[1].option_bits, 0u);
}

}  // namespace
}  // namespace vhmatch
