#pragma once
// Records, log capture and byte helpers shared by the record-list tests.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "generic/core/string_builder.h"
#include "generic/logging/log_entry.h"
#include "generic/logging/log_manager.h"
#include "generic/logging/tests/log_capture.h"
#include "generic/streams/stream_values.h"

namespace vhcore::testing {

// 40 bytes: id, a field that data versions below 3 lack (-1 then), and 32
// bytes of the id's low byte.
struct RECORD40 {
    int32_t id = 0;
    int32_t extra = -1;

    bool write(OUTPUT_STREAM& s) const {
        write_int32(s, id);
        write_int32(s, extra);
        const std::string fill(32, static_cast<char>(id & 0xFF));
        s.write(fill.data(), 32);
        return s.is_good();
    }
    bool read(INPUT_STREAM& s, uint16_t version) {
        read_int32(s, id);
        if (version >= 3) {
            read_int32(s, extra);
        } else {
            extra = -1;
        }
        char fill[32];
        return s.read(fill, 32) == 32 && s.is_good();
    }
    bool operator==(const RECORD40&) const = default;
};

// The layout of RECORD40 in data version 2: 36 bytes, no extra field.
struct OLD_RECORD36 {
    int32_t id = 0;
    bool write(OUTPUT_STREAM& s) const {
        write_int32(s, id);
        const std::string fill(32, static_cast<char>(id & 0xFF));
        s.write(fill.data(), 32);
        return s.is_good();
    }
    bool read(INPUT_STREAM& s, uint16_t) {
        read_int32(s, id);
        char fill[32];
        return s.read(fill, 32) == 32 && s.is_good();
    }
};

inline int32_t i32_at(const std::string& bytes, size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(bytes.at(at + i))) << (8 * i);
    return static_cast<int32_t>(v);
}

inline std::string le32(int32_t value) {
    std::string out(4, '\0');
    for (size_t i = 0; i < 4; ++i) out[i] = static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF);
    return out;
}

inline std::string le32s(std::initializer_list<int32_t> values) {
    std::string out;
    for (int32_t v : values) out += le32(v);
    return out;
}

// The 8-byte data-file header: version 3, own byte order, the type code of
// the extension (".dat" is stored "tad."), the format version.
inline std::string header_bytes(const char* reversed_type, uint16_t version) {
    std::string out("\x03\x01", 2);
    out += std::string(reversed_type, 4);
    out += static_cast<char>(version & 0xFF);
    out += static_cast<char>(version >> 8);
    return out;
}

}  // namespace vhcore::testing
