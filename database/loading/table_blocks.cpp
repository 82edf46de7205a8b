#include "database/loading/table_blocks.h"

#include <algorithm>

#include "database/records/stream_counts.h"
#include "generic/files/data_file_streams.h"
#include "generic/streams/stream_values.h"

namespace db {

namespace {

// An entry is at least its kind byte.
constexpr int64_t MINIMUM_ENTRY_BYTES = 1;
// Slots made before the entries when the stream cannot tell its size; the
// rest follow the entries actually read.
constexpr uint64_t UNSIZED_SLOT_ROOM = 65536;

const vhcore::SYMBOL& dat_type() {
    static const vhcore::SYMBOL type = vhcore::SYMBOL::intern(".dat");
    return type;
}

DATABASE_RECORD* make_entry_record(const DATABASE_TABLE_BASE& table, const DATABASE& database, uint8_t kind) {
    // The player table holds players only: its entries never become the
    // basic persons the person table is read as.
    if (&table == database.get_actual_player_table())
        return make_registered_record(RECORD_TYPE_PERSON, kind == 0 ? ACTUAL_PLAYER::spec.class_byte : kind);
    return create_record(table.get_record_type(), kind);
}

// The in-game data of the record at a table index (or of none) through its
// class's reader.
bool read_in_game_entry(DATABASE_TABLE_BASE& table, DATABASE_RECORD* record, vhcore::INPUT_STREAM& stream,
                        bool game_mode) {
    switch (table.get_record_type()) {
        case RECORD_TYPE_CLUB:
            return CLUB::read_in_game_data(dynamic_cast<CLUB*>(record), stream, game_mode);
        case RECORD_TYPE_NATION:
            // With no nation at the index the kind still says a nickname
            // leads the section.
            return TEAM_CONTAINER::read_in_game_data(dynamic_cast<NATION*>(record), stream, game_mode,
                                                     TEAM_CONTAINER::KIND_NATION);
        case RECORD_TYPE_TEAM:
            // The team table always hands on true.
            return TEAM::read_in_game_data(dynamic_cast<TEAM*>(record), stream, true);
        default:
            return false;
    }
}

bool write_in_game_entry(const DATABASE_RECORD& record, vhcore::OUTPUT_STREAM& stream) {
    if (const auto* club = dynamic_cast<const CLUB*>(&record)) return club->write_club_in_game_data(stream, true);
    if (const auto* container = dynamic_cast<const TEAM_CONTAINER*>(&record))
        return container->write_in_game_data(stream, true);
    if (const auto* team = dynamic_cast<const TEAM*>(&record)) return team->write_in_game_data(stream, true);
    // A team with no in-game block of its own writes the block's defaults.
    if (dynamic_cast<const TEAM_BASE*>(&record)) return TEAM().write_in_game_data(stream, true);
    return false;
}

vhcore::OUTPUT_STREAM_REFERENCE create_entry(vhapplication::ARCHIVE_ITEM& archive, const vhcore::STRING& name,
                                             uint16_t version) {
    return create_table_file(archive, name, version);
}

}  // namespace

bool read_table_block(DATABASE_TABLE_BASE& table, vhcore::INPUT_STREAM& stream, DATABASE& database, bool game_mode) {
    uint32_t count = 0;
    if (vhcore::read_uint32(stream, count) != vhcore::STREAM_STATUS_GOOD) return false;
    uint8_t flags = 0;
    if (vhcore::read_uint8(stream, flags) != vhcore::STREAM_STATUS_GOOD) return false;
    table.set_flags(flags);
    // The count comes from the file: never more slots than the bytes left
    // can hold entries.
    const int64_t remaining = vhcore::get_remaining_size(stream);
    if (remaining >= 0 && count > static_cast<uint64_t>(remaining / MINIMUM_ENTRY_BYTES)) return false;
    const uint64_t room = remaining >= 0 ? count : std::min<uint64_t>(count, UNSIZED_SLOT_ROOM);
    if (count > 0) table.grow_slots(room);
    if (table.keeps_id_index()) table.reserve_id_index(room);

    RECORD_READ_ARGUMENTS arguments;
    arguments.flag = true;
    arguments.database = &database;
    arguments.table_type = table.get_record_type();
    arguments.option = game_mode ? 1 : 0;
    arguments.table = &table;
    arguments.slot_count = count;
    for (uint32_t position = 0; position < count; ++position) {
        uint8_t kind = 0;
        if (vhcore::read_uint8(stream, kind) != vhcore::STREAM_STATUS_GOOD) return false;
        DATABASE_RECORD* record = make_entry_record(table, database, kind);
        if (!record) continue;
        arguments.slot_index = static_cast<int32_t>(position);
        const bool read = record->read_from_stream(stream, arguments);
        // A record of a class the table does not hold is not stored either.
        const bool stored = table.get_record(record->table_index) == record;
        if (!read || !stored) {
            if (stored) table.set_record_at(nullptr, record->table_index, false);
            record->destroy(1);
            return false;
        }
    }
    // Every entry has been read, so the slots now cost no more than the data.
    if (count > 0) table.grow_slots(count);
    return table.read_tail(stream);
}

bool write_table_block(const DATABASE_TABLE_BASE& table, vhcore::OUTPUT_STREAM& stream) {
    uint32_t count = 0;
    for (uint64_t slot = 0; slot < table.get_count(); ++slot)
        if (table.get_record(static_cast<int32_t>(slot))) ++count;
    for (uint64_t slot = 0; slot < table.get_count(); ++slot) {
        const DATABASE_RECORD* record = table.get_record(static_cast<int32_t>(slot));
        if (record && (record->table_index < 0 || static_cast<uint32_t>(record->table_index) >= count)) return false;
    }
    vhcore::write_uint32(stream, count);
    if (vhcore::write_uint8(stream, table.get_flags()) != 0) return false;
    for (uint64_t slot = 0; slot < table.get_count(); ++slot) {
        const DATABASE_RECORD* record = table.get_record(static_cast<int32_t>(slot));
        if (!record) continue;
        if (vhcore::write_uint8(stream, record->get_record_subtype()) != 0) return false;
        if (!record->write_to_stream(stream)) return false;
    }
    return table.write_tail(stream);
}

bool read_in_game_data_block(DATABASE_TABLE_BASE& table, vhcore::INPUT_STREAM& stream, bool game_mode) {
    uint32_t count = 0;
    if (vhcore::read_uint32(stream, count) != vhcore::STREAM_STATUS_GOOD) return false;
    for (uint32_t entry = 0; entry < count; ++entry) {
        uint32_t index = 0;
        if (vhcore::read_uint32(stream, index) != vhcore::STREAM_STATUS_GOOD) return false;
        DATABASE_RECORD* record = nullptr;
        if (!table.get_index_map().empty() || index >= table.get_count()) {
            const auto found = table.get_index_map().find(static_cast<int32_t>(index));
            if (found != table.get_index_map().end() && found->second >= 0) record = table.get_record(found->second);
        } else {
            record = table.get_record(static_cast<int32_t>(index));
        }
        if (!read_in_game_entry(table, record, stream, game_mode)) return false;
    }
    table.in_game_state = 0;
    return true;
}

bool write_in_game_data_block(const DATABASE_TABLE_BASE& table, vhcore::OUTPUT_STREAM& stream) {
    uint32_t count = 0;
    for (uint64_t slot = 0; slot < table.get_count(); ++slot)
        if (table.get_record(static_cast<int32_t>(slot))) ++count;
    if (vhcore::write_uint32(stream, count) != 0) return false;
    for (uint64_t slot = 0; slot < table.get_count(); ++slot) {
        const DATABASE_RECORD* record = table.get_record(static_cast<int32_t>(slot));
        if (!record) continue;
        if (vhcore::write_uint32(stream, static_cast<uint32_t>(slot)) != 0) return false;
        if (!write_in_game_entry(*record, stream)) return false;
    }
    return stream.is_good();
}

vhcore::INPUT_STREAM_REFERENCE open_dat_entry(const vhcore::FILE_ITEM& folder, const vhcore::STRING& name) {
    vhcore::DATA_FILE_HEADER header;
    vhcore::default_data_file_header(header);
    return vhcore::open_data_file_for_reading(header, &folder, name, dat_type(), 0);
}

bool load_table_file(DATABASE_TABLE_BASE& table, vhcore::FILE_ITEM& archive, DATABASE& database) {
    const vhcore::INPUT_STREAM_REFERENCE stream = open_dat_entry(archive, table.get_file_name(false, false));
    return stream && read_table_block(table, *stream, database, true);
}

bool load_in_game_data_file(DATABASE_TABLE_BASE& table, vhcore::FILE_ITEM& archive) {
    const vhcore::INPUT_STREAM_REFERENCE stream = open_dat_entry(archive, table.get_file_name(true, false));
    return stream && read_in_game_data_block(table, *stream, true);
}

bool write_table_file(const DATABASE_TABLE_BASE& table, vhapplication::ARCHIVE_ITEM& archive, uint16_t version) {
    const vhcore::OUTPUT_STREAM_REFERENCE stream = create_entry(archive, table.get_file_name(false, false), version);
    return stream && write_table_block(table, *stream) && stream->flush() == 0;
}

bool write_in_game_data_file(const DATABASE_TABLE_BASE& table, vhapplication::ARCHIVE_ITEM& archive,
                             uint16_t version) {
    const vhcore::OUTPUT_STREAM_REFERENCE stream = create_entry(archive, table.get_file_name(true, false), version);
    return stream && write_in_game_data_block(table, *stream) && stream->flush() == 0;
}

}  // namespace db
