#include "database/loading/stream_references.h"

#include <mutex>

#include "generic/streams/stream_values.h"

namespace db {

using vhcore::INPUT_STREAM;
using vhcore::OUTPUT_STREAM;
using vhcore::STRING;

namespace {

constexpr int16_t NO_POSITION = -1;
constexpr int16_t WIDE_POSITION = -2;
constexpr uint8_t CONTINENT_NONE = 255;
constexpr uint8_t CONTINENT_WIDE = 254;
constexpr uint8_t CLUB_CONTAINER = 50;
constexpr uint16_t COMP_NO_POSITION = 0xFFFF;

bool good(const vhcore::STREAM& stream) { return stream.status == vhcore::STREAM_STATUS_GOOD; }

DATABASE* database() { return DATABASE::get_instance_pointer(); }

DATABASE_TABLE_BASE* table_of(int32_t type) {
    DATABASE* db = database();
    return db ? db->get_table(static_cast<uint32_t>(type)) : nullptr;
}

int32_t original_of(const DATABASE_RECORD& record) {
    return record.random_id != 0 ? record.random_id : record.unique_id;
}

DATABASE_RECORD* record_at(const DATABASE_TABLE_BASE* table, int64_t position) {
    if (!table || position < 0 || static_cast<uint64_t>(position) >= table->get_count()) return nullptr;
    return table->get_record(static_cast<int32_t>(position));
}

bool inside(const DATABASE_TABLE_BASE* table, int64_t position) {
    return table && position >= 0 && static_cast<uint64_t>(position) < table->get_count();
}

// The i16 position form of stored keys: -1 none, -2 then an i32 for
// positions that do not fit.
void write_short_position(OUTPUT_STREAM& stream, int32_t position) {
    write_key_index(stream, position < 0 ? NO_POSITION : position, 2);
}

bool read_short_position(INPUT_STREAM& stream, int32_t& position) { return read_key_index(stream, 2, position); }

bool write_marker(OUTPUT_STREAM& stream, uint8_t& marker) {
    marker = stored_key_format(stream);
    if (stream_stores_key_format(stream))
        return vhcore::write_uint8(stream, marker) == 0;
    return true;
}

bool read_marker(INPUT_STREAM& stream, uint8_t& marker) {
    marker = stored_key_format(stream);
    if (stream_stores_key_format(stream))
        return vhcore::read_uint8(stream, marker) == vhcore::STREAM_STATUS_GOOD;
    return true;
}

// After the position: the ids when the marker asks for them, then the
// record they name.
bool read_key_tail(DATABASE_RECORD*& out, INPUT_STREAM& stream, DATABASE_TABLE_BASE* table, int32_t position,
                   uint8_t marker) {
    if (position == NO_POSITION) return true;
    if (marker == 0) {
        out = record_at(table, position);
        return out != nullptr;
    }
    int32_t unique_id = -1;
    int32_t original_id = 0;
    if (vhcore::read_int32(stream, unique_id) != vhcore::STREAM_STATUS_GOOD) return false;
    if (marker >= 2 && vhcore::read_int32(stream, original_id) != vhcore::STREAM_STATUS_GOOD) return false;
    DATABASE_RECORD* at = record_at(table, position);
    if (at && at->unique_id == unique_id) {
        out = at;
        return true;
    }
    out = table ? table->find_by_key({unique_id, original_id}) : nullptr;
    return out != nullptr;
}

bool write_key_tail(const DATABASE_RECORD& record, OUTPUT_STREAM& stream, uint8_t marker) {
    if (marker == 0) return good(stream);
    vhcore::write_int32(stream, record.unique_id);
    if (marker >= 2) vhcore::write_int32(stream, original_of(record));
    return good(stream);
}

// The form byte of an ordinary stream (none on compact ones, read as 0).
bool read_form(INPUT_STREAM& stream, uint8_t& form) {
    form = 0;
    return is_compact_stream(stream) || vhcore::read_uint8(stream, form) == vhcore::STREAM_STATUS_GOOD;
}

bool write_name_block(const PERSON* person, OUTPUT_STREAM& stream) {
    return vhmatchshared::write_person_details(make_match_person_description(person), stream);
}

// Extra names: a byte count, then per name a byte, a text and an i32.
bool skip_extra_names(INPUT_STREAM& stream) {
    uint8_t count = 0;
    if (vhcore::read_uint8(stream, count) != vhcore::STREAM_STATUS_GOOD) return false;
    for (uint8_t i = 0; i < count; ++i) {
        uint8_t kind = 0;
        STRING text;
        int32_t value = 0;
        vhcore::read_uint8(stream, kind);
        if (vhcore::read_string(stream, text) != vhcore::STREAM_STATUS_GOOD) return false;
        if (vhcore::read_int32(stream, value) != vhcore::STREAM_STATUS_GOOD) return false;
    }
    return true;
}

bool write_identity_key(const DATABASE_RECORD* record, OUTPUT_STREAM& stream) {
    vhcore::write_int32(stream, record ? record->unique_id : -1);
    vhcore::write_int32(stream, record ? original_of(*record) : -1);
    return good(stream);
}

bool read_record_key_from(DATABASE_RECORD*& out, INPUT_STREAM& stream, int32_t type) {
    out = nullptr;
    int32_t unique_id = -1;
    int32_t original_id = -1;
    vhcore::read_int32(stream, unique_id);
    if (vhcore::read_int32(stream, original_id) != vhcore::STREAM_STATUS_GOOD) return false;
    if (unique_id < 0) return true;
    DATABASE_TABLE_BASE* table = table_of(type);
    out = table ? table->find_by_key({unique_id, original_id}) : nullptr;
    return true;
}

bool read_comp_long(COMP*& out, INPUT_STREAM& stream) {
    uint16_t position = 0;
    if (vhcore::read_uint16(stream, position) != vhcore::STREAM_STATUS_GOOD) return false;
    if (position == COMP_NO_POSITION) return true;
    uint8_t class_byte = 0;
    uint8_t type = 0;
    uint8_t identity = 0;
    vhcore::read_uint8(stream, class_byte);
    vhcore::read_uint8(stream, type);
    if (vhcore::read_uint8(stream, identity) != vhcore::STREAM_STATUS_GOOD) return false;
    DATABASE_TABLE<COMP>* comps = database() ? database()->comp_table() : nullptr;
    if (identity == 0) {
        out = comps ? comps->get_typed_record(position) : nullptr;
        return out != nullptr;
    }
    const auto signed_class = static_cast<int8_t>(class_byte);
    int32_t unique_id = -1;
    DATABASE_RECORD* nation = nullptr;
    DATABASE_RECORD* continent = nullptr;
    uint8_t level = 0;
    STRING name;
    STRING short_name;
    if (signed_class >= 0 && vhcore::read_int32(stream, unique_id) != vhcore::STREAM_STATUS_GOOD) return false;
    if (signed_class > 0) {
        // The identity fields are read whatever they name.
        read_key_reference(nation, stream, table_of(RECORD_TYPE_NATION));
        if (!good(stream)) return false;
        read_continent_reference(continent, stream, table_of(RECORD_TYPE_CONTINENT));
        if (!good(stream) || vhcore::read_uint8(stream, level) != vhcore::STREAM_STATUS_GOOD) return false;
        if (signed_class == 4) {
            vhcore::read_string(stream, name);
            if (vhcore::read_string(stream, short_name) != vhcore::STREAM_STATUS_GOOD) return false;
        }
    }
    uint8_t in_game = 0;
    if (vhcore::read_uint8(stream, in_game) != vhcore::STREAM_STATUS_GOOD) return false;
    if (!comps) return false;
    if (COMP* at = comps->get_typed_record(position); inside(comps, position) && (unique_id == -1 || (at && at->unique_id == unique_id))) {
        out = at;
        return true;
    }
    COMP* found = nullptr;
    for (COMP* comp : comps->records())
        if (comp && comp->unique_id == unique_id) {
            found = comp;
            break;
        }
    if (!found) return false;
    // The competition found by its id takes what the reference describes.
    found->name_type = class_byte;
    found->database_type = type;
    found->flags = static_cast<uint8_t>(in_game ? (found->flags | COMP::FLAG_IN_GAME) : (found->flags & ~COMP::FLAG_IN_GAME));
    if (signed_class > 0) {
        found->nation = nation;
        found->continent = continent;
        found->level = level;
        if (signed_class == 4) {
            found->name = name;
            found->short_name = short_name;
        }
    }
    out = found;
    return true;
}

bool write_comp_long(const COMP* comp, OUTPUT_STREAM& stream) {
    if (!comp || comp->table_index < 0) return vhcore::write_int16(stream, NO_POSITION) == 0;
    // Its low 16 bits would read as no competition and leave the rest of
    // the reference unread.
    if ((comp->table_index & 0xFFFF) == COMP_NO_POSITION) return false;
    vhcore::write_uint16(stream, static_cast<uint16_t>(comp->table_index & 0xFFFF));
    vhcore::write_uint8(stream, comp->name_type);
    vhcore::write_uint8(stream, static_cast<uint8_t>(comp->database_type));
    const uint8_t identity = database() ? database()->game_mode : 1;
    vhcore::write_uint8(stream, identity);
    if (identity == 0) return good(stream);
    const auto signed_class = static_cast<int8_t>(comp->name_type);
    if (signed_class >= 0) vhcore::write_int32(stream, comp->unique_id);
    if (signed_class > 0) {
        write_key_reference(comp->nation, stream);
        write_continent_reference(comp->continent, stream);
        vhcore::write_uint8(stream, comp->level);
        if (signed_class == 4) {
            vhcore::write_string(stream, comp->name);
            vhcore::write_string(stream, comp->short_name);
        }
    }
    vhcore::write_uint8(stream, comp->is_active_in_game() ? 1 : 0);
    return good(stream);
}

bool read_stadium_long(STADIUM*& out, INPUT_STREAM& stream) {
    int32_t position = -1;
    if (vhcore::read_int32(stream, position) != vhcore::STREAM_STATUS_GOOD) return false;
    if (position == -1) return true;
    uint16_t flags = 0;
    uint8_t identity = 0;
    vhcore::read_uint16(stream, flags);
    if (vhcore::read_uint8(stream, identity) != vhcore::STREAM_STATUS_GOOD) return false;
    DATABASE_TABLE_BASE* stadiums = table_of(RECORD_TYPE_STADIUM);
    auto* at = dynamic_cast<STADIUM*>(record_at(stadiums, position));
    if (identity == 0) {
        out = position < 0 ? nullptr : at;
        return out != nullptr;
    }
    int32_t unique_id = -1;
    if (vhcore::read_int32(stream, unique_id) != vhcore::STREAM_STATUS_GOOD) return false;
    if (flags & STADIUM::FLAG_DESCRIBED) {
        STRING name;
        uint8_t byte_field = 0;
        DATABASE_RECORD* city = nullptr;
        vhcore::read_string(stream, name);
        if (vhcore::read_uint8(stream, byte_field) != vhcore::STREAM_STATUS_GOOD) return false;
        read_key_reference(city, stream, table_of(RECORD_TYPE_CITY));
        if (!good(stream)) return false;
    }
    if (!at || at->unique_id != unique_id) return false;
    out = at;
    return true;
}

bool write_stadium_long(const STADIUM* stadium, OUTPUT_STREAM& stream) {
    if (!stadium) return vhcore::write_int32(stream, -1) == 0;
    vhcore::write_int32(stream, stadium->table_index);
    if (stadium->table_index < 0) return good(stream);
    vhcore::write_uint16(stream, stadium->flag_word);
    const uint8_t identity = database() ? database()->game_mode : 1;
    vhcore::write_uint8(stream, identity);
    if (identity == 0) return good(stream);
    vhcore::write_int32(stream, stadium->unique_id);
    if (stadium->flag_word & STADIUM::FLAG_DESCRIBED) {
        vhcore::write_string(stream, stadium->get_name());
        vhcore::write_uint8(stream, stadium->byte_field);
        write_key_reference(stadium->city, stream);
    }
    return good(stream);
}

}  // namespace

bool is_compact_stream(const vhcore::STREAM& stream) { return (stream.flags & vhcore::STREAM_FLAG_STORAGE) != 0; }


bool write_key_reference(const DATABASE_RECORD* record, OUTPUT_STREAM& stream) {
    uint8_t marker = 0;
    if (!write_marker(stream, marker)) return false;
    write_short_position(stream, record ? record->table_index : -1);
    if (!record || record->table_index < 0) return good(stream);
    return write_key_tail(*record, stream, marker);
}

bool read_key_reference(DATABASE_RECORD*& out, INPUT_STREAM& stream, DATABASE_TABLE_BASE* table) {
    out = nullptr;
    uint8_t marker = 0;
    int32_t position = -1;
    if (!read_marker(stream, marker) || !read_short_position(stream, position)) return false;
    if (position < 0 && position != NO_POSITION) return false;
    return read_key_tail(out, stream, table, position, marker);
}

bool write_continent_reference(const DATABASE_RECORD* continent, OUTPUT_STREAM& stream) {
    uint8_t marker = 0;
    if (!write_marker(stream, marker)) return false;
    const int32_t position = continent ? continent->table_index : -1;
    if (position < 0) return vhcore::write_uint8(stream, CONTINENT_NONE) == 0;
    if (position < CONTINENT_WIDE) {
        vhcore::write_uint8(stream, static_cast<uint8_t>(position));
    } else {
        vhcore::write_uint8(stream, CONTINENT_WIDE);
        vhcore::write_int32(stream, position);
    }
    return write_key_tail(*continent, stream, marker);
}

bool read_continent_reference(DATABASE_RECORD*& out, INPUT_STREAM& stream, DATABASE_TABLE_BASE* table) {
    out = nullptr;
    uint8_t marker = 0;
    uint8_t narrow = 0;
    if (!read_marker(stream, marker) || vhcore::read_uint8(stream, narrow) != vhcore::STREAM_STATUS_GOOD) return false;
    if (narrow == CONTINENT_NONE) return true;
    int32_t position = narrow;
    if (narrow == CONTINENT_WIDE && vhcore::read_int32(stream, position) != vhcore::STREAM_STATUS_GOOD) return false;
    if (position < 0) return false;
    return read_key_tail(out, stream, table, position, marker);
}

bool write_club_reference(const DATABASE_RECORD* club, OUTPUT_STREAM& stream) {
    uint8_t marker = 0;
    if (!write_marker(stream, marker)) return false;
    if (marker != 0) return write_positioned_key(club, stream, marker);
    write_short_position(stream, club ? club->table_index : -1);
    return good(stream);
}

bool read_club_reference(DATABASE_RECORD*& out, INPUT_STREAM& stream, DATABASE_TABLE_BASE* table) {
    out = nullptr;
    uint8_t marker = 0;
    if (!read_marker(stream, marker)) return false;
    if (marker != 0) return read_positioned_key(out, stream, table, marker);
    int32_t position = -1;
    if (!read_short_position(stream, position)) return false;
    if (position == NO_POSITION) return true;
    out = record_at(table, position);
    return out != nullptr;
}

bool read_nation_reference(DATABASE_RECORD*& out, INPUT_STREAM& stream) {
    return read_key_reference(out, stream, table_of(RECORD_TYPE_NATION));
}

bool write_positioned_key(const DATABASE_RECORD* record, OUTPUT_STREAM& stream, uint8_t version) {
    if (!record || record->table_index < 0) return vhcore::write_int32(stream, -1) == 0;
    vhcore::write_int32(stream, record->table_index);
    vhcore::write_int32(stream, record->unique_id);
    if (version >= 2) vhcore::write_int32(stream, original_of(*record));
    return good(stream);
}

bool read_positioned_key(DATABASE_RECORD*& out, INPUT_STREAM& stream, DATABASE_TABLE_BASE* table, uint8_t version) {
    out = nullptr;
    int32_t position = -1;
    if (vhcore::read_int32(stream, position) != vhcore::STREAM_STATUS_GOOD) return false;
    if (position == -1) return true;
    if (position == -2 && vhcore::read_int32(stream, position) != vhcore::STREAM_STATUS_GOOD) return false;
    int32_t unique_id = -1;
    int32_t original_id = 0;
    if (vhcore::read_int32(stream, unique_id) != vhcore::STREAM_STATUS_GOOD) return false;
    if (version >= 2 && vhcore::read_int32(stream, original_id) != vhcore::STREAM_STATUS_GOOD) return false;
    if (position < 0) return false;
    DATABASE_RECORD* at = record_at(table, position);
    if (at && at->unique_id == unique_id) {
        out = at;
        return true;
    }
    DATABASE_RECORD* found = table ? table->find_by_key({unique_id, original_id}) : nullptr;
    out = found ? found : at;
    return true;
}

bool write_team_reference_long(const TEAM_BASE* team, OUTPUT_STREAM& stream) {
    if (!team) return vhcore::write_int32(stream, -1) == 0;
    vhcore::write_int32(stream, team->table_index);
    vhcore::write_int32(stream, team->unique_id);
    vhcore::write_int32(stream, original_of(*team));
    vhcore::write_uint8(stream, team->team_type);
    vhcore::write_uint8(stream, team->team_flags);
    if (team->container_kind != 0) {
        vhcore::write_uint8(stream, team->container_kind);
        return write_key_reference(team->get_container(), stream);
    }
    vhcore::write_uint8(stream, CLUB_CONTAINER);
    return write_positioned_key(team->get_container(), stream, 2);
}

bool read_team_reference_long(TEAM_BASE*& out, INPUT_STREAM& stream, uint8_t form) {
    out = nullptr;
    int32_t position = -1;
    if (vhcore::read_int32(stream, position) != vhcore::STREAM_STATUS_GOOD) return false;
    if (position == -1) return true;
    int32_t unique_id = -1;
    int32_t original_id = 0;
    uint8_t team_type = 0;
    uint8_t status = 0;
    uint8_t container_kind = 0;
    vhcore::read_int32(stream, unique_id);
    if (form >= 2) vhcore::read_int32(stream, original_id);
    vhcore::read_uint8(stream, team_type);
    vhcore::read_uint8(stream, status);
    if (vhcore::read_uint8(stream, container_kind) != vhcore::STREAM_STATUS_GOOD) return false;
    DATABASE_RECORD* container = nullptr;
    bool read = false;
    if (container_kind == CLUB_CONTAINER) {
        read = read_positioned_key(container, stream, table_of(RECORD_TYPE_CLUB), form);
    } else if (container_kind == 0) {
        read = read_club_reference(container, stream, table_of(RECORD_TYPE_CLUB));
    } else {
        read = read_key_reference(container, stream, table_of(RECORD_TYPE_NATION));
    }
    if (!read || position < 0) return false;
    DATABASE_TABLE<TEAM_BASE>* teams = database() ? database()->team_base_table() : nullptr;
    if (!teams) return false;
    TEAM_BASE* found = nullptr;
    auto& active = teams->active_records();
    if (static_cast<size_t>(position) < active.size() && active[position] && active[position]->unique_id == unique_id)
        found = active[position];
    if (!found) found = teams->get_typed_record(position);
    if (!found) return false;
    found->team_flags = status;
    out = found;
    return true;
}

vhmatchshared::MATCH_PERSON_DETAILS make_match_person_description(const PERSON* person) {
    vhmatchshared::MATCH_PERSON_DETAILS description;
    if (!person) return description;
    // The person scaffold keeps no names or birth date yet: those stay at
    // their defaults (empty texts, nation ids -1, no date).
    description.person_flags = person->flags_word;
    description.random_id = original_of(*person);
    description.is_female = (person->flags_word >> 12) & 1;
    return description;
}

bool write_team_reference(const TEAM_BASE* team, OUTPUT_STREAM& stream, uint8_t kind) {
    if (!is_compact_stream(stream)) {
        vhcore::write_uint8(stream, LONG_FORM);
        return write_team_reference_long(team, stream);
    }
    vhcore::write_uint8(stream, kind);
    switch (kind) {
        case 2:
            return write_team_reference_long(team, stream);
        case 0:
            return vhcore::write_int32(stream, team ? team->table_index : -1) == 0;
        case 1:
            if (!team || team->table_index < 0) return vhcore::write_int32(stream, -1) == 0;
            vhcore::write_int32(stream, team->table_index);
            return vhcore::write_int32(stream, team->unique_id) == 0;
        default:
            return false;
    }
}

bool read_team_reference(TEAM_BASE*& out, INPUT_STREAM& stream) {
    out = nullptr;
    uint8_t form = 0;
    if (!read_form(stream, form)) return false;
    if (form != 0) return read_team_reference_long(out, stream, form);
    uint8_t kind = 0;
    if (vhcore::read_uint8(stream, kind) != vhcore::STREAM_STATUS_GOOD) return false;
    // The long form is written with its original id.
    if (kind == 2) return read_team_reference_long(out, stream, LONG_FORM);
    if (kind > 2) return false;
    int32_t position = -1;
    if (vhcore::read_int32(stream, position) != vhcore::STREAM_STATUS_GOOD) return false;
    if (position == -1) return true;
    DATABASE_TABLE<TEAM_BASE>* teams = database() ? database()->team_base_table() : nullptr;
    if (kind == 0) {
        if (!inside(teams, position)) return false;
        out = teams->get_typed_record(position);
        return true;
    }
    int32_t unique_id = -1;
    if (vhcore::read_int32(stream, unique_id) != vhcore::STREAM_STATUS_GOOD) return false;
    TEAM_BASE* at = inside(teams, position) ? teams->get_typed_record(position) : nullptr;
    if (!at || at->unique_id != unique_id) {
        out = teams ? teams->find_typed_by_id(unique_id) : nullptr;
        return out != nullptr;
    }
    out = at;
    return true;
}

bool write_comp_reference(const COMP* comp, OUTPUT_STREAM& stream) {
    if (!is_compact_stream(stream)) {
        vhcore::write_uint8(stream, LONG_FORM);
        return write_comp_long(comp, stream);
    }
    write_short_position(stream, comp ? comp->table_index : -1);
    return good(stream);
}

bool read_comp_reference(COMP*& out, INPUT_STREAM& stream) {
    out = nullptr;
    uint8_t form = 0;
    if (!read_form(stream, form)) return false;
    if (form != 0) return read_comp_long(out, stream);
    int32_t position = -1;
    if (!read_short_position(stream, position)) return false;
    if (position == NO_POSITION) return true;
    DATABASE_TABLE<COMP>* comps = database() ? database()->comp_table() : nullptr;
    if (!inside(comps, position)) return false;
    out = comps->get_typed_record(position);
    return true;
}

bool write_stadium_reference(const STADIUM* stadium, OUTPUT_STREAM& stream) {
    if (!is_compact_stream(stream)) {
        vhcore::write_uint8(stream, LONG_FORM);
        return write_stadium_long(stadium, stream);
    }
    const int32_t position = stadium && stadium->table_index >= 0 ? stadium->table_index : -1;
    return vhcore::write_int32(stream, position) == 0;
}

bool read_stadium_reference(STADIUM*& out, INPUT_STREAM& stream) {
    out = nullptr;
    uint8_t form = 0;
    if (!read_form(stream, form)) return false;
    if (form != 0) return read_stadium_long(out, stream);
    int32_t position = -1;
    if (vhcore::read_int32(stream, position) != vhcore::STREAM_STATUS_GOOD) return false;
    if (position == -1) return true;
    if (position == -2 && vhcore::read_int32(stream, position) != vhcore::STREAM_STATUS_GOOD) return false;
    out = dynamic_cast<STADIUM*>(record_at(table_of(RECORD_TYPE_STADIUM), position));
    return out != nullptr;
}

bool write_media_source_reference(const MEDIA_SOURCE* source, OUTPUT_STREAM& stream) {
    if (is_compact_stream(stream)) {
        write_short_position(stream, source ? source->table_index : -1);
        return good(stream);
    }
    vhcore::write_uint8(stream, LONG_FORM);
    if (!source || source->table_index < 0) return vhcore::write_int32(stream, -1) == 0;
    vhcore::write_int32(stream, source->table_index);
    const uint8_t identity = source->recreated ? 1 : 0;
    vhcore::write_uint8(stream, identity);
    if (identity == 0) return good(stream);
    vhcore::write_int32(stream, source->unique_id);
    vhcore::write_string(stream, source->name);
    vhcore::write_uint8(stream, source->byte_field);
    vhcore::write_uint8(stream, source->bytes.empty() ? 1 : source->bytes.front());
    write_comp_reference(source->comps.empty() ? nullptr : dynamic_cast<const COMP*>(source->comps.front()), stream);
    write_key_reference(source->city, stream);
    write_key_reference(source->local_regions.empty() ? nullptr : source->local_regions.front(), stream);
    write_key_reference(source->nations.empty() ? nullptr : source->nations.front(), stream);
    write_continent_reference(source->continent, stream);
    vhcore::write_int32(stream, static_cast<int32_t>(source->clubs.size()));
    for (const MEDIA_CLUB* club : source->clubs) write_identity_key(club ? club->club : nullptr, stream);
    return good(stream);
}

bool read_media_source_reference(MEDIA_SOURCE*& out, INPUT_STREAM& stream) {
    out = nullptr;
    uint8_t form = 0;
    if (!read_form(stream, form)) return false;
    DATABASE_TABLE_BASE* sources = table_of(RECORD_TYPE_MEDIA_SOURCE);
    if (form == 0) {
        int32_t position = -1;
        if (!read_short_position(stream, position)) return false;
        if (position == NO_POSITION) return true;
        out = dynamic_cast<MEDIA_SOURCE*>(record_at(sources, position));
        return out != nullptr;
    }
    int32_t position = -1;
    if (vhcore::read_int32(stream, position) != vhcore::STREAM_STATUS_GOOD) return false;
    if (position == -1) return true;
    uint8_t identity = 0;
    if (vhcore::read_uint8(stream, identity) != vhcore::STREAM_STATUS_GOOD) return false;
    auto* at = dynamic_cast<MEDIA_SOURCE*>(record_at(sources, position));
    if (identity == 0) {
        out = at;
        return true;
    }
    int32_t unique_id = -1;
    STRING name;
    uint8_t byte_field = 0;
    uint8_t first_byte = 0;
    COMP* comp = nullptr;
    DATABASE_RECORD* city = nullptr;
    DATABASE_RECORD* region = nullptr;
    DATABASE_RECORD* nation = nullptr;
    DATABASE_RECORD* continent = nullptr;
    int32_t clubs = 0;
    vhcore::read_int32(stream, unique_id);
    vhcore::read_string(stream, name);
    vhcore::read_uint8(stream, byte_field);
    if (vhcore::read_uint8(stream, first_byte) != vhcore::STREAM_STATUS_GOOD) return false;
    // The descriptive fields are read and dropped, whatever they name.
    read_comp_reference(comp, stream);
    if (!good(stream)) return false;
    read_key_reference(city, stream, table_of(RECORD_TYPE_CITY));
    if (!good(stream)) return false;
    read_key_reference(region, stream, table_of(RECORD_TYPE_LOCAL_REGION));
    if (!good(stream)) return false;
    read_key_reference(nation, stream, table_of(RECORD_TYPE_NATION));
    if (!good(stream)) return false;
    read_continent_reference(continent, stream, table_of(RECORD_TYPE_CONTINENT));
    if (!good(stream) || vhcore::read_int32(stream, clubs) != vhcore::STREAM_STATUS_GOOD) return false;
    for (int32_t i = 0; i < clubs; ++i) {
        int32_t club_id = 0;
        int32_t club_original = 0;
        vhcore::read_int32(stream, club_id);
        if (vhcore::read_int32(stream, club_original) != vhcore::STREAM_STATUS_GOOD) return false;
    }
    if (!at || at->unique_id != unique_id) return false;
    out = at;
    return true;
}

bool write_person_reference(const PERSON* person, OUTPUT_STREAM& stream) {
    int32_t position = person ? person->table_index : -1;
    const PERSON* written = person;
    if (person && position < 0) {
        // A person without a position is written as the one the table holds.
        DATABASE_TABLE<PERSON>* persons = database() ? database()->person_table() : nullptr;
        written = persons && person->unique_id != -1 ? persons->find_typed_by_id(person->unique_id) : nullptr;
        position = written ? static_cast<const DATABASE_RECORD*>(written)->table_index : -1;
    }
    vhcore::write_int32(stream, position);
    if (position == -1) return good(stream);
    if (is_compact_stream(stream)) return good(stream);
    vhcore::write_uint8(stream, LONG_FORM);
    const DATABASE_RECORD& header = *written;
    vhcore::write_int32(stream, header.unique_id);
    vhcore::write_int32(stream, original_of(header));
    if (!write_name_block(written, stream)) return false;
    // No extra names in the person scaffold.
    return vhcore::write_uint8(stream, 0) == 0;
}

bool read_person_reference(PERSON*& out, INPUT_STREAM& stream) {
    out = nullptr;
    int32_t position = -1;
    if (vhcore::read_int32(stream, position) != vhcore::STREAM_STATUS_GOOD) return false;
    if (position == -1) return true;
    uint8_t form = 0;
    if (!read_form(stream, form)) return false;
    DATABASE_TABLE<PERSON>* persons = database() ? database()->person_table() : nullptr;
    PERSON* at = inside(persons, position) ? persons->get_typed_record(position) : nullptr;
    if (form == 0) {
        out = at;
        return true;
    }
    int32_t unique_id = -1;
    int32_t original_id = 0;
    if (vhcore::read_int32(stream, unique_id) != vhcore::STREAM_STATUS_GOOD) return false;
    if (form > 1 && vhcore::read_int32(stream, original_id) != vhcore::STREAM_STATUS_GOOD) return false;
    vhmatchshared::MATCH_PERSON_DETAILS description;
    if (!vhmatchshared::read_person_details(description, stream, 8) || !skip_extra_names(stream)) return false;
    out = at;
    return out != nullptr;
}

bool write_fixture_name_reference(const FIXTURE_NAME* name, OUTPUT_STREAM& stream) {
    const bool compact = is_compact_stream(stream);
    if (!compact) vhcore::write_uint8(stream, LONG_FORM);
    const int32_t position = name ? name->table_index : -1;
    vhcore::write_int32(stream, position);
    if (compact || position < 0) return good(stream);
    write_identity_key(name->comp.get(), stream);
    for (const RECORD_FIELD& stage : name->stage_names) write_identity_key(stage.get(), stream);
    write_identity_key(name->linked_comp.get(), stream);
    return vhcore::write_uint8(stream, name->flag) == 0;
}

bool read_fixture_name_reference(FIXTURE_NAME*& out, INPUT_STREAM& stream) {
    out = nullptr;
    DATABASE* db = database();
    if (!db) return false;
    std::lock_guard<std::recursive_mutex> lock(db->fixture_name_lock);
    uint8_t form = 0;
    if (!read_form(stream, form)) return false;
    int32_t position = -1;
    if (vhcore::read_int32(stream, position) != vhcore::STREAM_STATUS_GOOD) return false;
    if (form != 0) {
        if (position < 0) return true;
        DATABASE_RECORD* comp = nullptr;
        DATABASE_RECORD* stages[3] = {};
        DATABASE_RECORD* linked = nullptr;
        uint8_t flag = 0;
        if (!read_record_key_from(comp, stream, RECORD_TYPE_COMP)) return false;
        for (DATABASE_RECORD*& stage : stages)
            if (!read_record_key_from(stage, stream, RECORD_TYPE_STAGE_NAME)) return false;
        if (!read_record_key_from(linked, stream, RECORD_TYPE_COMP)) return false;
        if (vhcore::read_uint8(stream, flag) != vhcore::STREAM_STATUS_GOOD) return false;
        out = db->find_or_create_fixture_name(dynamic_cast<COMP*>(comp), dynamic_cast<STAGE_NAME*>(stages[0]),
                                              dynamic_cast<STAGE_NAME*>(stages[1]),
                                              dynamic_cast<STAGE_NAME*>(stages[2]), dynamic_cast<COMP*>(linked));
        if (out) out->flag = flag;
        return true;
    }
    if (position == -1) return true;
    if (position < 0) return false;
    out = dynamic_cast<FIXTURE_NAME*>(record_at(db->fixture_name_table(), position));
    return out != nullptr;
}

bool read_removed_record_reference(DATABASE_RECORD*& out, INPUT_STREAM& stream) {
    out = nullptr;
    int32_t unique_id = -1;
    if (vhcore::read_int32(stream, unique_id) != vhcore::STREAM_STATUS_GOOD) return false;
    if (unique_id == -1) return true;
    DATABASE_TABLE_BASE* removed = table_of(RECORD_TYPE_REMOVED_RECORD);
    out = removed ? removed->find_by_id(unique_id) : nullptr;
    return true;
}

bool write_record_reference(const DATABASE_RECORD* record, OUTPUT_STREAM& stream) {
    if (!record) return vhcore::write_uint8(stream, NO_RECORD_TYPE_BYTE) == 0;
    const int32_t type = record->get_record_type();
    if (vhcore::write_uint8(stream, static_cast<uint8_t>(type)) != 0) return false;
    switch (type) {
        case RECORD_TYPE_AWARD:
        case RECORD_TYPE_CITY:
        case RECORD_TYPE_INJURY:
        case RECORD_TYPE_LANGUAGE:
        case RECORD_TYPE_NATION:
        case RECORD_TYPE_REGION:
        case RECORD_TYPE_STAGE_NAME:
        case RECORD_TYPE_AGREEMENT:
            return write_key_reference(record, stream);
        case RECORD_TYPE_PERSON:
            return write_person_reference(dynamic_cast<const PERSON*>(record), stream);
        case RECORD_TYPE_CLUB:
            return write_club_reference(record, stream);
        case RECORD_TYPE_CONTINENT:
            return write_continent_reference(record, stream);
        case RECORD_TYPE_MEDIA_SOURCE:
            return write_media_source_reference(dynamic_cast<const MEDIA_SOURCE*>(record), stream);
        case RECORD_TYPE_STADIUM:
            return write_stadium_reference(dynamic_cast<const STADIUM*>(record), stream);
        case RECORD_TYPE_TEAM:
            return write_team_reference(dynamic_cast<const TEAM_BASE*>(record), stream, 0);
        case RECORD_TYPE_COMP:
            return write_comp_reference(dynamic_cast<const COMP*>(record), stream);
        case RECORD_TYPE_REMOVED_RECORD:
            return vhcore::write_int32(stream, record->unique_id) == 0;
        case RECORD_TYPE_FIXTURE_NAME:
            return write_fixture_name_reference(dynamic_cast<const FIXTURE_NAME*>(record), stream);
        default:
            return false;
    }
}

// A reader of one record class, its result handed out as a plain record.
template <class T>
bool read_into(bool (*reader)(T*&, INPUT_STREAM&), DATABASE_RECORD*& out, INPUT_STREAM& stream) {
    T* record = nullptr;
    const bool read = reader(record, stream);
    out = record;
    return read;
}

bool read_record_reference(DATABASE_RECORD*& out, INPUT_STREAM& stream) {
    out = nullptr;
    uint8_t type = 0;
    if (vhcore::read_uint8(stream, type) != vhcore::STREAM_STATUS_GOOD) return false;
    switch (type) {
        case NO_RECORD_TYPE_BYTE:
            return true;
        case RECORD_TYPE_AWARD:
        case RECORD_TYPE_CITY:
        case RECORD_TYPE_INJURY:
        case RECORD_TYPE_LANGUAGE:
        case RECORD_TYPE_NATION:
        case RECORD_TYPE_REGION:
        case RECORD_TYPE_STAGE_NAME:
        case RECORD_TYPE_AGREEMENT:
            return read_key_reference(out, stream, table_of(type));
        case RECORD_TYPE_PERSON: {
            PERSON* person = nullptr;
            const bool read = read_person_reference(person, stream);
            out = person;
            return read;
        }
        case RECORD_TYPE_CLUB:
            return read_club_reference(out, stream, table_of(type));
        case RECORD_TYPE_CONTINENT:
            return read_continent_reference(out, stream, table_of(type));
        case RECORD_TYPE_MEDIA_SOURCE:
            return read_into(read_media_source_reference, out, stream);
        case RECORD_TYPE_STADIUM:
            return read_into(read_stadium_reference, out, stream);
        case RECORD_TYPE_TEAM:
            return read_into(read_team_reference, out, stream);
        case RECORD_TYPE_COMP:
            return read_into(read_comp_reference, out, stream);
        case RECORD_TYPE_REMOVED_RECORD:
            return read_removed_record_reference(out, stream);
        case RECORD_TYPE_FIXTURE_NAME:
            return read_into(read_fixture_name_reference, out, stream);
        default:
            return false;
    }
}

}  // namespace db
