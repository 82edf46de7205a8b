#pragma once
// Buffering adapters. Their buffers come from the shared block allocator on
// the first read or write, so a stream that is never used costs no buffer.
#include "generic/streams/memory_buffer.h"
#include "generic/streams/stream.h"

namespace vhcore {

class BUFFERED_INPUT_STREAM : public INPUT_STREAM_ADAPTER {
public:
    BUFFERED_INPUT_STREAM(INPUT_STREAM_REFERENCE wrapped_stream, int64_t buffer_capacity);
    int64_t get_position() const override;
    int32_t seek(int64_t position) override;
    int64_t read(void* buffer, int64_t length) override;
    int64_t get_capacity() const { return capacity; }

protected:
    // Reads up to `capacity` bytes from the wrapped stream; answers the count.
    int64_t refill();

    int64_t cursor = 0;  // next unread byte in the buffer
    int64_t valid = 0;   // bytes held in the buffer
    REFERENCE_COUNTER<FIXED_BLOCK_MEMORY_BUFFER> buffer;
    int64_t capacity;
};

class BUFFERED_OUTPUT_STREAM : public OUTPUT_STREAM_ADAPTER {
public:
    BUFFERED_OUTPUT_STREAM(OUTPUT_STREAM_REFERENCE wrapped_stream, int64_t buffer_capacity);
    // Writes out what is pending; does not flush the stream below.
    ~BUFFERED_OUTPUT_STREAM() override;
    int64_t get_size() const override;
    int64_t get_position() const override;
    int32_t seek(int64_t position) override;
    int32_t flush() override;
    int64_t write(const void* data, int64_t length) override;
    int64_t get_capacity() const { return capacity; }
    int64_t get_pending() const { return pending; }

protected:
    // Hands the pending bytes to the wrapped stream; false on a short write.
    bool write_out_pending();

    REFERENCE_COUNTER<FIXED_BLOCK_MEMORY_BUFFER> buffer;
    int64_t pending = 0;
    int64_t capacity;
};

}  // namespace vhcore
