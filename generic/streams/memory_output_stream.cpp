#include "generic/streams/memory_output_stream.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace vhcore {

MEMORY_OUTPUT_STREAM::MEMORY_OUTPUT_STREAM(REFERENCE_COUNTER<MEMORY_BUFFER> buffer)
    : OUTPUT_STREAM(0), memory(std::move(buffer)) {}

int64_t MEMORY_OUTPUT_STREAM::get_size() const { return memory ? memory->get_size() : 0; }

int32_t MEMORY_OUTPUT_STREAM::seek(int64_t new_position) {
    if (new_position < 0 || new_position > get_size()) return STREAM_STATUS_NOT_POSSIBLE;
    position = new_position;
    status = STREAM_STATUS_GOOD;
    return STREAM_STATUS_GOOD;
}

int64_t MEMORY_OUTPUT_STREAM::write(const void* data, int64_t length) {
    if (length <= 0) return 0;
    if (length > get_size() - position) {
        int32_t grown = STREAM_STATUS_NOT_POSSIBLE;
        if (memory && memory->can_grow()) memory->grow(grown, position + length);
        if (grown != STREAM_STATUS_GOOD) status = STREAM_STATUS_SHORT_WRITE;
    }
    const int64_t count = std::min(length, std::max<int64_t>(0, get_size() - position));
    if (count > 0) {
        std::memcpy(static_cast<unsigned char*>(memory->get_writable_data()) + position, data,
                    static_cast<size_t>(count));
        position += count;
    }
    return count;
}

}  // namespace vhcore
