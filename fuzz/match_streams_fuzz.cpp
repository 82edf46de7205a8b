// Any bytes through the readers of saved match data. The first byte picks
// what the rest is:
//   0: database references, each led by a byte naming its kind,
//   1: a short byte list,
//   2: match weather values,
//   3: a side score (second byte: the stream version),
//   4: a side's statistics (second byte: the stream version),
//   5: a player's statistics (second byte: the stream version),
//   6: person details (second byte: the reference version).
// Whatever reads without error is written, read back and written again: the
// written forms must settle to the same bytes.
//
// CORVANE_FUZZ_SEEDS=<folder> writes seed files made by this code and exits.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "database/match_shared/match_database_helper.h"
#include "database/match_shared/match_fixture.h"
#include "database/match_shared/match_team_stats.h"
#include "database/match_shared/match_weather.h"
#include "database/match_shared/person_details.h"
#include "generic/object/tests/byte_streams.h"
#include "generic/streams/stream_values.h"

namespace {

using namespace vhmatchshared;
using vhcore::STRING;
using vhcore::testing::BYTE_INPUT_STREAM;
using vhcore::testing::BYTE_OUTPUT_STREAM;
using vhcore::testing::BYTES;

enum MODE : uint8_t { REFERENCES, SHORT_BYTE_LISTS, WEATHER, SIDE_SCORES, TEAM_STATS, PLAYER_STATS, PERSONS, MODES };

enum KIND : uint8_t { COMP, INJURY, STAGE_NAME, STADIUM, CITY, LANGUAGE, PERSON, TEAM, KITS, KINDS };

constexpr int kItemsPerInput = 32;

void check(bool condition) {
    if (!condition) __builtin_trap();
}

// A helper with one team whose kits a kits reference may set.
struct HELPER {
    MATCH_DATABASE_HELPER helper;
    TEAM_HANDLE team = nullptr;
    HELPER() { helper.get_team(1, 600000001, 0, 1, 2, 600000002, team); }
};

// Reads one reference of the kind and writes what it read; false when the
// read fails.
bool read_and_write(HELPER& h, KIND kind, vhcore::INPUT_STREAM& in, BYTE_OUTPUT_STREAM& out) {
    MATCH_DATABASE_HELPER& helper = h.helper;
    switch (kind) {
    case COMP: {
        COMP_HANDLE value = nullptr;
        return helper.read_comp_reference(value, in) && helper.write_comp_reference(value, out);
    }
    case INJURY: {
        INJURY_HANDLE value = nullptr;
        return helper.read_injury_reference(value, in) && helper.write_injury_reference(value, out);
    }
    case STAGE_NAME: {
        STAGE_NAME_HANDLE value = nullptr;
        return helper.read_stage_name_reference(value, in) && helper.write_stage_name_reference(value, out);
    }
    case STADIUM: {
        STADIUM_HANDLE value = nullptr;
        return helper.read_stadium_reference(value, in) && helper.write_stadium_reference(value, out);
    }
    case CITY: {
        CITY_HANDLE value = nullptr;
        return helper.read_city_reference(value, in) && helper.write_city_reference(value, out);
    }
    case LANGUAGE: {
        LANGUAGE_HANDLE value = nullptr;
        return helper.read_language_reference(value, in) && helper.write_language_reference(value, out);
    }
    case PERSON: {
        PERSON_HANDLE value = nullptr;
        return helper.read_optional_value(value, in) && helper.write_person_reference(value, out);
    }
    case TEAM: {
        TEAM_HANDLE value = nullptr;
        return helper.read_team_reference(value, in) && helper.write_team_reference(value, out);
    }
    default:
        return helper.read_kits_reference(h.team, 0, in) && helper.write_kits_reference(h.team, 0, out);
    }
}

// A 64-bit team index whose low half is -1 names a team that writes back as
// no team, so the written forms settle from the second write on.
void references(BYTE_INPUT_STREAM& in) {
    HELPER first, second;
    for (int n = 0; n < kItemsPerInput; ++n) {
        uint8_t kind_byte = 0;
        if (vhcore::read_uint8(in, kind_byte) != vhcore::STREAM_STATUS_GOOD) return;
        const KIND kind = static_cast<KIND>(kind_byte % KINDS);
        BYTE_OUTPUT_STREAM once;
        if (!read_and_write(first, kind, in, once)) return;
        BYTE_INPUT_STREAM again(once.bytes);
        BYTE_OUTPUT_STREAM twice;
        check(read_and_write(second, kind, again, twice));
        check(again.position == static_cast<int64_t>(once.bytes.size()));
        BYTE_INPUT_STREAM third(twice.bytes);
        BYTE_OUTPUT_STREAM thrice;
        check(read_and_write(second, kind, third, thrice));
        check(thrice.bytes == twice.bytes);
    }
}

void short_byte_lists(BYTE_INPUT_STREAM& in) {
    for (int n = 0; n < kItemsPerInput; ++n) {
        SHORT_BYTE_LIST list;
        int32_t status = -1;
        read_short_byte_list(status, in, list);
        check(list.count <= 7);
        if (status != 0) return;
        vhcore::TYPED_VALUE value;
        short_byte_list_to_typed_list(list, value);
        check(value.get_list().size() == list.count);
    }
}

void weather(BYTE_INPUT_STREAM& in) {
    for (int n = 0; n < kItemsPerInput; ++n) {
        MATCH_WEATHER read_back;
        if (!read_match_weather(read_back, in)) return;
        BYTE_OUTPUT_STREAM once;
        check(write_match_weather(read_back, once));
        BYTE_INPUT_STREAM again(once.bytes);
        MATCH_WEATHER second;
        check(read_match_weather(second, again));
        check(second.as_integer() == read_back.as_integer());
    }
}

void side_scores(BYTE_INPUT_STREAM& in, uint8_t version) {
    SIDE_SCORE score;
    if (!read_side_score(score, in, version)) return;
    BYTE_OUTPUT_STREAM once;
    check(write_side_score(score, once));
    BYTE_INPUT_STREAM again(once.bytes);
    SIDE_SCORE second;
    check(read_side_score(second, again, 20));
    BYTE_OUTPUT_STREAM twice;
    check(write_side_score(second, twice) && twice.bytes == once.bytes);
}

void team_stats(BYTE_INPUT_STREAM& in, uint8_t version) {
    MATCH_TEAM_STATS team;
    if (!read_team_stats(team, in, version)) return;
    // Groups of one zone merge on reading and may then hold more areas than
    // a count byte can say: such a record is refused, never written wrong.
    BYTE_OUTPUT_STREAM once;
    if (!write_team_stats(team, once, version)) return;
    MATCH_TEAM_STATS second;
    BYTE_INPUT_STREAM again(once.bytes);
    check(read_team_stats(second, again, version));
    BYTE_OUTPUT_STREAM twice;
    check(write_team_stats(second, twice, version) && twice.bytes == once.bytes);
}

void player_stats(BYTE_INPUT_STREAM& in, uint8_t version) {
    MATCH_PLAYER_STATS player;
    if (!player.read(in, version)) return;
    BYTE_OUTPUT_STREAM once;
    if (!player.write(once, version)) return;
    MATCH_PLAYER_STATS second;
    BYTE_INPUT_STREAM again(once.bytes);
    check(second.read(again, version));
    BYTE_OUTPUT_STREAM twice;
    check(second.write(twice, version) && twice.bytes == once.bytes);
}

void persons(BYTE_INPUT_STREAM& in, uint8_t version) {
    for (int n = 0; n < kItemsPerInput; ++n) {
        MATCH_PERSON_DETAILS details;
        if (!read_person_details(details, in, version)) return;
        BYTE_OUTPUT_STREAM once;
        check(write_person_details(details, once));
        MATCH_PERSON_DETAILS second;
        BYTE_INPUT_STREAM again(once.bytes);
        check(read_person_details(second, again, 8));
        BYTE_OUTPUT_STREAM twice;
        check(write_person_details(second, twice) && twice.bytes == once.bytes);
    }
}

// ---------------------------------------------------------------- seeds

void write_file(const std::string& path, std::initializer_list<uint8_t> lead, const BYTES& bytes) {
    std::ofstream file(path, std::ios::binary);
    for (const uint8_t byte : lead) file.put(static_cast<char>(byte));
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

MATCH_PERSON_DETAILS sample_person() {
    MATCH_PERSON_DETAILS details;
    details.first_name = STRING("Ana");
    details.second_name = STRING("Berg");
    details.first_name_id = 600000011;
    details.person_flags = 0x8000000000000001ull;
    details.date_of_birth = 62'000'000'000'000;
    details.is_female = true;
    return details;
}

void write_seeds(const std::string& folder) {
    HELPER h;
    MATCH_DATABASE_HELPER& helper = h.helper;
    COMP_HANDLE comp = nullptr;
    INJURY_HANDLE injury = nullptr;
    STAGE_NAME_HANDLE stage = nullptr;
    STADIUM_HANDLE stadium = nullptr;
    CITY_HANDLE city = nullptr;
    LANGUAGE_HANDLE language = nullptr;
    PERSON_HANDLE person = nullptr;
    helper.get_comp(1, 600000100, 4, 2, 600000200, 600000300, 1, STRING("Fuzz League"), STRING("FL"), comp);
    helper.get_injury(3, 600000400, STRING("Sprain"), 1, injury);
    helper.get_stage_name(4, 600000500, stage, STRING("Final"));
    helper.get_stadium(5, 600000600, stadium, STRING("Riverside"));
    helper.get_city(6, 600000700, city);
    helper.get_language(7, 600000800, language);
    helper.get_person(8, 9, 600000900, sample_person(), person);
    KIT_COLOUR_FLAGS flags;
    flags.flags[0] = flags.flags[3] = 1;
    helper.set_team_kit(STRING("Home"), 0, STRING("stripes"), flags, KIT_COLOUR_FLAGS(), flags, 2, h.team);

    BYTE_OUTPUT_STREAM refs;
    auto lead = [&](KIND kind) { vhcore::write_uint8(refs, kind); };
    lead(COMP), helper.write_comp_reference(comp, refs);
    lead(INJURY), helper.write_injury_reference(injury, refs);
    lead(STAGE_NAME), helper.write_stage_name_reference(stage, refs);
    lead(STADIUM), helper.write_stadium_reference(stadium, refs);
    lead(CITY), helper.write_city_reference(city, refs);
    lead(LANGUAGE), helper.write_language_reference(language, refs);
    lead(PERSON), helper.write_person_reference(person, refs);
    lead(TEAM), helper.write_team_reference(h.team, refs);
    lead(TEAM), helper.write_team_reference(nullptr, refs);
    lead(KITS), helper.write_kits_reference(h.team, 0, refs);
    write_file(folder + "/references.bin", {REFERENCES}, refs.bytes);

    BYTE_OUTPUT_STREAM lists;
    for (const uint32_t count : {4u, 9u}) {
        vhcore::write_uint32(lists, count);
        for (uint32_t i = 0; i < count; ++i) vhcore::write_uint8(lists, static_cast<uint8_t>(i * 3));
    }
    write_file(folder + "/short_byte_lists.bin", {SHORT_BYTE_LISTS}, lists.bytes);

    BYTE_OUTPUT_STREAM weathers;
    MATCH_WEATHER generated;
    write_match_weather(generated, weathers);
    generated.temperature = -5;
    generated.generation_marker = 2;
    write_match_weather(generated, weathers);
    write_file(folder + "/weather.bin", {WEATHER}, weathers.bytes);

    BYTE_OUTPUT_STREAM score;
    write_side_score(SIDE_SCORE{{2, 3, 255, 5, 255}}, score);
    write_file(folder + "/side_score.bin", {SIDE_SCORES, 20}, score.bytes);
    score.bytes.insert(score.bytes.end(), 9, 0);
    write_file(folder + "/side_score_19.bin", {SIDE_SCORES, 19}, score.bytes);

    MATCH_TEAM_STATS team;
    team.team_id = 600000001;
    team.pairs_a.push_back({3, 4});
    team.player_count = 2;
    SHOT_ZONE_GROUP group;
    group.zone = 7;
    group.areas.resize(2);
    team.players[0]->shot_zones.push_back(group);
    team.players[1]->person_index = 600000900;
    auto* talk = new TEAM_TALK_CONTEXTS();
    talk->version = 7;
    talk->talk_time = 2'700'000;
    talk->groups[1] = {4, 5};
    talk->entries.push_back(new PLAYER_TEAM_TALK_ENTRY());
    team.team_talks.push_back(talk);
    for (const uint8_t version : {39, 37, 20, 12}) {
        BYTE_OUTPUT_STREAM out;
        if (!write_team_stats(team, out, version)) std::fprintf(stderr, "team seed %d not written\n", version);
        write_file(folder + "/team_" + std::to_string(version) + ".bin", {TEAM_STATS, version}, out.bytes);
    }
    for (const uint8_t version : {39, 15}) {
        BYTE_OUTPUT_STREAM out;
        team.players[0]->write(out, version);
        write_file(folder + "/player_" + std::to_string(version) + ".bin", {PLAYER_STATS, version}, out.bytes);
    }

    BYTE_OUTPUT_STREAM details;
    write_person_details(sample_person(), details);
    write_file(folder + "/person.bin", {PERSONS, 8}, details.bytes);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (const char* seeds = std::getenv("CORVANE_FUZZ_SEEDS")) {
        write_seeds(seeds);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 || size > (1u << 20)) return 0;
    const MODE mode = static_cast<MODE>(data[0] % MODES);
    const uint8_t version = data[1];
    const bool versioned = mode == SIDE_SCORES || mode == TEAM_STATS || mode == PLAYER_STATS || mode == PERSONS;
    const size_t start = versioned ? 2 : 1;
    BYTE_INPUT_STREAM in(BYTES(data + start, data + size));
    switch (mode) {
    case REFERENCES: references(in); break;
    case SHORT_BYTE_LISTS: short_byte_lists(in); break;
    case WEATHER: weather(in); break;
    case SIDE_SCORES: side_scores(in, version); break;
    case TEAM_STATS: team_stats(in, version); break;
    case PLAYER_STATS: player_stats(in, version); break;
    default: persons(in, version); break;
    }
    return 0;
}
