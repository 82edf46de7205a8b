#pragma once
// Streams over a byte vector for tests: the output side collects what is
// written, the input side knows its size and reports 'sned' at the end.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "generic/streams/stream.h"

namespace vhcore::testing {

using BYTES = std::vector<uint8_t>;

class BYTE_OUTPUT_STREAM : public OUTPUT_STREAM {
public:
    int32_t flush() override { return status; }
    int64_t write(const void* buffer, int64_t length) override {
        const auto* p = static_cast<const uint8_t*>(buffer);
        bytes.insert(bytes.end(), p, p + length);
        return length;
    }
    int64_t get_size() const override { return static_cast<int64_t>(bytes.size()); }
    int64_t get_position() const override { return static_cast<int64_t>(bytes.size()); }
    BYTES bytes;
};

class BYTE_INPUT_STREAM : public INPUT_STREAM {
public:
    explicit BYTE_INPUT_STREAM(BYTES data) : bytes(std::move(data)) {}
    int64_t read(void* buffer, int64_t length) override {
        const int64_t n = std::min<int64_t>(length, static_cast<int64_t>(bytes.size()) - position);
        if (n > 0) std::memcpy(buffer, bytes.data() + position, static_cast<size_t>(n));
        position += std::max<int64_t>(n, 0);
        if (n < length) status = STREAM_STATUS_SHORT_READ;
        return std::max<int64_t>(n, 0);
    }
    int64_t get_size() const override { return static_cast<int64_t>(bytes.size()); }
    int64_t get_position() const override { return position; }
    BYTES bytes;
    int64_t position = 0;
};

}  // namespace vhcore::testing
