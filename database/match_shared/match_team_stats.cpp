#include "database/match_shared/match_team_stats.h"

#include <algorithm>

#include "database/match_shared/match_database_helper.h"
#include "database/match_shared/match_texts.h"
#include "database/match_shared/stream_fields.h"
#include "generic/streams/stream_reading.h"

namespace vhmatchshared {

using namespace stream_fields;
using vhcore::INPUT_STREAM;
using vhcore::OUTPUT_STREAM;

VHMATCHSHARED_POOLED_DEFINITIONS(MATCH_PLAYER_STATS, "MATCH_PLAYER_STATS", 512)

namespace {

// The entry order of the kit colours in the stream.
constexpr int KIT_COLOUR_ORDER[22] = {0, 2, 9, 11, 12, 13, 14, 15, 1, 10, 3, 4, 5, 6, 7, 16, 8, 17, 18, 19, 20, 21};

// The lowest and the third byte exchanged.
uint32_t swap_colour_bytes(uint32_t colour) {
    return (colour & 0xFF00FF00u) | (colour & 0xFFu) << 16 | (colour >> 16 & 0xFFu);
}

// The number of player records a stream of the version carries.
int32_t players_in_stream(uint8_t player_count, uint8_t version) {
    if (version < 37) return 23;
    if (version == 37) return MATCH_PLAYER_SLOTS;
    return player_count;
}

size_t bytes_k_length(uint8_t version) { return version >= 22 ? 16 : version >= 19 ? 15 : version >= 13 ? 14 : 7; }

MATCH_PLAYER_STATS* new_player_stats() {
    const MATCH_HOOKS& hooks = get_match_hooks();
    return hooks.make_player_stats ? hooks.make_player_stats() : new MATCH_PLAYER_STATS();
}

bool shot_zones_fit(const std::vector<SHOT_ZONE_GROUP>& groups) {
    if (groups.size() > MATCH_ONE_BYTE_COUNT_LIMIT) return false;
    return std::all_of(groups.begin(), groups.end(),
                       [](const SHOT_ZONE_GROUP& g) { return g.areas.size() <= MATCH_ONE_BYTE_COUNT_LIMIT; });
}

void put_pairs(OUTPUT_STREAM& stream, const std::vector<MATCH_STAT_PAIR>& pairs) {
    put<uint8_t>(stream, static_cast<uint8_t>(pairs.size()));
    for (const MATCH_STAT_PAIR& pair : pairs) {
        put<uint16_t>(stream, pair.word);
        put<uint8_t>(stream, pair.byte);
    }
}

void get_pairs(INPUT_STREAM& stream, std::vector<MATCH_STAT_PAIR>& pairs) {
    uint8_t count = 0;
    get(stream, count);
    pairs.clear();
    for (uint8_t i = 0; i < count && stream.is_good(); ++i) {
        MATCH_STAT_PAIR pair;
        get(stream, pair.word);
        get(stream, pair.byte);
        pairs.push_back(pair);
    }
}

// words_b by version: which words each version added.
struct WORD_SPAN {
    uint8_t version;
    int first, last;
};
constexpr WORD_SPAN WORDS_B_SPANS[] = {{0, 0, 1},   {23, 2, 7},   {24, 8, 9},   {25, 10, 11}, {26, 12, 13},
                                       {29, 14, 14}, {30, 15, 16}, {31, 17, 17}, {33, 18, 19}, {34, 20, 20}};

}  // namespace

void copy_shot_zone_group(SHOT_ZONE_GROUP& target, const SHOT_ZONE_GROUP& source) {
    target.zone = source.zone;
    target.areas = source.areas;
}

// ---------------------------------------------------------------- player records

PERSON_HANDLE MATCH_PLAYER_STATS::get_person() const {
    I_DATABASE_HELPERS* helper = get_match_database_helper();
    if (person_index == NO_ID || !helper) return nullptr;
    return helper->get_value_by_index(static_cast<int64_t>(person_index));
}

bool MATCH_PLAYER_STATS::write(OUTPUT_STREAM& stream, uint8_t version) const {
    if (!shot_zones_fit(shot_zones)) return false;
    put_id64(stream, person_index);
    put(stream, word_a);
    put_id32(stream, id_a);
    put_id32(stream, id_b);
    put_bytes(stream, bytes_b);
    if (version >= 13) {
        put(stream, value_b);
        if (version >= 21)
            put(stream, value_e);
        else
            put(stream, static_cast<uint32_t>(value_e));
    }
    put_bytes(stream, bytes_c);
    put_bytes(stream, bytes_d);
    put(stream, byte_a);
    put_bytes(stream, bytes_e);
    put_bytes(stream, bytes_f);
    put(stream, value_g);
    put_bytes(stream, bytes_a);
    put_bytes(stream, bytes_h);
    put_bytes(stream, bytes_g);
    put_bytes(stream, bytes_i);
    put_bytes(stream, bytes_j);
    put(stream, byte_b);
    put(stream, byte_c);
    put_bytes(stream, value_f);
    put_id32(stream, id_c);
    put(stream, value_a);
    put(stream, byte_g);
    put(stream, value_i);
    put(stream, value_h);
    if (version < 16) put<uint16_t>(stream, 0);
    put_bytes(stream, bytes_k, bytes_k_length(version));
    if (version >= 25) put_bytes(stream, bytes_n, version >= 27 ? 4 : 2);
    if (version >= 28) {
        put_bytes(stream, bytes_l);
        put_bytes(stream, bytes_m);
        put(stream, byte_d);
    }
    if (version >= 29) put_bytes(stream, bytes_o, version >= 31 ? 2 : 1);
    if (version >= 39) put(stream, byte_f);
    if (version >= 32) {
        if (version >= 35)
            put(stream, value_d);
        else
            put(stream, static_cast<uint32_t>(value_d));
    }
    if (version >= 35) {
        for (int i = 0; i < 3; ++i) {
            put(stream, words_a[i]);
            put(stream, words_b[i]);
        }
        put(stream, value_c);
    }
    if (version >= 36) put(stream, byte_e);
    put<uint8_t>(stream, static_cast<uint8_t>(shot_zones.size()));
    for (const SHOT_ZONE_GROUP& group : shot_zones) {
        put(stream, group.zone);
        put<uint8_t>(stream, static_cast<uint8_t>(group.areas.size()));
        for (const SHOT_ZONE_AREA_INFO& area : group.areas) {
            put(stream, area.x);
            put(stream, area.y);
            if (version >= 17) put(stream, area.byte_a);
            put(stream, area.byte_b);
            put(stream, area.byte_c);
            put(stream, area.word_b);
            if (version >= 13) put(stream, area.word_a);
        }
    }
    put(stream, byte_h);
    return stream.is_good();
}

bool MATCH_PLAYER_STATS::read(INPUT_STREAM& stream, uint8_t version) {
    get_id64(stream, person_index);
    get(stream, word_a);
    get_id32(stream, id_a);
    get_id32(stream, id_b);
    get_bytes(stream, bytes_b);
    if (version >= 13) {
        get(stream, value_b);
        if (version >= 21) {
            get(stream, value_e);
        } else {
            uint32_t low = 0;
            get(stream, low);
            value_e = low;
        }
    }
    get_bytes(stream, bytes_c);
    get_bytes(stream, bytes_d);
    get(stream, byte_a);
    get_bytes(stream, bytes_e);
    get_bytes(stream, bytes_f);
    get(stream, value_g);
    get_bytes(stream, bytes_a);
    get_bytes(stream, bytes_h);
    get_bytes(stream, bytes_g);
    get_bytes(stream, bytes_i);
    get_bytes(stream, bytes_j);
    get(stream, byte_b);
    get(stream, byte_c);
    get_bytes(stream, value_f);
    get_id32(stream, id_c);
    get(stream, value_a);
    get(stream, byte_g);
    get(stream, value_i);
    get(stream, value_h);
    if (version < 16) {
        uint16_t dropped = 0;
        get(stream, dropped);
    }
    get_bytes(stream, bytes_k, bytes_k_length(version));
    if (version >= 25) get_bytes(stream, bytes_n, version >= 27 ? 4 : 2);
    if (version >= 28) {
        get_bytes(stream, bytes_l);
        get_bytes(stream, bytes_m);
        get(stream, byte_d);
    }
    if (version >= 29) get_bytes(stream, bytes_o, version >= 31 ? 2 : 1);
    if (version >= 39) get(stream, byte_f);
    if (version >= 32) {
        if (version >= 35) {
            get(stream, value_d);
        } else {
            uint32_t low = 0;
            get(stream, low);
            value_d = low;
        }
    }
    if (version >= 35) {
        for (int i = 0; i < 3; ++i) {
            get(stream, words_a[i]);
            get(stream, words_b[i]);
        }
        get(stream, value_c);
    }
    if (version >= 36) get(stream, byte_e);

    shot_zones.clear();
    uint8_t group_count = 0;
    get(stream, group_count);
    for (uint8_t g = 0; g < group_count && stream.is_good(); ++g) {
        uint16_t zone = 0;
        uint8_t area_count = 0;
        get(stream, zone);
        get(stream, area_count);
        for (uint8_t a = 0; a < area_count && stream.is_good(); ++a) {
            SHOT_ZONE_AREA_INFO area;
            get(stream, area.x);
            get(stream, area.y);
            if (version >= 17) get(stream, area.byte_a);
            get(stream, area.byte_b);
            get(stream, area.byte_c);
            get(stream, area.word_b);
            if (version >= 13) get(stream, area.word_a);
            auto at = std::lower_bound(shot_zones.begin(), shot_zones.end(), zone,
                                       [](const SHOT_ZONE_GROUP& group, uint16_t z) { return group.zone < z; });
            if (at == shot_zones.end() || at->zone != zone) {
                at = shot_zones.insert(at, SHOT_ZONE_GROUP());
                at->zone = zone;
            }
            at->areas.push_back(area);
        }
    }
    get(stream, byte_h);
    return stream.is_good();
}

// ---------------------------------------------------------------- team records

MATCH_TEAM_STATS::MATCH_TEAM_STATS() {
    players.reserve(MATCH_PLAYER_SLOTS);
    for (int i = 0; i < MATCH_PLAYER_SLOTS; ++i) players.push_back(new_player_stats());
}

MATCH_TEAM_STATS::~MATCH_TEAM_STATS() { destroy_team_stats(*this); }

void destroy_team_stats(MATCH_TEAM_STATS& record) {
    destroy_team_talks(record.team_talks);
    for (MATCH_PLAYER_STATS* player : record.players) delete player;
    record.players.clear();
    record.pairs_a.clear();
    record.pairs_b.clear();
}

void copy_team_stats(MATCH_TEAM_STATS& target, const MATCH_TEAM_STATS& source) {
    if (&target == &source) return;
    target.pairs_a.clear();
    target.pairs_b.clear();
    destroy_team_talks(target.team_talks);

    target.player_count = source.player_count;
    std::copy(std::begin(source.kit_colours), std::end(source.kit_colours), target.kit_colours);
    target.team_id = source.team_id;
    target.expected_goals = source.expected_goals;
    target.real_a = source.real_a;
    std::copy(&source.grid[0][0], &source.grid[0][0] + 20, &target.grid[0][0]);
    target.value_a = source.value_a;
    target.linked_id = source.linked_id;
    std::copy(std::begin(source.bytes_a), std::end(source.bytes_a), target.bytes_a);
    std::copy(std::begin(source.bytes_b), std::end(source.bytes_b), target.bytes_b);
    target.byte_a = source.byte_a;
    std::copy(std::begin(source.unsaved_words), std::end(source.unsaved_words), target.unsaved_words);
    std::copy(std::begin(source.counts_a), std::end(source.counts_a), target.counts_a);
    std::copy(std::begin(source.slot_words_a), std::end(source.slot_words_a), target.slot_words_a);
    std::copy(std::begin(source.slot_words_b), std::end(source.slot_words_b), target.slot_words_b);
    std::copy(std::begin(source.words_a), std::end(source.words_a), target.words_a);
    std::copy(std::begin(source.words_b), std::end(source.words_b), target.words_b);
    std::copy(std::begin(source.bytes_c), std::end(source.bytes_c), target.bytes_c);
    target.byte_b = source.byte_b;
    target.counter_a = source.counter_a;
    target.counter_b = source.counter_b;
    std::copy(std::begin(source.values_b), std::end(source.values_b), target.values_b);
    std::copy(std::begin(source.bytes_d), std::end(source.bytes_d), target.bytes_d);
    std::copy(std::begin(source.bytes_e), std::end(source.bytes_e), target.bytes_e);
    std::copy(std::begin(source.bytes_f), std::end(source.bytes_f), target.bytes_f);
    std::copy(std::begin(source.words_c), std::end(source.words_c), target.words_c);
    std::copy(std::begin(source.words_d), std::end(source.words_d), target.words_d);
    std::copy(std::begin(source.bytes_g), std::end(source.bytes_g), target.bytes_g);
    target.byte_c = source.byte_c;
    target.byte_d = source.byte_d;
    target.byte_e = source.byte_e;
    target.byte_f = source.byte_f;
    target.byte_g = source.byte_g;
    target.byte_h = source.byte_h;
    std::copy(std::begin(source.bytes_h), std::end(source.bytes_h), target.bytes_h);

    target.pairs_a = source.pairs_a;
    target.pairs_b = source.pairs_b;

    const size_t players = std::min(target.players.size(), source.players.size());
    for (size_t i = 0; i < players; ++i) {
        if (target.players[i] && source.players[i]) *target.players[i] = *source.players[i];
    }
    copy_team_talks(target.team_talks, source.team_talks, source.team_talks.size());
}

bool write_team_stats(const MATCH_TEAM_STATS& record, OUTPUT_STREAM& stream, uint8_t version) {
    // Counts that do not fit their field are refused before anything is
    // written, team talks with too many entries among them.
    if (record.player_count > MATCH_PLAYER_SLOTS || record.players.size() != MATCH_PLAYER_SLOTS) return false;
    if (record.pairs_a.size() > MATCH_ONE_BYTE_COUNT_LIMIT || record.pairs_b.size() > MATCH_ONE_BYTE_COUNT_LIMIT)
        return false;
    for (const TEAM_TALK_CONTEXTS* talk : record.team_talks) {
        if (talk && std::count_if(talk->entries.begin(), talk->entries.end(),
                                  [](const PLAYER_TEAM_TALK_ENTRY* entry) { return entry; }) > 255)
            return false;
    }
    const int32_t players = players_in_stream(record.player_count, version);
    for (int32_t i = 0; i < players; ++i) {
        if (!record.players[static_cast<size_t>(i)]) return false;
    }

    put_id64(stream, record.team_id);
    if (!stream.is_good()) return false;
    put(stream, record.player_count);
    put_bytes(stream, record.bytes_c);
    if (version >= 13) {
        put(stream, record.expected_goals);
        put(stream, record.byte_a);
    }
    put(stream, record.counter_a);
    put(stream, record.counter_b);
    put_pairs(stream, record.pairs_a);
    put_pairs(stream, record.pairs_b);
    if (version >= 20) {
        for (const int32_t value : record.values_b) put(stream, value);
    }
    put_bytes(stream, record.bytes_d);
    put_bytes(stream, record.bytes_f);
    put_bytes(stream, record.bytes_g);
    for (const uint16_t count : record.counts_a) put(stream, count);
    for (int column = 0; column < 5; ++column) {
        for (int row = 0; row < 4; ++row) put(stream, record.grid[row][column]);
    }
    for (int i = 0; i < 3; ++i) {
        put(stream, record.words_c[i]);
        put(stream, record.words_d[i]);
    }
    put_bytes(stream, record.bytes_a);
    for (const int entry : KIT_COLOUR_ORDER) put(stream, swap_colour_bytes(record.kit_colours[entry]));
    put(stream, record.byte_h);
    for (int i = 0; i < 11; ++i) {
        put(stream, record.slot_words_a[i]);
        put(stream, record.slot_words_b[i]);
    }
    put(stream, record.value_a);
    put_id64(stream, record.linked_id);
    if (!stream.is_good()) return false;
    for (const uint16_t word : record.words_a) put(stream, word);
    for (int32_t i = 0; i < players; ++i) {
        if (!record.players[static_cast<size_t>(i)]->write(stream, version)) return false;
    }
    put(stream, record.byte_e);
    put(stream, record.byte_f);
    if (version >= 18) put(stream, record.byte_g);
    put(stream, record.byte_c);
    put(stream, record.byte_d);
    put<uint8_t>(stream, 1);
    put<uint32_t>(stream, static_cast<uint32_t>(std::count_if(record.team_talks.begin(), record.team_talks.end(),
                                                               [](const TEAM_TALK_CONTEXTS* talk) { return talk; })));
    for (const TEAM_TALK_CONTEXTS* talk : record.team_talks) {
        if (talk && !write_team_talk(*talk, stream)) return false;
    }
    if (!stream.is_good()) return false;
    put_bytes(stream, record.bytes_h);
    put_bytes(stream, record.bytes_b);
    put_bytes(stream, record.bytes_e);
    put(stream, record.byte_b);
    for (const WORD_SPAN& span : WORDS_B_SPANS) {
        if (version < span.version) break;
        for (int i = span.first; i <= span.last; ++i) put(stream, record.words_b[i]);
        if (span.version == 33) put(stream, record.real_a);
    }
    return stream.is_good();
}

bool read_team_stats(MATCH_TEAM_STATS& record, INPUT_STREAM& stream, uint8_t version) {
    get_id64(stream, record.team_id);
    if (!stream.is_good()) return false;
    uint8_t player_count = 0;
    get(stream, player_count);
    if (player_count > MATCH_PLAYER_SLOTS || record.players.size() != MATCH_PLAYER_SLOTS) return false;
    record.player_count = player_count;
    get_bytes(stream, record.bytes_c);
    if (version >= 13) {
        get(stream, record.expected_goals);
        get(stream, record.byte_a);
    }
    get(stream, record.counter_a);
    get(stream, record.counter_b);
    get_pairs(stream, record.pairs_a);
    get_pairs(stream, record.pairs_b);
    if (version >= 20) {
        for (int32_t& value : record.values_b) get(stream, value);
    }
    get_bytes(stream, record.bytes_d);
    get_bytes(stream, record.bytes_f);
    get_bytes(stream, record.bytes_g);
    for (uint16_t& count : record.counts_a) get(stream, count);
    for (int column = 0; column < 5; ++column) {
        for (int row = 0; row < 4; ++row) get(stream, record.grid[row][column]);
    }
    for (int i = 0; i < 3; ++i) {
        get(stream, record.words_c[i]);
        get(stream, record.words_d[i]);
    }
    get_bytes(stream, record.bytes_a);
    for (const int entry : KIT_COLOUR_ORDER) {
        uint32_t colour = 0;
        get(stream, colour);
        record.kit_colours[entry] = swap_colour_bytes(colour);
    }
    get(stream, record.byte_h);
    for (int i = 0; i < 11; ++i) {
        get(stream, record.slot_words_a[i]);
        get(stream, record.slot_words_b[i]);
    }
    get(stream, record.value_a);
    get_id64(stream, record.linked_id);
    if (!stream.is_good()) return false;
    for (uint16_t& word : record.words_a) get(stream, word);
    const int32_t players = players_in_stream(record.player_count, version);
    for (int32_t i = 0; i < players; ++i) {
        MATCH_PLAYER_STATS* player = record.players[static_cast<size_t>(i)];
        if (!player || !player->read(stream, version)) return false;
    }
    get(stream, record.byte_e);
    get(stream, record.byte_f);
    if (version >= 18) get(stream, record.byte_g);
    get(stream, record.byte_c);
    get(stream, record.byte_d);
    uint8_t talk_version = 0;
    uint32_t talk_count = 0;
    get(stream, talk_version);
    get(stream, talk_count);
    if (!stream.is_good()) return false;
    destroy_team_talks(record.team_talks);
    const int64_t remaining = vhcore::get_remaining_size(stream);
    if (remaining >= 0 && talk_count > remaining / TEAM_TALK_MINIMUM_STREAM_SIZE) return false;
    for (uint32_t i = 0; i < talk_count; ++i) {
        auto* talk = new TEAM_TALK_CONTEXTS();
        record.team_talks.push_back(talk);
        if (!read_team_talk(*talk, stream)) return false;
    }
    get_bytes(stream, record.bytes_h);
    get_bytes(stream, record.bytes_b);
    get_bytes(stream, record.bytes_e);
    get(stream, record.byte_b);
    for (const WORD_SPAN& span : WORDS_B_SPANS) {
        if (version < span.version) break;
        for (int i = span.first; i <= span.last; ++i) get(stream, record.words_b[i]);
        if (span.version == 33) get(stream, record.real_a);
    }
    return stream.is_good();
}

MATCH_PLAYER_STATS* find_player_stats(const MATCH_TEAM_STATS& record, uint64_t person_index) {
    for (MATCH_PLAYER_STATS* player : record.players) {
        if (player && player->person_index == person_index) return player;
    }
    return nullptr;
}

}  // namespace vhmatchshared
