// The stored form and the properties of the starting bans, injuries,
// retirements and reserve teams.
#include <algorithm>

#include "database/records/database.h"
#include "database/records/database_log.h"
#include "database/records/person_records.h"
#include "database/records/record_resolution.h"
#include "database/records/start_data_records.h"
#include "database/records/team_records.h"
#include "generic/dates/game/date_value.h"
#include "generic/streams/stream_values.h"

namespace db {

using vhcore::TYPED_VALUE;
using vhcore::make_four_char_code;

namespace {

constexpr FOUR_CHAR_CODE CLUB_CODE = make_four_char_code("club");
constexpr FOUR_CHAR_CODE COMP_CODE = make_four_char_code("comp");
constexpr FOUR_CHAR_CODE NATION_CODE = make_four_char_code("nati");
constexpr FOUR_CHAR_CODE END_DATE = make_four_char_code("endt");
constexpr FOUR_CHAR_CODE START_DATE = make_four_char_code("stdt");
constexpr FOUR_CHAR_CODE MATCHES = make_four_char_code("matc");
constexpr FOUR_CHAR_CODE TYPE = make_four_char_code("type");
constexpr FOUR_CHAR_CODE INJURY_CODE = make_four_char_code("inju");
constexpr FOUR_CHAR_CODE FUTURE = make_four_char_code("futu");
constexpr FOUR_CHAR_CODE PERMANENT = make_four_char_code("perm");
constexpr FOUR_CHAR_CODE SEVERITY = make_four_char_code("seve");
constexpr FOUR_CHAR_CODE SIDE = make_four_char_code("side");
constexpr FOUR_CHAR_CODE PRETEND = make_four_char_code("pret");
constexpr FOUR_CHAR_CODE DATE = make_four_char_code("date");
constexpr FOUR_CHAR_CODE TEAM_TYPE = make_four_char_code("Ttyp");
constexpr FOUR_CHAR_CODE DIVISION = make_four_char_code("Tdvi");
constexpr FOUR_CHAR_CODE LAST_DIVISION = make_four_char_code("Tldi");
constexpr FOUR_CHAR_CODE STADIUM_CODE = make_four_char_code("Tsti");
constexpr FOUR_CHAR_CODE ATTENDANCE = make_four_char_code("Catd");
constexpr FOUR_CHAR_CODE MAXIMUM_ATTENDANCE = make_four_char_code("Cmxa");
constexpr FOUR_CHAR_CODE MINIMUM_ATTENDANCE = make_four_char_code("Cmna");
constexpr FOUR_CHAR_CODE TWHM = make_four_char_code("Twhm");
constexpr FOUR_CHAR_CODE TMHM = make_four_char_code("Tmhm");
constexpr FOUR_CHAR_CODE TMNV = make_four_char_code("tmnv");
constexpr FOUR_CHAR_CODE TMNO = make_four_char_code("tmno");
constexpr FOUR_CHAR_CODE CLUB_KEY = make_four_char_code("Cclu");
constexpr FOUR_CHAR_CODE NATION_KEY = make_four_char_code("Nnat");
constexpr FOUR_CHAR_CODE INJURY_KEY = make_four_char_code("injr");
constexpr FOUR_CHAR_CODE STADIUM_KEY = make_four_char_code("stad");

bool good(int32_t status) { return status == vhcore::STREAM_STATUS_GOOD; }

TYPED_VALUE date_value(const cvdate::VH_DATE& date) { return cvdate::VH_DATE_TYPED_TRAITS::to_typed_value(date); }

int32_t stored_index(const RECORD_FIELD& field) {
    if (field.holds_position()) return field.get_position();
    const DATABASE_RECORD* record = field.get();
    return record ? record->table_index : -1;
}

DATABASE_RECORD* find_by_value_key(int32_t type, const TYPED_VALUE& value, FOUR_CHAR_CODE default_code) {
    DATABASE_BASE* database = DATABASE_BASE::get_instance_pointer();
    DATABASE_TABLE_BASE* table = database ? database->get_table(type) : nullptr;
    if (!table) return nullptr;
    const RECORD_KEY key = typed_value_get_record_key(value, default_code);
    return key.unique_id < 0 ? nullptr : table->find_by_key(key);
}

int32_t id_from_value_key(int32_t type, const TYPED_VALUE& value, FOUR_CHAR_CODE default_code) {
    const DATABASE_RECORD* record = find_by_value_key(type, value, default_code);
    return record ? record->unique_id : -1;
}

void set_key_of(const DATABASE_RECORD* record, FOUR_CHAR_CODE code, TYPED_VALUE& out) {
    typed_value_set_record_key(record ? get_record_key_of(record) : NO_RECORD_KEY, code, out);
}

TYPED_VALUE id_or_null(int32_t id) { return id == -1 ? TYPED_VALUE() : TYPED_VALUE(id); }

void push_codes(vhcore::TYPED_LIST& out, std::initializer_list<FOUR_CHAR_CODE> codes) {
    for (const FOUR_CHAR_CODE code : codes) out.push_back_moved(TYPED_VALUE(static_cast<unsigned>(code)));
}

bool read_position(vhcore::INPUT_STREAM& stream, RECORD_FIELD& field) {
    int32_t position = -1;
    if (!good(vhcore::read_int32(stream, position))) return false;
    field = RECORD_FIELD::stored_position(position);
    return true;
}

}  // namespace

// ---- bans

bool STARTING_BAN::get_property(FOUR_CHAR_CODE code, TYPED_VALUE& out) const {
    if (code == CLUB_CODE) {
        out = id_or_null(club_id);
    } else if (code == COMP_CODE) {
        out = id_or_null(comp_id);
    } else if (code == NATION_CODE) {
        out = id_or_null(nation_id);
    } else if (code == END_DATE) {
        out = end_date.is_unset() ? TYPED_VALUE() : date_value(end_date);
    } else if (code == START_DATE) {
        out = date_value(start_date);
    } else if (code == MATCHES) {
        const auto count = static_cast<int8_t>(match_count);
        out = count < 1 ? TYPED_VALUE() : TYPED_VALUE(static_cast<int>(count));
    } else if (code == TYPE) {
        out = TYPED_VALUE(static_cast<int>(static_cast<int8_t>(ban_type)));
    } else {
        return DATABASE_RECORD::get_property(code, out);
    }
    return true;
}

bool STARTING_BAN::set_property(FOUR_CHAR_CODE code, const TYPED_VALUE& value) {
    if (code == CLUB_CODE) {
        club_id = id_from_value_key(RECORD_TYPE_CLUB, value, CLUB_KEY);
    } else if (code == COMP_CODE) {
        comp_id = id_from_value_key(RECORD_TYPE_COMP, value, COMP_CODE);
    } else if (code == NATION_CODE) {
        nation_id = id_from_value_key(RECORD_TYPE_NATION, value, NATION_KEY);
    } else if (code == END_DATE) {
        end_date = cvdate::VH_DATE::from_typed_value(value);
    } else if (code == START_DATE) {
        start_date = cvdate::VH_DATE::from_typed_value(value);
    } else if (code == MATCHES) {
        match_count = static_cast<uint8_t>(value.get_int());
    } else if (code == TYPE) {
        ban_type = static_cast<uint8_t>(value.get_int());
    } else {
        return DATABASE_RECORD::set_property(code, value);
    }
    return true;
}

bool STARTING_BAN::read_from_stream(vhcore::INPUT_STREAM& stream, const RECORD_READ_ARGUMENTS& arguments) {
    if (!read_position(stream, person) || !end_date.read(stream) || !good(vhcore::read_uint8(stream, ban_type)) ||
        !good(vhcore::read_uint8(stream, match_count)) || !good(vhcore::read_int32(stream, comp_id)) ||
        !good(vhcore::read_int32(stream, nation_id)))
        return false;
    if (get_loaded_data_version() >= CLUB_VERSION && !good(vhcore::read_int32(stream, club_id))) return false;
    if (!start_date.read(stream)) return false;
    return DATABASE_RECORD::read_from_stream(stream, arguments);
}

bool STARTING_BAN::write_to_stream(vhcore::OUTPUT_STREAM& stream) const {
    vhcore::write_int32(stream, stored_index(person));
    end_date.write(stream);
    vhcore::write_uint8(stream, ban_type);
    vhcore::write_uint8(stream, match_count);
    vhcore::write_int32(stream, comp_id);
    vhcore::write_int32(stream, nation_id);
    vhcore::write_int32(stream, club_id);
    if (!start_date.write(stream)) return false;
    return DATABASE_RECORD::write_to_stream(stream);
}

bool STARTING_BAN::resolve_record_references(DATABASE_BASE& database, bool, uint8_t status) {
    database.resolve_person_pointer(person, status);
    return true;
}

void STARTING_BAN::list_property_codes(vhcore::TYPED_LIST& out) const {
    push_codes(out, {TYPE, START_DATE, END_DATE, MATCHES, COMP_CODE, NATION_CODE});
    if (get_loaded_data_version() >= CLUB_VERSION) push_codes(out, {CLUB_CODE});
}

bool compare_starting_bans_by_person(const STARTING_BAN* a, const STARTING_BAN* b) {
    const auto identity = [](const STARTING_BAN* ban) {
        return ban->person.holds_position() ? static_cast<uintptr_t>(ban->person.get_position())
                                            : reinterpret_cast<uintptr_t>(ban->person.get());
    };
    return identity(a) < identity(b);
}

// ---- injuries

bool STARTING_INJURY::get_property(FOUR_CHAR_CODE code, TYPED_VALUE& out) const {
    if (code == INJURY_CODE) {
        set_key_of(injury.get(), INJURY_KEY, out);
    } else if (code == START_DATE) {
        out = date_value(start_date);
    } else if (code == END_DATE) {
        out = date_value(end_date);
    } else if (code == FUTURE || code == PERMANENT || code == PRETEND) {
        out = TYPED_VALUE(bytes[code == FUTURE ? 0 : code == PERMANENT ? 1 : 4] != 0);
    } else if (code == SEVERITY) {
        out = TYPED_VALUE(static_cast<int>(static_cast<int8_t>(bytes[2])));
    } else if (code == SIDE) {
        out = bytes[3] == 1 || bytes[3] == 2 ? TYPED_VALUE(static_cast<int>(bytes[3])) : TYPED_VALUE();
    } else {
        return DATABASE_RECORD::get_property(code, out);
    }
    return true;
}

bool STARTING_INJURY::set_property(FOUR_CHAR_CODE code, const TYPED_VALUE& value) {
    if (code == INJURY_CODE) {
        injury.set(find_by_value_key(RECORD_TYPE_INJURY, value, INJURY_KEY));
    } else if (code == START_DATE) {
        start_date = cvdate::VH_DATE::from_typed_value(value);
    } else if (code == END_DATE) {
        end_date = cvdate::VH_DATE::from_typed_value(value);
    } else if (code == FUTURE || code == PERMANENT || code == PRETEND) {
        bytes[code == FUTURE ? 0 : code == PERMANENT ? 1 : 4] = value.get_bool() ? 1 : 0;
    } else if (code == SEVERITY) {
        bytes[2] = static_cast<uint8_t>(value.get_int());
    } else if (code == SIDE) {
        bytes[3] = value.is_null() ? 3 : static_cast<uint8_t>(value.get_int());
    } else {
        return DATABASE_RECORD::set_property(code, value);
    }
    return true;
}

bool STARTING_INJURY::read_from_stream(vhcore::INPUT_STREAM& stream, const RECORD_READ_ARGUMENTS& arguments) {
    if (!read_position(stream, person) || !read_position(stream, injury) || !start_date.read(stream) ||
        !end_date.read(stream))
        return false;
    if (stream.read(bytes.data(), static_cast<int64_t>(bytes.size())) != static_cast<int64_t>(bytes.size()))
        return false;
    return DATABASE_RECORD::read_from_stream(stream, arguments);
}

bool STARTING_INJURY::write_to_stream(vhcore::OUTPUT_STREAM& stream) const {
    vhcore::write_int32(stream, stored_index(person));
    vhcore::write_int32(stream, stored_index(injury));
    start_date.write(stream);
    end_date.write(stream);
    stream.write(bytes.data(), static_cast<int64_t>(bytes.size()));
    if (!stream.is_good()) return false;
    return DATABASE_RECORD::write_to_stream(stream);
}

bool STARTING_INJURY::resolve_record_references(DATABASE_BASE& database, bool, uint8_t status) {
    database.resolve_person_pointer(person, status);
    database.resolve_injury_pointer(injury, status);
    return true;
}

void STARTING_INJURY::list_property_codes(vhcore::TYPED_LIST& out) const {
    push_codes(out, {INJURY_CODE, START_DATE, END_DATE, FUTURE, PERMANENT, SEVERITY, PRETEND, SIDE});
}

// ---- retirements

bool STARTING_RETIREMENT::get_property(FOUR_CHAR_CODE code, TYPED_VALUE& out) const {
    if (code == DATE) {
        out = date_value(date);
    } else if (code == TYPE) {
        out = TYPED_VALUE(static_cast<int>(static_cast<int8_t>(kind)));
    } else {
        return DATABASE_RECORD::get_property(code, out);
    }
    return true;
}

bool STARTING_RETIREMENT::set_property(FOUR_CHAR_CODE code, const TYPED_VALUE& value) {
    if (code == DATE) {
        date = cvdate::VH_DATE::from_typed_value(value);
    } else if (code == TYPE) {
        kind = static_cast<uint8_t>(value.get_int());
    } else {
        return DATABASE_RECORD::set_property(code, value);
    }
    return true;
}

bool STARTING_RETIREMENT::read_from_stream(vhcore::INPUT_STREAM& stream, const RECORD_READ_ARGUMENTS& arguments) {
    if (!good(vhcore::read_int32(stream, person.unique_id)) || !good(vhcore::read_int32(stream, person.random_id)))
        return false;
    if (person.random_id == 0) person.random_id = person.unique_id;
    if (!date.read(stream) || !good(vhcore::read_uint8(stream, kind))) return false;
    return DATABASE_RECORD::read_from_stream(stream, arguments);
}

bool STARTING_RETIREMENT::write_to_stream(vhcore::OUTPUT_STREAM& stream) const {
    vhcore::write_int32(stream, person.unique_id);
    vhcore::write_int32(stream, person.random_id);
    date.write(stream);
    if (!good(vhcore::write_uint8(stream, kind))) return false;
    return DATABASE_RECORD::write_to_stream(stream);
}

PERSON* STARTING_RETIREMENT::find_person() const {
    DATABASE_BASE* database = DATABASE_BASE::get_instance_pointer();
    DATABASE_TABLE_BASE* persons = database ? database->get_table(RECORD_TYPE_PERSON) : nullptr;
    return persons && person.unique_id >= 0 ? dynamic_cast<PERSON*>(persons->find_by_key(person)) : nullptr;
}

void STARTING_RETIREMENT::list_property_codes(vhcore::TYPED_LIST& out) const { push_codes(out, {TYPE, DATE}); }

// ---- reserve teams

bool STARTING_RESERVE_TEAM::get_property(FOUR_CHAR_CODE code, TYPED_VALUE& out) const {
    if (code == TEAM_TYPE) {
        out = team_type == -1 ? TYPED_VALUE() : TYPED_VALUE(static_cast<int>(team_type));
    } else if (code == DIVISION) {
        set_key_of(division.get(), COMP_CODE, out);
    } else if (code == LAST_DIVISION) {
        set_key_of(last_division, COMP_CODE, out);
    } else if (code == STADIUM_CODE) {
        set_key_of(stadium.get(), STADIUM_KEY, out);
    } else if (code == ATTENDANCE || code == MAXIMUM_ATTENDANCE || code == MINIMUM_ATTENDANCE) {
        out = TYPED_VALUE(code == ATTENDANCE ? attendance : code == MAXIMUM_ATTENDANCE ? maximum_attendance
                                                                                         : minimum_attendance);
    } else if (code == TWHM || code == TMHM) {
        const int8_t value = code == TWHM ? twhm : tmhm;
        out = value == 0 ? TYPED_VALUE() : TYPED_VALUE(static_cast<int>(value));
    } else if (code == TMNV || code == TMNO) {
        out = TYPED_VALUE((team_flags & (code == TMNV ? FLAG_TMNV : FLAG_TMNO)) != 0);
    } else if (code == CLUB_KEY) {
        set_key_of(club.get(), CLUB_KEY, out);
    } else {
        // 'Cdvi', 'Clri', 'Ttea' and 'Todo' come with the club's teams.
        return DATABASE_RECORD::get_property(code, out);
    }
    return true;
}

bool STARTING_RESERVE_TEAM::set_property(FOUR_CHAR_CODE code, const TYPED_VALUE& value) {
    if (code == TEAM_TYPE) {
        if (value.is_null()) {
            team_type = -1;
        } else {
            const int64_t type = value.get_int();
            team_type = static_cast<int8_t>(type == 255 ? 1 : type);
        }
    } else if (code == DIVISION) {
        division.set(find_by_value_key(RECORD_TYPE_COMP, value, COMP_CODE));
    } else if (code == LAST_DIVISION) {
        last_division = find_by_value_key(RECORD_TYPE_COMP, value, COMP_CODE);
    } else if (code == STADIUM_CODE) {
        stadium.set(find_by_value_key(RECORD_TYPE_STADIUM, value, STADIUM_KEY));
    } else if (code == ATTENDANCE) {
        attendance = static_cast<int32_t>(value.get_int());
    } else if (code == MAXIMUM_ATTENDANCE) {
        maximum_attendance = static_cast<int32_t>(value.get_int());
    } else if (code == MINIMUM_ATTENDANCE) {
        minimum_attendance = static_cast<int32_t>(value.get_int());
    } else if (code == TWHM || code == TMHM) {
        (code == TWHM ? twhm : tmhm) = value.is_null() ? 0 : static_cast<int8_t>(value.get_int());
    } else if (code == TMNV || code == TMNO) {
        const uint8_t bit = code == TMNV ? FLAG_TMNV : FLAG_TMNO;
        team_flags = value.get_bool() ? team_flags | bit : team_flags & ~bit;
    } else {
        return DATABASE_RECORD::set_property(code, value);
    }
    return true;
}

bool STARTING_RESERVE_TEAM::read_from_stream(vhcore::INPUT_STREAM& stream, const RECORD_READ_ARGUMENTS& arguments) {
    if (!good(vhcore::read_int8(stream, team_type)) || !read_position(stream, club) ||
        !read_position(stream, division) || !read_position(stream, stadium) ||
        !good(vhcore::read_int32(stream, attendance)) || !good(vhcore::read_int32(stream, maximum_attendance)) ||
        !good(vhcore::read_int32(stream, minimum_attendance)) || !good(vhcore::read_int8(stream, twhm)) ||
        !good(vhcore::read_int8(stream, tmhm)) || !good(vhcore::read_uint8(stream, team_flags)) ||
        !good(vhcore::read_int8(stream, value_byte)))
        return false;
    return DATABASE_RECORD::read_from_stream(stream, arguments);
}

bool STARTING_RESERVE_TEAM::write_to_stream(vhcore::OUTPUT_STREAM& stream) const {
    // The last division is not stored: writing one loses it.
    if (last_division) DATABASE_LOG("A reserve team's last division ('Tldi') is not saved");
    vhcore::write_int8(stream, team_type);
    vhcore::write_int32(stream, stored_index(club));
    vhcore::write_int32(stream, stored_index(division));
    vhcore::write_int32(stream, stored_index(stadium));
    vhcore::write_int32(stream, attendance);
    vhcore::write_int32(stream, maximum_attendance);
    vhcore::write_int32(stream, minimum_attendance);
    vhcore::write_int8(stream, twhm);
    vhcore::write_int8(stream, tmhm);
    vhcore::write_uint8(stream, team_flags);
    if (!good(vhcore::write_int8(stream, value_byte))) return false;
    return DATABASE_RECORD::write_to_stream(stream);
}

bool STARTING_RESERVE_TEAM::resolve_record_references(DATABASE_BASE& database, bool, uint8_t status) {
    resolve_record_pointer_checked(&database, club, database.get_table(RECORD_TYPE_CLUB), status,
                                   RESOLVED_KIND_OTHER, 0);
    database.resolve_comp_pointer(division, status);
    database.resolve_stadium_pointer(stadium, status);
    return true;
}

void STARTING_RESERVE_TEAM::list_property_codes(vhcore::TYPED_LIST& out) const {
    push_codes(out, {TEAM_TYPE, DIVISION, LAST_DIVISION, STADIUM_CODE, ATTENDANCE, MINIMUM_ATTENDANCE,
                     MAXIMUM_ATTENDANCE, TWHM, TMHM, TMNO, TMNV});
}

}  // namespace db
