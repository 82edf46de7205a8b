// The team of a club or nation: its stream, its in-game block, resolving,
// the preparation of new teams, ages and reputations.
#include <mutex>

#include "database/host/database_host.h"
#include "database/records/comp_records.h"
#include "database/records/database.h"
#include "database/records/database_log.h"
#include "database/records/database_table.h"
#include "database/records/person_records.h"
#include "database/records/record_resolution.h"
#include "database/records/small_records.h"
#include "database/records/stream_counts.h"
#include "database/records/team_records.h"
#include "generic/object/random_number_generator.h"
#include "generic/streams/stream_values.h"

namespace db {

using vhcore::make_four_char_code;

namespace {

constexpr int32_t TWENTY_ONE_LIMIT_TEAM_A = 562397;
constexpr int32_t TWENTY_ONE_LIMIT_TEAM_B = 562398;
// Bit 2 of the team table's flags: new teams know their staff from the start.
constexpr uint8_t TEAM_TABLE_STAFF_KNOWN = 0x04;

// Staff links start as not known (a pending -1) unless the team table says
// the staff is known.
bool staff_starts_unknown() {
    const DATABASE_BASE* database = DATABASE_BASE::get_instance_pointer();
    const DATABASE_TABLE_BASE* teams = database ? database->get_table(RECORD_TYPE_TEAM) : nullptr;
    return !teams || (teams->get_flags() & TEAM_TABLE_STAFF_KNOWN) == 0;
}

template <class T>
int32_t index_of(const PACKED_REFERENCE_FIELD<T>& link) {
    return link.index_to_write([](const T& record) { return static_cast<const DATABASE_RECORD&>(record).table_index; });
}

template <class T>
void store_index(PACKED_REFERENCE_FIELD<T>& link, int32_t index) {
    link = PACKED_REFERENCE_FIELD<T>::stored_position(index);
}

// Resolves a packed link with one of the database's resolve operations; a
// refused link keeps its stored index.
template <class T, class RESOLVE>
void resolve_link(PACKED_REFERENCE_FIELD<T>& link, RESOLVE resolve) {
    if (!link.holds_position()) return;
    RECORD_FIELD field = link.template unpack<DATABASE_RECORD>();
    resolve(field);
    link.pack(field, [](DATABASE_RECORD* record) { return dynamic_cast<T*>(record); });
}

// Per mille of the first team's reputation a new team starts with: club
// teams, national teams.
struct REPUTATION_FACTOR {
    int32_t club;
    int32_t national;
};

REPUTATION_FACTOR reputation_factor(uint8_t team_type) {
    switch (team_type) {
        case 1:
        case 3:
        case 30:
            return {400, 700};
        case 9:
            return {400, 800};
        case 10:
            return {350, 700};
        case 11:
            return {250, 500};
        case 12:
            return {200, 400};
        case 18:
            return {300, 600};
        case 29:
            return {150, 300};
        case 33:
            return {375, 750};
        default:
            return {500, 500};
    }
}

uint32_t draw_original_id() {
    static std::mutex lock;
    static vhcore::RANDOM_NUMBER_GENERATOR generator;
    std::lock_guard<std::mutex> guard(lock);
    return generator.next_below(1000000000);
}

bool read_i32(vhcore::INPUT_STREAM& stream, int32_t& value) { return vhcore::read_int32(stream, value) == 0; }

// The lists of the in-game stream whose forms come with the competition
// engine: an empty one is a zero count (or presence byte); anything else
// cannot be read here and ends the read, named in the log.
bool read_empty_list(vhcore::INPUT_STREAM& stream, int width, const char* name) {
    uint32_t count = 0;
    int32_t status = 0;
    if (width == 1) {
        uint8_t value = 0;
        status = vhcore::read_uint8(stream, value);
        count = value;
    } else if (width == 2) {
        uint16_t value = 0;
        status = vhcore::read_uint16(stream, value);
        count = value;
    } else {
        status = vhcore::read_uint32(stream, count);
    }
    if (status != 0) return false;
    if (count != 0) {
        DATABASE_LOG("team in-game data: a team's ", name, " cannot be read yet");
        return false;
    }
    return true;
}

bool read_in_game_fields(TEAM_IN_GAME_DATA& data, vhcore::INPUT_STREAM& stream) {
    int32_t tracked = -1;
    if (!read_i32(stream, tracked)) return false;
    store_index(data.tracked_competition, tracked);
    uint8_t bytes[4] = {};
    if (stream.read(bytes, 4) != 4 || !stream.is_good()) return false;
    data.tracked_competition_byte = bytes[0];
    data.byte_value = bytes[1];
    data.twhm = bytes[2];
    data.tmhm = bytes[3];
    vhcore::read_uint16(stream, data.first_fixture_year);
    vhcore::read_uint16(stream, data.last_fixture_year);
    vhcore::read_uint16(stream, data.word_value);
    vhcore::read_uint16(stream, data.year_value);
    vhcore::read_uint8(stream, data.matches_played_counter);
    vhcore::read_int16(stream, data.reference_reputation);
    for (uint16_t& value : data.game_values) vhcore::read_uint16(stream, value);
    if (!stream.is_good()) return false;
    for (size_t date = 1; date < data.in_game_dates.size(); ++date)
        if (!data.in_game_dates[date].read(stream)) return false;
    uint32_t count = 0;
    if (vhcore::read_uint32(stream, count) != 0) return false;
    if (count >= vhcore::STREAM_ELEMENT_LIMIT) {
        stream.status = 1;
        return false;
    }
    for (uint32_t n = 0; n < count; ++n) {
        uint32_t value = 0;
        if (vhcore::read_uint32(stream, value) != 0) return false;
        data.push_recent_value(value);
    }
    if (!read_empty_list(stream, 4, "entered competitions")) return false;
    if (!data.in_game_dates[0].read(stream)) return false;
    if (vhcore::read_uint8(stream, data.marker_byte) != 0) return false;
    if (!read_empty_list(stream, 2, "fixture blocks") || !read_empty_list(stream, 1, "training information") ||
        !read_empty_list(stream, 1, "match analyses") || !read_empty_list(stream, 4, "future fixtures"))
        return false;
    if (get_loaded_data_version() >= TEAM::LEGACY_BYTES_VERSION) {
        uint32_t legacy = 0;
        if (vhcore::read_uint32(stream, legacy) != 0) return false;
        if (legacy > TEAM_IN_GAME_DATA::LEGACY_BYTES) return false;
        if (legacy > 0 && stream.read(data.legacy_bytes.data(), legacy) != static_cast<int64_t>(legacy)) return false;
    }
    return stream.is_good();
}

}  // namespace

// ---- TEAM_IN_GAME_DATA

void TEAM_IN_GAME_DATA::push_recent_value(uint32_t value) {
    if (recent_value_count < RECENT_VALUE_SLOTS) {
        recent_values[recent_value_count++] = value;
        return;
    }
    recent_values[recent_value_start] = value;
    recent_value_start = static_cast<uint8_t>((recent_value_start + 1) % RECENT_VALUE_SLOTS);
}

std::vector<uint32_t> TEAM_IN_GAME_DATA::recent_values_in_order() const {
    std::vector<uint32_t> values;
    for (size_t n = 0; n < recent_value_count; ++n)
        values.push_back(recent_values[(recent_value_start + n) % RECENT_VALUE_SLOTS]);
    return values;
}

// ---- TEAM

TEAM::TEAM() {
    store_index(next_other_division, -1);
    if (staff_starts_unknown()) {
        store_index(manager, -1);
        store_index(captain, -1);
        store_index(vice_captain, -1);
    }
}

TEAM::~TEAM() {
    if (in_game_data) free_to_pool(in_game_data);
}

void TEAM::clean_up() {
    if (in_game_data) free_to_pool(in_game_data);
    in_game_data = nullptr;
    players.clear();
    players.shrink_to_fit();
    stored_players.reset();
    TEAM_BASE::clean_up();
}

void TEAM::create_in_game_data() {
    if (!in_game_data) in_game_data = allocate_record<TEAM_IN_GAME_DATA>();
}

RECORD_KEY TEAM::get_key(int32_t kind) const {
    if (status_flags & STATUS_KEY_BY_ORIGINAL) {
        const int32_t id = random_id != 0 ? random_id : unique_id;
        return {id, id};
    }
    static const FOUR_CHAR_CODE kit_codes[] = {make_four_char_code("kit1"), make_four_char_code("kit2"),
                                               make_four_char_code("kit3"), make_four_char_code("ktt1"),
                                               make_four_char_code("ktt2"), make_four_char_code("ktt3")};
    for (const FOUR_CHAR_CODE kit_code : kit_codes) {
        if (static_cast<FOUR_CHAR_CODE>(kind) != kit_code) continue;
        const TEAM_CONTAINER* owner = get_kit_owner(255);
        if (owner && owner != get_container()) return owner->get_key(kind);
        break;
    }
    return TEAM_BASE::get_key(kind);
}

bool TEAM::is_b_team(bool rule_check) const {
    if (team_type == TEAM_TYPE_FIRST) return false;
    if (rule_check) {
        const COMP* league = get_division();
        if (league && league->nation &&
            (league->database_type == 0 || league->database_type == 1 || league->database_type == 14))
            return true;
        const NATION* nation = get_nation();
        if (nation && host().are_team_types_equivalent(nation, team_type, TEAM_TYPE_FIRST, true) &&
            !host().are_team_types_equivalent(nation, team_type, TEAM_TYPE_FIRST, false))
            return false;
    }
    return TEAM_BASE::is_b_team(rule_check);
}

bool TEAM::counts_as_youth_team() const {
    if (const NATION* nation = get_nation()) {
        const int8_t limit = get_max_age();
        return limit > 0 && limit <= nation->youth_age;
    }
    switch (team_type) {
        case 9:
        case 10:
        case 11:
        case 12:
        case 18:
        case 21:
        case 33:
        case 36:
        case 37:
        case 43:
            return true;
        default:
            return false;
    }
}

COMP* TEAM::get_division() const { return get_container() ? division.get() : nullptr; }

int8_t TEAM::get_max_age() const {
    const int8_t stored = get_maximum_age();
    if (stored <= 0 || stored == 100) {
        const bool special = unique_id == TWENTY_ONE_LIMIT_TEAM_A || unique_id == TWENTY_ONE_LIMIT_TEAM_B;
        const auto limit = static_cast<int8_t>(special ? 21 : get_team_type_age_limit(team_type));
        const_cast<TEAM*>(this)->store_maximum_age(limit);
    }
    return get_maximum_age();
}

uint16_t TEAM::derive_reputation() const {
    const TEAM_CONTAINER* owner = get_container();
    if (owner && owner->teams.empty()) return owner->is_league_body() ? 4000 : 1000;
    const auto own = static_cast<uint16_t>(reputation);
    if (owner && owner->teams.front() == this) return own;
    if (!owner && team_type != TEAM_TYPE_FIRST) return own;
    int32_t base = reputation;
    if (team_type != TEAM_TYPE_FIRST) {
        const auto* first = dynamic_cast<const TEAM*>(owner->teams.front());
        base = first ? first->reputation : 0;
    }
    if (base < 1) return own;
    const REPUTATION_FACTOR factor = reputation_factor(team_type);
    const int32_t per_mille = container_kind == 1 ? factor.national : factor.club;
    return static_cast<uint16_t>(base * per_mille / 1000);
}

void TEAM::initialise_new_team(TEAM& team, TEAM_CONTAINER& container, uint8_t team_type, bool generated,
                               bool active) {
    if (team_type != TEAM_TYPE_FIRST) {
        const DATABASE_BASE* database = DATABASE_BASE::get_instance_pointer();
        const DATABASE_TABLE_BASE* teams = database ? database->get_table(RECORD_TYPE_TEAM) : nullptr;
        team.unique_id = (teams ? teams->get_highest_unique_id() : 0) + 1;
        team.random_id = static_cast<int32_t>(draw_original_id());
    } else {
        team.unique_id = container.unique_id;
        team.random_id = container.random_id != 0 ? container.random_id : container.unique_id;
    }
    team.container = &container;
    team.team_type = team_type;
    team.container_kind = container.container_kind;
    team.generated = generated ? 1 : 0;
    team.last_position = 0;
    for (PACKED_REFERENCE_FIELD<COMP>* link :
         {&team.division, &team.next_division, &team.last_division, &team.other_division, &team.next_other_division})
        link->set_none();
    team.stadium.set_none();
    team.reputation = static_cast<int16_t>(team.derive_reputation());
    team.linked_competition.set_none();
    team.extra_byte_3 = 0;
    team.create_in_game_data();
    for (PACKED_REFERENCE_FIELD<PERSON>* link : {&team.manager, &team.captain, &team.vice_captain}) {
        if (staff_starts_unknown()) store_index(*link, -1);
        else link->set_none();
    }
    if (active) team.status_flags = static_cast<uint8_t>((team.status_flags & ~(STATUS_DISABLED | STATUS_MADE_ACTIVE)) |
                                                         STATUS_MADE_ACTIVE);
    else team.status_flags |= STATUS_DISABLED;
}

// ---- the team stream

bool TEAM::read_team(vhcore::INPUT_STREAM& stream, const RECORD_READ_ARGUMENTS& arguments, bool base,
                     bool team_part) {
    if (team_part) {
        int32_t links[6] = {};
        vhcore::read_uint8(stream, status_flags);
        vhcore::read_uint8(stream, last_position);
        vhcore::read_int16(stream, reputation);
        if (!stream.is_good()) return false;
        if (reputation <= 0) reputation = 1;
        for (int32_t& link : links)
            if (!read_i32(stream, link)) return false;
        store_index(division, links[0]);
        store_index(last_division, links[1]);
        store_index(next_division, links[2]);
        store_index(stadium, links[3]);
        store_index(manager, links[4]);
        store_index(linked_competition, links[5]);
        int32_t other = -1;
        vhcore::read_uint8(stream, extra_byte_3);
        if (!read_i32(stream, other)) return false;
        store_index(other_division, other);
        uint16_t count = 0;
        if (vhcore::read_uint16(stream, count) != 0) return false;
        auto stored = std::make_unique<std::vector<int32_t>>();
        stored->reserve(bounded_reserve(stream, count, 4));
        for (uint16_t n = 0; n < count; ++n) {
            int32_t player = -1;
            if (!read_i32(stream, player)) return false;
            stored->push_back(player);
        }
        players.clear();
        stored_players = std::move(stored);
        int32_t captain_index = -1;
        int32_t vice_index = -1;
        if (!read_i32(stream, captain_index) || !read_i32(stream, vice_index)) return false;
        store_index(captain, captain_index);
        store_index(vice_captain, vice_index);
        uint8_t bytes[5] = {};
        if (stream.read(bytes, 5) != 5 || !stream.is_good()) return false;
        other_last_position = bytes[0];
        last_position_next = bytes[1];
        extra_byte_1 = bytes[2];
        extra_byte_2 = bytes[3];
        extra_byte_4 = bytes[4];
        int32_t next_other = -1;
        if (!read_i32(stream, next_other)) return false;
        store_index(next_other_division, next_other);
        if (vhcore::read_uint8(stream, last_position_other) != 0) return false;
        const uint16_t version = get_loaded_data_version();
        if (version >= FIRST_COUNTED_BLOCK_VERSION && version <= LAST_COUNTED_BLOCK_VERSION) {
            uint32_t block = 0;
            uint8_t dropped[8];
            if (vhcore::read_uint32(stream, block) != 0 || block > sizeof(dropped)) return false;
            if (block > 0 && stream.read(dropped, block) != static_cast<int64_t>(block)) return false;
        }
    }
    if (base) return TEAM_BASE::read_from_stream(stream, arguments);
    return stream.is_good();
}

bool TEAM::read_from_stream(vhcore::INPUT_STREAM& stream, const RECORD_READ_ARGUMENTS& arguments) {
    return read_team(stream, arguments, true, arguments.flag);
}

bool TEAM::write_team(vhcore::OUTPUT_STREAM& stream, bool marker, bool base, bool team_part) const {
    if (marker && base && vhcore::write_uint8(stream, get_record_subtype()) != 0) return false;
    if (team_part) {
        vhcore::write_uint8(stream, status_flags);
        vhcore::write_uint8(stream, last_position);
        vhcore::write_int16(stream, reputation);
        for (const int32_t index : {index_of(division), index_of(last_division), index_of(next_division),
                                    index_of(stadium), index_of(manager), index_of(linked_competition)})
            vhcore::write_int32(stream, index);
        vhcore::write_uint8(stream, extra_byte_3);
        vhcore::write_int32(stream, index_of(other_division));
        const size_t count = stored_players ? stored_players->size() : players.size();
        if (count > UINT16_MAX) {
            DATABASE_LOG("team ", unique_id, ": ", count, " players do not fit the team's stream");
            return false;
        }
        vhcore::write_uint16(stream, static_cast<uint16_t>(count));
        if (stored_players) {
            for (const int32_t index : *stored_players) vhcore::write_int32(stream, index);
        } else {
            for (PERSON_PART* player : players) {
                const PERSON* person = player ? player->get_person() : nullptr;
                vhcore::write_int32(stream, person ? person->table_index : -1);
            }
        }
        vhcore::write_int32(stream, index_of(captain));
        vhcore::write_int32(stream, index_of(vice_captain));
        const uint8_t bytes[5] = {other_last_position, last_position_next, extra_byte_1, extra_byte_2, extra_byte_4};
        stream.write(bytes, 5);
        vhcore::write_int32(stream, index_of(next_other_division));
        vhcore::write_uint8(stream, last_position_other);
        // Streams of these versions carry a byte block here; an empty one.
        const uint16_t version = get_loaded_data_version();
        if (version >= FIRST_COUNTED_BLOCK_VERSION && version <= LAST_COUNTED_BLOCK_VERSION)
            vhcore::write_uint32(stream, 0);
        if (!stream.is_good()) return false;
    }
    if (base) return TEAM_BASE::write_team_base(stream, false);
    return stream.is_good();
}

// ---- the in-game stream

bool TEAM::read_in_game_data(TEAM* team, vhcore::INPUT_STREAM& stream, bool read) {
    if (!read) return true;
    if (!team) {
        TEAM_IN_GAME_DATA scratch;
        return read_in_game_fields(scratch, stream);
    }
    team->create_in_game_data();
    return read_in_game_fields(*team->in_game_data, stream);
}

bool TEAM::write_in_game_data(vhcore::OUTPUT_STREAM& stream, bool write) const {
    if (!write) return true;
    static const TEAM_IN_GAME_DATA defaults;
    const TEAM_IN_GAME_DATA& data = in_game_data ? *in_game_data : defaults;
    if (!data.entered_competitions.empty()) {
        DATABASE_LOG("team ", unique_id, ": entered competitions cannot be written yet");
        return false;
    }
    vhcore::write_int32(stream, index_of(data.tracked_competition));
    const uint8_t bytes[4] = {data.tracked_competition_byte, data.byte_value, data.twhm, data.tmhm};
    stream.write(bytes, 4);
    vhcore::write_uint16(stream, data.first_fixture_year);
    vhcore::write_uint16(stream, data.last_fixture_year);
    vhcore::write_uint16(stream, data.word_value);
    vhcore::write_uint16(stream, data.year_value);
    vhcore::write_uint8(stream, data.matches_played_counter);
    vhcore::write_int16(stream, data.reference_reputation);
    for (const uint16_t value : data.game_values) vhcore::write_uint16(stream, value);
    for (size_t date = 1; date < data.in_game_dates.size(); ++date) data.in_game_dates[date].write(stream);
    const std::vector<uint32_t> recent = data.recent_values_in_order();
    vhcore::write_uint32(stream, static_cast<uint32_t>(recent.size()));
    for (const uint32_t value : recent) vhcore::write_uint32(stream, value);
    vhcore::write_uint32(stream, 0);  // entered competitions
    data.in_game_dates[0].write(stream);
    vhcore::write_uint8(stream, data.marker_byte);
    vhcore::write_uint16(stream, 0);  // fixture blocks
    vhcore::write_uint8(stream, 0);   // no training information
    vhcore::write_uint8(stream, 0);   // no match analyses
    vhcore::write_uint32(stream, 0);  // future fixtures
    if (get_loaded_data_version() >= LEGACY_BYTES_VERSION) {
        vhcore::write_uint32(stream, TEAM_IN_GAME_DATA::LEGACY_BYTES);
        stream.write(data.legacy_bytes.data(), TEAM_IN_GAME_DATA::LEGACY_BYTES);
    }
    return stream.is_good();
}

// ---- resolving

bool TEAM::resolve_record_references(DATABASE_BASE& database, bool server, uint8_t status) {
    TEAM_BASE::resolve_record_references(database, server, status);
    const auto comp = [&database, status](RECORD_FIELD& field) { database.resolve_comp_pointer(field, status); };
    const auto person = [&database, status](RECORD_FIELD& field) { database.resolve_person_pointer(field, status); };
    resolve_link(last_division, comp);
    const CLUB* club = get_club();
    const bool keeps_divisions = container_kind == 1 || !get_container() || (club && club->nation);
    for (PACKED_REFERENCE_FIELD<COMP>* link : {&next_division, &division, &other_division, &next_other_division}) {
        if (keeps_divisions) resolve_link(*link, comp);
        else link->set_none();
    }
    resolve_link(stadium, [&database, status](RECORD_FIELD& field) { database.resolve_stadium_pointer(field, status); });
    resolve_link(manager, person);
    resolve_link(linked_competition, comp);
    resolve_link(captain, person);
    resolve_link(vice_captain, person);
    if (stored_players) {
        std::vector<PERSON_PART*> resolved;
        resolved.reserve(stored_players->size());
        for (const int32_t index : *stored_players) {
            PERSON_PART_FIELD field = PERSON_PART_FIELD::stored_position(index);
            // Refused: persons are not loaded yet; the indexes wait for the
            // next pass.
            if (!database.resolve_player_pointer(field, status)) return true;
            if (PERSON_PART* player = field.get()) resolved.push_back(player);
        }
        players = std::move(resolved);
        stored_players.reset();
    }
    return true;
}

bool TEAM::resolve_in_game_references(DATABASE_BASE& database, bool, uint8_t status) {
    if (!in_game_data) return true;
    resolve_link(in_game_data->tracked_competition,
                 [&database, status](RECORD_FIELD& field) { database.resolve_comp_pointer(field, status); });
    return true;
}

}  // namespace db
