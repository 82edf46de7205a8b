// Clubs and nations: the container part they share (teams, affiliates,
// staff, relationships, alternative stadiums, names) and its stream.
#include "database/records/team_records.h"

#include <algorithm>

#include "database/host/database_host.h"
#include "database/records/comp_records.h"
#include "database/records/database.h"
#include "database/records/database_log.h"
#include "database/records/database_table.h"
#include "database/records/person_records.h"
#include "database/records/record_resolution.h"
#include "database/records/small_records.h"
#include "database/records/stream_counts.h"
#include "generic/streams/stream_values.h"

namespace db {

namespace {

// From this data version a relationship entry is 16 bytes, before it 12
// (a 4-byte record index).
constexpr uint16_t WIDE_RELATIONSHIP_VERSION = 3036;
constexpr int64_t ALTERNATIVE_STADIUM_BYTES = 24;

template <class T>
int32_t index_of(const PACKED_REFERENCE_FIELD<T>& link) {
    return link.index_to_write([](const T& record) { return static_cast<const DATABASE_RECORD&>(record).table_index; });
}

int32_t index_of_record(const DATABASE_RECORD* record) { return record ? record->table_index : -1; }

bool read_byte_count(vhcore::INPUT_STREAM& stream, uint8_t& count) { return vhcore::read_uint8(stream, count) == 0; }

// A byte-counted list of i32 table indexes.
void read_index_list(vhcore::INPUT_STREAM& stream, size_t count, std::vector<int32_t>& out) {
    out.clear();
    out.reserve(bounded_reserve(stream, count, 4));
    for (size_t n = 0; n < count && stream.is_good(); ++n) {
        int32_t index = -1;
        vhcore::read_int32(stream, index);
        out.push_back(index);
    }
}

template <class T>
void write_record_list(vhcore::OUTPUT_STREAM& stream, const std::vector<T*>& records, size_t limit) {
    const size_t count = std::min(records.size(), limit);
    vhcore::write_uint8(stream, static_cast<uint8_t>(count));
    for (size_t n = 0; n < count; ++n) vhcore::write_int32(stream, index_of_record(records[n]));
}

void write_index_list(vhcore::OUTPUT_STREAM& stream, const std::vector<int32_t>& indexes, size_t limit) {
    const size_t count = std::min(indexes.size(), limit);
    vhcore::write_uint8(stream, static_cast<uint8_t>(count));
    for (size_t n = 0; n < count; ++n) vhcore::write_int32(stream, indexes[n]);
}

// The table a relationship target type names; none for the value types.
int32_t relationship_table_type(int8_t target) {
    switch (target) {
        case RELATIONSHIP::TARGET_CLUB:
            return RECORD_TYPE_CLUB;
        case RELATIONSHIP::TARGET_NATION:
            return RECORD_TYPE_NATION;
        case RELATIONSHIP::TARGET_PERSON:
            return RECORD_TYPE_PERSON;
        case RELATIONSHIP::TARGET_TEAM:
            return RECORD_TYPE_TEAM;
        case RELATIONSHIP::TARGET_STADIUM:
            return RECORD_TYPE_STADIUM;
        case RELATIONSHIP::TARGET_COMP:
            return RECORD_TYPE_COMP;
        default:
            return -1;
    }
}

}  // namespace

// ---- TEAM_CONTAINER_IN_GAME_DATA

TEAM_CONTAINER_IN_GAME_DATA::~TEAM_CONTAINER_IN_GAME_DATA() {
    for (TRANSFER_INFO* info : infos)
        if (info) info->destroy(1);
    for (FAN_BAN* ban : fan_bans) free_to_pool(ban);
    clear_kits();
}

void TEAM_CONTAINER_IN_GAME_DATA::add_kit_copy(const TEAM_KIT_FOR_YEAR& kit) {
    TEAM_KIT_FOR_YEAR* copy = allocate_record<TEAM_KIT_FOR_YEAR>();
    *copy = kit;
    kits.push_back(copy);
}

void TEAM_CONTAINER_IN_GAME_DATA::clear_kits() {
    for (TEAM_KIT_FOR_YEAR* kit : kits) free_to_pool(kit);
    kits.clear();
}

// ---- TEAM_CONTAINER

TEAM_CONTAINER::~TEAM_CONTAINER() { clean_up(); }

void TEAM_CONTAINER::clean_up() {
    release_alternative_names(alternative_names);
    if (in_game_data) free_to_pool(in_game_data);
    in_game_data = nullptr;
    if (alternative_stadiums)
        for (ALTERNATIVE_STADIUM* entry : *alternative_stadiums) free_to_pool(entry);
    alternative_stadiums.reset();
    stored_lists.reset();
    for (auto* list : {&teams, &affiliate_teams}) {
        list->clear();
        list->shrink_to_fit();
    }
    for (auto* list : {&staff_list_1, &staff_list_2, &staff_list_3}) {
        list->clear();
        list->shrink_to_fit();
    }
    relationships.clear();
    relationships.shrink_to_fit();
}

void TEAM_CONTAINER::ensure_in_game_data() {
    if (!in_game_data) in_game_data = allocate_record<TEAM_CONTAINER_IN_GAME_DATA>();
}

void TEAM_CONTAINER::create_in_game_data() {
    create_own_in_game_data();
    ensure_in_game_data();
}

TEAM_BASE* TEAM_CONTAINER::get_team_of_type(uint8_t type) const {
    for (TEAM_BASE* team : teams)
        if (team && team->team_type == type) return team;
    return nullptr;
}

int16_t TEAM_CONTAINER::get_first_team_reputation() const {
    const auto* team = dynamic_cast<const TEAM*>(get_first_team());
    return team ? team->reputation : 1500;
}

bool TEAM_CONTAINER::read_own_fields(vhcore::INPUT_STREAM& stream, const RECORD_READ_ARGUMENTS&) {
    return stream.is_good();
}

bool TEAM_CONTAINER::write_own_fields(vhcore::OUTPUT_STREAM& stream) const { return stream.is_good(); }

bool TEAM_CONTAINER::resolve_own_fields(DATABASE_BASE&, uint8_t) { return true; }

bool TEAM_CONTAINER::read_from_stream(vhcore::INPUT_STREAM& stream, const RECORD_READ_ARGUMENTS& arguments) {
    if (!read_own_fields(stream, arguments)) return false;
    uint8_t forms[4] = {};
    if (stream.read(forms, 4) != 4 || !stream.is_good()) return false;
    container_kind = forms[0];
    long_name_form = forms[1];
    short_name_form = forms[2];
    nickname_form = forms[3];
    if (vhcore::read_string(stream, name) != 0 || vhcore::read_string(stream, short_name) != 0) return false;
    if (arguments.flag) {
        auto stored = std::make_unique<STORED_LISTS>();
        uint8_t count = 0;
        if (read_byte_count(stream, count)) read_index_list(stream, count, stored->teams);
        if (read_byte_count(stream, count)) read_index_list(stream, count, stored->affiliate_teams);
        for (size_t list = 0; list < stored->staff.size() && stream.is_good(); ++list) {
            if (!read_byte_count(stream, count)) break;
            // The writer never stores more than 100 people a list; a count
            // the first two lists would take as negative cannot be skipped.
            if (list < 2 && count > INT8_MAX) {
                DATABASE_LOG("container ", unique_id, ": staff list ", list + 1, " has the count ", int{count});
                return false;
            }
            read_index_list(stream, count, stored->staff[list]);
        }
        stored_lists = std::move(stored);
        relationships.clear();
        if (read_byte_count(stream, count)) {
            const bool wide = get_loaded_data_version() >= WIDE_RELATIONSHIP_VERSION;
            relationships.reserve(bounded_reserve(stream, count, wide ? 16 : 12));
            for (size_t n = 0; n < count && stream.is_good(); ++n) {
                RELATIONSHIP entry;
                if (wide) {
                    vhcore::read_int64(stream, entry.value);
                } else {
                    // Bytes 4-7 stay zero.
                    uint32_t low = 0;
                    vhcore::read_uint32(stream, low);
                    entry.value = low;
                }
                stream.read(entry.data.data(), entry.data.size());
                // A record entry's narrow index keeps its sign (-1: none).
                if (!wide && !RELATIONSHIP::is_value_target(entry.target_type()))
                    entry.value = static_cast<int32_t>(static_cast<uint32_t>(entry.value));
                relationships.push_back(entry);
            }
        }
        int16_t stadiums = 0;
        vhcore::read_int16(stream, stadiums);
        alternative_stadiums.reset();
        if (stadiums > 0 && stream.is_good()) {
            alternative_stadiums = std::make_unique<std::vector<ALTERNATIVE_STADIUM*>>();
            alternative_stadiums->reserve(bounded_reserve(stream, static_cast<uint64_t>(stadiums),
                                                          ALTERNATIVE_STADIUM_BYTES));
            for (int16_t n = 0; n < stadiums; ++n) {
                int32_t stadium = -1;
                int32_t club = -1;
                int32_t competition_unique = -1;
                int32_t competition_original = 0;
                ALTERNATIVE_STADIUM* entry = allocate_record<ALTERNATIVE_STADIUM>();
                vhcore::read_int32(stream, stadium);
                vhcore::read_int32(stream, club);
                vhcore::read_int32(stream, competition_unique);
                vhcore::read_int32(stream, competition_original);
                vhcore::read_int16(stream, entry->year);
                entry->start_date.read(stream);
                entry->end_date.read(stream);
                vhcore::read_uint8(stream, entry->category);
                vhcore::read_uint8(stream, entry->extra_byte);
                entry->stadium = PACKED_REFERENCE_FIELD<STADIUM>::stored_position(stadium);
                entry->club = PACKED_REFERENCE_FIELD<CLUB>::stored_position(club);
                entry->competition = {competition_unique,
                                      competition_original != 0 ? competition_original : competition_unique};
                alternative_stadiums->push_back(entry);
                if (!stream.is_good()) return false;
            }
        }
        if (!stream.is_good()) return false;
    }
    return DATABASE_RECORD::read_from_stream(stream, arguments) && stream.is_good();
}

bool TEAM_CONTAINER::write_record(vhcore::OUTPUT_STREAM& stream, bool full_data) const {
    if (!write_own_fields(stream)) return false;
    const uint8_t forms[4] = {container_kind, long_name_form, short_name_form, nickname_form};
    stream.write(forms, 4);
    vhcore::write_string(stream, name);
    if (vhcore::write_string(stream, short_name) != 0) return false;
    if (full_data) {
        // Lists still holding their stored indexes write those.
        if (stored_lists && !stored_lists->teams_resolved) {
            write_index_list(stream, stored_lists->teams, TEAM_LIMIT);
            write_index_list(stream, stored_lists->affiliate_teams, TEAM_LIMIT);
        } else {
            if (teams.size() > TEAM_LIMIT || affiliate_teams.size() > TEAM_LIMIT)
                DATABASE_LOG("container ", unique_id, ": only ", TEAM_LIMIT, " teams a list are saved");
            write_record_list(stream, teams, TEAM_LIMIT);
            write_record_list(stream, affiliate_teams, TEAM_LIMIT);
        }
        if (stored_lists) {
            for (const std::vector<int32_t>& list : stored_lists->staff)
                write_index_list(stream, list, STAFF_WRITE_LIMIT);
        } else {
            for (const std::vector<PERSON*>* list : {&staff_list_1, &staff_list_2, &staff_list_3}) {
                if (list->size() > STAFF_WRITE_LIMIT)
                    DATABASE_LOG("container ", unique_id, ": ", list->size() - STAFF_WRITE_LIMIT,
                                 " staff of a list are not saved");
                write_record_list(stream, *list, STAFF_WRITE_LIMIT);
            }
        }
        const size_t count = std::min(relationships.size(), RELATIONSHIP_LIMIT);
        if (relationships.size() > RELATIONSHIP_LIMIT)
            DATABASE_LOG("container ", unique_id, ": ", relationships.size() - RELATIONSHIP_LIMIT,
                         " relationships are not saved");
        vhcore::write_uint8(stream, static_cast<uint8_t>(count));
        for (size_t n = 0; n < count; ++n) {
            const RELATIONSHIP& entry = relationships[n];
            if (RELATIONSHIP::is_value_target(entry.target_type())) vhcore::write_int64(stream, entry.value);
            else vhcore::write_int64(stream, entry.record ? entry.record->table_index : entry.value);
            stream.write(entry.data.data(), entry.data.size());
        }
        const size_t stadiums = alternative_stadiums ? alternative_stadiums->size() : 0;
        vhcore::write_int16(stream, static_cast<int16_t>(std::min<size_t>(stadiums, INT16_MAX)));
        for (size_t n = 0; n < stadiums && n < INT16_MAX; ++n) {
            const ALTERNATIVE_STADIUM& entry = *(*alternative_stadiums)[n];
            vhcore::write_int32(stream, index_of(entry.stadium));
            vhcore::write_int32(stream, index_of(entry.club));
            vhcore::write_int32(stream, entry.competition.unique_id);
            vhcore::write_int32(stream, entry.competition.random_id);
            vhcore::write_int16(stream, entry.year);
            entry.start_date.write(stream);
            entry.end_date.write(stream);
            vhcore::write_uint8(stream, entry.category);
            vhcore::write_uint8(stream, entry.extra_byte);
        }
        if (!stream.is_good()) return false;
    }
    return DATABASE_RECORD::write_to_stream(stream);
}

bool TEAM_CONTAINER::resolve_record_references(DATABASE_BASE& database, bool, uint8_t status) {
    resolve_own_fields(database, status);
    if (stored_lists) {
        const auto resolve_teams = [&](const std::vector<int32_t>& stored, std::vector<TEAM_BASE*>& out) {
            out.clear();
            out.reserve(stored.size());
            for (const int32_t index : stored) {
                RECORD_FIELD field = RECORD_FIELD::stored_position(index);
                database.resolve_team_pointer(field, status);
                auto* team = dynamic_cast<TEAM_BASE*>(field.get());
                if (!team) continue;
                // A team read without a container takes this one; its own
                // resolve step turns the index into the record.
                const bool no_container = team->container.holds_position() ? team->container.get_position() == -1
                                                                            : team->container.get() == nullptr;
                if (no_container) {
                    team->container = PACKED_REFERENCE_FIELD<TEAM_CONTAINER>::stored_position(table_index);
                    team->container_kind = container_kind;
                }
                out.push_back(team);
            }
        };
        if (!stored_lists->teams_resolved) {
            resolve_teams(stored_lists->teams, teams);
            resolve_teams(stored_lists->affiliate_teams, affiliate_teams);
            stored_lists->teams_resolved = true;
            stored_lists->teams = {};
            stored_lists->affiliate_teams = {};
        }
        // All three lists at once, or (persons not loaded yet) none.
        std::array<std::vector<PERSON*>, 3> staff;
        bool refused = false;
        for (size_t list = 0; list < staff.size() && !refused; ++list) {
            for (const int32_t index : stored_lists->staff[list]) {
                RECORD_FIELD field = RECORD_FIELD::stored_position(index);
                if (!database.resolve_person_pointer(field, status)) {
                    refused = true;
                    break;
                }
                if (auto* person = dynamic_cast<PERSON*>(field.get())) staff[list].push_back(person);
            }
        }
        if (!refused) {
            staff_list_1 = std::move(staff[0]);
            staff_list_2 = std::move(staff[1]);
            staff_list_3 = std::move(staff[2]);
            stored_lists.reset();
        }
    }
    // Last to first: a missing target is swapped with the last entry and
    // dropped, so the order is not kept.
    for (size_t n = relationships.size(); n-- > 0;) {
        RELATIONSHIP& entry = relationships[n];
        const int8_t target = entry.target_type();
        if (target == RELATIONSHIP::TARGET_NONE) {
            entry.record = nullptr;
            continue;
        }
        if (RELATIONSHIP::is_value_target(target)) continue;
        const int32_t table_type = relationship_table_type(target);
        if (table_type < 0) {
            entry.data[2] = 0;
            entry.record = nullptr;
            entry.value = -1;
            continue;
        }
        if (entry.record) continue;
        RECORD_FIELD field = RECORD_FIELD::stored_position(static_cast<int32_t>(entry.value));
        switch (target) {
            case RELATIONSHIP::TARGET_NATION:
                database.resolve_nation_pointer(field, status);
                break;
            case RELATIONSHIP::TARGET_PERSON:
                database.resolve_person_pointer(field, status);
                break;
            case RELATIONSHIP::TARGET_TEAM:
                database.resolve_team_pointer(field, status);
                break;
            case RELATIONSHIP::TARGET_STADIUM:
                database.resolve_stadium_pointer(field, status);
                break;
            case RELATIONSHIP::TARGET_COMP:
                database.resolve_comp_pointer(field, status);
                break;
            default:
                resolve_record_pointer(&database, field, database.get_table(RECORD_TYPE_CLUB), status,
                                       RESOLVED_KIND_OTHER, 0);
                break;
        }
        if (!field.is_resolved()) continue;  // refused: tried again by the next pass
        if (DATABASE_RECORD* record = field.get()) {
            entry.record = record;
            entry.value = -1;
            continue;
        }
        if (n + 1 != relationships.size()) std::swap(entry, relationships.back());
        relationships.pop_back();
    }
    if (alternative_stadiums) {
        for (auto it = alternative_stadiums->rbegin(); it != alternative_stadiums->rend(); ++it) {
            ALTERNATIVE_STADIUM& entry = **it;
            if (entry.stadium.holds_position()) {
                RECORD_FIELD field = entry.stadium.unpack<DATABASE_RECORD>();
                database.resolve_stadium_pointer(field, status);
                entry.stadium.pack(field, [](DATABASE_RECORD* record) { return dynamic_cast<STADIUM*>(record); });
            }
            if (entry.club.holds_position()) {
                RECORD_FIELD field = entry.club.unpack<DATABASE_RECORD>();
                resolve_record_pointer(&database, field, database.get_table(RECORD_TYPE_CLUB), status,
                                       RESOLVED_KIND_OTHER, 0);
                entry.club.pack(field, [](DATABASE_RECORD* record) { return dynamic_cast<CLUB*>(record); });
            }
        }
    }
    return true;
}

// ---- clubs

void CLUB::clean_up() {
    club_in_game_data.reset();
    TEAM_CONTAINER::clean_up();
    finance.reset();
    links.clear();
    links.shrink_to_fit();
    for (CLUB_REGIONAL_DIVISION* entry : regional_divisions) free_to_pool(entry);
    regional_divisions.clear();
    regional_divisions.shrink_to_fit();
}

void CLUB::add_regional_division(const CLUB_REGIONAL_DIVISION& entry) {
    CLUB_REGIONAL_DIVISION* copy = allocate_record<CLUB_REGIONAL_DIVISION>();
    *copy = entry;
    regional_divisions.push_back(copy);
}

void CLUB::add_regional_division_at_level(const COMP& comp) {
    for (const CLUB_REGIONAL_DIVISION* entry : regional_divisions)
        if (entry->level == comp.level) return;
    const int32_t original = comp.random_id != 0 ? comp.random_id : comp.unique_id;
    add_regional_division({comp.unique_id, original, 0, comp.level});
}

bool CLUB::find_entry_by_id(int32_t comp_unique_id) const {
    const DATABASE_BASE* database = DATABASE_BASE::get_instance_pointer();
    const DATABASE_TABLE_BASE* comps = database ? database->get_table(RECORD_TYPE_COMP) : nullptr;
    const DATABASE_RECORD* comp = comps ? const_cast<DATABASE_TABLE_BASE*>(comps)->find_by_id(comp_unique_id) : nullptr;
    const int32_t original = comp && comp->random_id != 0 ? comp->random_id : comp_unique_id;
    for (const CLUB_REGIONAL_DIVISION* entry : regional_divisions)
        if (entry->comp_unique_id == comp_unique_id && entry->comp_original_id == original) return true;
    const auto* first = dynamic_cast<const TEAM*>(get_first_team());
    const COMP* other = first ? first->other_division.get() : nullptr;
    return other && other->unique_id == comp_unique_id;
}

bool CLUB::read_in_game_data(CLUB* club, vhcore::INPUT_STREAM& stream, bool full_data) {
    if (club) club->create_own_in_game_data();
    return TEAM_CONTAINER::read_in_game_data(club, stream, full_data, KIND_CLUB);
}

bool CLUB::write_club_in_game_data(vhcore::OUTPUT_STREAM& stream, bool full_data) const {
    return write_in_game_data(stream, full_data);
}

bool LEAGUE_BODY_CLUB::read_own_fields(vhcore::INPUT_STREAM& stream, const RECORD_READ_ARGUMENTS& arguments) {
    int32_t position = -1;
    vhcore::read_int32(stream, position);
    vhcore::read_uint8(stream, body_byte);
    if (!stream.is_good()) return false;
    comp = RECORD_FIELD::stored_position(position);
    return CLUB::read_own_fields(stream, arguments);
}

bool LEAGUE_BODY_CLUB::write_own_fields(vhcore::OUTPUT_STREAM& stream) const {
    const DATABASE_RECORD* target = comp.get();
    const int32_t position = comp.holds_position() ? comp.get_position() : target ? target->table_index : -1;
    vhcore::write_int32(stream, position);
    if (vhcore::write_uint8(stream, body_byte) != 0) return false;
    return CLUB::write_own_fields(stream);
}

bool LEAGUE_BODY_CLUB::resolve_own_fields(DATABASE_BASE& database, uint8_t status) {
    database.resolve_comp_pointer(comp, status);
    return CLUB::resolve_own_fields(database, status);
}

}  // namespace db

// ---- properties kept in the in-game data

namespace db {

namespace {

using vhcore::make_four_char_code;

constexpr FOUR_CHAR_CODE code(const char (&text)[5]) { return make_four_char_code(text); }

// Staff codes 'RPnn' and 'RJnn' carry the number nn.
bool staff_code_number(FOUR_CHAR_CODE property, uint8_t& number) {
    const auto first = static_cast<char>(property >> 24);
    const auto second = static_cast<char>(property >> 16);
    if (first != 'R' || (second != 'P' && second != 'J')) return false;
    const auto third = static_cast<uint8_t>(property >> 8);
    const auto fourth = static_cast<uint8_t>(property);
    number = static_cast<uint8_t>(10 * third + fourth - 16);
    return true;
}

// The database-wide game mode flag.
bool in_game_mode() {
    const DATABASE_BASE* database = DATABASE_BASE::get_instance_pointer();
    return database && database->game_mode != 0;
}

// The codes the in-game block keeps (the staff codes aside).
bool is_in_game_code(FOUR_CHAR_CODE property) {
    switch (property) {
        case code("Catd"):
        case code("Cmna"):
        case code("Cmxa"):
        case code("Cpfr"):
        case code("Nprf"):
        case code("C2pf"):
        case code("Nspf"):
        case code("Cdfo"):
        case code("Ndfm"):
        case code("Cafo"):
        case code("Nafm"):
        case code("Cnkn"):
        case code("TCnn"):
        case code("TCht"):
        case code("Crkt"):
            return true;
        default:
            return false;
    }
}

}  // namespace

bool TEAM_CONTAINER_IN_GAME_DATA::set_property(TEAM_CONTAINER_IN_GAME_DATA* data, TEAM_CONTAINER& container,
                                               FOUR_CHAR_CODE property, const vhcore::TYPED_VALUE& value) {
    uint8_t staff_number = 0;
    const bool staff = staff_code_number(property, staff_number);
    if (!staff && !is_in_game_code(property)) return false;
    if (!data) {
        // Kept aside until the block exists.
        const DATABASE_BASE* database = DATABASE_BASE::get_instance_pointer();
        DATABASE_TABLE_BASE* table = database ? database->get_table(container.get_record_type()) : nullptr;
        if (table) {
            vhcore::RECORD change;
            change.add(code("dtty"), vhcore::TYPED_VALUE(container.get_record_type()));
            change.add(code("duni"), vhcore::TYPED_VALUE(container.unique_id));
            change.add(code("prty"), vhcore::TYPED_VALUE(static_cast<unsigned>(property)));
            change.add(code("nwvl"), value);
            table->add_deferred_change(change);
        }
        return true;
    }
    if (staff) return staff_number != 0 && in_game_mode();
    switch (property) {
        case code("Catd"):
            data->attendance = static_cast<int32_t>(value.get_int());
            return true;
        case code("Cmna"):
            data->minimum_attendance = static_cast<int32_t>(value.get_int());
            return true;
        case code("Cmxa"):
            data->maximum_attendance = static_cast<int32_t>(value.get_int());
            return true;
        case code("Cpfr"):
        case code("Nprf"):
            data->preferred_byte = static_cast<uint8_t>(value.get_int());
            return true;
        case code("C2pf"):
        case code("Nspf"):
            data->second_preferred_byte = static_cast<uint8_t>(value.get_int());
            return true;
        case code("Cdfo"):
        case code("Ndfm"):
            data->defensive_byte = static_cast<uint8_t>(value.get_int());
            return true;
        case code("Cafo"):
        case code("Nafm"):
            data->attacking_byte = static_cast<uint8_t>(value.get_int());
            return true;
        case code("Cnkn"):
        case code("TCnn"):
            data->nickname = value.get_string();
            return true;
        case code("TCht"):
            data->second_text = value.get_string();
            return true;
        case code("Crkt"):
            if (container.container_kind == TEAM_CONTAINER::KIND_NATION) {
                const DATABASE_BASE* database = DATABASE_BASE::get_instance_pointer();
                DATABASE_TABLE_BASE* clubs = database ? database->get_table(RECORD_TYPE_CLUB) : nullptr;
                for (uint64_t slot = 0; clubs && slot < clubs->get_count(); ++slot) {
                    auto* club = dynamic_cast<CLUB*>(clubs->get_record(static_cast<int32_t>(slot)));
                    if (club && club->nation == &container) club->set_property(property, value);
                }
            }
            return true;
        default:
            return false;
    }
}

bool TEAM_CONTAINER::set_property(FOUR_CHAR_CODE property, const vhcore::TYPED_VALUE& value) {
    switch (property) {
        case code("TCns"):
            name = value.get_string();
            return true;
        case code("TCsn"):
            short_name = value.get_string();
            return true;
        case code("TClg"):
            long_name_form = static_cast<uint8_t>(value.get_int());
            return true;
        case code("TCsg"):
            short_name_form = static_cast<uint8_t>(value.get_int());
            return true;
        case code("TCng"):
            nickname_form = static_cast<uint8_t>(value.get_int());
            return true;
        default:
            break;
    }
    if (TEAM_CONTAINER_IN_GAME_DATA::set_property(in_game_data, *this, property, value)) return true;
    return DATABASE_RECORD::set_property(property, value);
}

}  // namespace db
