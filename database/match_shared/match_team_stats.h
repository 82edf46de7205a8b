#pragma once
// The statistics of one side of a played match and of each of its squad
// players, with the shot-zone data kept per player, and their form in the
// match statistics stream. Most fields are counters and flags of the match
// engine: this program fixes their order, widths, defaults, copying and
// stream places. Streams are little-endian; a 64-bit id is written after a
// tag byte 1 and a 32-bit id after a tag byte 2; a field saved from version
// n is written and read only at version n or later.
#include <cstdint>
#include <vector>

#include "database/match_shared/entity_handles.h"
#include "database/match_shared/pooled.h"
#include "database/match_shared/team_talks.h"

namespace vhcore {
class INPUT_STREAM;
class OUTPUT_STREAM;
}  // namespace vhcore

namespace vhmatchshared {

constexpr uint8_t MATCH_STATS_VERSION = 39;
constexpr uint64_t NO_ID = ~uint64_t{0};

class STAT_HOOK_DATA_CLASS {
public:
    virtual ~STAT_HOOK_DATA_CLASS() = default;
    virtual STAT_HOOK_DATA_CLASS* clone() const = 0;
    virtual bool is_basic_area_info() const = 0;
};

class SHOT_ZONE_AREA_INFO : public STAT_HOOK_DATA_CLASS {
public:
    STAT_HOOK_DATA_CLASS* clone() const override { return new SHOT_ZONE_AREA_INFO(*this); }
    bool is_basic_area_info() const override { return true; }

    float x = 0, y = 0;
    uint8_t area_extra[8] = {};  // copied, never saved
    uint16_t word_a = 32768;     // saved from version 13
    uint16_t word_b = 0;
    uint8_t byte_a = 0;  // saved from version 17
    uint8_t byte_b = 255;
    uint8_t byte_c = 255;
};

struct SHOT_ZONE_GROUP {
    uint16_t zone = 0;
    std::vector<SHOT_ZONE_AREA_INFO> areas;  // in the order they were added
};

void copy_shot_zone_group(SHOT_ZONE_GROUP& target, const SHOT_ZONE_GROUP& source);

// One player's statistics of one match (pool "MATCH_PLAYER_STATS").
class MATCH_PLAYER_STATS {
public:
    MATCH_PLAYER_STATS() = default;
    MATCH_PLAYER_STATS(const MATCH_PLAYER_STATS&) = default;
    MATCH_PLAYER_STATS& operator=(const MATCH_PLAYER_STATS&) = default;
    virtual ~MATCH_PLAYER_STATS() = default;

    // The cached person of person_index through the installed helper; none
    // for -1.
    virtual PERSON_HANDLE get_person() const;
    // Whether the stream is good at the end; refused (false, nothing
    // written) when the shot zones hold more groups, or a group more areas,
    // than a count byte can say.
    virtual bool write(vhcore::OUTPUT_STREAM& stream, uint8_t version) const;
    // Reads what write writes for the version; fields the version lacks keep
    // their values. Shot-zone groups come out sorted, one per zone.
    virtual bool read(vhcore::INPUT_STREAM& stream, uint8_t version);

    uint64_t value_a = 0;
    uint64_t person_index = NO_ID;
    std::vector<SHOT_ZONE_GROUP> shot_zones;  // sorted by zone
    uint32_t value_b = 0;
    uint32_t value_c = 0;
    uint64_t value_d = 0;
    uint64_t value_e = 0;
    uint32_t unsaved_a = 0;
    uint8_t value_f[8] = {255, 255, 255, 255, 255, 255, 255, 255};
    uint32_t value_g = 0;
    uint32_t unsaved_b = 0;
    uint32_t value_h = 0;
    int32_t id_a = 0, id_b = 0, id_c = 0;
    uint8_t bytes_a[6] = {};
    uint32_t value_i = 0;
    uint16_t word_a = 0;
    uint8_t bytes_b[8] = {255};
    uint8_t bytes_c[12] = {0, 0, 0, 0, 0, 0, 0, 0, 255};
    uint8_t byte_a = 0;
    uint8_t bytes_d[2] = {};
    uint8_t bytes_e[15] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 100};
    uint8_t byte_b = 100;
    uint8_t bytes_f[5] = {};
    uint8_t byte_c = 0;
    uint8_t bytes_g[2] = {};
    uint8_t unsaved_c[2] = {};
    uint8_t bytes_h[3] = {};
    uint8_t byte_d = 0;
    uint8_t bytes_i[3] = {};
    uint8_t byte_e = 0;
    uint8_t bytes_j[4] = {};
    uint8_t bytes_k[16] = {};
    uint8_t bytes_l[4] = {};
    uint8_t bytes_m[8] = {};
    uint8_t bytes_n[4] = {};
    uint8_t bytes_o[2] = {};
    uint8_t unsaved_d[4] = {};
    uint8_t byte_f = 0;
    uint8_t byte_g = 0;
    uint16_t words_a[3] = {};
    uint16_t words_b[3] = {};
    uint8_t byte_h = 0;

    VHMATCHSHARED_POOLED_DECLARATIONS;
};

struct MATCH_STAT_PAIR {
    uint16_t word = 0;
    uint8_t byte = 0;
};

constexpr int32_t MATCH_PLAYER_SLOTS = 26;
constexpr uint8_t MATCH_ONE_BYTE_COUNT_LIMIT = 255;

// One side's statistics of one match; always 26 player records.
class MATCH_TEAM_STATS {
public:
    // Player records come from the make-player-stats hook when it is set.
    MATCH_TEAM_STATS();
    MATCH_TEAM_STATS(const MATCH_TEAM_STATS&) = delete;
    MATCH_TEAM_STATS& operator=(const MATCH_TEAM_STATS&) = delete;
    virtual ~MATCH_TEAM_STATS();

    uint8_t player_count = 11;  // the records a stream of version 38 or later carries; at most 26
    uint32_t kit_colours[22] = {};
    uint64_t team_id = NO_ID;
    float expected_goals = 0;  // saved from version 13
    float real_a = 0;          // saved from version 33
    int32_t grid[4][5] = {};
    int32_t value_a = 0;
    uint64_t linked_id = NO_ID;
    uint8_t bytes_a[3] = {};
    uint8_t bytes_b[11] = {};
    uint8_t byte_a = 0;  // saved from version 13
    uint16_t unsaved_words[2] = {};
    uint16_t counts_a[8] = {};  // entry 0: the side's possession count
    uint16_t slot_words_a[11] = {};
    uint16_t slot_words_b[11] = {};
    uint16_t words_a[4] = {};
    uint16_t words_b[21] = {};
    uint8_t bytes_c[9] = {};
    uint8_t byte_b = 0;
    uint8_t counter_a = 0, counter_b = 0;  // two shot counts of the side
    std::vector<MATCH_STAT_PAIR> pairs_a;
    std::vector<MATCH_STAT_PAIR> pairs_b;
    int32_t values_b[24] = {};  // saved from version 20
    uint8_t bytes_d[7] = {};
    uint8_t bytes_e[2] = {};
    uint8_t bytes_f[10] = {};
    uint16_t words_c[3] = {};
    uint16_t words_d[3] = {};
    uint8_t bytes_g[7] = {};
    uint8_t byte_c = 1, byte_d = 1, byte_e = 0, byte_f = 2, byte_g = 2, byte_h = 0;
    uint8_t bytes_h[9] = {};
    std::vector<MATCH_PLAYER_STATS*> players;
    TEAM_TALK_LIST team_talks;
};

// Destroys the team talks and the player records and empties the lists.
void destroy_team_stats(MATCH_TEAM_STATS& record);
// The target becomes an independent copy of the source.
void copy_team_stats(MATCH_TEAM_STATS& target, const MATCH_TEAM_STATS& source);
// False at once when the stream fails after the team id, the linked id or
// the team talks, or a player's write fails; also refused (false) before
// anything is written when player_count is above 26, a pair list holds more
// than 255 entries or a team talk more than 255 player entries.
bool write_team_stats(const MATCH_TEAM_STATS& record, vhcore::OUTPUT_STREAM& stream, uint8_t version);
// Mirrors write_team_stats; a player count above 26, or more team talks than
// the bytes left can hold, are refused.
bool read_team_stats(MATCH_TEAM_STATS& record, vhcore::INPUT_STREAM& stream, uint8_t version);
// The first player record whose person_index is the id; none otherwise.
MATCH_PLAYER_STATS* find_player_stats(const MATCH_TEAM_STATS& record, uint64_t person_index);

}  // namespace vhmatchshared
