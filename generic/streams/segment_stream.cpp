#include "generic/streams/segment_stream.h"

#include <algorithm>
#include <utility>

namespace vhcore {

SEGMENT_INPUT_STREAM::SEGMENT_INPUT_STREAM(INPUT_STREAM_REFERENCE wrapped_stream, int64_t window_start,
                                           int64_t window_length)
    : INPUT_STREAM_ADAPTER(std::move(wrapped_stream)), start(window_start), length(window_length) {}

int64_t SEGMENT_INPUT_STREAM::get_size() const {
    if (length != -1) return length;
    const int64_t below = wrapped ? wrapped->get_size() : STREAM_SIZE_UNKNOWN;
    return below < 0 ? STREAM_SIZE_UNKNOWN : below - start;
}

int32_t SEGMENT_INPUT_STREAM::seek(int64_t new_position) {
    // Only positions inside the window; its end itself is refused.
    if (new_position < 0 || (length != -1 && new_position >= length) || !wrapped) {
        status = STREAM_STATUS_NOT_POSSIBLE;
        return status;
    }
    status = wrapped->seek(start + new_position);
    if (status == STREAM_STATUS_GOOD) position = new_position;
    return status;
}

int64_t SEGMENT_INPUT_STREAM::read(void* buffer, int64_t asked) {
    if (asked <= 0) return 0;
    if (!wrapped) {
        status = STREAM_STATUS_SHORT_READ;
        return 0;
    }
    const int64_t allowed = length == -1 ? asked : std::min(asked, std::max<int64_t>(0, length - position));
    const int64_t below = wrapped->get_position();
    if (below >= 0 && below != start + position) {
        // Someone else moved the stream: come back, and read nothing from
        // the wrong place when that is not possible.
        status = wrapped->seek(start + position);
        if (status != STREAM_STATUS_GOOD) return 0;
    }
    const int64_t delivered = allowed > 0 ? wrapped->read(buffer, allowed) : 0;
    if (allowed > 0) status = wrapped->status;
    position += delivered;
    if (delivered < asked) status = STREAM_STATUS_SHORT_READ;
    return delivered;
}

SEGMENT_OUTPUT_STREAM::SEGMENT_OUTPUT_STREAM(OUTPUT_STREAM_REFERENCE wrapped_stream, int64_t origin)
    : OUTPUT_STREAM_ADAPTER(std::move(wrapped_stream)), start(origin) {
    const int64_t below = wrapped ? wrapped->get_position() : STREAM_POSITION_UNKNOWN;
    position = below >= 0 ? below - start : 0;
}

int64_t SEGMENT_OUTPUT_STREAM::get_size() const {
    const int64_t below = wrapped ? wrapped->get_size() : STREAM_SIZE_UNKNOWN;
    return below < 0 ? STREAM_SIZE_UNKNOWN : below - start;
}

int32_t SEGMENT_OUTPUT_STREAM::seek(int64_t new_position) {
    // A negative position would reach the bytes before the window.
    if (new_position < 0 || !wrapped) {
        status = STREAM_STATUS_NOT_POSSIBLE;
        return status;
    }
    status = wrapped->seek(new_position + start);
    if (status == STREAM_STATUS_GOOD) position = new_position;
    return status;
}

int64_t SEGMENT_OUTPUT_STREAM::write(const void* buffer, int64_t length) {
    if (length <= 0) return 0;
    if (!wrapped) {
        status = STREAM_STATUS_SHORT_WRITE;
        return 0;
    }
    if (wrapped->get_position() != start + position) {
        const int32_t moved = wrapped->seek(start + position);
        if (moved != STREAM_STATUS_GOOD) {
            status = moved;
            return 0;
        }
    }
    const int64_t accepted = wrapped->write(buffer, length);
    status = wrapped->status;
    position += accepted;
    return accepted;
}

}  // namespace vhcore
