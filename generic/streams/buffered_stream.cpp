#include "generic/streams/buffered_stream.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace vhcore {

namespace {

int64_t usable_capacity(int64_t capacity) { return capacity > 0 ? capacity : 1; }

}  // namespace

BUFFERED_INPUT_STREAM::BUFFERED_INPUT_STREAM(INPUT_STREAM_REFERENCE wrapped_stream, int64_t buffer_capacity)
    : INPUT_STREAM_ADAPTER(std::move(wrapped_stream)), capacity(usable_capacity(buffer_capacity)) {}

int64_t BUFFERED_INPUT_STREAM::get_position() const {
    const int64_t below = wrapped ? wrapped->get_position() : STREAM_POSITION_UNKNOWN;
    if (below < 0) return STREAM_POSITION_UNKNOWN;
    return below - (valid - cursor);
}

int64_t BUFFERED_INPUT_STREAM::refill() {
    if (!buffer) buffer = FIXED_BLOCK_MEMORY_BUFFER::create(capacity);
    const int64_t got = wrapped ? wrapped->read(buffer->get_writable_data(), capacity) : 0;
    cursor = 0;
    valid = got > 0 ? got : 0;
    status = STREAM_STATUS_GOOD;
    return valid;
}

int64_t BUFFERED_INPUT_STREAM::read(void* destination, int64_t length) {
    if (length <= 0) return 0;
    auto* out = static_cast<unsigned char*>(destination);
    int64_t delivered = 0;
    while (delivered < length) {
        if (cursor >= valid && refill() == 0) break;
        const int64_t take = std::min(length - delivered, valid - cursor);
        std::memcpy(out + delivered, static_cast<const unsigned char*>(buffer->get_data()) + cursor,
                    static_cast<size_t>(take));
        cursor += take;
        delivered += take;
    }
    if (delivered < length) status = STREAM_STATUS_SHORT_READ;
    return delivered;
}

int32_t BUFFERED_INPUT_STREAM::seek(int64_t position) {
    const int64_t below = wrapped ? wrapped->get_position() : STREAM_POSITION_UNKNOWN;
    if (below < 0) return STREAM_STATUS_NOT_POSSIBLE;
    // The buffer holds the bytes [below - valid, below).
    const int64_t held_from = below - valid;
    if (position >= held_from && position < below) {
        cursor = position - held_from;
        return STREAM_STATUS_GOOD;
    }
    status = wrapped->seek(position);
    if (status != STREAM_STATUS_GOOD) return status;
    cursor = valid = 0;
    return STREAM_STATUS_GOOD;
}

BUFFERED_OUTPUT_STREAM::BUFFERED_OUTPUT_STREAM(OUTPUT_STREAM_REFERENCE wrapped_stream, int64_t buffer_capacity)
    : OUTPUT_STREAM_ADAPTER(std::move(wrapped_stream)), capacity(usable_capacity(buffer_capacity)) {}

BUFFERED_OUTPUT_STREAM::~BUFFERED_OUTPUT_STREAM() { write_out_pending(); }

int64_t BUFFERED_OUTPUT_STREAM::get_size() const {
    const int64_t below = wrapped ? wrapped->get_size() : STREAM_SIZE_UNKNOWN;
    const int64_t position = get_position();
    if (position < 0) return below;
    return std::max(below, position);
}

int64_t BUFFERED_OUTPUT_STREAM::get_position() const {
    const int64_t below = wrapped ? wrapped->get_position() : STREAM_POSITION_UNKNOWN;
    if (below < 0) return STREAM_POSITION_UNKNOWN;
    return below + pending;
}

bool BUFFERED_OUTPUT_STREAM::write_out_pending() {
    if (pending == 0) return true;
    if (!wrapped) {
        status = STREAM_STATUS_SHORT_WRITE;
        return false;
    }
    const int64_t accepted = wrapped->write(buffer->get_data(), pending);
    status = wrapped->status;
    if (accepted >= pending) {
        pending = 0;
        return true;
    }
    // Keep only the bytes the stream below did not take, so that a later
    // attempt does not write the accepted ones a second time.
    if (accepted > 0) {
        auto* bytes = static_cast<unsigned char*>(buffer->get_writable_data());
        std::memmove(bytes, bytes + accepted, static_cast<size_t>(pending - accepted));
        pending -= accepted;
    }
    status = STREAM_STATUS_SHORT_WRITE;
    return false;
}

int32_t BUFFERED_OUTPUT_STREAM::seek(int64_t position) {
    if (!write_out_pending()) return STREAM_STATUS_NOT_POSSIBLE;
    return OUTPUT_STREAM_ADAPTER::seek(position);
}

int32_t BUFFERED_OUTPUT_STREAM::flush() {
    if (!write_out_pending()) return STREAM_STATUS_NOT_POSSIBLE;
    return OUTPUT_STREAM_ADAPTER::flush();
}

int64_t BUFFERED_OUTPUT_STREAM::write(const void* data, int64_t length) {
    if (length <= 0) return 0;
    if (!buffer) buffer = FIXED_BLOCK_MEMORY_BUFFER::create(capacity);
    auto* bytes = static_cast<unsigned char*>(buffer->get_writable_data());
    const auto* in = static_cast<const unsigned char*>(data);
    int64_t taken = 0;
    while (taken < length) {
        if (pending == capacity && !write_out_pending()) return taken;
        const int64_t take = std::min(length - taken, capacity - pending);
        std::memcpy(bytes + pending, in + taken, static_cast<size_t>(take));
        pending += take;
        taken += take;
    }
    return taken;
}

}  // namespace vhcore
