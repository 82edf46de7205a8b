// References to database entities inside saved match data: a short record of
// ids (and, for some kinds, names and flags) from which the handle is found
// or made again on loading. Writers take each field from the helper's own
// getters; readers hand the fields to the helper's own makers, so the
// database's helper feeds the same formats.
#include "database/match_shared/entity_keys.h"
#include "database/match_shared/match_database_helper.h"
#include "generic/object/property_record.h"
#include "generic/streams/stream_values.h"

namespace vhmatchshared {

using vhcore::INPUT_STREAM;
using vhcore::OUTPUT_STREAM;
using vhcore::STRING;

namespace {

constexpr uint8_t COMP_VERSION = 2;
constexpr uint8_t INJURY_VERSION = 1;
constexpr uint8_t STAGE_NAME_VERSION = 2;
constexpr uint8_t PERSON_VERSION = 8;
constexpr uint8_t STADIUM_VERSION = 2;
constexpr uint8_t TEAM_VERSION = 2;
constexpr uint8_t CITY_VERSION = 1;
constexpr uint8_t KITS_VERSION = 1;
constexpr uint8_t LANGUAGE_VERSION = 1;
constexpr uint8_t ID_TAG = 1;

template <class T>
T read(INPUT_STREAM& stream) {
    return vhcore::read_little_endian<T>(stream);
}

template <class T>
void write(OUTPUT_STREAM& stream, T value) {
    vhcore::write_little_endian(stream, value);
}

STRING read_text(INPUT_STREAM& stream) {
    STRING text;
    vhcore::read_string(stream, text);
    return text;
}

// A tag byte, then the id.
int64_t read_tagged_id(INPUT_STREAM& stream) {
    read<uint8_t>(stream);
    return read<int64_t>(stream);
}

void write_tagged_id(OUTPUT_STREAM& stream, uint64_t id) {
    write<uint8_t>(stream, ID_TAG);
    write<uint64_t>(stream, id);
}

// Index and unique id, then a name from `name_version` on.
struct INDEXED_NAME {
    uint8_t version;
    int32_t index;
    int32_t unique_id;
    STRING name;
};

INDEXED_NAME read_indexed_name(INPUT_STREAM& stream, uint8_t name_version) {
    INDEXED_NAME read_back;
    read_back.version = read<uint8_t>(stream);
    read_back.index = read<int32_t>(stream);
    read_back.unique_id = read<int32_t>(stream);
    if (read_back.version >= name_version) read_back.name = read_text(stream);
    return read_back;
}

}  // namespace

// ---------------------------------------------------------------- writers

bool MATCH_DATABASE_HELPER::write_comp_reference(COMP_HANDLE comp, OUTPUT_STREAM& stream) {
    write<uint8_t>(stream, COMP_VERSION);
    write<int32_t>(stream, get_index(comp));
    write<uint8_t>(stream, get_name_type(comp));
    write<int32_t>(stream, get_unique_id(comp));
    write<int32_t>(stream, get_nation_index(comp));
    write<int32_t>(stream, get_nation_unique_id(comp));
    write<int32_t>(stream, get_continent_unique_id(comp));
    write<uint8_t>(stream, get_level(comp));
    vhcore::write_string(stream, get_name(comp));
    vhcore::write_string(stream, get_short_name(comp));
    return stream.is_good();
}

bool MATCH_DATABASE_HELPER::write_injury_reference(INJURY_HANDLE injury, OUTPUT_STREAM& stream) {
    write<uint8_t>(stream, INJURY_VERSION);
    write<int16_t>(stream, static_cast<int16_t>(get_index(injury)));
    vhcore::write_string(stream, get_name(injury));
    write<uint8_t>(stream, get_ccdg_flag(injury) ? 1 : 0);
    write<int32_t>(stream, get_unique_id(injury));
    return stream.is_good();
}

bool MATCH_DATABASE_HELPER::write_stage_name_reference(STAGE_NAME_HANDLE stage_name, OUTPUT_STREAM& stream) {
    write<uint8_t>(stream, STAGE_NAME_VERSION);
    write<int32_t>(stream, get_index(stage_name));
    write<int32_t>(stream, get_unique_id(stage_name));
    vhcore::write_string(stream, get_name(stage_name));
    return stream.is_good();
}

bool MATCH_DATABASE_HELPER::write_stadium_reference(STADIUM_HANDLE stadium, OUTPUT_STREAM& stream) {
    write<uint8_t>(stream, STADIUM_VERSION);
    write<int32_t>(stream, get_index(stadium));
    write<int32_t>(stream, get_unique_id(stadium));
    vhcore::write_string(stream, get_name(stadium));
    return stream.is_good();
}

bool MATCH_DATABASE_HELPER::write_city_reference(CITY_HANDLE city, OUTPUT_STREAM& stream) {
    write<uint8_t>(stream, CITY_VERSION);
    write<int32_t>(stream, get_index(city));
    write<int32_t>(stream, get_unique_id(city));
    return stream.is_good();
}

bool MATCH_DATABASE_HELPER::write_language_reference(LANGUAGE_HANDLE language, OUTPUT_STREAM& stream) {
    write<uint8_t>(stream, LANGUAGE_VERSION);
    write<int32_t>(stream, get_index(language));
    write<int32_t>(stream, get_unique_id(language));
    return stream.is_good();
}

bool MATCH_DATABASE_HELPER::write_person_reference(PERSON_HANDLE person, OUTPUT_STREAM& stream) {
    write<uint8_t>(stream, PERSON_VERSION);
    write_tagged_id(stream, get_person_index(person));
    if (!stream.is_good()) return false;
    write_tagged_id(stream, get_person_unique_id(person));
    if (!stream.is_good()) return false;
    write_tagged_id(stream, get_person_team_index(person));
    if (!stream.is_good()) return false;
    MATCH_PERSON_DETAILS details;
    fill_person_details(details, person, this);
    return write_person_details(details, stream) && stream.is_good();
}

bool MATCH_DATABASE_HELPER::write_team_reference(TEAM_HANDLE team, OUTPUT_STREAM& stream) {
    write<uint8_t>(stream, TEAM_VERSION);
    write_tagged_id(stream, get_team_index(team));
    if (!stream.is_good()) return false;
    write_tagged_id(stream, get_team_unique_id(team));
    if (!stream.is_good()) return false;
    write<int16_t>(stream, get_team_type(team));
    write<uint8_t>(stream, is_club_team(team) ? 1 : 0);
    write<int32_t>(stream, get_team_container_index(team));
    write<int32_t>(stream, get_team_container_unique_id(team));
    return stream.is_good();
}

bool MATCH_DATABASE_HELPER::write_kits_reference(TEAM_HANDLE team, int32_t kit_kind, OUTPUT_STREAM& stream) {
    write<uint8_t>(stream, KITS_VERSION);
    vhcore::write_string(stream, get_kit_name(team, kit_kind));
    vhcore::write_string(stream, get_kit_ktlo(team).get(keys::KIT_KTLO).get_string());
    write<uint32_t>(stream, kit_colour_flags_to_value(get_kit_background(team, kit_kind, 0)));
    write<uint32_t>(stream, kit_colour_flags_to_value(get_kit_foreground(team, kit_kind, 0)));
    write<uint32_t>(stream, kit_colour_flags_to_value(get_kit_outline(team, kit_kind, 0)));
    write<uint8_t>(stream, get_kits_entry(team, kit_kind, 0));
    return stream.is_good();
}

// ---------------------------------------------------------------- readers

bool MATCH_DATABASE_HELPER::read_comp_reference(COMP_HANDLE& out, INPUT_STREAM& stream) {
    const uint8_t version = read<uint8_t>(stream);
    const int32_t index = read<int32_t>(stream);
    const uint8_t name_type = read<uint8_t>(stream);
    const int32_t unique_id = read<int32_t>(stream);
    const int32_t nation_index = read<int32_t>(stream);
    const int32_t nation_unique_id = read<int32_t>(stream);
    const int32_t continent_unique_id = read<int32_t>(stream);
    const uint8_t level = read<uint8_t>(stream);
    STRING name, short_name;
    if (name_type == 4 || version >= 2) {
        name = read_text(stream);
        short_name = read_text(stream);
    }
    if (!stream.is_good()) return false;
    return get_comp(index, unique_id, name_type, nation_index, nation_unique_id, continent_unique_id, level, name,
                    short_name, out);
}

bool MATCH_DATABASE_HELPER::read_injury_reference(INJURY_HANDLE& out, INPUT_STREAM& stream) {
    read<uint8_t>(stream);
    const int16_t index = read<int16_t>(stream);
    const STRING name = read_text(stream);
    const uint8_t ccdg = read<uint8_t>(stream);
    const int32_t unique_id = read<int32_t>(stream);
    if (!stream.is_good()) return false;
    return get_injury(index, unique_id, name, ccdg, out);
}

bool MATCH_DATABASE_HELPER::read_stage_name_reference(STAGE_NAME_HANDLE& out, INPUT_STREAM& stream) {
    const INDEXED_NAME fields = read_indexed_name(stream, 2);
    if (!stream.is_good()) return false;
    return get_stage_name(fields.index, fields.unique_id, out, fields.name);
}

bool MATCH_DATABASE_HELPER::read_stadium_reference(STADIUM_HANDLE& out, INPUT_STREAM& stream) {
    const INDEXED_NAME fields = read_indexed_name(stream, 2);
    if (!stream.is_good()) return false;
    return get_stadium(fields.index, fields.unique_id, out, fields.name);
}

bool MATCH_DATABASE_HELPER::read_city_reference(CITY_HANDLE& out, INPUT_STREAM& stream) {
    read<uint8_t>(stream);
    const int32_t index = read<int32_t>(stream);
    const int32_t unique_id = read<int32_t>(stream);
    if (!stream.is_good()) return false;
    return get_city(index, unique_id, out);
}

bool MATCH_DATABASE_HELPER::read_language_reference(LANGUAGE_HANDLE& out, INPUT_STREAM& stream) {
    read<uint8_t>(stream);
    const int32_t index = read<int32_t>(stream);
    const int32_t unique_id = read<int32_t>(stream);
    if (!stream.is_good()) return false;
    return get_language(index, unique_id, out);
}

bool MATCH_DATABASE_HELPER::read_person_reference(PERSON_HANDLE& out, INPUT_STREAM& stream) {
    const uint8_t version = read<uint8_t>(stream);
    const int64_t index = read_tagged_id(stream);
    if (!stream.is_good()) return false;
    const int64_t unique_id = read_tagged_id(stream);
    if (!stream.is_good()) return false;
    int64_t team_index = -1;
    if (version >= 7) {
        team_index = read_tagged_id(stream);
        if (!stream.is_good()) return false;
    }
    MATCH_PERSON_DETAILS details;
    if (!read_person_details(details, stream, version) || !stream.is_good()) return false;
    return get_person(index, team_index, unique_id, details, out);
}

bool MATCH_DATABASE_HELPER::read_optional_value(PERSON_HANDLE& out, INPUT_STREAM& stream) {
    PERSON_HANDLE read_back = nullptr;
    if (!read_person_reference(read_back, stream)) return false;
    out = read_back;
    return stream.is_good();
}

bool MATCH_DATABASE_HELPER::read_team_reference(TEAM_HANDLE& out, INPUT_STREAM& stream) {
    read<uint8_t>(stream);
    const int64_t index = read_tagged_id(stream);
    if (!stream.is_good()) return false;
    const int64_t unique_id = read_tagged_id(stream);
    if (!stream.is_good()) return false;
    const int16_t team_type = read<int16_t>(stream);
    const uint8_t is_club = read<uint8_t>(stream);
    const int32_t container_index = read<int32_t>(stream);
    const int32_t container_unique_id = read<int32_t>(stream);
    if (!stream.is_good()) return false;
    if (index == -1) {
        out = nullptr;
        return true;
    }
    return get_team(index, unique_id, static_cast<int8_t>(team_type), is_club, container_index, container_unique_id,
                    out);
}

bool MATCH_DATABASE_HELPER::read_kits_reference(TEAM_HANDLE team, int32_t kit_kind, INPUT_STREAM& stream) {
    read<uint8_t>(stream);
    const STRING kit_name = read_text(stream);
    const STRING ktlo = read_text(stream);
    const uint32_t background = read<uint32_t>(stream);
    const uint32_t foreground = read<uint32_t>(stream);
    const uint32_t outline = read<uint32_t>(stream);
    const uint8_t kits = read<uint8_t>(stream);
    if (!stream.is_good()) return false;
    return set_team_kit(kit_name, kit_kind, ktlo, kit_colour_value_to_flags(background),
                        kit_colour_value_to_flags(foreground), kit_colour_value_to_flags(outline), kits, team);
}

// ---------------------------------------------------------------- short byte list

void read_short_byte_list(int32_t& status, INPUT_STREAM& stream, SHORT_BYTE_LIST& list) {
    uint32_t count = 0;
    if (vhcore::read_uint32(stream, count) != vhcore::STREAM_STATUS_GOOD) {
        status = stream.status;
        return;
    }
    if (count >= vhcore::STREAM_ELEMENT_LIMIT) {
        status = vhcore::STREAM_STATUS_NOT_POSSIBLE;
        return;
    }
    // An empty list fills the same way as one that holds entries: the list
    // has room for seven, the rest are read and dropped.
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t byte = 0;
        if (vhcore::read_uint8(stream, byte) != vhcore::STREAM_STATUS_GOOD) break;
        if (list.count < 7) list.entries[list.count++] = byte;
    }
    status = stream.status;
}

void short_byte_list_to_typed_list(const SHORT_BYTE_LIST& list, vhcore::TYPED_VALUE& out) {
    vhcore::TYPED_LIST values;
    const uint8_t count = list.count < 7 ? list.count : 7;
    for (uint8_t i = 0; i < count; ++i) values.push_back_moved(vhcore::TYPED_VALUE(static_cast<unsigned>(list.entries[i])));
    out = vhcore::TYPED_VALUE(std::move(values));
}

}  // namespace vhmatchshared
