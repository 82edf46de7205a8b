#pragma once
// Reading and writing fields as they lie in memory, little-endian: the
// shared steps of the match statistics writers and readers.
#include <cstddef>
#include <cstdint>

#include "generic/streams/stream_values.h"

namespace vhmatchshared::stream_fields {

template <class T>
inline void put(vhcore::OUTPUT_STREAM& stream, T value) {
    vhcore::write_little_endian(stream, value);
}

inline void put(vhcore::OUTPUT_STREAM& stream, float value) { vhcore::write_float(stream, value); }

template <size_t N>
inline void put_bytes(vhcore::OUTPUT_STREAM& stream, const uint8_t (&bytes)[N], size_t count = N) {
    stream.write(bytes, static_cast<int64_t>(count < N ? count : N));
}

// A tag byte, then the id.
inline void put_id64(vhcore::OUTPUT_STREAM& stream, uint64_t id) {
    put<uint8_t>(stream, 1);
    put<uint64_t>(stream, id);
}

inline void put_id32(vhcore::OUTPUT_STREAM& stream, int32_t id) {
    put<uint8_t>(stream, 2);
    put<int32_t>(stream, id);
}

template <class T>
inline void get(vhcore::INPUT_STREAM& stream, T& value) {
    value = vhcore::read_little_endian<T>(stream);
}

inline void get(vhcore::INPUT_STREAM& stream, float& value) { vhcore::read_float(stream, value); }

template <size_t N>
inline void get_bytes(vhcore::INPUT_STREAM& stream, uint8_t (&bytes)[N], size_t count = N) {
    stream.read(bytes, static_cast<int64_t>(count < N ? count : N));
}

inline void get_id64(vhcore::INPUT_STREAM& stream, uint64_t& id) {
    uint8_t tag = 0;
    get(stream, tag);
    get(stream, id);
}

inline void get_id32(vhcore::INPUT_STREAM& stream, int32_t& id) {
    uint8_t tag = 0;
    get(stream, tag);
    get(stream, id);
}

}  // namespace vhmatchshared::stream_fields
