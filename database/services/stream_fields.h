#pragma once
// Field-by-field stream forms: each read stores its field only when the
// stream delivered it, so a failed read leaves the field and every field
// after it unchanged.
#include <cstdint>
#include <type_traits>

#include "database/records/record_reference.h"
#include "generic/dates/game/game_date.h"
#include "generic/streams/stream_values.h"

namespace db {

template <class T>
bool read_field(vhcore::INPUT_STREAM& stream, T& field) {
    static_assert(std::is_integral_v<T> || std::is_floating_point_v<T>);
    T value{};
    if constexpr (std::is_same_v<T, float>) {
        vhcore::read_float(stream, value);
    } else {
        value = vhcore::read_little_endian<T>(stream);
    }
    if (!stream.is_good()) return false;
    field = value;
    return true;
}

template <class T>
bool write_field(vhcore::OUTPUT_STREAM& stream, T value) {
    static_assert(std::is_integral_v<T> || std::is_floating_point_v<T>);
    if constexpr (std::is_same_v<T, float>) {
        vhcore::write_float(stream, value);
    } else {
        vhcore::write_little_endian(stream, value);
    }
    return stream.is_good();
}

inline bool read_date(vhcore::INPUT_STREAM& stream, cvdate::VH_DATE& date) {
    cvdate::VH_DATE value;
    if (!value.read(stream)) return false;
    date = value;
    return true;
}

// Unique id, then random id (a stored 0 reads as the unique id).
inline bool read_key(vhcore::INPUT_STREAM& stream, RECORD_KEY& key) {
    RECORD_KEY value;
    if (!read_record_key(value, stream)) return false;
    key = value;
    return true;
}

inline bool write_key(vhcore::OUTPUT_STREAM& stream, RECORD_KEY key) { return write_record_key_fields(key, stream); }

}  // namespace db
