#include "database/records/history_records.h"

#include "database/records/database.h"
#include "database/records/database_table.h"
#include "database/records/team_records.h"
#include "generic/streams/stream_values.h"

namespace db {

namespace {

using vhcore::STREAM_STATUS_GOOD;
using vhcore::TYPED_VALUE;

constexpr FOUR_CHAR_CODE code(const char (&text)[5]) { return vhcore::make_four_char_code(text); }

DATABASE_TABLE_BASE* table_of(uint32_t type) {
    const DATABASE_BASE* database = DATABASE_BASE::get_instance_pointer();
    return database ? database->get_table(type) : nullptr;
}

DATABASE_TABLE_BASE* team_table() { return table_of(RECORD_TYPE_TEAM); }

// The record of the table of `type` that a value's key names, or none.
DATABASE_RECORD* record_from_value(uint32_t type, const TYPED_VALUE& value, FOUR_CHAR_CODE key_code) {
    DATABASE_TABLE_BASE* table = table_of(type);
    return table ? table->find_by_key(typed_value_get_record_key(value, key_code)) : nullptr;
}

// Null, or an empty text as a change file hands it on.
bool is_empty_value(const TYPED_VALUE& value) {
    return value.is_null() || (value.is_string() && value.get_string().is_empty());
}

uint8_t count_from_value(const TYPED_VALUE& value) {
    return is_empty_value(value) ? PLAYING_HISTORY::UNKNOWN_COUNT : static_cast<uint8_t>(value.get_unsigned());
}

void copy_header(DATABASE_RECORD& target, const DATABASE_RECORD& source) {
    target.table_index = source.table_index;
    target.unique_id = source.unique_id;
    target.random_id = source.random_id;
}

// Header (stored in the table when one is given), person index, entry.
template <class T>
bool read_history_record(T& entry, vhcore::INPUT_STREAM& stream, const RECORD_READ_ARGUMENTS& arguments) {
    RECORD_READ_ARGUMENTS header_only = arguments;
    header_only.table = nullptr;
    if (!entry.DATABASE_RECORD::read_from_stream(stream, header_only)) return false;
    int32_t person_index = -1;
    if (vhcore::read_int32(stream, person_index) != STREAM_STATUS_GOOD) return false;
    entry.person = RECORD_FIELD::stored_position(person_index);
    if (!entry.read_entry(stream, CURRENT_HISTORY_NODE_VERSION)) return false;
    if (!arguments.table) return true;
    if (entry.table_index < 0 || static_cast<uint32_t>(entry.table_index) >= arguments.slot_count) return false;
    arguments.table->set_record_at(&entry, entry.table_index, true);
    return true;
}

template <class T>
bool write_history_record(const T& entry, vhcore::OUTPUT_STREAM& stream) {
    if (!entry.DATABASE_RECORD::write_to_stream(stream)) return false;
    const DATABASE_RECORD* person = entry.person.get();
    const int32_t person_index = person ? person->table_index : entry.person.get_position();
    vhcore::write_int32(stream, person_index);
    return entry.write_entry(stream);
}

}  // namespace

int32_t PLAYING_HISTORY::entry_size(uint16_t node_version) {
    if (node_version <= 1) return 28;
    return node_version == 2 ? 36 : ENTRY_SIZE;
}

int32_t NON_PLAYING_HISTORY::entry_size(uint16_t node_version) { return node_version <= 1 ? 15 : ENTRY_SIZE; }

bool PLAYING_HISTORY::read_from_stream(vhcore::INPUT_STREAM& stream, const RECORD_READ_ARGUMENTS& arguments) {
    return read_history_record(*this, stream, arguments);
}

bool PLAYING_HISTORY::write_to_stream(vhcore::OUTPUT_STREAM& stream) const {
    return write_history_record(*this, stream);
}

bool PLAYING_HISTORY::resolve_record_references(DATABASE_BASE& database, bool, uint8_t status) {
    database.resolve_person_pointer(person, status);
    return true;
}

bool PLAYING_HISTORY::set_property(FOUR_CHAR_CODE property, const TYPED_VALUE& value) {
    switch (property) {
        case code("clid"):
            team = dynamic_cast<TEAM_BASE*>(record_from_value(RECORD_TYPE_TEAM, value, code("Ttea")));
            team_key = get_record_key_of(team);
            return true;
        case code("divi"):
            division_key = get_record_key_of(record_from_value(RECORD_TYPE_COMP, value, code("comp")));
            return true;
        case code("year"):
            // An empty year keeps the one there.
            if (!is_empty_value(value)) year = static_cast<uint16_t>(value.get_int());
            return true;
        case code("apps"):
            appearances = count_from_value(value);
            return true;
        case code("gols"):
            goals = count_from_value(value);
            return true;
        default:
            return DATABASE_RECORD::set_property(property, value);
    }
}

bool NON_PLAYING_HISTORY::read_from_stream(vhcore::INPUT_STREAM& stream, const RECORD_READ_ARGUMENTS& arguments) {
    return read_history_record(*this, stream, arguments);
}

bool NON_PLAYING_HISTORY::write_to_stream(vhcore::OUTPUT_STREAM& stream) const {
    return write_history_record(*this, stream);
}

bool NON_PLAYING_HISTORY::resolve_record_references(DATABASE_BASE& database, bool, uint8_t status) {
    database.resolve_person_pointer(person, status);
    return true;
}

void PLAYING_HISTORY::copy_entry(const PLAYING_HISTORY& source) {
    copy_header(*this, source);
    person = source.person;
    year = source.year;
    second_year = source.second_year;
    flags = source.flags;
    appearances = source.appearances;
    goals = source.goals;
    fee = source.fee;
    team_key = source.team_key;
    division_key = source.division_key;
    year_order = source.year_order;
    join_date = source.join_date;
    leave_date = source.leave_date;
    third_date = source.third_date;
    team = source.team;
}

bool PLAYING_HISTORY::read_entry(vhcore::INPUT_STREAM& stream, uint16_t data_version) {
    if (vhcore::read_uint16(stream, year) != STREAM_STATUS_GOOD ||
        vhcore::read_uint16(stream, second_year) != STREAM_STATUS_GOOD ||
        vhcore::read_uint8(stream, flags) != STREAM_STATUS_GOOD ||
        vhcore::read_uint8(stream, appearances) != STREAM_STATUS_GOOD ||
        vhcore::read_uint8(stream, goals) != STREAM_STATUS_GOOD ||
        vhcore::read_int32(stream, fee) != STREAM_STATUS_GOOD || !read_record_key(team_key, stream) ||
        !read_record_key(division_key, stream) || vhcore::read_uint8(stream, year_order) != STREAM_STATUS_GOOD)
        return false;
    if (data_version >= 2 && (!join_date.read(stream) || !leave_date.read(stream))) return false;
    if (data_version >= 3 && !third_date.read(stream)) return false;
    DATABASE_TABLE_BASE* teams = team_table();
    team = teams ? dynamic_cast<TEAM_BASE*>(teams->find_by_key(team_key)) : nullptr;
    return true;
}

bool PLAYING_HISTORY::write_entry(vhcore::OUTPUT_STREAM& stream) const {
    vhcore::write_uint16(stream, year);
    vhcore::write_uint16(stream, second_year);
    vhcore::write_uint8(stream, flags);
    vhcore::write_uint8(stream, appearances);
    vhcore::write_uint8(stream, goals);
    vhcore::write_int32(stream, fee);
    write_record_key_fields(team_key, stream);
    write_record_key_fields(division_key, stream);
    vhcore::write_uint8(stream, year_order);
    join_date.write(stream);
    leave_date.write(stream);
    return third_date.write(stream);
}

void NON_PLAYING_HISTORY::copy_entry(const NON_PLAYING_HISTORY& source) {
    copy_header(*this, source);
    person = source.person;
    team_id = source.team_id;
    join_date = source.join_date;
    left_date = source.left_date;
    third_date = source.third_date;
    first_byte = source.first_byte;
    job = source.job;
    last_byte = source.last_byte;
    team = source.team;
}

bool NON_PLAYING_HISTORY::read_entry(vhcore::INPUT_STREAM& stream, uint16_t data_version) {
    if (vhcore::read_int32(stream, team_id) != STREAM_STATUS_GOOD || !join_date.read(stream) ||
        !left_date.read(stream))
        return false;
    if (data_version >= 3 && !third_date.read(stream)) return false;
    if (vhcore::read_uint8(stream, first_byte) != STREAM_STATUS_GOOD) return false;
    if (data_version < 2) {
        uint8_t narrow_job = 0;
        if (vhcore::read_uint8(stream, narrow_job) != STREAM_STATUS_GOOD) return false;
        job = narrow_job;
    } else if (vhcore::read_uint16(stream, job) != STREAM_STATUS_GOOD) {
        return false;
    }
    if (vhcore::read_uint8(stream, last_byte) != STREAM_STATUS_GOOD) return false;
    if (data_version == 2) {
        // Four bytes of the 20-byte node that no field of this form uses.
        uint8_t unused[4];
        if (stream.read(unused, sizeof(unused)) != static_cast<int64_t>(sizeof(unused)) || !stream.is_good())
            return false;
    }
    DATABASE_TABLE_BASE* teams = team_table();
    team = teams ? dynamic_cast<TEAM_BASE*>(teams->find_by_id(team_id)) : nullptr;
    return true;
}

bool NON_PLAYING_HISTORY::write_entry(vhcore::OUTPUT_STREAM& stream) const {
    vhcore::write_int32(stream, team_id);
    join_date.write(stream);
    left_date.write(stream);
    third_date.write(stream);
    vhcore::write_uint8(stream, first_byte);
    vhcore::write_uint16(stream, job);
    return vhcore::write_uint8(stream, last_byte) == STREAM_STATUS_GOOD;
}

namespace {

// The person's table index once resolved, else the stored position.
int32_t person_order(const RECORD_FIELD& person) {
    const DATABASE_RECORD* record = person.get();
    return record ? record->table_index : person.get_position();
}

}  // namespace

bool compare_playing_history(const PLAYING_HISTORY& a, const PLAYING_HISTORY& b) {
    const int32_t person_a = person_order(a.person);
    const int32_t person_b = person_order(b.person);
    if (person_a != person_b) return person_a < person_b;
    if (!a.join_date.is_unset() && !b.join_date.is_unset() && a.join_date != b.join_date)
        return a.join_date < b.join_date;
    if (a.year != b.year) return a.year < b.year;
    return a.year_order < b.year_order;
}

bool compare_non_playing_history(const NON_PLAYING_HISTORY& a, const NON_PLAYING_HISTORY& b) {
    const int32_t person_a = person_order(a.person);
    const int32_t person_b = person_order(b.person);
    if (person_a != person_b) return person_a < person_b;
    const bool dates_set =
        !a.join_date.is_unset() && !a.left_date.is_unset() && !b.join_date.is_unset() && !b.left_date.is_unset();
    if (dates_set) {
        if (a.left_date <= b.join_date) return true;
        if (b.left_date <= a.join_date) return false;
    }
    if (a.last_byte != b.last_byte) return a.last_byte < b.last_byte;
    if (a.join_date != b.join_date) return a.join_date < b.join_date;
    if (a.left_date.is_unset() != b.left_date.is_unset()) return b.left_date.is_unset();
    return a.left_date < b.left_date;
}

}  // namespace db
