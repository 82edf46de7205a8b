#include "generic/streams/stream_values.h"

#include "generic/core/string_cache.h"
#include "generic/streams/stream_reading.h"

namespace vhcore {

int32_t read_bool(INPUT_STREAM& s, bool& v) {
    v = read_little_endian<uint8_t>(s) != 0;
    return s.status;
}

int32_t write_string(OUTPUT_STREAM& stream, const STRING& text) {
    const uint32_t length = static_cast<uint32_t>(text.length());
    write_uint32(stream, length);
    if (length < STREAM_ELEMENT_LIMIT) {
        if (length > 0) stream.write(text.c_str(), length);
        return stream.status;
    }
    // Keep the layout readers expect, but fail the stream: the text is lost.
    write_uint32(stream, 0);
    stream.status = STREAM_STATUS_NOT_POSSIBLE;
    return STREAM_STATUS_NOT_POSSIBLE;
}

int32_t read_string(INPUT_STREAM& stream, STRING& text) {
    uint32_t length = 0;
    read_uint32(stream, length);
    if (length >= STREAM_ELEMENT_LIMIT) {
        stream.status = STREAM_STATUS_NOT_POSSIBLE;
        return STREAM_STATUS_NOT_POSSIBLE;
    }
    if (stream.status != STREAM_STATUS_GOOD || length == 0) {
        text.clear();
        return stream.status;
    }
    // Checked against what the stream can still deliver: a corrupt length
    // never sizes a block larger than the data.
    read_sized_string(stream, length, text);
    if (stream.status == STREAM_STATUS_GOOD) fold_read_string(text);
    return stream.status;
}

}  // namespace vhcore
