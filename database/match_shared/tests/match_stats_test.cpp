#include "database/match_shared/match_stats.h"

#include <gtest/gtest.h>

#include "database/match_shared/match_database_helper.h"
#include "database/match_shared/match_singletons.h"
#include "database/match_shared/match_texts.h"
#include "generic/object/tests/byte_streams.h"
#include "generic/streams/stream_values.h"

namespace vhmatchshared {
namespace {

using vhcore::testing::BYTE_INPUT_STREAM;
using vhcore::testing::BYTE_OUTPUT_STREAM;
using vhcore::testing::BYTES;

BYTES repeat(uint8_t byte, size_t count) { return BYTES(count, byte); }

BYTES concat(std::initializer_list<BYTES> parts) {
    BYTES all;
    for (const BYTES& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

bool starts_with(const BYTES& bytes, const BYTES& prefix, size_t at = 0) {
    return bytes.size() >= at + prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin() + at);
}

class MatchStatsTest : public ::testing::Test {
protected:
    void SetUp() override { install_match_hooks({}, nullptr); }
    void TearDown() override { vhmatch::release_match_singletons(); }
};

// ---------------------------------------------------------------- weather

TEST(MatchWeather, DefaultAndStreamForm) {
    MATCH_WEATHER weather;
    weather.reserved[1] = 9;
    weather.temperature = 3;
    init_match_weather(&weather);
    EXPECT_EQ(weather.as_integer(), 0xFF0F000000000000ull);
    EXPECT_FALSE(weather.is_generated());
    BYTE_OUTPUT_STREAM out;
    EXPECT_TRUE(write_match_weather(weather, out));
    EXPECT_EQ(out.bytes, (BYTES{1, 0, 0, 15, 255}));

    weather.reserved[2] = 7;  // never reaches the stream
    weather.temperature = -5;
    weather.wind = 2;
    weather.generation_marker = 1;
    EXPECT_TRUE(weather.is_generated());
    BYTE_OUTPUT_STREAM cold;
    EXPECT_TRUE(write_match_weather(weather, cold));
    EXPECT_EQ(cold.bytes, (BYTES{1, 2, 0, 251, 1}));
    MATCH_WEATHER back;
    BYTE_INPUT_STREAM in(cold.bytes);
    EXPECT_TRUE(read_match_weather(back, in));
    EXPECT_EQ(back.temperature, -5);
    EXPECT_EQ(back.generation_marker, 1);
}

// ---------------------------------------------------------------- fixtures

// The competition engine's form: no scores of its own.
class ENGINE_FIXTURE final : public BASE_FIXTURE {
public:
    BASE_FIXTURE* clone() const override { return new ENGINE_FIXTURE(*this); }
    int64_t get_first_time() const override { return 0; }
    void set_first_time(int64_t) override {}
    PERSON_HANDLE get_linked_database_record() const override { return nullptr; }
    int64_t get_second_time() const override { return 0; }
    void set_second_time(int64_t) override {}
    void set_linked_database_record(PERSON_HANDLE) override {}
};

TEST(MatchFixtures, SideScores) {
    SIDE_SCORE score{{2, 3, 255, 5, 255}};
    EXPECT_EQ(pick_side_score(score, true, true), 5);
    EXPECT_EQ(pick_side_score(score, true, false), 3);
    EXPECT_EQ(pick_side_score(score, false, false), 2);
    EXPECT_EQ(pick_side_score(SIDE_SCORE{{2, 255, 255, 255, 255}}, true, true), 2);

    BYTES bytes = {1, 2, 3, 4, 5, 9, 9, 9, 9, 9, 9, 9, 9, 9, 77};
    BYTE_INPUT_STREAM old_form(bytes);
    SIDE_SCORE read_back;
    EXPECT_TRUE(read_side_score(read_back, old_form, 19));
    EXPECT_EQ(old_form.position, 14);
    EXPECT_EQ(read_back.bytes[4], 5);
    BYTE_INPUT_STREAM current(bytes);
    EXPECT_TRUE(read_side_score(read_back, current, 20));
    EXPECT_EQ(current.position, 5);
    BYTE_OUTPUT_STREAM out;
    EXPECT_TRUE(write_side_score(read_back, out));
    EXPECT_EQ(out.bytes, (BYTES{1, 2, 3, 4, 5}));
}

TEST(MatchFixtures, CopyingSharedData) {
    FIXTURE played;
    played.word_3 = 7;
    played.byte_6 = 3;
    played.kind = 4;
    played.set_match_value(12);
    played.side_scores[0].bytes[0] = 2;
    played.set_side_result(1, 9);
    ENGINE_FIXTURE scheduled;
    FIXTURE::copy_from(scheduled, played);
    EXPECT_EQ(scheduled.word_3, 7);
    EXPECT_EQ(scheduled.byte_6, 3);
    EXPECT_EQ(scheduled.kind, 4);
    EXPECT_EQ(scheduled.get_match_value(), -1);

    // From the engine's form the target keeps its scores and result index.
    scheduled.word_2 = 1;
    FIXTURE::copy_from(played, scheduled);
    EXPECT_EQ(played.word_2, 1);
    EXPECT_EQ(played.get_match_value(), -1);
    EXPECT_EQ(played.side_scores[0].bytes[0], 2);
    EXPECT_EQ(played.get_side_result(1), 9);

    FIXTURE other;
    played.set_match_value(4);
    FIXTURE::copy_from(other, played);
    EXPECT_EQ(other.side_scores[0].bytes[0], 2);
    EXPECT_EQ(other.get_side_result(1), 9);
    EXPECT_EQ(other.get_match_value(), 4);
}

TEST(MatchFixtures, TeamEventsAndClones) {
    FIXTURE fixture;
    EXPECT_TRUE(fixture.get_team_events().empty());
    fixture.sort_team_events();
    const uint8_t pairs[3][2] = {{90, 5}, {45, 0}, {90, 0}};
    for (uint32_t i = 0; i < 3; ++i) fixture.add_team_event(1, &i, 0, pairs[i][0], pairs[i][1]);
    fixture.sort_team_events();
    EXPECT_EQ(fixture.get_team_events()[0].id, 1u);
    EXPECT_EQ(fixture.get_team_events()[1].id, 2u);
    EXPECT_EQ(fixture.get_team_events()[2].id, 0u);
    for (uint32_t i = 3; i < 150; ++i) fixture.add_team_event(0, &i, 0, 255, 255);
    EXPECT_EQ(fixture.get_team_events().size(), TEAM_EVENT_LIMIT);

    fixture.set_side_code(0, 7);
    fixture.set_side_code(1, 9);
    fixture.set_side_data(0, 99);
    fixture.set_value_a(5);
    fixture.set_value_b(6);
    fixture.set_first_time(60'000);
    fixture.side_scores[1].bytes[3] = 4;
    // A clone copies every field, the side codes and data included, and
    // answers the stored values that the stream writer saves.
    std::unique_ptr<BASE_FIXTURE> clone(fixture.clone());
    EXPECT_EQ(clone->get_side_code(0), 7);
    EXPECT_EQ(clone->get_side_code(1), 9);
    EXPECT_EQ(clone->get_side_data(0), 99u);
    EXPECT_EQ(clone->get_side_score(1)->bytes[3], 4);
    EXPECT_EQ(clone->get_first_time(), 60'000);
    EXPECT_EQ(clone->get_value_a(), 5);
    EXPECT_EQ(clone->get_value_b(), 6);
    EXPECT_EQ(clone->get_team_events().size(), TEAM_EVENT_LIMIT);

    TEAM_EVENT_LIST given(2);
    FIXTURE fresh;
    fresh.set_team_events(given);
    EXPECT_TRUE(given.empty());
    EXPECT_EQ(fresh.get_team_events().size(), 2u);
}

TEST_F(MatchStatsTest, FixtureStreamForm) {
    MATCH_DATABASE_HELPER helper;
    FIXTURE fixture;
    fixture.set_first_time(-1);
    fixture.set_second_time(119'999);
    BYTE_OUTPUT_STREAM out;
    ASSERT_TRUE(write_match_fixture(fixture, out, &helper));
    EXPECT_TRUE(starts_with(out.bytes, {21, 0, 0, 255, 0, 255, 0}));
    // -1 ms is the minute before 0; 119,999 ms is minute 1.
    EXPECT_TRUE(starts_with(out.bytes, {0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0}, 7));
    // An empty event list ends the form with a count of 0.
    EXPECT_TRUE(starts_with(out.bytes, {0, 0, 0, 0}, out.bytes.size() - 4));

    // A fixture without scores stops after the "has scores" byte.
    ENGINE_FIXTURE scheduled;
    BYTE_OUTPUT_STREAM short_form;
    ASSERT_TRUE(write_match_fixture(scheduled, short_form, &helper));
    EXPECT_EQ(short_form.bytes.back(), 0);
    EXPECT_EQ(short_form.bytes.size() + 5 + 5 + 12 + 4 + 16 + 4, out.bytes.size());
}

// ---------------------------------------------------------------- team and player records

size_t player_length(uint8_t version) {
    MATCH_PLAYER_STATS player;
    BYTE_OUTPUT_STREAM out;
    EXPECT_TRUE(player.write(out, version));
    return out.bytes.size();
}

size_t team_length(const MATCH_TEAM_STATS& team, uint8_t version) {
    BYTE_OUTPUT_STREAM out;
    EXPECT_TRUE(write_team_stats(team, out, version));
    return out.bytes.size();
}

TEST_F(MatchStatsTest, NewTeamRecords) {
    MATCH_TEAM_STATS team;
    EXPECT_EQ(team.player_count, 11);
    ASSERT_EQ(team.players.size(), 26u);
    for (const MATCH_PLAYER_STATS* player : team.players) EXPECT_EQ(player->person_index, NO_ID);
    EXPECT_EQ(team.team_id, NO_ID);
    EXPECT_EQ(team.linked_id, NO_ID);
    const uint8_t flags[] = {team.byte_c, team.byte_d, team.byte_e, team.byte_f, team.byte_g, team.byte_h};
    EXPECT_EQ(BYTES(std::begin(flags), std::end(flags)), (BYTES{1, 1, 0, 2, 2, 0}));
    EXPECT_TRUE(team.team_talks.empty());

    // Version 39 carries player_count records, 37 all 26, 36 the first 23.
    const size_t at_39 = team_length(team, 39);
    team.player_count = 12;
    EXPECT_EQ(team_length(team, 39), at_39 + player_length(39));
    const size_t at_38 = team_length(team, 38);
    team.player_count = 0;
    EXPECT_EQ(team_length(team, 38), at_38 - 12 * player_length(38));
    // Before 38 the count is not looked at: 37 writes 26 records, 36 the
    // first 23, and the layouts differ in nothing else.
    MATCH_TEAM_STATS counted;
    counted.player_count = 3;
    EXPECT_EQ(team_length(counted, 37), team_length(counted, 38) + 23 * player_length(38));
    EXPECT_EQ(team_length(counted, 36), team_length(counted, 37) - 3 * player_length(37));
}

TEST_F(MatchStatsTest, TeamRecordStreamDetails) {
    MATCH_TEAM_STATS team;
    team.kit_colours[0] = 0x04030201;
    team.team_id = 600000123;
    BYTE_OUTPUT_STREAM out;
    ASSERT_TRUE(write_team_stats(team, out, 39));
    EXPECT_TRUE(starts_with(out.bytes, {1, 0x7B, 0x46, 0xC3, 0x23, 0, 0, 0, 0, 11}));
    // The first kit colour follows the counts, grid and words: 1 + 8 + 1 + 9
    // + 5 + 2 + 2 + 96 + 24 + 16 + 80 + 12 + 3 bytes in.
    EXPECT_TRUE(starts_with(out.bytes, {3, 2, 1, 4}, 259));

    // Counts that do not fit are refused with nothing written.
    team.player_count = 27;
    BYTE_OUTPUT_STREAM refused;
    EXPECT_FALSE(write_team_stats(team, refused, 39));
    team.player_count = 11;
    team.pairs_a.resize(256);
    EXPECT_FALSE(write_team_stats(team, refused, 39));
    team.pairs_a.resize(255);
    EXPECT_TRUE(write_team_stats(team, refused, 39));
    // A team talk's entries are counted in one byte.
    auto* talk = new TEAM_TALK_CONTEXTS();
    for (int i = 0; i < 256; ++i) talk->entries.push_back(new PLAYER_TEAM_TALK_ENTRY());
    team.team_talks.push_back(talk);
    BYTE_OUTPUT_STREAM with_talk;
    EXPECT_FALSE(write_team_stats(team, with_talk, 39));
    EXPECT_TRUE(with_talk.bytes.empty());
    free_player_team_talk_entry(talk->entries.back());
    talk->entries.back() = nullptr;  // null entries are left out
    EXPECT_TRUE(write_team_stats(team, with_talk, 39));
}

TEST_F(MatchStatsTest, TeamRecordsRoundTripAtEveryVersion) {
    MATCH_TEAM_STATS team;
    team.team_id = 7;
    team.expected_goals = 1.5f;
    team.real_a = 0.25f;
    team.grid[3][4] = -9;
    team.pairs_b.push_back({500, 6});
    team.words_b[20] = 77;
    team.kit_colours[21] = 0xAABBCCDD;
    team.player_count = 14;
    team.players[13]->person_index = 42;
    team.players[13]->bytes_k[15] = 8;
    auto* talk = new TEAM_TALK_CONTEXTS();
    talk->version = 7;
    talk->talk_time = 180'000;
    talk->groups[3] = {1, 2};
    talk->entries.push_back(new PLAYER_TEAM_TALK_ENTRY());
    talk->entries.back()->value_e = 0x1122334455667788ull;
    team.team_talks.push_back(talk);
    for (uint8_t version = 11; version <= 39; ++version) {
        BYTE_OUTPUT_STREAM once;
        ASSERT_TRUE(write_team_stats(team, once, version)) << int(version);
        MATCH_TEAM_STATS read_back;
        BYTE_INPUT_STREAM in(once.bytes);
        ASSERT_TRUE(read_team_stats(read_back, in, version)) << int(version);
        EXPECT_EQ(in.position, static_cast<int64_t>(once.bytes.size())) << int(version);
        BYTE_OUTPUT_STREAM twice;
        ASSERT_TRUE(write_team_stats(read_back, twice, version));
        EXPECT_EQ(twice.bytes, once.bytes) << int(version);
    }
}

TEST_F(MatchStatsTest, PlayerRecords) {
    MATCH_PLAYER_STATS player;
    BYTE_OUTPUT_STREAM out;
    ASSERT_TRUE(player.write(out, 39));
    EXPECT_TRUE(starts_with(out.bytes, {1, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_TRUE(starts_with(out.bytes, {0, 0}, out.bytes.size() - 2));  // no shot-zone groups, byte_h

    // Version 15 streams carry two zero bytes after value_h.
    EXPECT_EQ(player_length(15), player_length(16) + 2);
    player.value_h = 0x11223344;
    BYTE_OUTPUT_STREAM old;
    player.write(old, 15);
    MATCH_PLAYER_STATS read_back;
    BYTE_INPUT_STREAM in(old.bytes);
    ASSERT_TRUE(read_back.read(in, 15));
    EXPECT_EQ(in.position, static_cast<int64_t>(old.bytes.size()));
    EXPECT_EQ(read_back.value_h, 0x11223344u);

    // Groups of zones 7, 3, 7 read back as two sorted groups.
    MATCH_PLAYER_STATS zoned;
    for (const uint16_t zone : {7, 3, 7}) {
        SHOT_ZONE_GROUP group;
        group.zone = zone;
        group.areas.resize(1);
        group.areas[0].x = zone;
        zoned.shot_zones.push_back(group);
    }
    BYTE_OUTPUT_STREAM zones_out;
    ASSERT_TRUE(zoned.write(zones_out, 39));
    MATCH_PLAYER_STATS merged;
    BYTE_INPUT_STREAM zones_in(zones_out.bytes);
    ASSERT_TRUE(merged.read(zones_in, 39));
    ASSERT_EQ(merged.shot_zones.size(), 2u);
    EXPECT_EQ(merged.shot_zones[0].zone, 3);
    EXPECT_EQ(merged.shot_zones[0].areas.size(), 1u);
    EXPECT_EQ(merged.shot_zones[1].zone, 7);
    EXPECT_EQ(merged.shot_zones[1].areas.size(), 2u);

    // An area of a version-12 stream keeps the defaults it never carried.
    BYTE_OUTPUT_STREAM v12;
    zoned.shot_zones[0].areas[0].word_a = 5;
    zoned.shot_zones[0].areas[0].byte_a = 6;
    ASSERT_TRUE(zoned.write(v12, 12));
    BYTE_INPUT_STREAM v12_in(v12.bytes);
    ASSERT_TRUE(merged.read(v12_in, 12));
    EXPECT_EQ(merged.shot_zones[0].areas[0].word_a, 32768);
    EXPECT_EQ(merged.shot_zones[0].areas[0].byte_a, 0);

    // Two groups of one zone with 200 areas each merge into one group that
    // a count byte cannot describe: writing it is refused.
    MATCH_PLAYER_STATS crowded;
    crowded.shot_zones.resize(2);
    crowded.shot_zones[0].zone = crowded.shot_zones[1].zone = 5;
    crowded.shot_zones[0].areas.resize(200);
    crowded.shot_zones[1].areas.resize(200);
    BYTE_OUTPUT_STREAM crowded_out;
    ASSERT_TRUE(crowded.write(crowded_out, 39));
    MATCH_PLAYER_STATS crowded_back;
    BYTE_INPUT_STREAM crowded_in(crowded_out.bytes);
    ASSERT_TRUE(crowded_back.read(crowded_in, 39));
    ASSERT_EQ(crowded_back.shot_zones.size(), 1u);
    EXPECT_EQ(crowded_back.shot_zones[0].areas.size(), 400u);
    BYTE_OUTPUT_STREAM crowded_again;
    EXPECT_FALSE(crowded_back.write(crowded_again, 39));

    // More groups than a count byte says are refused.
    zoned.shot_zones.resize(256);
    BYTE_OUTPUT_STREAM refused;
    EXPECT_FALSE(zoned.write(refused, 39));
    EXPECT_TRUE(refused.bytes.empty());

    MATCH_TEAM_STATS team;
    team.players[25]->person_index = 9;
    team.players[4]->person_index = 5;
    team.players[6]->person_index = 5;
    EXPECT_EQ(find_player_stats(team, 9), team.players[25]);
    EXPECT_EQ(find_player_stats(team, 5), team.players[4]);
    EXPECT_EQ(find_player_stats(team, 77), nullptr);
}

TEST_F(MatchStatsTest, CopyingTeamRecords) {
    MATCH_TEAM_STATS source;
    source.unsaved_words[1] = 3;
    source.pairs_a.push_back({1, 2});
    source.players[2]->unsaved_b = 8;
    SHOT_ZONE_GROUP group;
    group.zone = 4;
    group.areas.resize(2);
    source.players[2]->shot_zones.push_back(group);
    auto* talk = new TEAM_TALK_CONTEXTS();
    talk->entries.push_back(new PLAYER_TEAM_TALK_ENTRY());
    talk->entries.push_back(nullptr);
    talk->groups[3] = {1, 2};
    source.team_talks = {talk, nullptr, new TEAM_TALK_CONTEXTS()};
    MATCH_TEAM_STATS target;
    target.pairs_b.push_back({9, 9});
    copy_team_stats(target, source);
    EXPECT_EQ(target.unsaved_words[1], 3);
    EXPECT_EQ(target.pairs_a.size(), 1u);
    EXPECT_TRUE(target.pairs_b.empty());
    EXPECT_EQ(target.players[2]->unsaved_b, 8u);
    EXPECT_EQ(target.players[2]->shot_zones[0].areas.size(), 2u);
    EXPECT_NE(target.players[2], source.players[2]);
    // Null talks are skipped, null entries kept in place.
    ASSERT_EQ(target.team_talks.size(), 2u);
    EXPECT_NE(target.team_talks[0], talk);
    ASSERT_EQ(target.team_talks[0]->entries.size(), 2u);
    EXPECT_EQ(target.team_talks[0]->entries[1], nullptr);
    EXPECT_NE(target.team_talks[0]->entries[0], talk->entries[0]);
    EXPECT_EQ(target.team_talks[0]->groups[3].size(), 2u);
}

// ---------------------------------------------------------------- match statistics

TEST_F(MatchStatsTest, ANewRecordsStream) {
    MATCH_DATABASE_HELPER helper;
    std::unique_ptr<MATCH_STATS> stats(new_match_stats());
    EXPECT_EQ(stats->version, 39);
    EXPECT_EQ(stats->match_state, 1);
    EXPECT_EQ(stats->fixture->get_side_result(1), 0);
    BYTE_OUTPUT_STREAM fixture_out;
    ASSERT_TRUE(write_match_fixture(*stats->fixture, fixture_out, &helper));
    BYTE_OUTPUT_STREAM out;
    ASSERT_TRUE(write_match_stats(*stats, out, &helper));
    const BYTES expected_start = concat({{39}, fixture_out.bytes, repeat(0, 16), {1}, repeat(0, 80), repeat(0, 4),
                                         {1}, repeat(0xFF, 8), {255, 255, 90, 0, 0, 0, 0, 0, 0}});
    EXPECT_TRUE(starts_with(out.bytes, expected_start));

    BYTE_OUTPUT_STREAM team_out;
    write_team_stats(*stats->home_stats, team_out, 39);
    const size_t after_teams = expected_start.size() + 2 * team_out.bytes.size();
    // No expected-goals map: one 0 byte; then the weather.
    EXPECT_TRUE(starts_with(out.bytes, {0, 1, 0, 0, 15, 255}, after_teams));
    // No relationships, incidents or shots; the tail bytes.
    EXPECT_EQ(out.bytes.size(), after_teams + 6 + 7 + 9 + 2 + 2 + 1 + 13);
}

TEST_F(MatchStatsTest, OlderLayoutsAndLimits) {
    MATCH_DATABASE_HELPER helper;
    MATCH_STATS stats;
    ADVANCED_SHOT_ZONE_AREA_INFO shot;
    shot.value_a = 0x12345678;
    stats.shot_records.push_back(shot);
    BYTE_OUTPUT_STREAM at_39;
    ASSERT_TRUE(write_match_stats(stats, at_39, &helper));
    stats.version = 12;
    BYTE_OUTPUT_STREAM at_12;
    ASSERT_TRUE(write_match_stats(stats, at_12, &helper));
    // Version 12 writes its shots' value in two bytes, no byte_a or byte_h,
    // and still tail entry 11; version 11 leaves that out too.
    EXPECT_TRUE(starts_with(at_12.bytes, {0x78, 0x56}, at_12.bytes.size() - 13 - 2));
    stats.version = 11;
    BYTE_OUTPUT_STREAM at_11;
    ASSERT_TRUE(write_match_stats(stats, at_11, &helper));
    BYTE_OUTPUT_STREAM team_12, team_11;
    write_team_stats(*stats.home_stats, team_12, 12);
    write_team_stats(*stats.home_stats, team_11, 11);
    EXPECT_EQ(at_12.bytes.size() - at_11.bytes.size(), 1 + 2 * (team_12.bytes.size() - team_11.bytes.size()));

    stats.version = 39;
    stats.shot_records.resize(256);
    BYTE_OUTPUT_STREAM too_many;
    EXPECT_FALSE(write_match_stats(stats, too_many, &helper));
    stats.shot_records.resize(255);
    BYTE_OUTPUT_STREAM enough;
    EXPECT_TRUE(write_match_stats(stats, enough, &helper));
    stats.incidents.push_back(new MATCH_INCIDENT());
    stats.incidents.push_back(nullptr);
    BYTE_OUTPUT_STREAM with_null;
    EXPECT_FALSE(write_match_stats(stats, with_null, &helper));
    delete stats.incidents[0];
    stats.incidents.clear();
    stats.relationships.resize(65536);
    for (MATCH_RELATIONSHIP*& relationship : stats.relationships) relationship = alloc_match_relationship();
    BYTE_OUTPUT_STREAM too_many_links;
    EXPECT_FALSE(write_match_stats(stats, too_many_links, &helper));
}

TEST_F(MatchStatsTest, IncidentsAndRelationships) {
    MATCH_INCIDENT incident;
    incident.side = 1;
    incident.player_slot = 200;
    incident.type = -2;
    incident.id = 600000005;
    EXPECT_FALSE(incident.has_player());
    BYTE_OUTPUT_STREAM out;
    ASSERT_TRUE(write_match_incident(incident, out));
    EXPECT_TRUE(starts_with(out.bytes, {2, 1, 200, 0xFE}));
    EXPECT_EQ(out.bytes.size(), 4 + 4 + 1 + 1 + 4 + 8 + 8 + 1 + 1 + 5 + 8 + 8u);

    MATCH_RELATIONSHIP* relationship = alloc_match_relationship();
    relationship->code = 0x01020304;
    relationship->first_id = 5;
    relationship->first_byte = 6;
    BYTE_OUTPUT_STREAM link;
    ASSERT_TRUE(write_id_pair_record(*relationship, link));
    EXPECT_TRUE(starts_with(link.bytes, {3, 1, 2, 3, 4, 1, 5, 0, 0, 0, 0, 0, 0, 0, 6, 1}));
    free_match_relationship(relationship);
    free_match_relationship(nullptr);
}

TEST_F(MatchStatsTest, ExpectedGoals) {
    XG_ENTRY_LIST list;
    bool inserted[4];
    int i = 0;
    for (const int32_t key : {5, 2, 9, 2}) {
        CHALKBOARD_XG_ENTRY entry;
        entry.key = key;
        entry.xg = 0.5f;
        inserted[i++] = insert_xg_entry(list, entry).second;
    }
    EXPECT_TRUE(inserted[0] && inserted[1] && inserted[2]);
    EXPECT_FALSE(inserted[3]);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].key, 2);
    EXPECT_EQ(list[2].key, 9);
    EXPECT_EQ(insert_xg_entry(list, list[1]).first, 1u);
    BYTE_OUTPUT_STREAM out;
    ASSERT_TRUE(write_xg_entries(list, out, 39));
    EXPECT_EQ(out.bytes.size(), 4 + 3 * 25u);

    MATCH_STATS stats;
    stats.home_stats->expected_goals = 2.0f;
    EXPECT_FLOAT_EQ(stats.get_expected_goals(0), 2.0f);
    set_xg_map(stats.xg_map, new CHALKBOARD_XG_DATA_MAP_BY_TEAM());
    stats.xg_map->home = list;
    EXPECT_FLOAT_EQ(stats.get_expected_goals(0), 1.5f);
    EXPECT_FLOAT_EQ(stats.get_expected_goals(1), 0.0f);
}

TEST_F(MatchStatsTest, CopyingRecords) {
    MATCH_STATS source;
    source.value_a = 4;
    source.tail_bytes[13] = 6;
    source.weather.temperature = -2;
    source.byte_c = 9;
    source.version = 30;
    source.incidents = {new MATCH_INCIDENT(), nullptr};
    source.relationships = {nullptr, alloc_match_relationship()};
    source.relationships[1]->code = 77;
    set_xg_map(source.xg_map, new CHALKBOARD_XG_DATA_MAP_BY_TEAM());
    source.xg_map->away.resize(2);
    source.shot_records.resize(3);
    source.home_stats->team_id = 12;
    static_cast<FIXTURE*>(source.fixture)->set_match_value(3);

    MATCH_STATS target;
    copy_match_stats(target, source);
    EXPECT_EQ(target.value_a, 4);
    EXPECT_EQ(target.tail_bytes[13], 6);
    EXPECT_EQ(target.weather.temperature, -2);
    EXPECT_EQ(target.version, 39);
    EXPECT_EQ(target.byte_c, 1);
    ASSERT_EQ(target.incidents.size(), 2u);
    EXPECT_NE(target.incidents[0], source.incidents[0]);
    EXPECT_EQ(target.incidents[1], nullptr);
    EXPECT_EQ(target.relationships[0], nullptr);
    EXPECT_EQ(target.relationships[1]->code, 77u);
    ASSERT_NE(target.xg_map, nullptr);
    EXPECT_NE(target.xg_map, source.xg_map);
    EXPECT_EQ(target.xg_map->away.size(), 2u);
    EXPECT_EQ(target.shot_records.size(), 3u);
    EXPECT_EQ(target.home_stats->team_id, 12u);
    EXPECT_NE(target.fixture, source.fixture);
    EXPECT_EQ(target.fixture->get_match_value(), 3);

    // A source without a map frees the target's; copying onto itself
    // changes nothing.
    MATCH_STATS plain;
    copy_match_stats(target, plain);
    EXPECT_EQ(target.xg_map, nullptr);
    BASE_FIXTURE* fixture = source.fixture;
    copy_match_stats(source, source);
    EXPECT_EQ(source.fixture, fixture);
    EXPECT_EQ(source.incidents.size(), 2u);
}

TEST_F(MatchStatsTest, HooksMakeTheParts) {
    static int fixtures = 0, teams = 0, players = 0;
    fixtures = teams = players = 0;
    MATCH_HOOKS hooks;
    hooks.make_fixture = [] {
        ++fixtures;
        return new FIXTURE();
    };
    hooks.make_team_stats = [] {
        ++teams;
        return new MATCH_TEAM_STATS();
    };
    hooks.make_player_stats = [] {
        ++players;
        return new MATCH_PLAYER_STATS();
    };
    install_match_hooks(hooks, nullptr);
    { MATCH_STATS stats; }
    EXPECT_EQ(fixtures, 1);
    EXPECT_EQ(teams, 2);
    EXPECT_EQ(players, 52);
    install_match_hooks({}, nullptr);
}

// ---------------------------------------------------------------- singletons

class COUNTED_OBJECT final : public vhmatch::MATCH_OBJECT {
public:
    ~COUNTED_OBJECT() override { ++deleted; }
    static inline int deleted = 0;
};

TEST(MatchSingletons, ReleaseRunsOnceInFull) {
    install_match_hooks({}, nullptr);
    COUNTED_OBJECT::deleted = 0;
    vhmatch::add_match_object(new COUNTED_OBJECT());
    vhmatch::add_match_object(new COUNTED_OBJECT());
    static int tables_released = 0;
    tables_released = 0;
    vhmatch::install_match_data_tables_release([] { ++tables_released; });
    vhmatch::MATCH_PLAYER_RATINGS_MANAGER* ratings = vhmatch::MATCH_PLAYER_RATINGS_MANAGER::create_instance();
    ratings->entries.resize(3);
    for (auto& entry : ratings->entries) {
        for (uint32_t k = 0; k < 5; ++k) entry.ratings[k] = 1.0f;
        entry.values.assign(10, 1);
    }
    vhmatch::MATCH_MOMENTUM_MANAGER::create_instance()->momentum.assign(4, 2);
    vhmatch::PHYSICAL_CONSTRAINTS_MANAGER::create_instance();
    vhmatch::exchange_match_engine_singleton(vhmatch::ENGINE_SLOT_LAST, new vhmatch::MATCH_ENGINE_SINGLETON());

    vhmatch::release_match_singletons();
    EXPECT_EQ(get_match_database_helper(), nullptr);
    EXPECT_EQ(COUNTED_OBJECT::deleted, 2);
    EXPECT_EQ(vhmatch::match_object_count(), 0u);
    EXPECT_EQ(tables_released, 1);
    EXPECT_FALSE(vhmatch::MATCH_PLAYER_RATINGS_MANAGER::exists());
    EXPECT_FALSE(vhmatch::MATCH_MOMENTUM_MANAGER::exists());
    EXPECT_FALSE(vhmatch::PHYSICAL_CONSTRAINTS_MANAGER::exists());
    EXPECT_EQ(vhmatch::exchange_match_engine_singleton(vhmatch::ENGINE_SLOT_LAST, nullptr), nullptr);

    vhmatch::release_match_singletons();
    EXPECT_EQ(COUNTED_OBJECT::deleted, 2);
    EXPECT_EQ(tables_released, 2);
    vhmatch::install_match_data_tables_release(nullptr);
}

}  // namespace
}  // namespace vhmatchshared
