#pragma once
// Writes into a memory buffer, growing it when the buffer can grow.
#include "generic/streams/memory_buffer.h"
#include "generic/streams/stream.h"

namespace vhcore {

class MEMORY_OUTPUT_STREAM : public OUTPUT_STREAM {
public:
    explicit MEMORY_OUTPUT_STREAM(REFERENCE_COUNTER<MEMORY_BUFFER> buffer);
    // The buffer's size (its capacity, not the bytes written).
    int64_t get_size() const override;
    int64_t get_position() const override { return position; }
    int32_t seek(int64_t new_position) override;
    int32_t flush() override { return STREAM_STATUS_GOOD; }
    int64_t write(const void* data, int64_t length) override;
    MEMORY_BUFFER* get_memory() const { return memory.get(); }

protected:
    REFERENCE_COUNTER<MEMORY_BUFFER> memory;
    int64_t position = 0;
};

}  // namespace vhcore
