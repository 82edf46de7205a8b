#include "database/records/record_keys.h"

#include <atomic>

#include "database/host/database_host.h"
#include "database/records/comp_records.h"
#include "database/records/database_record.h"
#include "database/records/database_table.h"
#include "database/records/record_pool.h"
#include "generic/dates/game/date_value.h"
#include "generic/object/property_record.h"
#include "generic/streams/stream_values.h"

namespace db {

using vhcore::INPUT_STREAM;
using vhcore::OUTPUT_STREAM;
using vhcore::TYPED_VALUE;
using vhcore::make_four_char_code;

namespace {

constexpr int32_t NO_INDEX = -1;
constexpr int32_t WIDE_INDEX = -2;
constexpr int32_t NO_REFERENCE_INDEX = static_cast<int32_t>(REFERENCE_INDEX_MASK);

std::atomic<FUTURE_FIXTURE_FINDER> future_fixture_finder{nullptr};

bool good(const vhcore::STREAM& stream) { return stream.status == vhcore::STREAM_STATUS_GOOD; }

// Whether the index fits a signed field of `width` bytes.
bool fits(int32_t index, int32_t width) {
    if (width >= 4) return true;
    const int32_t limit = 1 << (8 * width - 1);
    return index >= -limit && index < limit;
}

bool write_narrow(OUTPUT_STREAM& stream, int32_t value, int32_t width) {
    switch (width) {
        case 1: return vhcore::write_int8(stream, static_cast<int8_t>(value)) == 0;
        case 2: return vhcore::write_int16(stream, static_cast<int16_t>(value)) == 0;
        default: return vhcore::write_int32(stream, value) == 0;
    }
}

bool read_narrow(INPUT_STREAM& stream, int32_t width, int32_t& value) {
    switch (width) {
        case 1: {
            int8_t narrow = 0;
            if (vhcore::read_int8(stream, narrow) != vhcore::STREAM_STATUS_GOOD) return false;
            value = narrow;
            return true;
        }
        case 2: {
            int16_t narrow = 0;
            if (vhcore::read_int16(stream, narrow) != vhcore::STREAM_STATUS_GOOD) return false;
            value = narrow;
            return true;
        }
        default: return vhcore::read_int32(stream, value) == vhcore::STREAM_STATUS_GOOD;
    }
}

int32_t original_id_of(const DATABASE_RECORD& record) {
    return record.random_id != 0 ? record.random_id : record.unique_id;
}

DATABASE_RECORD* record_list_entry(const DATABASE_TABLE_BASE* table, int32_t index) {
    if (!table || index < 0 || static_cast<uint64_t>(index) >= table->get_count()) return nullptr;
    return table->get_record(index);
}

// ---- fixture references

bool same_day(const cvdate::VH_DATE& a, const cvdate::VH_DATE& b) {
    return a.get_year() == b.get_year() && a.get_day_of_year() == b.get_day_of_year();
}

// By year, day of the year, then kick-off slot.
bool is_before(const cvdate::VH_DATE& a, const cvdate::VH_DATE& b) {
    if (a.get_year() != b.get_year()) return a.get_year() < b.get_year();
    if (a.get_day_of_year() != b.get_day_of_year()) return a.get_day_of_year() < b.get_day_of_year();
    return a.get_time_slot() < b.get_time_slot();
}

bool is_unplayed_fixture(const FIXTURE_RECORD& record) { return record.fixture && !record.fixture->is_result(); }

bool matches(const FIXTURE_RECORD& record, const cvdate::VH_DATE& date, const DATABASE_RECORD* team, bool future) {
    if (!same_day(record.get_date(), date)) return false;
    if (team && !record.involves_team(team)) return false;
    return (record.future_fixture != nullptr) == future;
}

// The team of a fixture reference's index: the record list with direct
// indexing, else the active list; none beyond either.
DATABASE_RECORD* fixture_team(const DATABASE_BASE& database, int32_t index) {
    if (index == NO_REFERENCE_INDEX) return nullptr;
    const DATABASE_TABLE_BASE* teams = database.get_table(RECORD_TYPE_TEAM);
    if (!teams) return nullptr;
    return database.game_mode ? teams->get_record(index) : teams->get_active_record(index);
}

DATABASE_RECORD* resolve_fixture_reference(DATABASE_BASE& database, const RECORD_REFERENCE& reference) {
    DATABASE_RECORD* team = fixture_team(database, reference.get_index());
    bool future = false;
    const cvdate::VH_DATE date = fixture_reference_date(reference.context, future);
    const bool direct = database.game_mode != 0;

    FIXTURE_RECORD* found = nullptr;
    for (auto entry = database.fixture_records.rbegin(); entry != database.fixture_records.rend(); ++entry) {
        if (*entry && matches(**entry, date, team, future)) {
            found = *entry;
            break;
        }
    }
    if (found) {
        if (direct && is_unplayed_fixture(*found) && is_before(found->get_date(), get_current_game_date()))
            found->bind_fixture(nullptr);
        if (is_unplayed_fixture(*found)) {
            const uint16_t flags = found->fixture->get_flag_word();
            if ((flags & ATTACHED_FIXTURE::FLAG_MOVED) &&
                (flags & (ATTACHED_FIXTURE::FLAG_MOVED_REASON_A | ATTACHED_FIXTURE::FLAG_MOVED_REASON_B)))
                found->bind_fixture(nullptr);
        }
        if (found->fixture) return found;
    }
    // Only the full server data may bind fixtures anew.
    if (!direct) return nullptr;

    if (reference.context.get_kind() == vhcore::TYPED_KIND_GAME_DATE && team) {
        if (ATTACHED_FIXTURE* fixture = host().find_team_fixture_on_date(team, date)) {
            FIXTURE_RECORD* record = found ? found : FIXTURE_RECORD::create();
            record->bind_fixture(fixture->clone());
            if (record->fixture) {
                database.add_fixture_record(record);
                return record;
            }
            if (!found) record->destroy(1);
            return nullptr;
        }
    }
    if (date.is_unset() || !team) return nullptr;
    const FUTURE_FIXTURE_FINDER finder = future_fixture_finder.load(std::memory_order_acquire);
    const TEAM_FUTURE_FIXTURE* entry = finder ? finder(team, date) : nullptr;
    if (!entry) return nullptr;
    TEAM_FUTURE_FIXTURE* copy = allocate_team_future_fixture();
    *copy = *entry;
    FIXTURE_RECORD* record = found ? found : FIXTURE_RECORD::create();
    record->bind_future_fixture(copy, team);
    database.add_fixture_record(record);
    return record;
}

// Whether the two records' bindings share a team.
bool share_team(const FIXTURE_RECORD& a, const FIXTURE_RECORD& b) {
    if (b.fixture) return a.involves_team(b.fixture->get_home_team()) || a.involves_team(b.fixture->get_away_team());
    return b.future_fixture && a.involves_team(b.future_fixture->team);
}

}  // namespace

bool is_direct_indexing() {
    const DATABASE_BASE* database = DATABASE_BASE::get_instance_pointer();
    return !database || database->game_mode != 0;
}

DATABASE_RECORD* record_at_table_index(int32_t index, const DATABASE_TABLE_BASE* table) {
    if (index < 0 || !table) return nullptr;
    if (is_direct_indexing()) return record_list_entry(table, index);
    if (static_cast<uint64_t>(index) < table->get_active_count()) return table->get_active_record(index);
    return record_list_entry(table, index);
}

DATABASE_RECORD* record_from_reference(const RECORD_REFERENCE& reference) {
    const int32_t type = reference.get_type();
    if (type == RECORD_TYPE_NONE) return nullptr;
    const int32_t index = reference.get_index();
    DATABASE_BASE* database = DATABASE_BASE::get_instance_pointer();
    if (!database) return nullptr;
    if (type == RECORD_TYPE_FIXTURE_RECORD) return resolve_fixture_reference(*database, reference);
    if (index == NO_REFERENCE_INDEX) return nullptr;
    return record_at_table_index(index, database->get_table(static_cast<uint32_t>(type)));
}

bool get_record_from_value(const DATABASE_BASE& database, const TYPED_VALUE& value, int32_t expected_type,
                           DATABASE_RECORD*& out) {
    out = nullptr;
    RECORD_REFERENCE reference;
    typed_value_get_record_reference(value, reference);
    if (reference.get_type() != RECORD_TYPE_NONE && reference.get_index() != NO_REFERENCE_INDEX) {
        DATABASE_RECORD* record = record_from_reference(reference);
        if (!record) return true;
        if (record->get_record_type() != expected_type) return false;
        out = record;
        return true;
    }
    if (value.is_number()) {
        const int64_t index = value.get_int();
        if (index < 0 || index > INT32_MAX) return true;
        out = record_at_table_index(static_cast<int32_t>(index),
                                    expected_type < 0 ? nullptr : database.get_table(static_cast<uint32_t>(expected_type)));
    }
    return true;
}

// ---- stored keys

bool stream_stores_key_format(const vhcore::STREAM& stream) {
    return (stream.flags & vhcore::STREAM_FLAG_STORAGE) == 0 &&
           host().get_data_version() >= FIRST_KEY_FORMAT_DATA_VERSION;
}

uint8_t stored_key_format(const vhcore::STREAM& stream) {
    if (stream.flags & vhcore::STREAM_FLAG_STORAGE) return KEY_FORMAT_INDEX_ONLY;
    return host().get_data_version() < FIRST_KEY_FORMAT_DATA_VERSION ? KEY_FORMAT_UNIQUE_ID : KEY_FORMAT_BOTH_IDS;
}

bool write_key_index(OUTPUT_STREAM& stream, int32_t index, int32_t width) {
    if (index != WIDE_INDEX && fits(index, width)) return write_narrow(stream, index, width);
    write_narrow(stream, WIDE_INDEX, width);
    return vhcore::write_int32(stream, index) == 0 && good(stream);
}

bool read_key_index(INPUT_STREAM& stream, int32_t width, int32_t& index) {
    if (!read_narrow(stream, width, index)) return false;
    if (index == WIDE_INDEX) return vhcore::read_int32(stream, index) == vhcore::STREAM_STATUS_GOOD;
    return true;
}

bool write_record_key(const DATABASE_RECORD* record, OUTPUT_STREAM& stream, int32_t width) {
    const uint8_t format = stored_key_format(stream);
    if (stream_stores_key_format(stream) && vhcore::write_uint8(stream, format) != 0) return false;
    if (format == KEY_FORMAT_INDEX_ONLY) {
        write_key_index(stream, record ? record->table_index : NO_INDEX, width);
        return good(stream);
    }
    if (!record || record->table_index < 0) {
        write_narrow(stream, NO_INDEX, width);
        return good(stream);
    }
    write_key_index(stream, record->table_index, width);
    vhcore::write_int32(stream, record->unique_id);
    if (format >= KEY_FORMAT_BOTH_IDS) vhcore::write_int32(stream, original_id_of(*record));
    return good(stream);
}

bool read_record_by_key(INPUT_STREAM& stream, DATABASE_TABLE_BASE* table, int32_t width, DATABASE_RECORD*& out) {
    out = nullptr;
    uint8_t format = stored_key_format(stream);
    if (stream_stores_key_format(stream)) {
        if (vhcore::read_uint8(stream, format) != vhcore::STREAM_STATUS_GOOD) return false;
        if (format > KEY_FORMAT_BOTH_IDS) format = KEY_FORMAT_BOTH_IDS;
    }
    int32_t index = NO_INDEX;
    if (!read_narrow(stream, width, index)) return false;
    if (index == NO_INDEX) return true;
    if (index == WIDE_INDEX && vhcore::read_int32(stream, index) != vhcore::STREAM_STATUS_GOOD) return false;

    if (format == KEY_FORMAT_INDEX_ONLY) {
        if (index < 0 || !table || static_cast<uint64_t>(index) >= table->get_count()) return false;
        out = table->get_record(index);
        return true;
    }
    RECORD_KEY key{-1, 0};
    if (vhcore::read_int32(stream, key.unique_id) != vhcore::STREAM_STATUS_GOOD) return false;
    if (format >= KEY_FORMAT_BOTH_IDS && vhcore::read_int32(stream, key.random_id) != vhcore::STREAM_STATUS_GOOD)
        return false;
    if (index < 0 || !table) return false;

    const bool direct = is_direct_indexing();
    if (!direct && static_cast<uint64_t>(index) < table->get_active_count()) {
        DATABASE_RECORD* active = table->get_active_record(index);
        if (active && active->unique_id == key.unique_id) {
            out = active;
            return true;
        }
    }
    if (DATABASE_RECORD* at = record_list_entry(table, index); at && at->unique_id == key.unique_id) {
        out = at;
        return true;
    }
    // A key the table does not know names no record: the record that now
    // sits at the stream's index is another one.
    DATABASE_RECORD* found = table->find_by_key(key);
    if (!found || direct) {
        out = found;
        return true;
    }
    // The active list maps the stream's indexes; it never grows past the table.
    if (static_cast<uint64_t>(index) >= table->get_count()) return false;
    if (table->get_active_count() == 0) table->copy_records_to_active_list();
    table->set_active_record(index, found);
    found->table_index = index;
    out = found;
    return true;
}

// ---- fixture references

void make_fixture_reference_value(const FIXTURE_SLOT& slot, vhcore::TYPED_VALUE& out) {
    constexpr uint32_t fixture_type = static_cast<uint32_t>(RECORD_TYPE_FIXTURE_RECORD) << 24;
    constexpr int32_t unnumbered_slot = 0xfffff;
    uint32_t packed = fixture_type | REFERENCE_INDEX_MASK;
    if (slot.index == unnumbered_slot) {
        packed = fixture_type | static_cast<uint32_t>(unnumbered_slot);
    } else if (const DATABASE_BASE* database = DATABASE_BASE::get_instance_pointer(); database && slot.index >= 0) {
        const DATABASE_TABLE_BASE* nations = database->get_table(RECORD_TYPE_NATION);
        const size_t index = static_cast<size_t>(slot.index);
        const FIXTURE_RECORD* fixture = index < database->fixtures.size() ? database->fixtures[index] : nullptr;
        if (fixture && nations && nations->get_count() > 0)
            packed = fixture_type | (static_cast<uint32_t>(fixture->table_index) & REFERENCE_INDEX_MASK);
    }
    record_reference_to_typed_value(
        RECORD_REFERENCE(packed, cvdate::VH_DATE_TYPED_TRAITS::to_typed_value(slot.date)), out);
}

void install_future_fixture_finder(FUTURE_FIXTURE_FINDER finder) {
    future_fixture_finder.store(finder, std::memory_order_release);
}

cvdate::VH_DATE fixture_reference_date(const TYPED_VALUE& context, bool& future) {
    future = false;
    switch (context.get_kind()) {
        case vhcore::TYPED_KIND_GAME_DATE:
        case vhcore::TYPED_KIND_DATE_TIME: return cvdate::VH_DATE::from_typed_value(context);
        case vhcore::TYPED_KIND_RECORD: {
            const vhcore::RECORD& record = context.get_record();
            if (!record.get_bool(make_four_char_code("FxFF"))) return cvdate::VH_DATE();
            future = true;
            const TYPED_VALUE& date = record.get(make_four_char_code("fxdt"));
            const uint8_t kind = date.get_kind();
            if (kind == vhcore::TYPED_KIND_GAME_DATE || kind == vhcore::TYPED_KIND_DATE_TIME)
                return cvdate::VH_DATE::from_typed_value(date);
            return cvdate::VH_DATE();
        }
        default: return cvdate::VH_DATE();
    }
}

void DATABASE_BASE::add_fixture_record(FIXTURE_RECORD*& record) {
    if (!record) return;
    const cvdate::VH_DATE date = record->get_date();
    const bool future = record->future_fixture != nullptr;
    for (size_t position = fixture_records.size(); position-- > 0;) {
        FIXTURE_RECORD* entry = fixture_records[position];
        if (entry == record) return;
        if (!entry || !same_day(entry->get_date(), date) || (entry->future_fixture != nullptr) != future ||
            !share_team(*entry, *record))
            continue;
        fixture_records.erase(fixture_records.begin() + static_cast<std::ptrdiff_t>(position));
        if (entry->is_played() != record->is_played()) {
            entry->destroy(1);
            break;
        }
        // The entry takes over the record's binding and its place at the end.
        entry->clean_up();
        entry->fixture = record->fixture;
        entry->future_fixture = record->future_fixture;
        entry->owns_links = record->owns_links;
        record->fixture = nullptr;
        record->future_fixture = nullptr;
        record->owns_links = 0;
        record->destroy(1);
        fixture_records.push_back(entry);
        record = entry;
        return;
    }
    fixture_records.push_back(record);
}

}  // namespace db
