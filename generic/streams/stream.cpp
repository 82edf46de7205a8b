#include "generic/streams/stream.h"

#include <utility>

#include "generic/memory/size_class_allocator.h"

namespace vhcore {

namespace {

uint32_t handed_down(const STREAM* wrapped) { return wrapped ? wrapped->flags & STREAM_FLAGS_HANDED_DOWN : 0; }

}  // namespace

void* STREAM::operator new(size_t size) { return stl_pool_allocate_multi_threaded(size); }
void STREAM::operator delete(void* block, size_t size) { stl_pool_free_multi_threaded(block, size); }

INPUT_STREAM_ADAPTER::INPUT_STREAM_ADAPTER(INPUT_STREAM_REFERENCE wrapped_stream)
    : INPUT_STREAM(handed_down(wrapped_stream.get())), wrapped(std::move(wrapped_stream)) {}

int64_t INPUT_STREAM_ADAPTER::get_size() const { return wrapped ? wrapped->get_size() : STREAM_SIZE_UNKNOWN; }

int64_t INPUT_STREAM_ADAPTER::get_position() const {
    return wrapped ? wrapped->get_position() : STREAM_POSITION_UNKNOWN;
}

int32_t INPUT_STREAM_ADAPTER::seek(int64_t position) {
    if (!wrapped) return STREAM_STATUS_NOT_POSSIBLE;
    status = wrapped->seek(position);
    return status;
}

int64_t INPUT_STREAM_ADAPTER::read(void* buffer, int64_t length) {
    if (!wrapped) {
        // Nothing below: nothing delivered, and a wanted byte is a short read.
        if (length > 0) status = STREAM_STATUS_SHORT_READ;
        return 0;
    }
    const int64_t delivered = wrapped->read(buffer, length);
    status = wrapped->status;
    return delivered;
}

OUTPUT_STREAM_ADAPTER::OUTPUT_STREAM_ADAPTER(OUTPUT_STREAM_REFERENCE wrapped_stream)
    : OUTPUT_STREAM(handed_down(wrapped_stream.get())), wrapped(std::move(wrapped_stream)) {}

int64_t OUTPUT_STREAM_ADAPTER::get_size() const { return wrapped ? wrapped->get_size() : STREAM_SIZE_UNKNOWN; }

int64_t OUTPUT_STREAM_ADAPTER::get_position() const {
    return wrapped ? wrapped->get_position() : STREAM_POSITION_UNKNOWN;
}

int32_t OUTPUT_STREAM_ADAPTER::seek(int64_t position) {
    if (!wrapped) return STREAM_STATUS_NOT_POSSIBLE;
    status = wrapped->seek(position);
    return status;
}

int64_t OUTPUT_STREAM_ADAPTER::get_physical_position() const {
    if (!wrapped) return STREAM_POSITION_UNKNOWN;
    const int64_t physical = wrapped->get_physical_position();
    return physical == STREAM_POSITION_UNKNOWN ? wrapped->get_position() : physical;
}

int32_t OUTPUT_STREAM_ADAPTER::flush() {
    if (!wrapped) return STREAM_STATUS_NOT_POSSIBLE;
    const int32_t result = wrapped->flush();
    status = wrapped->status;
    return result;
}

int64_t OUTPUT_STREAM_ADAPTER::write(const void* buffer, int64_t length) {
    if (!wrapped) {
        if (length > 0) status = STREAM_STATUS_SHORT_WRITE;
        return 0;
    }
    const int64_t accepted = wrapped->write(buffer, length);
    status = wrapped->status;
    return accepted;
}

}  // namespace vhcore
