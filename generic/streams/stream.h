#pragma once
// Binary streams. A stream either reads (INPUT_STREAM) or writes
// (OUTPUT_STREAM); adapters stack on one another, each holding a counted
// reference to the stream below. Nothing throws: operations set the stream's
// `status`, which callers test after a run of reads or writes.
#include <cstddef>
#include <cstdint>

#include "generic/core/reference_counted.h"

namespace vhcore {

// Status words.
constexpr int32_t STREAM_STATUS_GOOD = 0;
constexpr int32_t STREAM_STATUS_NOT_POSSIBLE = 1;
constexpr int32_t STREAM_STATUS_SHORT_READ = 0x736E6564;   // 'sned'
constexpr int32_t STREAM_STATUS_SHORT_WRITE = 0x736E6572;  // 'sner'

// Bits of `flags`.
constexpr uint32_t STREAM_FLAG_BYTE_SWAPPED = 1u << 0;
constexpr uint32_t STREAM_FLAG_STORAGE = 1u << 1;
constexpr uint32_t STREAM_FLAG_CARRIED = 1u << 2;
constexpr uint32_t STREAM_FLAG_COMPRESSED = 1u << 3;
constexpr uint32_t STREAM_FLAG_CLOSE_ON_RELEASE = 1u << 4;
constexpr uint32_t STREAM_FLAG_LITTLE_ENDIAN = 1u << 8;
// What an adapter takes over from the stream it wraps.
constexpr uint32_t STREAM_FLAGS_HANDED_DOWN = 0xF;

// Positions answered when unknown.
constexpr int64_t STREAM_SIZE_UNKNOWN = -1;
constexpr int64_t STREAM_POSITION_UNKNOWN = -2;

class STREAM : public REFERENCE_COUNTED<STREAM> {
public:
    // Bit 8 in `initial_flags` (little-endian data) clears bit 0.
    explicit STREAM(uint32_t initial_flags = 0)
        : flags(initial_flags & STREAM_FLAG_LITTLE_ENDIAN ? initial_flags & ~STREAM_FLAG_BYTE_SWAPPED : initial_flags) {}
    STREAM(const STREAM&) = delete;
    STREAM& operator=(const STREAM&) = delete;
    ~STREAM() override = default;

    virtual int64_t get_size() const { return STREAM_SIZE_UNKNOWN; }
    virtual int64_t get_position() const { return STREAM_POSITION_UNKNOWN; }
    // Absolute position from the stream's own origin; answers a status.
    virtual int32_t seek(int64_t) { return STREAM_STATUS_NOT_POSSIBLE; }
    // Position in the innermost stream of a stack; -2: same as get_position.
    virtual int64_t get_physical_position() const { return STREAM_POSITION_UNKNOWN; }

    bool is_good() const { return status == STREAM_STATUS_GOOD; }

    // Stream objects are small and many: they come from the size-indexed pools.
    static void* operator new(size_t size);
    static void operator delete(void* block, size_t size);

    uint32_t flags;
    int32_t status = STREAM_STATUS_GOOD;
};

class INPUT_STREAM : public STREAM {
public:
    using STREAM::STREAM;
    // Bytes delivered; fewer than `length` leaves 'sned' (or the code of the
    // stream below) in `status`.
    virtual int64_t read(void* buffer, int64_t length) = 0;
};

class OUTPUT_STREAM : public STREAM {
public:
    using STREAM::STREAM;
    // Status of pushing everything written so far to the bottom of the stack.
    virtual int32_t flush() = 0;
    // Bytes accepted; fewer than `length` leaves 'sner' (or the code of the
    // stream below) in `status`.
    virtual int64_t write(const void* buffer, int64_t length) = 0;
};

using INPUT_STREAM_REFERENCE = REFERENCE_COUNTER<INPUT_STREAM>;
using OUTPUT_STREAM_REFERENCE = REFERENCE_COUNTER<OUTPUT_STREAM>;

// Forwards every operation to the wrapped stream (which may be null).
class INPUT_STREAM_ADAPTER : public INPUT_STREAM {
public:
    explicit INPUT_STREAM_ADAPTER(INPUT_STREAM_REFERENCE wrapped_stream);
    int64_t get_size() const override;
    int64_t get_position() const override;
    int32_t seek(int64_t position) override;
    int64_t read(void* buffer, int64_t length) override;
    INPUT_STREAM* get_wrapped() const { return wrapped.get(); }

protected:
    INPUT_STREAM_REFERENCE wrapped;
};

class OUTPUT_STREAM_ADAPTER : public OUTPUT_STREAM {
public:
    explicit OUTPUT_STREAM_ADAPTER(OUTPUT_STREAM_REFERENCE wrapped_stream);
    int64_t get_size() const override;
    int64_t get_position() const override;
    int32_t seek(int64_t position) override;
    int64_t get_physical_position() const override;
    int32_t flush() override;
    int64_t write(const void* buffer, int64_t length) override;
    OUTPUT_STREAM* get_wrapped() const { return wrapped.get(); }

protected:
    OUTPUT_STREAM_REFERENCE wrapped;
};

}  // namespace vhcore
