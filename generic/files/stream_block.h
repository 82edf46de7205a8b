#pragma once
// Coalescing block transfers: values at adjacent addresses (the fields of a
// struct, the elements of an array) reach the stream as one read or write.
// A value is remembered as a memory range, not copied: its memory must stay
// valid, and for the reader untouched, until the range is flushed/finished.
#include <cstddef>
#include <cstdint>
#include <utility>

#include "generic/streams/stream.h"

namespace vhcore {

class STREAM_BLOCK_WRITER {
public:
    explicit STREAM_BLOCK_WRITER(OUTPUT_STREAM_REFERENCE output) : stream_(std::move(output)) {}
    ~STREAM_BLOCK_WRITER() { flush(); }
    STREAM_BLOCK_WRITER(const STREAM_BLOCK_WRITER&) = delete;
    STREAM_BLOCK_WRITER& operator=(const STREAM_BLOCK_WRITER&) = delete;

    // Extends the pending range when the value starts where it ends;
    // otherwise writes the pending range and starts a new one.
    void write(const void* address, size_t size);
    template <class T>
    void write_value(const T& value) {
        write(&value, sizeof(T));
    }
    // Writes the pending range in one call.
    void flush();
    void flush_and_release();
    OUTPUT_STREAM* get_stream() const { return stream_.get(); }

private:
    OUTPUT_STREAM_REFERENCE stream_;
    const uint8_t* start_ = nullptr;
    size_t count_ = 0;
    const uint8_t* end_ = nullptr;
};

class STREAM_BLOCK_READER {
public:
    explicit STREAM_BLOCK_READER(INPUT_STREAM_REFERENCE input) : stream_(std::move(input)) {}
    ~STREAM_BLOCK_READER() { finish(); }
    STREAM_BLOCK_READER(const STREAM_BLOCK_READER&) = delete;
    STREAM_BLOCK_READER& operator=(const STREAM_BLOCK_READER&) = delete;

    // As the writer: the bytes arrive when the range is finished.
    void read(void* address, size_t size);
    template <class T>
    void read_value(T& value) {
        read(&value, sizeof(T));
    }
    // Reads the pending range in one call.
    void finish();
    void finish_and_release();
    INPUT_STREAM* get_stream() const { return stream_.get(); }

private:
    INPUT_STREAM_REFERENCE stream_;
    uint8_t* start_ = nullptr;
    size_t count_ = 0;
    uint8_t* end_ = nullptr;
};

}  // namespace vhcore
