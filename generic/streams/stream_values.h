#pragma once
// Numbers and texts on binary streams: every number least significant byte
// first, one write or read of its width; a text is an
// unsigned 32-bit byte length and the UTF-8 bytes. Each call answers the
// stream's `status` afterwards (0 = good) unless said otherwise.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "generic/core/string.h"
#include "generic/streams/stream.h"

namespace vhcore {

// Texts, record and list counts at or above this are refused.
constexpr uint32_t STREAM_ELEMENT_LIMIT = 134217728;  // 2^27

// The first `count` (at most 8) bytes of a buffer as a little-endian number,
// and a number's `count` low bytes into a buffer, for code that reads or
// writes many values in one stream call.
inline uint64_t load_little_endian(const uint8_t* bytes, size_t count) {
    // A width known here is one load on a little-endian machine.
    if constexpr (std::endian::native == std::endian::little) {
        if (__builtin_constant_p(count) && count <= 8) {
            uint64_t bits = 0;
            std::memcpy(&bits, bytes, count);
            return bits;
        }
    }
    uint64_t bits = 0;
    for (size_t i = 0; i < count; ++i) bits |= uint64_t{bytes[i]} << (8 * i);
    return bits;
}
inline void store_little_endian(uint8_t* bytes, uint64_t bits, size_t count) {
    if constexpr (std::endian::native == std::endian::little) {
        if (__builtin_constant_p(count) && count <= 8) {
            std::memcpy(bytes, &bits, count);
            return;
        }
    }
    for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<uint8_t>(bits >> (8 * i));
}

// One write of the value's width, least significant byte first.
template <class T>
inline void write_little_endian(OUTPUT_STREAM& stream, T value) {
    using U = std::make_unsigned_t<T>;
    const U bits = static_cast<U>(value);
    uint8_t bytes[sizeof(T)];
    for (size_t i = 0; i < sizeof(T); ++i) bytes[i] = static_cast<uint8_t>(bits >> (8 * i));
    stream.write(bytes, sizeof(T));
}

// One read of the value's width; bytes a short read did not deliver are 0.
template <class T>
inline T read_little_endian(INPUT_STREAM& stream) {
    using U = std::make_unsigned_t<T>;
    uint8_t bytes[sizeof(T)] = {};
    stream.read(bytes, sizeof(T));
    U bits = 0;
    for (size_t i = 0; i < sizeof(T); ++i) bits = static_cast<U>(bits | static_cast<U>(U(bytes[i]) << (8 * i)));
    return static_cast<T>(bits);
}

inline int32_t write_uint8(OUTPUT_STREAM& s, uint8_t v) { write_little_endian(s, v); return s.status; }
inline int32_t write_int8(OUTPUT_STREAM& s, int8_t v) { write_little_endian(s, v); return s.status; }
inline int32_t write_int16(OUTPUT_STREAM& s, int16_t v) { write_little_endian(s, v); return s.status; }
inline int32_t write_uint16(OUTPUT_STREAM& s, uint16_t v) { write_little_endian(s, v); return s.status; }
inline int32_t write_int32(OUTPUT_STREAM& s, int32_t v) { write_little_endian(s, v); return s.status; }
inline int32_t write_uint32(OUTPUT_STREAM& s, uint32_t v) { write_little_endian(s, v); return s.status; }
inline int32_t write_int64(OUTPUT_STREAM& s, int64_t v) { write_little_endian(s, v); return s.status; }
inline int32_t write_uint64(OUTPUT_STREAM& s, uint64_t v) { write_little_endian(s, v); return s.status; }
inline int32_t write_float(OUTPUT_STREAM& s, float v) { return write_uint32(s, std::bit_cast<uint32_t>(v)); }
inline int32_t write_double(OUTPUT_STREAM& s, double v) { return write_uint64(s, std::bit_cast<uint64_t>(v)); }
inline int32_t write_bool(OUTPUT_STREAM& s, bool v) { return write_uint8(s, v ? 1 : 0); }

inline int32_t read_uint8(INPUT_STREAM& s, uint8_t& v) { v = read_little_endian<uint8_t>(s); return s.status; }
inline int32_t read_int8(INPUT_STREAM& s, int8_t& v) { v = read_little_endian<int8_t>(s); return s.status; }
inline int32_t read_int16(INPUT_STREAM& s, int16_t& v) { v = read_little_endian<int16_t>(s); return s.status; }
inline int32_t read_uint16(INPUT_STREAM& s, uint16_t& v) { v = read_little_endian<uint16_t>(s); return s.status; }
inline int32_t read_int32(INPUT_STREAM& s, int32_t& v) { v = read_little_endian<int32_t>(s); return s.status; }
inline int32_t read_uint32(INPUT_STREAM& s, uint32_t& v) { v = read_little_endian<uint32_t>(s); return s.status; }
inline int32_t read_int64(INPUT_STREAM& s, int64_t& v) { v = read_little_endian<int64_t>(s); return s.status; }
inline int32_t read_uint64(INPUT_STREAM& s, uint64_t& v) { v = read_little_endian<uint64_t>(s); return s.status; }
inline int32_t read_float(INPUT_STREAM& s, float& v) {
    v = std::bit_cast<float>(read_little_endian<uint32_t>(s));
    return s.status;
}
inline int32_t read_double(INPUT_STREAM& s, double& v) {
    v = std::bit_cast<double>(read_little_endian<uint64_t>(s));
    return s.status;
}
// Any byte other than 0 reads as true.
int32_t read_bool(INPUT_STREAM& s, bool& v);

// A text too long for the format leaves its length and four zero bytes on
// the stream, sets `status` to 1 (so that a save cannot report success over
// an unreadable file) and answers 1.
int32_t write_string(OUTPUT_STREAM& stream, const STRING& text);
// A length at or above the limit sets `status` 1 and leaves `text` alone; a
// failed read gives the empty text. Texts read on the thread that owns the
// string-stream notify are folded through it.
int32_t read_string(INPUT_STREAM& stream, STRING& text);

}  // namespace vhcore
