#include "generic/files/data_file_streams.h"

#include "generic/streams/buffered_stream.h"
#include "generic/streams/segment_stream.h"
#include "generic/streams/stream_values.h"

namespace vhcore {

namespace {

constexpr uint8_t HEADER_VERSION_WRITTEN = 3;

}  // namespace

INPUT_STREAM_REFERENCE read_data_file_header(DATA_FILE_HEADER& record, const INPUT_STREAM_REFERENCE& stream,
                                             uint32_t expected_type, uint16_t expected_version) {
    if (!stream) return {};
    INPUT_STREAM& in = *stream;
    const uint8_t header_version = read_little_endian<uint8_t>(in);
    if (in.status != STREAM_STATUS_GOOD || header_version <= 1) return {};

    record.flag_byte = read_little_endian<uint8_t>(in);
    if (record.flag_byte == 0) {
        in.flags |= STREAM_FLAG_BYTE_SWAPPED;
    } else {
        in.flags &= ~STREAM_FLAG_BYTE_SWAPPED;
    }
    record.type_code = read_little_endian<uint32_t>(in);
    record.version = read_little_endian<uint16_t>(in);
    // Counted from the header itself, so a record used before cannot shift it.
    record.header_length = 8;
    if (header_version == 2) {
        read_little_endian<uint8_t>(in);
        record.header_length = 9;
    }

    if (in.status != STREAM_STATUS_GOOD) return {};
    if (expected_version != 0 && expected_version != record.version) return {};
    if (expected_type != DATA_FILE_TYPE_ANY && expected_type != record.type_code) return {};

    const int64_t size = in.get_size();
    const int64_t data_length = size < 0 ? -1 : (size > record.header_length ? size - record.header_length : 0);
    INPUT_STREAM_REFERENCE segment(new SEGMENT_INPUT_STREAM(stream, record.header_length, data_length));
    return INPUT_STREAM_REFERENCE(new BUFFERED_INPUT_STREAM(segment, DATA_FILE_READ_BUFFER_SIZE));
}

OUTPUT_STREAM_REFERENCE write_data_file_header(DATA_FILE_HEADER& record, const OUTPUT_STREAM_REFERENCE& stream,
                                               uint32_t type_code, uint16_t version, bool append, bool no_buffer) {
    if (!stream) return {};
    OUTPUT_STREAM& out = *stream;
    if (!append || out.get_position() == 0) {
        record.flag_byte = (out.flags & STREAM_FLAG_BYTE_SWAPPED) ? 0 : 1;
        record.type_code = type_code;
        record.version = version;
        write_little_endian<uint8_t>(out, HEADER_VERSION_WRITTEN);
        write_little_endian<uint8_t>(out, record.flag_byte);
        write_little_endian<uint32_t>(out, record.type_code);
        write_little_endian<uint16_t>(out, record.version);
        record.header_length = 8;
        if (out.status != STREAM_STATUS_GOOD) return {};
    }
    OUTPUT_STREAM_REFERENCE segment(new SEGMENT_OUTPUT_STREAM(stream, record.header_length));
    if (no_buffer) return segment;
    return OUTPUT_STREAM_REFERENCE(new BUFFERED_OUTPUT_STREAM(segment, DATA_FILE_WRITE_BUFFER_SIZE));
}

namespace {

void set_byte_order(STREAM& stream, uint8_t flag_byte) {
    if (flag_byte == 0) {
        stream.flags |= STREAM_FLAG_BYTE_SWAPPED;
    } else {
        stream.flags &= ~STREAM_FLAG_BYTE_SWAPPED;
    }
}

}  // namespace

uint32_t data_file_type_code(SYMBOL type) {
    const std::string_view text = type.get_name().view();
    uint32_t code = 0;
    for (size_t i = 0; i < 4; ++i) code = (code << 8) | (i < text.size() ? static_cast<uint8_t>(text[i]) : 0x20u);
    return code;
}

INPUT_STREAM_REFERENCE open_input_data_stream(const INPUT_STREAM_REFERENCE& stream, uint32_t expected_type,
                                              uint16_t expected_version) {
    DATA_FILE_HEADER record{};
    return read_data_file_header(default_data_file_header(record), stream, expected_type, expected_version);
}

INPUT_STREAM_REFERENCE open_item_data_file(DATA_FILE_HEADER& record, FILE_ITEM* item, uint16_t expected_version) {
    if (!item) return {};
    return read_data_file_header(record, item->open_input_stream(), data_file_type_code(item->get_extension()),
                                 expected_version);
}

INPUT_STREAM_REFERENCE open_data_file_for_reading(DATA_FILE_HEADER& record, const FILE_ITEM* folder,
                                                  const STRING& name, SYMBOL type, uint16_t expected_version) {
    if (!folder) return {};
    const FILE_ITEM_REFERENCE child = folder->get_child(name, type);
    if (!child) return {};
    return read_data_file_header(record, child->open_input_stream(), data_file_type_code(type), expected_version);
}

INPUT_STREAM_REFERENCE open_input_data_file(const FILE_ITEM* folder, const STRING& name, SYMBOL type,
                                            uint16_t expected_version) {
    DATA_FILE_HEADER record{};
    return open_data_file_for_reading(default_data_file_header(record), folder, name, type, expected_version);
}

OUTPUT_STREAM_REFERENCE open_data_file_output_stream(DATA_FILE_HEADER& record, FILE_ITEM* item, uint16_t version,
                                                     int32_t mode) {
    if (!item) return {};
    uint8_t flag_byte = 1;
    if (mode == OPEN_MODE_KEEP) {
        DATA_FILE_HEADER existing = record;
        if (open_item_data_file(existing, item, version)) {
            flag_byte = existing.flag_byte;
            record = existing;
        } else if (item->get_size() != 0) {
            // Contents of another type or version, or a damaged header:
            // appending must not wipe them.
            return {};
        } else {
            mode = OPEN_MODE_REPLACE;
        }
    }
    OUTPUT_STREAM_REFERENCE output = item->open_output_stream(mode);
    if (!output) return {};
    set_byte_order(*output, flag_byte);
    return write_data_file_header(record, output, data_file_type_code(item->get_extension()), version,
                                  mode != OPEN_MODE_REPLACE, false);
}

OUTPUT_STREAM_REFERENCE create_data_file_for_writing(FILE_ITEM* folder, const STRING& name, SYMBOL type,
                                                     uint16_t version, int32_t mode) {
    if (!folder) return {};
    const FILE_ITEM_REFERENCE child = folder->create_child(name, type);
    if (!child) return {};
    DATA_FILE_HEADER record{};
    return open_data_file_output_stream(default_data_file_header(record), child.get(), version, mode);
}

int32_t open_data_file_for_read_write(DATA_FILE_HEADER& record, INPUT_STREAM_REFERENCE& input,
                                      OUTPUT_STREAM_REFERENCE& output, FILE_ITEM* folder, const STRING& name,
                                      SYMBOL type, uint16_t version, int32_t mode) {
    input.reset();
    output.reset();
    if (!folder) return 1;
    uint8_t flag_byte = 1;
    if (mode == OPEN_MODE_KEEP) {
        DATA_FILE_HEADER existing = record;
        if (open_data_file_for_reading(existing, folder, name, type, version)) {
            flag_byte = existing.flag_byte;
            record = existing;
        } else {
            mode = OPEN_MODE_REPLACE;
        }
    }
    if (folder->create_child_read_write_streams(name, type, input, output, mode) != 0 || !input || !output) {
        input.reset();
        output.reset();
        return 1;
    }
    set_byte_order(*input, flag_byte);
    set_byte_order(*output, flag_byte);
    OUTPUT_STREAM_REFERENCE payload =
        write_data_file_header(record, output, data_file_type_code(type), version, mode != OPEN_MODE_REPLACE, true);
    if (!payload) {
        input.reset();
        output.reset();
        return 1;
    }
    output = payload;
    input = INPUT_STREAM_REFERENCE(new SEGMENT_INPUT_STREAM(input, record.header_length, -1));
    return 0;
}

int32_t open_read_write_data_file(INPUT_STREAM_REFERENCE& input, OUTPUT_STREAM_REFERENCE& output, FILE_ITEM* folder,
                                  const STRING& name, SYMBOL type, uint16_t version, int32_t mode) {
    DATA_FILE_HEADER record{};
    return open_data_file_for_read_write(default_data_file_header(record), input, output, folder, name, type, version,
                                         mode);
}

}  // namespace vhcore
