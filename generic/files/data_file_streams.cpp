#include "generic/files/data_file_streams.h"

#include "generic/streams/buffered_stream.h"
#include "generic/streams/segment_stream.h"

namespace vhcore {

namespace {

constexpr uint8_t HEADER_VERSION_WRITTEN = 3;

template <class T>
T read_little_endian(INPUT_STREAM& stream) {
    unsigned char bytes[sizeof(T)] = {};
    stream.read(bytes, sizeof(T));
    T value = 0;
    for (size_t i = 0; i < sizeof(T); ++i) value = static_cast<T>(value | static_cast<T>(T(bytes[i]) << (8 * i)));
    return value;
}

template <class T>
void write_little_endian(OUTPUT_STREAM& stream, T value) {
    unsigned char bytes[sizeof(T)];
    for (size_t i = 0; i < sizeof(T); ++i) bytes[i] = static_cast<unsigned char>(value >> (8 * i));
    stream.write(bytes, sizeof(T));
}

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

}  // namespace vhcore
