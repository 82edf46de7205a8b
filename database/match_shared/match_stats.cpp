#include "database/match_shared/match_stats.h"

#include <algorithm>

#include "database/match_shared/match_database_helper.h"
#include "database/match_shared/match_texts.h"
#include "database/match_shared/stream_fields.h"

namespace vhmatchshared {

using namespace stream_fields;
using vhcore::OUTPUT_STREAM;

VHMATCHSHARED_POOLED_DEFINITIONS(MATCH_INCIDENT, "MATCH_INCIDENT", 256)
VHMATCHSHARED_POOLED_DEFINITIONS(MATCH_RELATIONSHIP, "MATCH_RELATIONSHIP", 256)
VHMATCHSHARED_POOLED_DEFINITIONS(CHALKBOARD_XG_DATA_MAP_BY_TEAM, "CHALKBOARD_XG_DATA_MAP_BY_TEAM", 1024)
VHMATCHSHARED_POOLED_DEFINITIONS(MATCH_STATS, "MATCH_STATS", 8)

namespace {

MATCH_TEAM_STATS* new_team_stats() {
    const MATCH_HOOKS& hooks = get_match_hooks();
    return hooks.make_team_stats ? hooks.make_team_stats() : new MATCH_TEAM_STATS();
}

template <class T>
void delete_all(std::vector<T*>& list) {
    for (T* item : list) delete item;
    list.clear();
}

template <class T>
void copy_owned_list(std::vector<T*>& target, const std::vector<T*>& source) {
    delete_all(target);
    target.reserve(source.size());
    for (const T* item : source) target.push_back(item ? new T(*item) : nullptr);
}

template <class T>
bool holds_null(const std::vector<T*>& list) {
    return std::find(list.begin(), list.end(), nullptr) != list.end();
}

float sum_of_xg(const XG_ENTRY_LIST& list) {
    float sum = 0;
    for (const CHALKBOARD_XG_ENTRY& entry : list) sum += entry.xg;
    return sum;
}

}  // namespace

MATCH_RELATIONSHIP* alloc_match_relationship() { return new MATCH_RELATIONSHIP(); }

void free_match_relationship(MATCH_RELATIONSHIP* relationship) { delete relationship; }

std::pair<size_t, bool> insert_xg_entry(XG_ENTRY_LIST& list, const CHALKBOARD_XG_ENTRY& entry) {
    const auto at = std::lower_bound(list.begin(), list.end(), entry.key,
                                     [](const CHALKBOARD_XG_ENTRY& e, int32_t key) { return e.key < key; });
    const size_t position = static_cast<size_t>(at - list.begin());
    if (at != list.end() && at->key == entry.key) return {position, false};
    list.insert(at, entry);
    return {position, true};
}

bool write_xg_entries(const XG_ENTRY_LIST& list, OUTPUT_STREAM& stream, uint8_t) {
    if (list.size() >= vhcore::STREAM_ELEMENT_LIMIT) return false;
    put<uint32_t>(stream, static_cast<uint32_t>(list.size()));
    for (const CHALKBOARD_XG_ENTRY& entry : list) {
        put(stream, entry.key);
        put(stream, entry.x);
        put(stream, entry.y);
        put(stream, entry.xg);
        put(stream, entry.value_a);
        put(stream, entry.value_b);
        put(stream, entry.byte_a);
        if (!stream.is_good()) return false;
    }
    return stream.is_good();
}

void free_xg_map(CHALKBOARD_XG_DATA_MAP_BY_TEAM*& holder) {
    delete holder;
    holder = nullptr;
}

void set_xg_map(CHALKBOARD_XG_DATA_MAP_BY_TEAM*& holder, CHALKBOARD_XG_DATA_MAP_BY_TEAM* map) {
    CHALKBOARD_XG_DATA_MAP_BY_TEAM* old = holder;
    holder = map;
    if (old != map) delete old;
}

// ---------------------------------------------------------------- the record

MATCH_STATS::MATCH_STATS() {
    const MATCH_HOOKS& hooks = get_match_hooks();
    fixture = hooks.make_fixture ? static_cast<BASE_FIXTURE*>(hooks.make_fixture()) : new FIXTURE();
    fixture->set_side_result(0, 0);
    fixture->set_side_result(1, 0);
    match_state = 1;
    home_stats = new_team_stats();
    away_stats = new_team_stats();
}

MATCH_STATS::~MATCH_STATS() { destroy_match_stats(*this); }

float MATCH_STATS::get_expected_goals(int side) const {
    if (xg_map) return sum_of_xg(side == 0 ? xg_map->home : xg_map->away);
    const MATCH_TEAM_STATS* stats = side == 0 ? home_stats : away_stats;
    return stats ? stats->expected_goals : 0.0f;
}

MATCH_STATS* new_match_stats() {
    const MATCH_HOOKS& hooks = get_match_hooks();
    return hooks.make_match_stats ? hooks.make_match_stats() : new MATCH_STATS();
}

void destroy_match_stats(MATCH_STATS& record) {
    delete record.fixture;
    record.fixture = nullptr;
    delete record.home_stats;
    record.home_stats = nullptr;
    delete record.away_stats;
    record.away_stats = nullptr;
    record.shot_records.clear();
    free_xg_map(record.xg_map);
    delete_all(record.relationships);
    delete_all(record.incidents);
}

MATCH_STATS& copy_match_stats(MATCH_STATS& target, const MATCH_STATS& source) {
    if (&target == &source) return target;
    delete target.fixture;
    target.fixture = source.fixture ? source.fixture->clone() : nullptr;

    std::copy(std::begin(source.input_values), std::end(source.input_values), target.input_values);
    target.value_a = source.value_a;
    target.id_a = source.id_a;
    target.byte_a = source.byte_a;
    target.byte_f = source.byte_f;
    target.id_b = source.id_b;
    std::copy(std::begin(source.tail_bytes), std::end(source.tail_bytes), target.tail_bytes);
    target.match_state = source.match_state;
    target.word_a = source.word_a;
    target.word_b = source.word_b;
    target.word_c = source.word_c;
    target.byte_d = source.byte_d;
    target.byte_e = source.byte_e;

    if (target.home_stats && source.home_stats) copy_team_stats(*target.home_stats, *source.home_stats);
    if (target.away_stats && source.away_stats) copy_team_stats(*target.away_stats, *source.away_stats);

    if (!source.xg_map) {
        set_xg_map(target.xg_map, nullptr);
    } else {
        if (!target.xg_map) set_xg_map(target.xg_map, new CHALKBOARD_XG_DATA_MAP_BY_TEAM());
        target.xg_map->home = source.xg_map->home;
        target.xg_map->away = source.xg_map->away;
    }

    target.weather = source.weather;
    target.byte_b = source.byte_b;
    target.word_d = source.word_d;
    target.word_e = source.word_e;
    copy_owned_list(target.relationships, source.relationships);
    copy_owned_list(target.incidents, source.incidents);
    target.shot_records = source.shot_records;
    return target;
}

bool write_match_incident(const MATCH_INCIDENT& incident, OUTPUT_STREAM& stream) {
    put<uint8_t>(stream, 2);
    put(stream, incident.side);
    put(stream, incident.player_slot);
    put(stream, incident.type);
    put(stream, incident.value_f);
    put(stream, incident.time);
    put(stream, incident.byte_a);
    put(stream, incident.value_e);
    put(stream, incident.value_d);
    put(stream, incident.value_c);
    put(stream, incident.byte_b);
    put(stream, incident.byte_c);
    put_id32(stream, incident.id);
    if (!stream.is_good()) return false;
    put(stream, incident.value_a);
    put(stream, incident.value_b);
    return stream.is_good();
}

bool write_match_stats(const MATCH_STATS& record, OUTPUT_STREAM& stream, I_DATABASE_HELPERS* helper) {
    const uint8_t version = record.version;
    put(stream, version);
    if (!record.fixture || !write_match_fixture(*record.fixture, stream, helper)) return false;
    for (const int32_t value : record.input_values) put(stream, value);
    if (!stream.is_good()) return false;
    put(stream, record.match_state);
    if (!stream.is_good()) return false;
    static constexpr uint8_t zeros[80] = {};
    put_bytes(stream, zeros);
    put(stream, record.value_a);
    put_id64(stream, record.id_a);
    if (!stream.is_good()) return false;
    put(stream, record.byte_a);
    put(stream, record.byte_f);
    put(stream, record.word_a);
    put(stream, record.word_b);
    put(stream, record.word_c);
    put(stream, record.tail_bytes[13]);
    if (!record.home_stats || !write_team_stats(*record.home_stats, stream, version)) return false;
    if (!record.away_stats || !write_team_stats(*record.away_stats, stream, version)) return false;
    if (version >= 14) {
        put<uint8_t>(stream, record.xg_map ? 1 : 0);
        if (record.xg_map && (!write_xg_entries(record.xg_map->home, stream, version) ||
                              !write_xg_entries(record.xg_map->away, stream, version)))
            return false;
    }
    if (!write_match_weather(record.weather, stream)) return false;
    put(stream, record.byte_b);
    put(stream, record.word_d);
    put(stream, record.word_e);
    put(stream, record.byte_d);
    put(stream, record.byte_e);
    if (!write_id64(record.id_b, stream)) return false;

    if (record.relationships.size() > MATCH_TWO_BYTE_COUNT_LIMIT || holds_null(record.relationships)) return false;
    put<uint16_t>(stream, static_cast<uint16_t>(record.relationships.size()));
    for (const MATCH_RELATIONSHIP* relationship : record.relationships) {
        if (!write_id_pair_record(*relationship, stream)) return false;
    }
    if (record.incidents.size() > MATCH_TWO_BYTE_COUNT_LIMIT || holds_null(record.incidents)) return false;
    put<uint16_t>(stream, static_cast<uint16_t>(record.incidents.size()));
    for (const MATCH_INCIDENT* incident : record.incidents) {
        if (!write_match_incident(*incident, stream)) return false;
    }
    if (record.shot_records.size() > MATCH_ONE_BYTE_COUNT_LIMIT) return false;
    put<uint8_t>(stream, static_cast<uint8_t>(record.shot_records.size()));
    for (const ADVANCED_SHOT_ZONE_AREA_INFO& shot : record.shot_records) {
        put(stream, shot.x);
        put(stream, shot.y);
        put(stream, shot.word_a);
        put(stream, shot.word_b);
        if (version >= 15) put(stream, shot.byte_a);
        for (const uint8_t byte : {shot.byte_d, shot.byte_e, shot.byte_f, shot.byte_g, shot.byte_b, shot.byte_c})
            put(stream, byte);
        if (version >= 13)
            put(stream, shot.value_a);
        else
            put(stream, static_cast<uint16_t>(shot.value_a));
        if (version >= 27) put(stream, shot.byte_h);
    }
    for (const int entry : {1, 0, 4, 5, 6, 7, 10, 8, 9}) put(stream, record.tail_bytes[entry]);
    if (version >= 12) put(stream, record.tail_bytes[11]);
    for (const int entry : {12, 2, 3}) put(stream, record.tail_bytes[entry]);
    return stream.is_good();
}

}  // namespace vhmatchshared
