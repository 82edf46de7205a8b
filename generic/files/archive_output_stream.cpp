#include "generic/files/archive_output_stream.h"

#include <utility>

namespace vhapplication {

using namespace vhcore;

ARCHIVE_OUTPUT_STREAM::ARCHIVE_OUTPUT_STREAM(OUTPUT_STREAM_REFERENCE wrapped_stream,
                                             REFERENCE_COUNTER<ARCHIVE_ITEM> entry, int32_t selector)
    : OUTPUT_STREAM_ADAPTER(std::move(wrapped_stream)), item(std::move(entry)), counter(selector) {
    start = wrapped ? wrapped->get_position() : STREAM_POSITION_UNKNOWN;
}

ARCHIVE_OUTPUT_STREAM::~ARCHIVE_OUTPUT_STREAM() {
    wrapped.reset();
    if (item && item->archive && item->archive->current_entry_stream == this) {
        item->archive->current_entry_stream = nullptr;
        item->archive->end_position = item->archive->get_stream_position();
    }
    item.reset();
}

int64_t ARCHIVE_OUTPUT_STREAM::get_size() const {
    const int64_t below = wrapped ? wrapped->get_size() : STREAM_SIZE_UNKNOWN;
    return below < 0 ? STREAM_SIZE_UNKNOWN : below - origin();
}

int64_t ARCHIVE_OUTPUT_STREAM::get_position() const {
    const int64_t below = wrapped ? wrapped->get_position() : STREAM_POSITION_UNKNOWN;
    return below < 0 ? STREAM_POSITION_UNKNOWN : below - origin();
}

int32_t ARCHIVE_OUTPUT_STREAM::seek(int64_t position) {
    // A negative position would reach the entries before this one.
    if (position < 0 || !wrapped) {
        status = STREAM_STATUS_NOT_POSSIBLE;
        return status;
    }
    status = wrapped->seek(position + origin());
    return status;
}

int64_t ARCHIVE_OUTPUT_STREAM::write(const void* buffer, int64_t length) {
    const int64_t accepted = OUTPUT_STREAM_ADAPTER::write(buffer, length);
    if (item && accepted > 0) {
        // Full 64-bit counts: an entry may exceed 2 GiB.
        if (counter == 0 || counter == 2) item->stored_size += accepted;
        if (counter == 1 || counter == 2) item->content_size += accepted;
    }
    return accepted;
}

}  // namespace vhapplication
