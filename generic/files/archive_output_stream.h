#pragma once
// Output stream of one packed-archive entry: counts what passes through it
// into the entry's sizes. The archive writer stacks them so that the lowest
// (selector 0) sees the stored bytes, the highest (selector 1) the bytes as
// the caller wrote them; an entry stored plain has one stream, selector 2.
// A size counts up to the furthest position written.
#include "generic/files/archive_item.h"
#include "generic/streams/stream.h"

namespace vhapplication {

class ARCHIVE_OUTPUT_STREAM : public vhcore::OUTPUT_STREAM_ADAPTER {
public:
    // Selectors: 0 stored size, 1 content size, 2 both; others count nothing.
    ARCHIVE_OUTPUT_STREAM(vhcore::OUTPUT_STREAM_REFERENCE wrapped_stream, vhcore::REFERENCE_COUNTER<ARCHIVE_ITEM> entry,
                          int32_t selector);
    // Lets the layers below finish first, then records where the next entry
    // starts when this is the archive's current entry stream.
    ~ARCHIVE_OUTPUT_STREAM() override;
    int64_t get_size() const override;
    int64_t get_position() const override;
    int32_t seek(int64_t position) override;
    // Nothing written yet: nothing to push (a compressor below may refuse to
    // flush before its first byte).
    int32_t flush() override;
    // Refused once the archive was finished: the directory lies behind.
    int64_t write(const void* buffer, int64_t length) override;

protected:
    // `start`, with an unknown start taken as 0.
    int64_t origin() const { return start == vhcore::STREAM_POSITION_UNKNOWN ? 0 : start; }
    bool archive_closed() const;

    vhcore::REFERENCE_COUNTER<ARCHIVE_ITEM> item;
    int32_t counter;
    int64_t start;
    bool wrote = false;
};

}  // namespace vhapplication
