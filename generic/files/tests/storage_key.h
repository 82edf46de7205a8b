#pragma once
// The key that the object-storage tests, benchmarks and fuzz target store
// their objects under: a group and a year.
#include <cstdint>

#include "generic/streams/stream.h"
#include "generic/streams/stream_values.h"

namespace vhcore::testing {

struct STORAGE_KEY {
    uint32_t group = 0xFFFFFFFFu;
    uint16_t year = 0;
    bool operator==(const STORAGE_KEY&) const = default;
    bool write(OUTPUT_STREAM& s) const {
        write_uint32(s, group);
        return write_uint16(s, year) == 0;
    }
    bool read(INPUT_STREAM& s) {
        read_uint32(s, group);
        return read_uint16(s, year) == 0;
    }
};

}  // namespace vhcore::testing
