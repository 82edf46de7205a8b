// The in-game section of clubs and nations: nickname, texts, kits by year,
// display colours and, with full data, bans, person entries, settings,
// attendances, transfer infos and the responsibility flag.
#include <algorithm>

#include "database/records/database.h"
#include "database/records/database_log.h"
#include "database/records/database_table.h"
#include "database/records/person_records.h"
#include "database/records/stream_counts.h"
#include "database/records/team_records.h"
#include "generic/streams/stream_values.h"

namespace db {

namespace {

TRANSFER_INFO_STREAMS info_streams;

constexpr int64_t KIT_ENTRY_BYTES = 1 + 12 + 14;

bool read_colour(vhcore::INPUT_STREAM& stream, uint32_t& colour) {
    uint8_t bytes[4] = {};
    if (stream.read(bytes, 4) != 4 || !stream.is_good()) return false;
    if (get_loaded_data_version() >= TEAM_CONTAINER_IN_GAME_DATA::ALPHA_FIRST_VERSION)
        colour = make_colour(bytes[0], bytes[1], bytes[2], bytes[3]);
    else
        colour = make_colour(bytes[3], bytes[0], bytes[1], bytes[2]);
    return true;
}

void write_colour(vhcore::OUTPUT_STREAM& stream, uint32_t colour) {
    const uint8_t bytes[4] = {alpha_of(colour), red_of(colour), green_of(colour), blue_of(colour)};
    stream.write(bytes, 4);
}

bool read_kit(vhcore::INPUT_STREAM& stream, TEAM_KIT_FOR_YEAR& kit) {
    uint8_t entry_version = 0;
    if (vhcore::read_uint8(stream, entry_version) != 0 || !kit.kit.read(stream)) return false;
    int32_t unique_id = -1;
    int32_t original_id = -1;
    vhcore::read_int32(stream, unique_id);
    vhcore::read_int32(stream, original_id);
    vhcore::read_int16(stream, kit.year);
    uint8_t bytes[4] = {};
    stream.read(bytes, 4);
    if (!stream.is_good()) return false;
    kit.competition = {unique_id, original_id};
    kit.kit_index = bytes[0];
    kit.kit_part_and_style = bytes[1];
    kit.priority = bytes[2];
    kit.outfield = bytes[3];
    return true;
}

void write_kit(vhcore::OUTPUT_STREAM& stream, const TEAM_KIT_FOR_YEAR& kit) {
    vhcore::write_uint8(stream, 1);
    kit.kit.write(stream);
    vhcore::write_int32(stream, kit.competition.unique_id);
    vhcore::write_int32(stream, kit.competition.random_id);
    vhcore::write_int16(stream, kit.year);
    const uint8_t bytes[4] = {kit.kit_index, kit.kit_part_and_style, kit.priority, kit.outfield};
    stream.write(bytes, 4);
}

bool read_kits(vhcore::INPUT_STREAM& stream, TEAM_CONTAINER_IN_GAME_DATA& data) {
    uint8_t count = 0;
    if (vhcore::read_uint8(stream, count) != 0) return false;
    data.clear_kits();
    data.kits.reserve(bounded_reserve(stream, count, KIT_ENTRY_BYTES));
    // Entries read with a stream error are kept aside while the list is
    // still empty; they become the list only when nothing good was read.
    std::vector<TEAM_KIT_FOR_YEAR> fall_back;
    for (uint8_t n = 0; n < count; ++n) {
        TEAM_KIT_FOR_YEAR kit;
        const bool good = read_kit(stream, kit);
        // Colours read back opaque: an entry stored without colours has its
        // first three words zero.
        constexpr uint32_t RGB = 0x00FFFFFF;
        if ((kit.kit.foreground & RGB) == 0 && (kit.kit.background & RGB) == 0 && (kit.kit.outline & RGB) == 0)
            continue;
        if (good) data.add_kit_copy(kit);
        else if (data.kits.empty()) fall_back.push_back(kit);
        if (!good) break;
    }
    if (data.kits.empty())
        for (const TEAM_KIT_FOR_YEAR& kit : fall_back) data.add_kit_copy(kit);
    return true;
}

bool read_fan_bans(vhcore::INPUT_STREAM& stream, TEAM_CONTAINER_IN_GAME_DATA& data) {
    int16_t count = 0;
    if (vhcore::read_int16(stream, count) != 0) return false;
    for (FAN_BAN* ban : data.fan_bans) free_to_pool(ban);
    data.fan_bans.clear();
    if (count <= 0) return true;
    data.fan_bans.reserve(bounded_reserve(stream, static_cast<uint64_t>(count), 20));
    for (int16_t n = 0; n < count; ++n) {
        uint8_t entry_version = 0;
        int32_t unique_id = -1;
        int32_t original_id = 0;
        FAN_BAN* ban = allocate_record<FAN_BAN>();
        vhcore::read_uint8(stream, entry_version);
        vhcore::read_int32(stream, unique_id);
        vhcore::read_int32(stream, original_id);
        vhcore::read_uint8(stream, ban->venue);
        vhcore::read_uint8(stream, ban->match_count);
        vhcore::read_uint8(stream, ban->competition_type);
        ban->start_date.read(stream);
        ban->end_date.read(stream);
        ban->competition = {unique_id, original_id != 0 ? original_id : unique_id};
        data.fan_bans.push_back(ban);
        if (!stream.is_good()) return false;
    }
    return true;
}

void write_fan_bans(vhcore::OUTPUT_STREAM& stream, const TEAM_CONTAINER_IN_GAME_DATA& data) {
    const size_t count = std::min<size_t>(data.fan_bans.size(), INT16_MAX);
    vhcore::write_int16(stream, static_cast<int16_t>(count));
    for (size_t n = 0; n < count; ++n) {
        const FAN_BAN& ban = *data.fan_bans[n];
        vhcore::write_uint8(stream, 1);
        vhcore::write_int32(stream, ban.competition.unique_id);
        vhcore::write_int32(stream, ban.competition.random_id);
        vhcore::write_uint8(stream, ban.venue);
        vhcore::write_uint8(stream, ban.match_count);
        vhcore::write_uint8(stream, ban.competition_type);
        ban.start_date.write(stream);
        ban.end_date.write(stream);
    }
}

bool read_person_entries(vhcore::INPUT_STREAM& stream, TEAM_CONTAINER_IN_GAME_DATA& data) {
    int8_t count = 0;
    if (vhcore::read_int8(stream, count) != 0) return false;
    data.person_entries.clear();
    for (int8_t n = 0; n < count; ++n) {
        CONTAINER_PERSON_ENTRY entry;
        int32_t person = -1;
        vhcore::read_uint8(stream, entry.first_value);
        vhcore::read_int32(stream, person);
        vhcore::read_uint8(stream, entry.second_value);
        if (!stream.is_good()) return false;
        entry.person = PACKED_REFERENCE_FIELD<PERSON>::stored_position(person);
        data.person_entries.push_back(entry);
    }
    return true;
}

// Infos of type 1 are never kept; a scouted team's only up to 20 days
// ahead of the game date.
bool keeps_read_info(const TRANSFER_INFO& info) {
    if (info.get_info_type() == 1) return false;
    const cvdate::VH_DATE* date = info.get_load_date();
    return !date || date->days_between_365(get_current_game_date()) <= 20;
}

bool read_full_data(vhcore::INPUT_STREAM& stream, TEAM_CONTAINER_IN_GAME_DATA& data) {
    if (!read_fan_bans(stream, data) || !read_person_entries(stream, data)) return false;
    uint8_t bytes[4] = {};
    if (stream.read(bytes, 4) != 4 || !stream.is_good()) return false;
    data.preferred_byte = bytes[0];
    data.second_preferred_byte = bytes[1];
    data.defensive_byte = bytes[2];
    data.attacking_byte = bytes[3];
    vhcore::read_int32(stream, data.attendance);
    vhcore::read_int32(stream, data.minimum_attendance);
    if (vhcore::read_int32(stream, data.maximum_attendance) != 0) return false;
    std::vector<TRANSFER_INFO*> infos;
    if (info_streams.read) {
        const bool read = info_streams.read(stream, infos);
        for (TRANSFER_INFO* info : infos) {
            if (read && keeps_read_info(*info)) data.infos.push_back(info);
            else info->destroy(1);
        }
        if (!read) return false;
    } else {
        uint16_t count = 0;
        if (vhcore::read_uint16(stream, count) != 0) return false;
        if (count != 0) {
            DATABASE_LOG("container in-game data: transfer infos cannot be read without their readers");
            return false;
        }
    }
    uint8_t responsibilities = 0;
    if (vhcore::read_uint8(stream, responsibilities) != 0) return false;
    if (responsibilities != 0) {
        DATABASE_LOG("container in-game data: staff responsibilities cannot be read yet");
        return false;
    }
    return true;
}

bool read_section(vhcore::INPUT_STREAM& stream, TEAM_CONTAINER_IN_GAME_DATA& data, bool full_data, bool nickname) {
    if (nickname && vhcore::read_string(stream, data.nickname) != 0) return false;
    if (vhcore::read_uint16(stream, data.extra_word) != 0) return false;
    if (vhcore::read_string(stream, data.second_text) != 0) return false;
    if (!read_kits(stream, data)) return false;
    if (!read_colour(stream, data.background_colour) || !read_colour(stream, data.text_colour)) return false;
    if (full_data && !read_full_data(stream, data)) return false;
    return stream.is_good();
}

}  // namespace

void install_transfer_info_streams(const TRANSFER_INFO_STREAMS& streams) { info_streams = streams; }

bool TEAM_CONTAINER::read_in_game_data(TEAM_CONTAINER* container, vhcore::INPUT_STREAM& stream, bool full_data,
                                       uint8_t kind) {
    if (!container) {
        // Read into a block of its own and dropped; the caller's kind says
        // whether the section starts with a nickname.
        TEAM_CONTAINER_IN_GAME_DATA scratch;
        return read_section(stream, scratch, full_data, kind == KIND_NATION);
    }
    container->ensure_in_game_data();
    return read_section(stream, *container->in_game_data, full_data, container->container_kind == KIND_NATION);
}

bool TEAM_CONTAINER::write_in_game_data(vhcore::OUTPUT_STREAM& stream, bool full_data) const {
    static const TEAM_CONTAINER_IN_GAME_DATA defaults;
    const TEAM_CONTAINER_IN_GAME_DATA& data = in_game_data ? *in_game_data : defaults;
    if (container_kind == KIND_NATION) vhcore::write_string(stream, data.nickname);
    vhcore::write_uint16(stream, data.extra_word);
    vhcore::write_string(stream, data.second_text);
    const size_t kits = std::min(data.kits.size(), TEAM_CONTAINER_IN_GAME_DATA::KIT_LIMIT);
    if (data.kits.size() > kits)
        DATABASE_LOG("container ", unique_id, ": ", data.kits.size() - kits, " kits are not saved");
    vhcore::write_uint8(stream, static_cast<uint8_t>(kits));
    for (size_t n = 0; n < kits; ++n) write_kit(stream, *data.kits[n]);
    write_colour(stream, data.background_colour);
    write_colour(stream, data.text_colour);
    if (full_data) {
        write_fan_bans(stream, data);
        const size_t people = std::min<size_t>(data.person_entries.size(), INT8_MAX);
        vhcore::write_int8(stream, static_cast<int8_t>(people));
        for (size_t n = 0; n < people; ++n) {
            const CONTAINER_PERSON_ENTRY& entry = data.person_entries[n];
            vhcore::write_uint8(stream, entry.first_value);
            vhcore::write_int32(stream, entry.person.index_to_write(
                                            [](const PERSON& person) { return person.table_index; }));
            vhcore::write_uint8(stream, entry.second_value);
        }
        const uint8_t bytes[4] = {data.preferred_byte, data.second_preferred_byte, data.defensive_byte,
                                  data.attacking_byte};
        stream.write(bytes, 4);
        vhcore::write_int32(stream, data.attendance);
        vhcore::write_int32(stream, data.minimum_attendance);
        vhcore::write_int32(stream, data.maximum_attendance);
        if (info_streams.write) {
            if (!info_streams.write(stream, data.infos)) return false;
        } else {
            if (!data.infos.empty()) {
                DATABASE_LOG("container ", unique_id, ": transfer infos cannot be written without their writers");
                return false;
            }
            vhcore::write_uint16(stream, 0);
        }
        vhcore::write_uint8(stream, 0);  // no responsibilities
    }
    return stream.is_good();
}

bool TEAM_CONTAINER::resolve_in_game_references(DATABASE_BASE& database, bool, uint8_t status) {
    if (!in_game_data) return true;
    std::vector<CONTAINER_PERSON_ENTRY>& entries = in_game_data->person_entries;
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (!it->person.holds_position()) continue;
        RECORD_FIELD field = it->person.unpack<DATABASE_RECORD>();
        database.resolve_person_pointer(field, status);
        it->person.pack(field, [](DATABASE_RECORD* record) { return dynamic_cast<PERSON*>(record); });
    }
    std::vector<TRANSFER_INFO*>& infos = in_game_data->infos;
    for (size_t n = infos.size(); n-- > 0;) {
        TRANSFER_INFO* info = infos[n];
        if (info && info->resolve_references(status) && info->is_valid()) continue;
        if (info) info->destroy(1);
        infos.erase(infos.begin() + static_cast<std::ptrdiff_t>(n));
    }
    return true;
}

}  // namespace db
