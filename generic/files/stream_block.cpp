#include "generic/files/stream_block.h"

namespace vhcore {

void STREAM_BLOCK_WRITER::write(const void* address, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(address);
    if (bytes == end_ && count_ != 0) {
        count_ += size;
    } else {
        flush();
        start_ = bytes;
        count_ = size;
    }
    end_ = bytes + size;
}

void STREAM_BLOCK_WRITER::flush() {
    if (count_ != 0 && stream_) stream_->write(start_, static_cast<int64_t>(count_));
    start_ = nullptr;
    count_ = 0;
    end_ = nullptr;
}

void STREAM_BLOCK_WRITER::flush_and_release() {
    flush();
    stream_.reset();
}

void STREAM_BLOCK_READER::read(void* address, size_t size) {
    auto* bytes = static_cast<uint8_t*>(address);
    if (bytes == end_ && count_ != 0) {
        count_ += size;
    } else {
        finish();
        start_ = bytes;
        count_ = size;
    }
    end_ = bytes + size;
}

void STREAM_BLOCK_READER::finish() {
    if (count_ != 0 && stream_) stream_->read(start_, static_cast<int64_t>(count_));
    start_ = nullptr;
    count_ = 0;
    end_ = nullptr;
}

void STREAM_BLOCK_READER::finish_and_release() {
    finish();
    stream_.reset();
}

}  // namespace vhcore
