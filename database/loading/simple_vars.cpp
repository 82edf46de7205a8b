#include "database/loading/simple_vars.h"

#include <algorithm>

#include "database/match_shared/match_side_flags.h"
#include "database/records/database_log.h"
#include "database/records/stream_counts.h"
#include "generic/streams/stream_values.h"

namespace db {

namespace {

constexpr uint32_t COUNT_LIMIT = 134217728;
constexpr uint16_t LAST_ORDB_SUBMISSION_VERSION = 2952;
constexpr uint16_t LAST_VERSION_WITHOUT_ITEM_64 = 3037;
constexpr uint32_t ALWAYS_FLAGGED_ITEM = 64;
constexpr size_t POSITION_ATTRIBUTE_BYTES = 69;
constexpr size_t STAFF_TEMPLATE_BYTES = 51;
constexpr uint32_t REGENERATION_VALUE_LIMIT = 65;

bool good(const vhcore::INPUT_STREAM& stream) { return stream.status == vhcore::STREAM_STATUS_GOOD; }

// A count read from the stream, refused when it reaches the limit or the
// stream cannot hold that many entries of `entry_bytes`.
bool read_count(vhcore::INPUT_STREAM& stream, uint32_t& count, int64_t entry_bytes) {
    if (vhcore::read_uint32(stream, count) != vhcore::STREAM_STATUS_GOOD) return false;
    if (count >= COUNT_LIMIT) return false;
    const int64_t remaining = vhcore::get_remaining_size(stream);
    return remaining < 0 || count <= static_cast<uint64_t>(remaining / entry_bytes);
}

bool read_bytes(vhcore::INPUT_STREAM& stream, uint8_t* bytes, size_t count) {
    return stream.read(bytes, static_cast<int64_t>(count)) == static_cast<int64_t>(count) && good(stream);
}

bool read_text_list(vhcore::INPUT_STREAM& stream, std::vector<vhcore::STRING>& list) {
    uint32_t count = 0;
    if (!read_count(stream, count, 4)) return false;
    list.reserve(list.size() + static_cast<size_t>(bounded_reserve(stream, count, 4)));
    for (uint32_t i = 0; i < count; ++i) {
        vhcore::STRING text;
        if (vhcore::read_string(stream, text) != vhcore::STREAM_STATUS_GOOD) return false;
        list.push_back(std::move(text));
    }
    return true;
}

bool write_text_list(vhcore::OUTPUT_STREAM& stream, const std::vector<vhcore::STRING>& list) {
    vhcore::write_uint32(stream, static_cast<uint32_t>(list.size()));
    for (const vhcore::STRING& text : list)
        if (vhcore::write_string(stream, text) != 0) return false;
    return stream.is_good();
}

}  // namespace

int32_t playing_history_record_size(uint8_t node_version) { return PLAYING_HISTORY::entry_size(node_version); }

int32_t non_playing_history_record_size(uint8_t node_version) {
    return NON_PLAYING_HISTORY::entry_size(node_version);
}

bool read_position_attribute_table(DATABASE& database, vhcore::INPUT_STREAM& stream) {
    uint8_t leading = 0;
    uint8_t count = 0;
    vhcore::read_uint8(stream, leading);
    if (vhcore::read_uint8(stream, count) != vhcore::STREAM_STATUS_GOOD) return false;
    auto& table = database.position_attribute_table;
    for (uint8_t index = 0; index < count; ++index) {
        uint8_t present = 0;
        if (vhcore::read_uint8(stream, present) != vhcore::STREAM_STATUS_GOOD) return false;
        if (!present) continue;
        uint8_t extra = 0;
        auto entry = std::make_unique<std::array<uint8_t, POSITION_ATTRIBUTE_BYTES>>();
        vhcore::read_uint8(stream, extra);
        if (!good(stream) || !read_bytes(stream, entry->data(), entry->size())) return false;
        if (table.size() <= index) table.resize(static_cast<size_t>(index) + 1);
        table[index] = std::move(entry);
    }
    return good(stream);
}

bool read_person_level_tables(DATABASE& database, vhcore::INPUT_STREAM& stream) {
    uint8_t leading = 0;
    vhcore::read_uint8(stream, leading);
    uint32_t count = 0;
    // A table takes at least its byte and its value count.
    if (!good(stream) || !read_count(stream, count, 5)) return false;
    database.person_level_tables.assign(count, {});
    for (std::vector<int32_t>& table : database.person_level_tables) {
        uint8_t kind = 0;
        uint32_t values = 0;
        vhcore::read_uint8(stream, kind);
        if (!good(stream) || !read_count(stream, values, 4)) return false;
        table.reserve(values);
        for (uint32_t i = 0; i < values; ++i) {
            int32_t value = 0;
            if (vhcore::read_int32(stream, value) != vhcore::STREAM_STATUS_GOOD) return false;
            table.push_back(value);
        }
    }
    return true;
}

bool read_regeneration_template_map(DATABASE& database, size_t map, vhcore::INPUT_STREAM& stream) {
    if (map >= database.regeneration_template_maps.size()) return false;
    auto& entries = database.regeneration_template_maps[map];
    uint8_t version = 0;
    vhcore::read_uint8(stream, version);
    uint32_t count = 0;
    if (!good(stream) || !read_count(stream, count, 9)) return false;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t key = 0;
        REGENERATION_TEMPLATE entry;
        uint32_t values = 0;
        vhcore::read_uint32(stream, key);
        vhcore::read_uint8(stream, entry.kind);
        vhcore::read_uint32(stream, values);
        if (!good(stream) || values > REGENERATION_VALUE_LIMIT) return false;
        entry.values.resize(values);
        for (int32_t& value : entry.values)
            if (vhcore::read_int32(stream, value) != vhcore::STREAM_STATUS_GOOD) return false;
        entries[key] = std::move(entry);
    }
    return true;
}

bool read_staff_data_templates(DATABASE& database, vhcore::INPUT_STREAM& stream) {
    uint8_t version = 0;
    uint8_t count = 0;
    vhcore::read_uint8(stream, version);
    if (vhcore::read_uint8(stream, count) != vhcore::STREAM_STATUS_GOOD) return false;
    auto& templates = database.staff_data_templates;
    for (uint8_t index = 0; index < count; ++index) {
        uint8_t present = 0;
        if (vhcore::read_uint8(stream, present) != vhcore::STREAM_STATUS_GOOD) return false;
        if (!present) continue;
        uint8_t extra = 0;
        std::array<uint8_t, STAFF_TEMPLATE_BYTES> entry{};
        vhcore::read_uint8(stream, extra);
        if (!good(stream) || !read_bytes(stream, entry.data(), entry.size())) return false;
        // The built-in entries are overwritten, later indexes add entries.
        if (templates.size() <= index) templates.resize(static_cast<size_t>(index) + 1);
        templates[index] = entry;
    }
    return true;
}

bool read_simple_vars(DATABASE& database, vhcore::INPUT_STREAM& stream, bool game_mode) {
    uint32_t language = 0;
    if (vhcore::read_uint32(stream, language) != vhcore::STREAM_STATUS_GOOD) return false;
    database.main_language_id = static_cast<int32_t>(language);
    if (vhcore::read_uint16(stream, database.database_revision) != vhcore::STREAM_STATUS_GOOD) return false;
    if (vhcore::read_string(stream, database.database_version_text) != vhcore::STREAM_STATUS_GOOD) return false;
    if (vhcore::read_uint8(stream, database.playing_history_node_version) != vhcore::STREAM_STATUS_GOOD) return false;
    if (vhcore::read_uint8(stream, database.non_playing_history_node_version) != vhcore::STREAM_STATUS_GOOD)
        return false;
    if (!database.database_date.read(stream)) return false;
    if (database.loaded_data_version >= LAST_ORDB_SUBMISSION_VERSION &&
        vhcore::read_int32(stream, database.last_ordb_submission) != vhcore::STREAM_STATUS_GOOD)
        return false;
    uint16_t start_year = 0;
    if (vhcore::read_uint16(stream, start_year) != vhcore::STREAM_STATUS_GOOD) return false;
    set_game_start_year(start_year);
    if (!game_mode) return true;

    uint16_t random_number = 0;
    if (vhcore::read_uint16(stream, random_number) != vhcore::STREAM_STATUS_GOOD) return false;
    database.random_number = static_cast<int16_t>(random_number);
    cvdate::VH_DATE current;
    if (!current.read(stream)) return false;
    set_current_game_date(current);
    if (vhcore::read_int32(stream, database.applied_change_count) != vhcore::STREAM_STATUS_GOOD) return false;
    database.extracted_person_count = 0;
    if (vhcore::read_int32(stream, database.extracted_person_count) != vhcore::STREAM_STATUS_GOOD) return false;

    if (!read_position_attribute_table(database, stream)) return false;
    if (!read_person_level_tables(database, stream)) return false;
    for (size_t map = 0; map < database.regeneration_template_maps.size(); ++map)
        if (!read_regeneration_template_map(database, map, stream)) return false;
    if (!vhmatchshared::read_match_side_flag_table(stream)) return false;
    if (database.loaded_data_version <= LAST_VERSION_WITHOUT_ITEM_64) {
        for (uint8_t kind = 0; kind < 4; ++kind) vhmatchshared::set_match_side_flag(ALWAYS_FLAGGED_ITEM, kind, true);
    }
    if (!read_staff_data_templates(database, stream)) return false;
    if (!read_text_list(stream, database.positive_adjectives)) return false;
    if (!read_text_list(stream, database.negative_adjectives)) return false;

    uint32_t pending = 0;
    if (vhcore::read_uint32(stream, pending) != vhcore::STREAM_STATUS_GOOD) return false;
    if (pending != 0) {
        // The contract's stream form belongs to the contract records, which
        // do not read themselves yet: guessing its length would read the
        // rest of the block wrongly.
        DATABASE_LOG("simple variables: ", pending, " pending contracts cannot be read yet");
        return false;
    }
    return true;
}

bool write_simple_vars(const DATABASE& database, vhcore::OUTPUT_STREAM& stream, bool game_mode) {
    vhcore::write_uint32(stream, static_cast<uint32_t>(database.main_language_id));
    vhcore::write_uint16(stream, database.database_revision);
    vhcore::write_string(stream, database.database_version_text);
    vhcore::write_uint8(stream, database.playing_history_node_version);
    vhcore::write_uint8(stream, database.non_playing_history_node_version);
    database.database_date.write(stream);
    if (database.loaded_data_version >= LAST_ORDB_SUBMISSION_VERSION)
        vhcore::write_int32(stream, database.last_ordb_submission);
    vhcore::write_uint16(stream, get_game_start_year());
    if (!stream.is_good()) return false;
    if (!game_mode) return true;

    vhcore::write_uint16(stream, static_cast<uint16_t>(database.random_number));
    get_current_game_date().write(stream);
    vhcore::write_int32(stream, database.applied_change_count);
    vhcore::write_int32(stream, database.extracted_person_count);

    const auto& positions = database.position_attribute_table;
    vhcore::write_uint8(stream, 0);
    vhcore::write_uint8(stream, static_cast<uint8_t>(std::min<size_t>(positions.size(), 255)));
    for (size_t index = 0; index < positions.size() && index < 255; ++index) {
        vhcore::write_uint8(stream, positions[index] ? 1 : 0);
        if (!positions[index]) continue;
        vhcore::write_uint8(stream, 0);
        stream.write(positions[index]->data(), static_cast<int64_t>(positions[index]->size()));
    }

    vhcore::write_uint8(stream, 0);
    vhcore::write_uint32(stream, static_cast<uint32_t>(database.person_level_tables.size()));
    for (const std::vector<int32_t>& table : database.person_level_tables) {
        vhcore::write_uint8(stream, 0);
        vhcore::write_uint32(stream, static_cast<uint32_t>(table.size()));
        for (const int32_t value : table) vhcore::write_int32(stream, value);
    }

    for (const auto& map : database.regeneration_template_maps) {
        vhcore::write_uint8(stream, 0);
        vhcore::write_uint32(stream, static_cast<uint32_t>(map.size()));
        for (const auto& [key, entry] : map) {
            if (entry.values.size() > REGENERATION_VALUE_LIMIT) return false;
            vhcore::write_uint32(stream, key);
            vhcore::write_uint8(stream, entry.kind);
            vhcore::write_uint32(stream, static_cast<uint32_t>(entry.values.size()));
            for (const int32_t value : entry.values) vhcore::write_int32(stream, value);
        }
    }
    if (!stream.is_good() || !vhmatchshared::write_match_side_flag_table(stream)) return false;

    const auto& templates = database.staff_data_templates;
    vhcore::write_uint8(stream, 0);
    vhcore::write_uint8(stream, static_cast<uint8_t>(std::min<size_t>(templates.size(), 255)));
    for (size_t index = 0; index < templates.size() && index < 255; ++index) {
        vhcore::write_uint8(stream, 1);
        vhcore::write_uint8(stream, 0);
        stream.write(templates[index].data(), static_cast<int64_t>(templates[index].size()));
    }
    if (!write_text_list(stream, database.positive_adjectives)) return false;
    if (!write_text_list(stream, database.negative_adjectives)) return false;
    if (!database.pending_contracts.empty()) return false;
    return vhcore::write_uint32(stream, 0) == 0;
}

}  // namespace db
