#include "generic/files/archive_output_stream.h"

#include <algorithm>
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
        item->archive->write_cursor = item->archive->get_stream_position();
    }
    item.reset();
}

bool ARCHIVE_OUTPUT_STREAM::archive_closed() const {
    return item && item->archive && !item->archive->is_writable();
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
    if (position < 0 || !wrapped || archive_closed()) {
        status = STREAM_STATUS_NOT_POSSIBLE;
        return status;
    }
    status = wrapped->seek(position + origin());
    return status;
}

int32_t ARCHIVE_OUTPUT_STREAM::flush() {
    if (!wrote) return status;
    return OUTPUT_STREAM_ADAPTER::flush();
}

int64_t ARCHIVE_OUTPUT_STREAM::write(const void* buffer, int64_t length) {
    if (archive_closed()) {
        status = STREAM_STATUS_NOT_POSSIBLE;
        return 0;
    }
    const int64_t accepted = OUTPUT_STREAM_ADAPTER::write(buffer, length);
    if (length > 0) wrote = true;
    if (item && accepted > 0) {
        // The entry's extent: bytes written again after a seek back (an
        // archive written inside an archive rewrites its preamble) count
        // once. Full 64-bit counts: an entry may exceed 2 GiB.
        const int64_t end = get_position();
        if (counter == 0 || counter == 2) {
            item->stored_size = end >= 0 ? std::max(item->stored_size, end) : item->stored_size + accepted;
        }
        if (counter == 1 || counter == 2) {
            item->content_size = end >= 0 ? std::max(item->content_size, end) : item->content_size + accepted;
        }
    }
    // The stored layer sees the archive's own stream: a failure there means
    // the archive's bytes are incomplete.
    if (accepted < length && item && item->archive && (counter == 0 || counter == 2)) {
        item->archive->write_failed = true;
    }
    return accepted;
}

}  // namespace vhapplication
