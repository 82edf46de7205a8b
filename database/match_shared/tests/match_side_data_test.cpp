// The match side's smaller data: the fixture's leg test, team talks and
// small stream forms, the hair configuration, the name tables, the log
// channels and symbols, the crowd helper and the physics data's release.
#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

#include "database/match_shared/hair_configuration.h"
#include "database/match_shared/match_constants.h"
#include "database/match_shared/match_data_names.h"
#include "database/match_shared/match_fixture.h"
#include "database/match_shared/match_physics.h"
#include "database/match_shared/match_singletons.h"
#include "database/match_shared/match_translatables.h"
#include "database/match_shared/person_details.h"
#include "database/match_shared/team_talks.h"
#include "generic/json/json_text.h"
#include "generic/json/json_value.h"
#include "generic/logging/log_manager.h"
#include "generic/object/symbol_manager.h"
#include "generic/object/tests/byte_streams.h"
#include "generic/streams/stream_values.h"

namespace vhmatchshared {
namespace {

using vhcore::STRING;
using vhcore::testing::BYTE_INPUT_STREAM;
using vhcore::testing::BYTE_OUTPUT_STREAM;
using vhcore::testing::BYTES;

BYTES tail(const BYTES& bytes, size_t n) { return BYTES(bytes.end() - static_cast<std::ptrdiff_t>(n), bytes.end()); }

// ---------------------------------------------------------------- fixture

TEST(MatchFixtureLegs, ASecondLegNeedsFirstLegGoalsAndARoundThatCountsThem) {
    struct CASE {
        uint8_t home_value_a, byte_3;
        bool valid;
    };
    for (const CASE& c : {CASE{255, 0, false}, CASE{2, 0, true}, CASE{127, 0x4, true}, CASE{128, 0, false},
                          CASE{2, 0x1, false}, CASE{2, 0x2, false}}) {
        FIXTURE fixture;
        fixture.home_value_a = c.home_value_a;
        fixture.byte_3 = c.byte_3;
        EXPECT_EQ(fixture.is_valid(), c.valid) << int(c.home_value_a) << " " << int(c.byte_3);
    }
}

// ---------------------------------------------------------------- team talks

TEAM_TALK_CONTEXTS* sample_talk() {
    auto* talk = new TEAM_TALK_CONTEXTS();
    talk->context_first = 0x1111;
    talk->context_second = 0x2222;
    talk->context_value = 0x33;
    talk->context_flag = 0x44;
    talk->talk_time = 90'000;
    talk->ids_a[3] = 7;
    talk->ids_b[0] = 8;
    talk->groups[2] = {5, 6};
    talk->kind = 3;
    talk->legacy_code = 0xAA;
    talk->code = 0xBB;
    talk->value_a = 9;
    talk->value_b = 10;
    talk->entries = {new PLAYER_TEAM_TALK_ENTRY(), nullptr, new PLAYER_TEAM_TALK_ENTRY()};
    talk->entries[0]->value_e = 0x1122334455667788ull;
    talk->entries[0]->old_byte = 1;
    talk->entries[0]->new_byte = 2;
    talk->entries[2]->third_id = 99;
    return talk;
}

TEST(TeamTalks, TheContextPartByVersion) {
    std::unique_ptr<TEAM_TALK_CONTEXTS> talk(sample_talk());
    // Version 1: first, value, second; 2 adds the flag; 3 and later write
    // the context part with its version byte, second before value.
    BYTE_OUTPUT_STREAM v1, v2, v3;
    ASSERT_TRUE(write_team_talk(*talk, v1, 1));
    ASSERT_TRUE(write_team_talk(*talk, v2, 2));
    ASSERT_TRUE(write_team_talk(*talk, v3, 3));
    const BYTES first = {0x11, 0x11, 0, 0, 0, 0, 0, 0}, second = {0x22, 0x22, 0, 0, 0, 0, 0, 0};
    const BYTES value = {0x33, 0, 0, 0};
    BYTES expected = first;
    expected.insert(expected.end(), value.begin(), value.end());
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(tail(v1.bytes, 20), expected);
    expected.push_back(0x44);
    EXPECT_EQ(tail(v2.bytes, 21), expected);
    BYTES contexts = {1};
    contexts.insert(contexts.end(), first.begin(), first.end());
    contexts.insert(contexts.end(), second.begin(), second.end());
    contexts.insert(contexts.end(), value.begin(), value.end());
    contexts.push_back(0x44);
    EXPECT_EQ(tail(v3.bytes, 22), contexts);
    // The code before the context part: the legacy code up to version 3.
    EXPECT_EQ(v3.bytes[v3.bytes.size() - 27], 0xAA);

    TEAM_TALK_CONTEXTS read;
    BYTE_INPUT_STREAM in(tail(v3.bytes, 22));
    ASSERT_TRUE(read.read_contexts(in));
    EXPECT_EQ(read.context_second, 0x2222u);
    EXPECT_EQ(read.context_flag, 0x44);
}

TEST(TeamTalks, EntriesTimesAndRoundTrips) {
    std::unique_ptr<TEAM_TALK_CONTEXTS> talk(sample_talk());
    talk->version = 7;
    BYTE_OUTPUT_STREAM out;
    ASSERT_TRUE(write_team_talk(*talk, out));
    // The version, then two entries: the null one is left out.
    EXPECT_EQ((BYTES{out.bytes[0], out.bytes[1]}), (BYTES{7, 2}));
    for (uint8_t version = 1; version <= 7; ++version) {
        BYTE_OUTPUT_STREAM once;
        ASSERT_TRUE(write_team_talk(*talk, once, version));
        TEAM_TALK_CONTEXTS back;
        BYTE_INPUT_STREAM in(once.bytes);
        ASSERT_TRUE(read_team_talk(back, in)) << int(version);
        EXPECT_EQ(in.position, static_cast<int64_t>(once.bytes.size()));
        EXPECT_EQ(back.version, version);
        EXPECT_EQ(back.talk_time, 60'000);  // 90,000 ms is written as minute 1
        ASSERT_EQ(back.entries.size(), 2u);
        EXPECT_EQ(back.entries[0]->value_e, version >= 7 ? 0x1122334455667788ull : 0x55667788ull);
        EXPECT_EQ(version >= 4 ? back.entries[0]->new_byte : back.entries[0]->old_byte, version >= 4 ? 2 : 1);
        EXPECT_EQ(back.entries[1]->third_id, 99u);
        EXPECT_EQ(back.groups[2], (std::vector<uint32_t>{5, 6}));
        BYTE_OUTPUT_STREAM twice;
        ASSERT_TRUE(write_team_talk(back, twice, version));
        EXPECT_EQ(twice.bytes, once.bytes) << int(version);
        BYTE_INPUT_STREAM cut(BYTES(once.bytes.begin(), once.bytes.end() - 1));
        TEAM_TALK_CONTEXTS partial;
        EXPECT_FALSE(read_team_talk(partial, cut));
    }
    // -1 ms is minute -1; an empty group map writes its count 0.
    TEAM_TALK_CONTEXTS early;
    early.talk_time = -1;
    BYTE_OUTPUT_STREAM early_out;
    ASSERT_TRUE(write_team_talk(early, early_out, 3));
    EXPECT_EQ((BYTES{early_out.bytes[2], early_out.bytes[3], early_out.bytes[4], early_out.bytes[5]}),
              (BYTES{0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(early_out.bytes.size(), static_cast<size_t>(TEAM_TALK_MINIMUM_STREAM_SIZE + 2));

    // More than 255 entries cannot be counted: refused, nothing written.
    for (int i = 0; i < 254; ++i) talk->entries.push_back(new PLAYER_TEAM_TALK_ENTRY());
    BYTE_OUTPUT_STREAM refused;
    EXPECT_FALSE(write_team_talk(*talk, refused, 7));
    EXPECT_TRUE(refused.bytes.empty());
}

// ---------------------------------------------------------------- small forms

TEST(SmallStreamForms, ValuesPersonFlagsAndPointRecords) {
    BYTE_OUTPUT_STREAM values;
    write_int16_value(-2, values);
    write_int32_value_v2(70000, values);
    EXPECT_EQ(values.bytes, (BYTES{2, 0xFE, 0xFF, 2, 0x70, 0x11, 0x01, 0}));
    values.bytes[0] = 9;  // the version byte is skipped
    BYTE_INPUT_STREAM values_in(values.bytes);
    int16_t small = 0;
    int32_t large = 0;
    EXPECT_TRUE(read_int16_value(small, values_in));
    EXPECT_TRUE(read_int32_value(large, values_in));
    EXPECT_EQ(small, -2);
    EXPECT_EQ(large, 70000);

    // Person details of version 7 keep their flags in four bytes, widened
    // with their sign.
    BYTE_OUTPUT_STREAM person;
    for (int i = 0; i < 3; ++i) vhcore::write_uint32(person, 0);  // three empty names
    vhcore::write_uint8(person, 2);
    vhcore::write_uint32(person, 0xFFFFFFFF);
    for (int i = 0; i < 2; ++i) vhcore::write_int32(person, 1);
    vhcore::write_uint16(person, 0);
    for (int i = 0; i < 3; ++i) vhcore::write_int32(person, -1);
    MATCH_PERSON_DETAILS details;
    BYTE_INPUT_STREAM person_in(person.bytes);
    ASSERT_TRUE(read_person_details(details, person_in, 7));
    EXPECT_EQ(details.person_flags, ~uint64_t{0});
    EXPECT_EQ(details.date_of_birth, 60'000);

    POINT_RECORD_LIST points(1);
    points[0].id = 4;
    points[0].first_real = 1.5f;
    points[0].third_real = 2.5f;
    points[0].flag_byte = 1;
    BYTE_OUTPUT_STREAM out;
    ASSERT_TRUE(write_point_records(points, out));
    EXPECT_EQ(out.bytes.size(), 4u + 25u);
    POINT_RECORD_LIST back(1);
    BYTE_INPUT_STREAM in(out.bytes);
    ASSERT_TRUE(read_point_records(back, in, 10));
    ASSERT_EQ(back.size(), 2u);  // appended to what was there
    EXPECT_EQ(back[1].first_real, 1.5f);
    EXPECT_EQ(back[1].third_real, 2.5f);
    // Version 9 has no first and second reals in the stream.
    BYTES old_form(out.bytes.begin(), out.bytes.begin() + 8);
    old_form.insert(old_form.end(), out.bytes.begin() + 16, out.bytes.end());
    POINT_RECORD_LIST old;
    BYTE_INPUT_STREAM old_in(old_form);
    ASSERT_TRUE(read_point_records(old, old_in, 9));
    EXPECT_EQ(old[0].first_real, 0.0f);
    EXPECT_EQ(old[0].third_real, 2.5f);
    // A count far past the bytes fails without reserving for it.
    POINT_RECORD_LIST hostile;
    BYTE_INPUT_STREAM hostile_in({0xFF, 0xFF, 0xFF, 0x7F, 1});
    EXPECT_FALSE(read_point_records(hostile, hostile_in, 10));
    EXPECT_LT(hostile.capacity(), 4u);
}

// ---------------------------------------------------------------- hair

HAIR_ITEM item_of(const char* json) {
    vhcore::JSON_VALUE value;
    EXPECT_TRUE(vhcore::parse_json_text(json, &value)) << json;
    HAIR_ITEM item;
    EXPECT_TRUE(make_hair_item(value, item)) << json;
    return item;
}

TEST(HairConfiguration, ItemsFromTheirFileNamesAndTags) {
    const HAIR_ITEM beard = item_of(R"({"file": "M_beard_12"})");
    EXPECT_EQ(beard.length, 2);
    EXPECT_EQ(beard.effective_length, 2);
    EXPECT_EQ(beard.facial_hair_kind, 0);
    EXPECT_EQ(beard.id, 0);
    EXPECT_EQ(beard.chance, 1.0f);
    const HAIR_ITEM short_cut = item_of(R"({"file": "S_3"})");
    EXPECT_EQ(short_cut.length, 1);
    EXPECT_EQ(short_cut.id, 3);
    const HAIR_ITEM facial = item_of(R"({"file": "B_2", "tags": ["facial_hair", "override_long"]})");
    EXPECT_EQ(facial.length, 4);
    EXPECT_EQ(facial.effective_length, 3);
    EXPECT_EQ(facial.facial_hair_kind, 2);
    EXPECT_TRUE(facial.is_facial_hair);
    EXPECT_EQ(item_of(R"({"file": "l_1", "tags": ["override_short", "override_long"]})").effective_length, 3);
    const HAIR_ITEM tagged = item_of(R"({"file": "x", "tags": ["staff", "african_only", 5, true, "cap"], "chance": false})");
    EXPECT_EQ(tagged.flags, HAIR_STAFF | HAIR_AFRICAN_ONLY);
    EXPECT_TRUE(tagged.is_cap);
    EXPECT_EQ(tagged.chance, 0.0f);
    EXPECT_EQ(item_of(R"({"file": true, "chance": [2.5]})").chance, 2.5f);
    vhcore::JSON_VALUE no_file;
    ASSERT_TRUE(vhcore::parse_json_text(R"({"file": 4})", &no_file));
    HAIR_ITEM skipped;
    EXPECT_FALSE(make_hair_item(no_file, skipped));
}

TEST(HairConfiguration, ChoosingFacialHair) {
    HAIR_CONFIGURATION config;
    vhcore::JSON_VALUE catalogue;
    ASSERT_TRUE(vhcore::parse_json_text(R"([
        {"file": "S_1", "tags": ["facial_hair", "newgen"], "chance": 1},
        {"file": "B_2", "tags": ["facial_hair", "newgen"], "chance": 3},
        {"file": "G_3", "tags": ["facial_hair", "newgen", "female"]},
        {"file": "M_4", "tags": ["facial_hair", "staff"]},
        {"file": "L_5", "tags": ["newgen"]},
        {"no": "file"}
    ])", &catalogue));
    config.load_hair_items(catalogue);
    ASSERT_EQ(config.items.size(), 5u);
    // Chances 1 and 3: x = 2 takes the second, x = 0 the first.
    EXPECT_EQ(config.choose_facial_hair_by_draw(7, 0x80000000u, false, false).id, 2);
    EXPECT_EQ(config.choose_facial_hair_by_draw(7, 0, false, false).id, 1);
    EXPECT_EQ(config.choose_facial_hair_by_draw(2, 0, false, false).id, 2);
    EXPECT_EQ(config.choose_facial_hair_by_draw(4, 0, true, false).id, 4);
    // No candidate, or kind 0: the empty item.
    const HAIR_ITEM& none = config.choose_facial_hair_by_draw(3, 0, false, false);
    EXPECT_EQ(&none, &HAIR_CONFIGURATION::empty_item());
    EXPECT_EQ(none.flags, 0xFFFFFFFFu);
    EXPECT_EQ(&config.choose_facial_hair(0, 5, false, false), &HAIR_CONFIGURATION::empty_item());
    // The same seed always draws the same item.
    EXPECT_EQ(&config.choose_facial_hair(7, 1234, false, false), &config.choose_facial_hair(7, 1234, false, false));
}

TEST(HairConfiguration, Colours) {
    HAIR_CONFIGURATION config;
    config.load_hair_colours(vhcore::JSON_VALUE());  // no file: "Unknown" only
    ASSERT_EQ(config.head_hair_colours.size(), 1u);
    EXPECT_EQ(config.head_hair_colours[0].name.view(), "Unknown");
    EXPECT_EQ(config.facial_hair_colours[0].name.view(), "Unknown");
    vhcore::JSON_VALUE colours;
    ASSERT_TRUE(vhcore::parse_json_text(R"([
        {"name": "head_hairs", "data": [{"name": "Copper", "rgb": [255, 51, true]}, {"rgb": [1, 2, 3]},
                                        {"name": "Grey", "rgb": [[102], "x"]}]},
        {"name": "other", "data": [{"name": "Lost"}]},
        {"name": "facial_hairs", "data": [{"name": "Dark"}]}
    ])", &colours));
    config.load_hair_colours(colours);
    ASSERT_EQ(config.head_hair_colours.size(), 3u);
    EXPECT_EQ(config.head_hair_colours[1].blue, 1.0f);
    EXPECT_EQ(config.head_hair_colours[2].red, 102.0f);
    EXPECT_EQ(config.head_hair_colours[2].green, 0.0f);
    EXPECT_EQ(config.facial_hair_colours.size(), 2u);
    EXPECT_EQ(config.ui_head_hair_colours.size(), 1u);

    float r = -1, g = -1, b = -1;
    config.get_head_hair_colour_rgb({0, 0, 0, 1}, r, g, b);
    EXPECT_FLOAT_EQ(r, 1.0f);
    EXPECT_FLOAT_EQ(g, 0.2f);
    config.get_head_hair_colour_rgb({128, 255, 0, 51}, r, g, b);
    EXPECT_NEAR(r, 1.0f, 1e-6);
    EXPECT_NEAR(b, 0.2f, 1e-6);
    // An index past the list answers "Unknown": no colour.
    config.get_head_hair_colour_rgb({0, 0, 0, 18}, r, g, b);
    EXPECT_EQ(r + g + b, 0.0f);
}

TEST(HairConfiguration, MadeOnceWhenThreadsAskTogether) {
    HAIR_CONFIGURATION::destroy_instance();
    std::vector<HAIR_CONFIGURATION*> seen(4, nullptr);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = &HAIR_CONFIGURATION::get_instance(); });
    for (std::thread& thread : threads) thread.join();
    for (HAIR_CONFIGURATION* config : seen) EXPECT_EQ(config, seen[0]);
    // Without resources: no items, "Unknown" colours only.
    EXPECT_TRUE(seen[0]->items.empty());
    EXPECT_EQ(seen[0]->head_hair_colours.size(), 1u);
    HAIR_CONFIGURATION::destroy_instance();
}

// ---------------------------------------------------------------- names

TEST(MatchDataNames, Tables) {
    EXPECT_EQ(rating_component_names().size(), 52u);
    EXPECT_EQ(rating_component_names().at(7).view(), "Goals minus xG times 100 (only if negative)");
    EXPECT_EQ(rating_component_names().at(41).view(), "Yellow Card");
    EXPECT_FALSE(rating_component_names().count(52));
    EXPECT_EQ(result_expectation_names().at(5).view(), "Neutral");
    EXPECT_FALSE(result_expectation_names().count(11));
    // Code 255 is -1: "Unknown" comes first, then 0 to 13.
    const NAME_TABLE<int8_t>& clothing = clothing_style_names();
    ASSERT_EQ(clothing.size(), 15u);
    EXPECT_EQ(clothing.begin()->second.view(), "Unknown");
    EXPECT_EQ(std::next(clothing.begin())->first, 0);
    EXPECT_EQ(clothing.rbegin()->second.view(), "Three Piece Suit And Scarf");
    EXPECT_FALSE(clothing.count(14));
    EXPECT_FALSE(momentum_event_type_names().count(6));
    EXPECT_EQ(momentum_event_type_names().at(54).view(), "CBE_TOUCH");
    EXPECT_EQ(momentum_vertical_zone_names().at(4).view(), "FIVTH_SIXTH");
    EXPECT_EQ(qme_position_names().size(), 14u);
    EXPECT_FALSE(qme_position_names().count(2));
    EXPECT_EQ(expected_goals_data_names().size(), 11u);
    EXPECT_EQ(expected_goals_json_names().back(), vhcore::json_intern_name("min_me_version"));
    EXPECT_EQ(match_data_resources().momentum_weightings.get_name().view(), "momentum_weightings_data");
}

TEST(MatchDataNames, TheEventCatalogue) {
    clear_event_type_list();  // empty: nothing to do
    EXPECT_TRUE(event_type_list().empty());
    auto* type = new EVENT_TYPE();
    type->texts.push_back(new EVENT_TEXT());
    type->texts.back()->first.push_back({STRING("kick"), 1});
    event_type_list().push_back(type);
    event_type_list().push_back(nullptr);
    event_type_list().push_back(new EVENT_TYPE());
    clear_event_type_list();
    EXPECT_TRUE(event_type_list().empty());
    EXPECT_GE(event_type_list().capacity(), 3u);
    EXPECT_EQ(match_event_names().event_text_extension.get_name().view(), ".mec");
}

// ---------------------------------------------------------------- channels and symbols

class ENTRY_RECORDER final : public vhcore::LOG_HANDLER {
public:
    explicit ENTRY_RECORDER(std::vector<uint32_t>* flags) : flags_(flags) {}
    uint32_t write_entry(vhcore::LOG_ENTRY* entry) override {
        flags_->push_back(entry->flags);
        return 0;
    }
    bool accepts_entry(vhcore::LOG_ENTRY* entry) override {
        return entry->channel == &match_critical_error_log_channel ||
               entry->channel == &match_information_debug_log_channel;
    }

private:
    std::vector<uint32_t>* flags_;
};

TEST(MatchConstants, ChannelsAndSymbols) {
    std::vector<uint32_t> flags;
    ASSERT_EQ(vhcore::log_manager_start_nested(), 0);
    vhcore::log_manager_add_handler(new ENTRY_RECORDER(&flags));
    VHCORE_LOG(match_information_debug_log_channel, 0, "not written");
    VHCORE_LOG(match_critical_error_log_channel, 1, "written");
    vhcore::log_manager_stop_nested();
    ASSERT_EQ(flags.size(), 1u);
    EXPECT_TRUE(flags[0] & vhcore::LOG_RECORD_STACK);
    EXPECT_EQ(match_team_selector_file_log_channel.level, 1);

    vhcore::SYMBOL found;
    ASSERT_TRUE(vhcore::get_symbol_manager().find_by_code(vhcore::make_four_char_code("DGbn"), found));
    EXPECT_EQ(found.get_name().view(), "debug_pens_given_but_not");
    ASSERT_TRUE(vhcore::get_symbol_manager().find_by_code(vhcore::make_four_char_code("DMpp"), found));
    EXPECT_EQ(found.get_name().view(), debug_match_options[DEBUG_MATCH_OPTION_COUNT - 1].name);
    EXPECT_EQ(match_file_names().strategy_extension.get_name().view(), ".stra");
    EXPECT_EQ(match_file_names().plus_one.get_code(), vhcore::make_four_char_code("PlOe"));
}

// ---------------------------------------------------------------- crowd and physics

TEST(CrowdActions, TheSilencedBitDecides) {
    vhmatch::MATCH_HELPER_HOLDER match;
    vhmatch::MATCH_PERSON person;
    person.holder = &match;
    vhmatch::MATCH_ACTION action;
    action.flag = 7;
    match.state_word = 0xFFFFFDFF;  // every bit but 0x200
    vhmatch::get_crowd_action_helper().mark_action(&person, action);
    EXPECT_EQ(action.flag, 1u);
    match.state_word = 0x200;
    vhmatch::get_crowd_action_helper().mark_action(&person, action);
    EXPECT_EQ(action.flag, 0u);
    action.flag = 5;
    vhmatch::MATCH_PERSON without_match;
    vhmatch::CROWD_ACTION_HELPER::mark_crowd_action(&without_match, action);
    EXPECT_EQ(action.flag, 5u);
}

TEST(MatchTranslatables, AFixedTextPersonAnswersItsGender) {
    vhmatch::init_match_text_symbols();
    const vhtranslation::TRANSLATABLE_REFERENCE held(new vhmatch::MATCH_PERSON_TRANSLATABLE(nullptr));
    auto& person = static_cast<vhmatch::MATCH_PERSON_TRANSLATABLE&>(*held);
    EXPECT_EQ(person.get_type().get_name().view(), "male");  // no person, index -1
    person.fixed_text_b = true;
    person.female = true;
    EXPECT_EQ(person.get_type().get_name().view(), "female");
    EXPECT_EQ(person.get_other_type().get_name().view(), "male");
    EXPECT_EQ(person.get_generic_type().get_name().view(), "person");
}

TEST(MatchPhysics, ReleasingTheDistanceDataAndConstraints) {
    MATCH_DISTANCE_DATA& data = match_distance_data();
    release_match_distance_data();  // not initialised: nothing
    data.arrays = {new MATCH_DISTANCE_ARRAY(), new MATCH_DISTANCE_ARRAY()};
    data.first_buffer = new std::vector<uint8_t>(8);
    data.owner = new MATCH_DISTANCE_DATA::OWNER();
    data.initialised = true;
    release_match_distance_data();
    EXPECT_TRUE(data.arrays.empty());
    EXPECT_EQ(data.first_buffer, nullptr);
    EXPECT_EQ(data.owner, nullptr);
    EXPECT_FALSE(data.initialised);

    auto* set = new vhmatch::PHYSICAL_CONSTRAINT_SET();
    set->add_reference();
    set->add_reference();
    vhmatch::PHYSICAL_CONSTRAINTS_MANAGER* manager = vhmatch::PHYSICAL_CONSTRAINTS_MANAGER::create_instance();
    manager->sets.push_back(set);
    vhmatch::PHYSICAL_CONSTRAINTS_MANAGER::destroy_instance();
    EXPECT_EQ(set->get_reference_count(), 1);
    set->release_reference();
    EXPECT_EQ(vhphys::BALL_TABLES_RESOURCE_TYPE::get_instance().get_name().view(), "Ball Tables");
    EXPECT_TRUE(vhphys::BALL_TABLES_RESOURCE_TYPE::get_instance().handles_extension(vhcore::SYMBOL::intern(".bta")));
}

}  // namespace
}  // namespace vhmatchshared
