#pragma once
// Everything recorded about one played match: the match-side fixture with
// its scores, both sides' statistics with their players, the incidents and
// relationships noted, the expected-goals data by team, the shot records,
// the weather, and a set of counters and flags; and its stream (version 39).
// An empty record holds 52 player records (about 15 KB): make one per query,
// not one per fixture.
#include <cstdint>
#include <vector>

#include "database/match_shared/match_fixture.h"
#include "database/match_shared/match_team_stats.h"
#include "database/match_shared/match_weather.h"
#include "database/match_shared/person_details.h"
#include "database/match_shared/pooled.h"

namespace vhmatchshared {

class I_DATABASE_HELPERS;

// Pool "MATCH_INCIDENT".
struct MATCH_INCIDENT {
    int32_t id = 0;
    uint64_t value_a = 0, value_b = 0, value_c = 0, value_d = 0;
    int32_t value_e = 0, value_f = 0;
    uint8_t time = 0;
    uint8_t side = 0;         // 0 home, 1 away
    uint8_t player_slot = 0;  // 128 and above: no player
    int8_t type = 0;
    uint8_t byte_a = 0, byte_b = 0, byte_c = 0;

    bool has_player() const { return player_slot < 128; }

    VHMATCHSHARED_POOLED_DECLARATIONS;
};

// Two persons linked during a match (pool "MATCH_RELATIONSHIP").
struct MATCH_RELATIONSHIP : ID_PAIR_RECORD {
    VHMATCHSHARED_POOLED_DECLARATIONS;
};
// A zero-filled relationship.
MATCH_RELATIONSHIP* alloc_match_relationship();
void free_match_relationship(MATCH_RELATIONSHIP* relationship);

struct CHALKBOARD_XG_ENTRY {
    int32_t key = 0;
    float x = 0, y = 0;
    uint8_t area_extra[8] = {};  // copied, not saved
    float xg = 0;
    uint32_t value_a = 0, value_b = 0;
    uint8_t byte_a = 0;
};
using XG_ENTRY_LIST = std::vector<CHALKBOARD_XG_ENTRY>;

// Inserts a copy at its sorted place unless the key is there already;
// answers the entry's position and whether it was inserted.
std::pair<size_t, bool> insert_xg_entry(XG_ENTRY_LIST& list, const CHALKBOARD_XG_ENTRY& entry);
// The count (unsigned 32-bit), then each entry's key, x, y, xg, value_a,
// value_b and byte_a.
bool write_xg_entries(const XG_ENTRY_LIST& list, vhcore::OUTPUT_STREAM& stream, uint8_t version);

// The expected-goals data of both sides, each list sorted by key without
// repeated keys (pool "CHALKBOARD_XG_DATA_MAP_BY_TEAM").
struct CHALKBOARD_XG_DATA_MAP_BY_TEAM {
    XG_ENTRY_LIST home;
    XG_ENTRY_LIST away;

    VHMATCHSHARED_POOLED_DECLARATIONS;
};
void free_xg_map(CHALKBOARD_XG_DATA_MAP_BY_TEAM*& holder);
// Stores the new map, then frees the one held before.
void set_xg_map(CHALKBOARD_XG_DATA_MAP_BY_TEAM*& holder, CHALKBOARD_XG_DATA_MAP_BY_TEAM* map);

class ADVANCED_SHOT_ZONE_AREA_INFO : public STAT_HOOK_DATA_CLASS {
public:
    STAT_HOOK_DATA_CLASS* clone() const override { return new ADVANCED_SHOT_ZONE_AREA_INFO(*this); }
    bool is_basic_area_info() const override { return false; }

    float x = 0, y = 0;
    uint8_t area_extra[8] = {};  // never saved
    int32_t value_a = 0;         // all 4 bytes from version 13, its low 16 bits before
    uint16_t word_a = 0, word_b = 0;
    uint8_t byte_a = 0;  // from version 15
    uint8_t byte_b = 0, byte_c = 0, byte_d = 0, byte_e = 0, byte_f = 0, byte_g = 0;
    uint8_t byte_h = 0;  // from version 27
};

constexpr size_t MATCH_TWO_BYTE_COUNT_LIMIT = 65535;

// Pool "MATCH_STATS". Born with its fixture and both team records.
class MATCH_STATS {
public:
    // The fixture and the team records come from their hooks when those are
    // set; the fixture's result codes start at 0.
    MATCH_STATS();
    MATCH_STATS(const MATCH_STATS&) = delete;
    MATCH_STATS& operator=(const MATCH_STATS&) = delete;
    virtual ~MATCH_STATS();

    int32_t input_values[4] = {};
    BASE_FIXTURE* fixture = nullptr;
    uint8_t match_state = 255;
    std::vector<MATCH_INCIDENT*> incidents;
    std::vector<MATCH_RELATIONSHIP*> relationships;
    MATCH_TEAM_STATS* home_stats = nullptr;
    MATCH_TEAM_STATS* away_stats = nullptr;
    CHALKBOARD_XG_DATA_MAP_BY_TEAM* xg_map = nullptr;
    MATCH_WEATHER weather;
    std::vector<ADVANCED_SHOT_ZONE_AREA_INFO> shot_records;
    uint64_t id_a = NO_ID;
    uint64_t id_b = NO_ID;
    int32_t value_a = 0;
    uint16_t word_a = 90, word_b = 0, word_c = 0;
    uint16_t word_d = 200, word_e = 65535;
    uint8_t byte_a = 255, byte_b = 0;
    uint8_t version = MATCH_STATS_VERSION;  // the layout the record writes; never copied
    uint8_t byte_c = 1;                     // never copied nor written
    uint8_t byte_d = 0, byte_e = 0;
    uint8_t byte_f = 255;
    uint8_t tail_bytes[14] = {};

    // A side's expected goals: the sum over its list of the map when there
    // is one, else the team record's value.
    float get_expected_goals(int side) const;

    VHMATCHSHARED_POOLED_DECLARATIONS;
};

// A new record on the heap: the make-match-stats hook's when it is set.
MATCH_STATS* new_match_stats();
void destroy_match_stats(MATCH_STATS& record);
MATCH_STATS& copy_match_stats(MATCH_STATS& target, const MATCH_STATS& source);
// The stream of the record's version; a null helper means the installed one.
// Refused (false) when a list holds a null entry or more entries than its
// count can say (255 shot records, 65,535 incidents or relationships), at
// the place where that count is written.
bool write_match_stats(const MATCH_STATS& record, vhcore::OUTPUT_STREAM& stream, I_DATABASE_HELPERS* helper);
bool write_match_incident(const MATCH_INCIDENT& incident, vhcore::OUTPUT_STREAM& stream);

}  // namespace vhmatchshared
