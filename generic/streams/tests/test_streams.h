#pragma once
// Streams over byte vectors for the adapter tests, with switches for the
// awkward cases (unknown position, refused seeks, short writes) and counters.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "generic/streams/stream.h"

namespace vhcore::testing {

inline std::vector<uint8_t> iota_bytes(size_t n, uint8_t first = 0) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(first + i);
    return v;
}

class BYTES_INPUT_STREAM : public INPUT_STREAM {
public:
    explicit BYTES_INPUT_STREAM(std::vector<uint8_t> bytes, uint32_t initial_flags = 0)
        : INPUT_STREAM(initial_flags), data(std::move(bytes)) {}
    int64_t get_size() const override { return knows_size ? static_cast<int64_t>(data.size()) : -1; }
    int64_t get_position() const override { return knows_position ? position : -2; }
    int32_t seek(int64_t p) override {
        ++seeks;
        if (refuse_seeks || p < 0 || p > static_cast<int64_t>(data.size())) return status = 1;
        position = p;
        return status = 0;
    }
    int64_t read(void* buffer, int64_t length) override {
        ++reads;
        const int64_t n = std::max<int64_t>(0, std::min<int64_t>(length, static_cast<int64_t>(data.size()) - position));
        if (n) std::memcpy(buffer, data.data() + position, static_cast<size_t>(n));
        position += n;
        if (n < length) status = STREAM_STATUS_SHORT_READ;
        return n;
    }

    std::vector<uint8_t> data;
    int64_t position = 0;
    bool knows_position = true;
    bool knows_size = true;
    bool refuse_seeks = false;
    int reads = 0;
    int seeks = 0;
};

class BYTES_OUTPUT_STREAM : public OUTPUT_STREAM {
public:
    explicit BYTES_OUTPUT_STREAM(uint32_t initial_flags = 0) : OUTPUT_STREAM(initial_flags) {}
    int64_t get_size() const override { return static_cast<int64_t>(data.size()); }
    int64_t get_position() const override { return knows_position ? position : -2; }
    int32_t seek(int64_t p) override {
        ++seeks;
        if (refuse_seeks || p < 0 || p > static_cast<int64_t>(data.size())) return status = 1;
        position = p;
        return status = 0;
    }
    int32_t flush() override {
        ++flushes;
        return 0;
    }
    int64_t write(const void* buffer, int64_t length) override {
        ++writes;
        int64_t n = length;
        if (accept_per_call >= 0) n = std::min(n, accept_per_call);
        if (!pretend) {
            if (static_cast<int64_t>(data.size()) < position + n) data.resize(static_cast<size_t>(position + n));
            if (n) std::memcpy(data.data() + position, buffer, static_cast<size_t>(n));
        }
        position += n;
        if (n < length) status = STREAM_STATUS_SHORT_WRITE;
        return n;
    }

    std::vector<uint8_t> data;
    int64_t position = 0;
    int64_t accept_per_call = -1;  // -1: everything
    bool pretend = false;          // count bytes without storing them
    bool knows_position = true;
    bool refuse_seeks = false;
    int writes = 0;
    int seeks = 0;
    int flushes = 0;
};

}  // namespace vhcore::testing
