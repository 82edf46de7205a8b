#include <gtest/gtest.h>

#include "database/match_shared/match_database_helper.h"
#include "generic/object/property_record.h"
#include "generic/object/tests/byte_streams.h"
#include "generic/streams/stream_values.h"

namespace vhmatchshared {
namespace {

using vhcore::STRING;
using vhcore::testing::BYTE_INPUT_STREAM;
using vhcore::testing::BYTE_OUTPUT_STREAM;
using vhcore::testing::BYTES;

// Bytes of a hand-made stream.
struct BYTE_WRITER {
    BYTE_OUTPUT_STREAM out;
    BYTE_WRITER& u8(uint8_t v) { vhcore::write_uint8(out, v); return *this; }
    BYTE_WRITER& i16(int16_t v) { vhcore::write_int16(out, v); return *this; }
    BYTE_WRITER& i32(int32_t v) { vhcore::write_int32(out, v); return *this; }
    BYTE_WRITER& u32(uint32_t v) { vhcore::write_uint32(out, v); return *this; }
    BYTE_WRITER& i64(int64_t v) { vhcore::write_int64(out, v); return *this; }
    BYTE_WRITER& text(const char* t) { vhcore::write_string(out, STRING(t)); return *this; }
    BYTE_INPUT_STREAM input() const { return BYTE_INPUT_STREAM(out.bytes); }
};

MATCH_PERSON_DETAILS sample_details() {
    MATCH_PERSON_DETAILS details;
    details.first_name = STRING("Ana");
    details.second_name = STRING("Berg");
    details.first_name_id = 600001;
    details.second_name_id = 600002;
    details.person_flags = 0x1234'5678'9ABC'DEF0ull;
    details.random_id = -77;
    details.ethnicity = 4;
    details.date_of_birth = int64_t{63'000'000'000'000} + 59'999;  // not on a whole minute
    details.is_human = true;
    details.is_female = true;
    return details;
}

TEST(MatchReferences, EveryKindRoundTrips) {
    MATCH_DATABASE_HELPER writer;
    COMP_HANDLE comp = nullptr;
    INJURY_HANDLE injury = nullptr;
    STAGE_NAME_HANDLE stage = nullptr;
    STADIUM_HANDLE stadium = nullptr;
    CITY_HANDLE city = nullptr;
    LANGUAGE_HANDLE language = nullptr;
    PERSON_HANDLE person = nullptr;
    TEAM_HANDLE team = nullptr;
    writer.get_comp(1, 600000001, 2, 3, 600000003, 600000005, 6, STRING("League"), STRING("Lg"), comp);
    writer.get_injury(-300, 600000010, STRING("Sprain"), 0, injury);
    writer.get_stage_name(7, 600000020, stage, STRING("Semi-final"));
    writer.get_stadium(8, 600000030, stadium, STRING("Riverside"));
    writer.get_city(9, 600000040, city);
    writer.get_language(10, 600000050, language);
    writer.get_person(11, 12, 600000060, sample_details(), person);
    writer.get_team(13, 600000070, -2, 0, 14, 600000080, team);
    KIT_COLOUR_FLAGS on_off;
    on_off.flags[0] = on_off.flags[2] = 1;
    writer.set_team_kit(STRING("Away"), 1, STRING("hoops"), on_off, KIT_COLOUR_FLAGS(), on_off, 5, team);

    BYTE_OUTPUT_STREAM out;
    ASSERT_TRUE(writer.write_comp_reference(comp, out));
    ASSERT_TRUE(writer.write_injury_reference(injury, out));
    ASSERT_TRUE(writer.write_stage_name_reference(stage, out));
    ASSERT_TRUE(writer.write_stadium_reference(stadium, out));
    ASSERT_TRUE(writer.write_city_reference(city, out));
    ASSERT_TRUE(writer.write_language_reference(language, out));
    ASSERT_TRUE(writer.write_person_reference(person, out));
    ASSERT_TRUE(writer.write_team_reference(team, out));
    ASSERT_TRUE(writer.write_kits_reference(team, 1, out));

    MATCH_DATABASE_HELPER reader;
    BYTE_INPUT_STREAM in(out.bytes);
    COMP_HANDLE comp_2 = nullptr;
    INJURY_HANDLE injury_2 = nullptr;
    STAGE_NAME_HANDLE stage_2 = nullptr;
    STADIUM_HANDLE stadium_2 = nullptr;
    CITY_HANDLE city_2 = nullptr;
    LANGUAGE_HANDLE language_2 = nullptr;
    PERSON_HANDLE person_2 = nullptr;
    TEAM_HANDLE team_2 = nullptr;
    ASSERT_TRUE(reader.read_comp_reference(comp_2, in));
    ASSERT_TRUE(reader.read_injury_reference(injury_2, in));
    ASSERT_TRUE(reader.read_stage_name_reference(stage_2, in));
    ASSERT_TRUE(reader.read_stadium_reference(stadium_2, in));
    ASSERT_TRUE(reader.read_city_reference(city_2, in));
    ASSERT_TRUE(reader.read_language_reference(language_2, in));
    ASSERT_TRUE(reader.read_person_reference(person_2, in));
    ASSERT_TRUE(reader.read_team_reference(team_2, in));
    ASSERT_TRUE(reader.read_kits_reference(team_2, 1, in));
    EXPECT_EQ(in.position, static_cast<int64_t>(in.bytes.size()));

    // The values read back equal those written, key for key.
    auto same = [](const void* a, const void* b) {
        return static_cast<const vhcore::RECORD*>(a)->equals(*static_cast<const vhcore::RECORD*>(b));
    };
    EXPECT_TRUE(same(comp, comp_2));
    EXPECT_TRUE(same(injury, injury_2));
    EXPECT_TRUE(same(stage, stage_2));
    EXPECT_TRUE(same(stadium, stadium_2));
    EXPECT_TRUE(same(city, city_2));
    EXPECT_TRUE(same(language, language_2));
    EXPECT_TRUE(same(team, team_2));
    EXPECT_EQ(reader.get_index(injury_2), -300);
    // The date of birth travels in whole minutes.
    EXPECT_EQ(reader.get_date_of_birth(person_2), int64_t{63'000'000'000'000});
    EXPECT_EQ(reader.get_pfla(person_2), 0x1234'5678'9ABC'DEF0ull);
    EXPECT_EQ(reader.get_person_team_index(person_2), 12u);
    EXPECT_TRUE(reader.get_pife_flag(person_2));
    EXPECT_EQ(reader.get_first_name_id(person_2), 600001);
}

TEST(MatchReferences, OlderVersionsAndNoneIds) {
    MATCH_DATABASE_HELPER helper;
    // A competition of version 1 carries its names only with name type 4.
    for (const uint8_t name_type : {4, 3}) {
        BYTE_WRITER w;
        w.u8(1).i32(1).u8(name_type).i32(2).i32(3).i32(4).i32(5).u8(6);
        if (name_type == 4) w.text("League").text("Lg");
        BYTE_INPUT_STREAM in = w.input();
        COMP_HANDLE comp = nullptr;
        ASSERT_TRUE(helper.read_comp_reference(comp, in));
        EXPECT_EQ(in.position, static_cast<int64_t>(in.bytes.size()));
        EXPECT_EQ(helper.get_short_name(comp), name_type == 4 ? "Lg" : "");
    }
    // A stage name of version 1 has no name.
    BYTE_WRITER stage;
    stage.u8(1).i32(4).i32(5);
    BYTE_INPUT_STREAM stage_in = stage.input();
    STAGE_NAME_HANDLE stage_name = nullptr;
    ASSERT_TRUE(helper.read_stage_name_reference(stage_name, stage_in));
    EXPECT_EQ(helper.get_name(stage_name), "");

    // A person of version 6: no team index, four bytes of flags widened with
    // their sign.
    BYTE_WRITER person;
    person.u8(6).u8(1).i64(3).u8(1).i64(600000003);
    person.text("Ana").text("Berg").text("").u8(2).u32(0xFFFFFFFF).i32(9).i32(-1).u8(0).u8(1).i32(-1).i32(-1).i32(-1);
    BYTE_INPUT_STREAM person_in = person.input();
    PERSON_HANDLE read_person = nullptr;
    ASSERT_TRUE(helper.read_person_reference(read_person, person_in));
    EXPECT_EQ(person_in.position, static_cast<int64_t>(person_in.bytes.size()));
    EXPECT_EQ(helper.get_person_team_index(read_person), ~uint64_t{0});
    EXPECT_EQ(helper.get_pfla(read_person), ~uint64_t{0});
    EXPECT_EQ(helper.get_date_of_birth(read_person), -60'000);

    // A team whose index is -1 is no team, and no value is made.
    const size_t values = helper.get_cache_size();
    BYTE_WRITER none;
    none.u8(2).u8(1).i64(-1).u8(1).i64(-1).i16(0).u8(1).i32(-1).i32(-1);
    BYTE_INPUT_STREAM none_in = none.input();
    TEAM_HANDLE team = reinterpret_cast<TEAM_HANDLE>(&none);
    ASSERT_TRUE(helper.read_team_reference(team, none_in));
    EXPECT_EQ(team, nullptr);
    EXPECT_EQ(helper.get_cache_size(), values);

    // A person with index -1 writes the tag and eight 0xFF.
    PERSON_HANDLE nobody = nullptr;
    helper.get_person(-1, -1, -1, MATCH_PERSON_DETAILS(), nobody);
    BYTE_OUTPUT_STREAM out;
    ASSERT_TRUE(helper.write_person_reference(nobody, out));
    const BYTES expected_start = {8, 1, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(BYTES(out.bytes.begin(), out.bytes.begin() + 10), expected_start);
}

TEST(MatchReferences, KitColoursOnStreams) {
    MATCH_DATABASE_HELPER helper;
    TEAM_HANDLE team = nullptr;
    helper.get_team(1, 2, 0, 1, 3, 4, team);
    BYTE_WRITER w;
    w.u8(1).text("Home").text("").u32(0xFF00FF00).u32(0xFEFFFFFF).u32(0).u8(2);
    BYTE_INPUT_STREAM in = w.input();
    ASSERT_TRUE(helper.read_kits_reference(team, 0, in));
    const KIT_COLOUR_FLAGS background = helper.get_kit_background(team, 0, 0);
    EXPECT_TRUE(background.flags[0] && background.flags[2] && !background.flags[1] && !background.flags[3]);
    // A byte 0xFE reads as off.
    EXPECT_EQ(kit_colour_flags_to_value(helper.get_kit_foreground(team, 0, 0)), 0x00FFFFFFu);
    BYTE_OUTPUT_STREAM out;
    ASSERT_TRUE(helper.write_kits_reference(team, 0, out));
    BYTE_WRITER expected;
    expected.u8(1).text("Home").text("").u32(0xFF00FF00).u32(0x00FFFFFF).u32(0).u8(2);
    EXPECT_EQ(out.bytes, expected.out.bytes);
}

TEST(MatchReferences, FailedStreamsMakeNothing) {
    MATCH_DATABASE_HELPER writer;
    PERSON_HANDLE person = nullptr;
    writer.get_person(4, 5, 6, sample_details(), person);
    TEAM_HANDLE team = nullptr;
    writer.get_team(1, 2, 0, 1, 3, 4, team);
    BYTE_OUTPUT_STREAM person_out, team_out;
    writer.write_person_reference(person, person_out);
    writer.write_team_reference(team, team_out);

    MATCH_DATABASE_HELPER reader;
    for (size_t cut = 0; cut < person_out.bytes.size(); ++cut) {
        BYTE_INPUT_STREAM in(BYTES(person_out.bytes.begin(), person_out.bytes.begin() + cut));
        PERSON_HANDLE kept = person;
        EXPECT_FALSE(reader.read_optional_value(kept, in)) << cut;
        EXPECT_EQ(kept, person);
    }
    for (size_t cut = 0; cut < team_out.bytes.size(); ++cut) {
        BYTE_INPUT_STREAM in(BYTES(team_out.bytes.begin(), team_out.bytes.begin() + cut));
        TEAM_HANDLE read_team = nullptr;
        EXPECT_FALSE(reader.read_team_reference(read_team, in)) << cut;
    }
    EXPECT_EQ(reader.get_cache_size(), 0u);

    // A text length at the streams' limit fails the reference.
    BYTE_WRITER stadium;
    stadium.u8(2).i32(1).i32(2).u32(vhcore::STREAM_ELEMENT_LIMIT);
    BYTE_INPUT_STREAM stadium_in = stadium.input();
    STADIUM_HANDLE read_stadium = nullptr;
    EXPECT_FALSE(reader.read_stadium_reference(read_stadium, stadium_in));

    BYTE_INPUT_STREAM whole(person_out.bytes);
    PERSON_HANDLE read_back = nullptr;
    EXPECT_TRUE(reader.read_optional_value(read_back, whole));
    EXPECT_NE(read_back, nullptr);
}

TEST(MatchReferences, ShortByteLists) {
    SHORT_BYTE_LIST list;
    list.count = 5;
    BYTE_WRITER four;
    four.u32(4).u8(10).u8(11).u8(12).u8(13);
    BYTE_INPUT_STREAM four_in = four.input();
    int32_t status = -1;
    read_short_byte_list(status, four_in, list);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(list.count, 7);
    EXPECT_EQ(list.entries[6], 11);
    EXPECT_EQ(four_in.position, 8);

    // An empty list keeps its first seven bytes and reads the rest.
    SHORT_BYTE_LIST empty;
    BYTE_WRITER ten;
    ten.u32(10);
    for (uint8_t i = 0; i < 10; ++i) ten.u8(i);
    BYTE_INPUT_STREAM ten_in = ten.input();
    read_short_byte_list(status, ten_in, empty);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(empty.count, 7);
    EXPECT_EQ(empty.entries[6], 6);
    EXPECT_EQ(ten_in.position, 14);

    SHORT_BYTE_LIST unchanged;
    unchanged.count = 1;
    unchanged.entries[0] = 9;
    BYTE_WRITER limit;
    limit.u32(vhcore::STREAM_ELEMENT_LIMIT).u8(1);
    BYTE_INPUT_STREAM limit_in = limit.input();
    read_short_byte_list(status, limit_in, unchanged);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(unchanged.count, 1);

    // A short stream answers its status.
    BYTE_WRITER cut;
    cut.u32(3).u8(1);
    BYTE_INPUT_STREAM cut_in = cut.input();
    SHORT_BYTE_LIST partial;
    read_short_byte_list(status, cut_in, partial);
    EXPECT_NE(status, 0);
    EXPECT_EQ(partial.count, 1);

    vhcore::TYPED_VALUE value;
    short_byte_list_to_typed_list(list, value);
    ASSERT_TRUE(value.is_list());
    EXPECT_EQ(value.get_list().size(), 7u);
    EXPECT_EQ(value.get_list().at(5).get_unsigned(), 10u);
    EXPECT_TRUE(value.get_list().at(5).is_unsigned());
}

}  // namespace
}  // namespace vhmatchshared
