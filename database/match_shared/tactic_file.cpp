#include "database/match_shared/tactic_file.h"

#include "database/match_shared/match_constants.h"
#include "generic/files/data_file_streams.h"
#include "generic/streams/stream_values.h"

namespace vhmatch {

using vhcore::INPUT_STREAM;
using vhcore::OUTPUT_STREAM;
using namespace vhmatchshared;

bool read_tactic_header(TACTIC_HEADER& header, INPUT_STREAM& stream) {
    uint8_t version = 0;
    vhcore::read_uint8(stream, version);
    vhcore::read_int32(stream, header.first_setting);
    vhcore::read_int32(stream, header.second_setting);
    if (!read_position_set(header.position_set, header.header_flag, stream)) return false;
    if (version >= 2)
        vhcore::read_string(stream, header.name);
    else
        header.name = vhcore::STRING();
    if (version >= 3) vhcore::read_int32(stream, header.style_id);
    return stream.is_good();
}

bool write_tactic_header(const TACTIC_HEADER& header, OUTPUT_STREAM& stream) {
    vhcore::write_uint8(stream, TACTIC_HEADER_VERSION);
    vhcore::write_int32(stream, header.first_setting);
    vhcore::write_int32(stream, header.second_setting);
    if (!write_position_set(header.position_set, header.header_flag, stream)) return false;
    vhcore::write_string(stream, header.name);
    vhcore::write_int32(stream, header.style_id);
    return stream.is_good();
}

bool read_tactic_body(TACTIC& tactic, INPUT_STREAM& stream) {
    // The marker is optional: without it its byte is the version's low byte.
    uint8_t first = 0;
    vhcore::read_uint8(stream, first);
    if (!stream.is_good()) return false;
    int16_t body_version = 0;
    if (first == TACTIC_BODY_MARKER) {
        vhcore::read_int16(stream, body_version);
    } else {
        uint8_t high = 0;
        vhcore::read_uint8(stream, high);
        body_version = static_cast<int16_t>(first | (high << 8));
    }
    uint8_t stamp[4] = {};
    vhcore::read_uint8(stream, stamp[0]);
    vhcore::read_uint8(stream, stamp[1]);
    if (body_version >= 37) {
        vhcore::read_uint8(stream, stamp[2]);
        vhcore::read_uint8(stream, stamp[3]);
    }
    if (!stream.is_good() || body_version < TACTIC_BODY_MINIMUM_VERSION) return false;

    vhcore::read_uint8(stream, tactic.built_flag);
    if (!stream.is_good()) return false;
    if (vhcore::read_string(stream, tactic.title) != vhcore::STREAM_STATUS_GOOD) return false;
    vhcore::read_uint8(stream, tactic.state_flag);
    if (!stream.is_good()) return false;
    for (vhcore::STRING& text : tactic.texts) {
        if (vhcore::read_string(stream, text) != vhcore::STREAM_STATUS_GOOD) return false;
    }
    if (!read_tactic_header(tactic.header, stream)) return false;
    for (TACTIC_PLAYER_SLOT& slot : tactic.slots) {
        if (!read_slot_record(slot, stream)) return false;
    }
    uint8_t lists_present = 0;
    vhcore::read_uint8(stream, lists_present);
    if (lists_present) {
        if (!read_slot_lists(tactic.slot_lists, stream, body_version)) return false;
        if (!read_code_lists(tactic.code_lists, stream, body_version)) return false;
    }
    if (!read_set_piece_block(tactic.routines, stream, body_version)) return false;
    if (!read_extra_block(tactic.extra, stream)) return false;
    tactic.header.header_stamp = CURRENT_VERSION_STAMP;
    tactic.slot_stamp = CURRENT_VERSION_STAMP;
    tactic.tactic_stamp = CURRENT_VERSION_STAMP;
    return stream.is_good();
}

bool write_tactic_body(const TACTIC& tactic, OUTPUT_STREAM& stream) {
    vhcore::write_uint8(stream, TACTIC_BODY_MARKER);
    vhcore::write_int16(stream, TACTIC_BODY_VERSION);
    for (const uint8_t byte : tactic.tactic_stamp.bytes) vhcore::write_uint8(stream, byte);
    vhcore::write_uint8(stream, tactic.built_flag);
    vhcore::write_string(stream, tactic.title);
    vhcore::write_uint8(stream, tactic.state_flag);
    for (const vhcore::STRING& text : tactic.texts) vhcore::write_string(stream, text);
    if (!stream.is_good() || !write_tactic_header(tactic.header, stream)) return false;
    for (const TACTIC_PLAYER_SLOT& slot : tactic.slots) {
        if (!write_slot_record(slot, stream)) return false;
    }
    const bool lists = !tactic.slot_lists.empty() || !tactic.code_lists.empty();
    vhcore::write_uint8(stream, lists ? 1 : 0);
    if (lists && (!write_slot_lists(tactic.slot_lists, stream) || !write_code_lists(tactic.code_lists, stream)))
        return false;
    if (!write_set_piece_block(tactic.routines, stream)) return false;
    return write_extra_block(tactic.extra, stream);
}

bool load_tactic_file(TACTIC& tactic, const vhcore::FILE_ITEM* folder, const vhcore::STRING& name) {
    if (!folder) return false;
    vhcore::DATA_FILE_HEADER record{};
    vhcore::default_data_file_header(record);
    vhcore::INPUT_STREAM_REFERENCE stream =
        vhcore::open_data_file_for_reading(record, folder, name, match_file_names().tactic_extension, 0);
    // Versions of 128 and above count as the whole word.
    if (!stream || record.version < TACTIC_FILE_VERSION) return false;
    return read_tactic_body(tactic, *stream);
}

bool save_tactic_file(const TACTIC& tactic, vhcore::FILE_ITEM* folder, const vhcore::STRING& name) {
    if (!folder) return false;
    vhcore::OUTPUT_STREAM_REFERENCE stream = vhcore::create_data_file_for_writing(
        folder, name, match_file_names().tactic_extension, TACTIC_FILE_VERSION, vhcore::OPEN_MODE_REPLACE);
    if (!stream || !write_tactic_body(tactic, *stream)) return false;
    return stream->flush() == vhcore::STREAM_STATUS_GOOD && stream->is_good();
}

bool read_strategy_body(STRATEGY_FILE& strategy, INPUT_STREAM& stream) {
    vhcore::read_uint16(stream, strategy.value);
    vhcore::read_int32(stream, strategy.style_id);
    return stream.is_good() && read_tactic_header(strategy.header, stream);
}

bool write_strategy_body(const STRATEGY_FILE& strategy, OUTPUT_STREAM& stream) {
    vhcore::write_uint16(stream, strategy.value);
    vhcore::write_int32(stream, strategy.style_id);
    return stream.is_good() && write_tactic_header(strategy.header, stream);
}

bool save_strategy_file(const STRATEGY_FILE& strategy, vhcore::FILE_ITEM* folder, const vhcore::STRING& name) {
    if (!folder) return false;
    vhcore::OUTPUT_STREAM_REFERENCE stream = vhcore::create_data_file_for_writing(
        folder, name, match_file_names().strategy_extension, 1, vhcore::OPEN_MODE_REPLACE);
    if (!stream || !write_strategy_body(strategy, *stream)) return false;
    return stream->flush() == vhcore::STREAM_STATUS_GOOD && stream->is_good();
}

}  // namespace vhmatch
