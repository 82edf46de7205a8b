#include "generic/object/typed_stream.h"

#include <algorithm>
#include <utility>

#include "generic/object/property_record.h"
#include "generic/object/typed_traits.h"
#include "generic/streams/stream_reading.h"

namespace vhcore {
namespace {

constexpr uint8_t TYPED_VALUE_VERSION = 1;

// Records and lists are read by recursion: a damaged stream nesting them
// without end would run the stack out, so deeper nesting is refused.
constexpr int32_t MAXIMUM_CONTAINER_NESTING = 256;
thread_local int32_t g_container_nesting = 0;

struct CONTAINER_LEVEL {
    CONTAINER_LEVEL() { ++g_container_nesting; }
    ~CONTAINER_LEVEL() { --g_container_nesting; }
    CONTAINER_LEVEL(const CONTAINER_LEVEL&) = delete;
    CONTAINER_LEVEL& operator=(const CONTAINER_LEVEL&) = delete;
};

// Room to reserve for `count` items of at least `minimum_size` bytes each:
// never more than the stream can still deliver, and a modest amount when
// that is unknown, so a corrupt count cannot force a huge allocation.
uint32_t reservable_count(const INPUT_STREAM& stream, uint32_t count, int64_t minimum_size) {
    const int64_t remaining = get_remaining_size(stream);
    const int64_t cap = remaining >= 0 ? remaining / minimum_size : 4096;
    return static_cast<uint32_t>(std::min<int64_t>(count, cap));
}

int32_t write_compact_int(OUTPUT_STREAM& stream, int64_t n, bool wide) {
    if (n >= -128 && n <= 127) {
        write_uint8(stream, wide ? TYPED_KIND_STREAM_INT64_8 : TYPED_KIND_STREAM_INT_8);
        return write_int8(stream, static_cast<int8_t>(n));
    }
    if (n >= -32768 && n <= 32767) {
        write_uint8(stream, wide ? TYPED_KIND_STREAM_INT64_16 : TYPED_KIND_STREAM_INT_16);
        return write_int16(stream, static_cast<int16_t>(n));
    }
    if (!wide) {
        write_uint8(stream, TYPED_KIND_INT);
        return write_int32(stream, static_cast<int32_t>(n));
    }
    if (n >= INT32_MIN && n <= INT32_MAX) {
        write_uint8(stream, TYPED_KIND_STREAM_INT64_32);
        return write_int32(stream, static_cast<int32_t>(n));
    }
    write_uint8(stream, TYPED_KIND_INT64);
    return write_int64(stream, n);
}

template <class T>
T read_as(INPUT_STREAM& stream) {
    return read_little_endian<T>(stream);
}

}  // namespace

int32_t write_symbol(OUTPUT_STREAM& stream, SYMBOL symbol) { return write_string(stream, symbol.get_name()); }

int32_t read_symbol(INPUT_STREAM& stream, SYMBOL& symbol) {
    STRING name;
    read_string(stream, name);
    symbol = stream.status == STREAM_STATUS_GOOD && !name.is_empty()
                 ? SYMBOL::intern_string_with_code(name, NULL_FOUR_CHAR_CODE)
                 : NULL_SYMBOL;
    return stream.status;
}

int32_t write_resource_id(OUTPUT_STREAM& stream, vhapplication::RESOURCE_ID id) {
    return write_string(stream, id.get_name());
}

INPUT_STREAM& read_resource_id(INPUT_STREAM& stream, vhapplication::RESOURCE_ID& id) {
    STRING name;
    read_string(stream, name);
    id = vhapplication::RESOURCE_ID::from_string(name);
    return stream;
}

// ---------------------------------------------------------------------------
// Typed values

int32_t write_typed_value(OUTPUT_STREAM& stream, const TYPED_VALUE& value) {
    write_uint8(stream, TYPED_VALUE_VERSION);
    const TYPED_TRAITS& traits = *value.traits;
    const uint8_t kind = traits.get_kind_byte();
    if ((kind == TYPED_KIND_INT || kind == TYPED_KIND_INT64) && traits.get_kind(value) == kind) {
        return write_compact_int(stream, traits.to_integer(value), kind == TYPED_KIND_INT64);
    }
    write_uint8(stream, kind);
    switch (kind) {
    case TYPED_KIND_NULL:
    case TYPED_KIND_OBJECT:
    case TYPED_KIND_POINTER:
        break;
    case TYPED_KIND_INT:
        write_int32(stream, static_cast<int32_t>(traits.to_integer(value)));
        break;
    case TYPED_KIND_UNSIGNED:
        write_uint32(stream, static_cast<uint32_t>(traits.to_unsigned(value)));
        break;
    case TYPED_KIND_BOOL:
        write_bool(stream, traits.to_bool(value));
        break;
    case TYPED_KIND_DOUBLE:
        write_double(stream, traits.to_double(value));
        break;
    case TYPED_KIND_RECORD:
        write_record(stream, traits.get_record(value));
        break;
    case TYPED_KIND_LIST:
        write_list(stream, traits.get_list(value));
        break;
    case TYPED_KIND_SYMBOL:
        write_symbol(stream, traits.to_symbol(value));
        break;
    case TYPED_KIND_INT64:
        write_int64(stream, traits.to_integer(value));
        break;
    case TYPED_KIND_UINT64:
        write_uint64(stream, traits.to_unsigned(value));
        break;
    case TYPED_KIND_FLOAT:
        write_float(stream, traits.to_float(value));
        break;
    case TYPED_KIND_STRING:
        write_string(stream, traits.to_string(value));
        break;
    case TYPED_KIND_DATE_TIME:
        write_int64(stream, traits.to_date_time(value));
        break;
    default:
        if (const TYPED_VALUE_STREAMER* streamer = TYPED_VALUE_STREAMER::find(kind)) {
            streamer->write_value(value, stream);
        } else if (stream.status == STREAM_STATUS_GOOD) {
            // No stream form: the value could not be read back, so the write
            // must not pass for a success.
            stream.status = STREAM_STATUS_NOT_POSSIBLE;
        }
        break;
    }
    return stream.status;
}

int32_t read_typed_value(INPUT_STREAM& stream, TYPED_VALUE& value) {
    const uint8_t version = read_as<uint8_t>(stream);
    const uint8_t kind = read_as<uint8_t>(stream);
    if (stream.status != STREAM_STATUS_GOOD) return stream.status;
    switch (kind) {
    case TYPED_KIND_NULL:
    case TYPED_KIND_OBJECT:
    case TYPED_KIND_POINTER:
        break;
    case TYPED_KIND_INT:
        value = TYPED_VALUE(read_as<int32_t>(stream));
        break;
    case TYPED_KIND_UNSIGNED:
        value = TYPED_VALUE(read_as<uint32_t>(stream));
        break;
    case TYPED_KIND_BOOL:
        value = TYPED_VALUE(read_as<uint8_t>(stream) != 0);
        break;
    case TYPED_KIND_DOUBLE: {
        double d = 0.0;
        read_double(stream, d);
        value = TYPED_VALUE(d);
        break;
    }
    case TYPED_KIND_RECORD: {
        if (g_container_nesting >= MAXIMUM_CONTAINER_NESTING) {
            stream.status = STREAM_STATUS_NOT_POSSIBLE;
            break;
        }
        const CONTAINER_LEVEL level;
        RECORD record;
        read_record(stream, record);
        value = TYPED_VALUE(std::move(record));
        break;
    }
    case TYPED_KIND_LIST: {
        if (g_container_nesting >= MAXIMUM_CONTAINER_NESTING) {
            stream.status = STREAM_STATUS_NOT_POSSIBLE;
            break;
        }
        const CONTAINER_LEVEL level;
        TYPED_LIST list;
        read_list(stream, list);
        value = TYPED_VALUE(std::move(list));
        break;
    }
    case TYPED_KIND_SYMBOL: {
        SYMBOL symbol;
        read_symbol(stream, symbol);
        value = TYPED_VALUE(symbol);
        break;
    }
    case TYPED_KIND_INT64:
        value = TYPED_VALUE(read_as<int64_t>(stream));
        break;
    case TYPED_KIND_STREAM_INT_8:
        value = TYPED_VALUE(static_cast<int>(read_as<int8_t>(stream)));
        break;
    case TYPED_KIND_STREAM_INT_16:
        value = TYPED_VALUE(static_cast<int>(read_as<int16_t>(stream)));
        break;
    case TYPED_KIND_STREAM_INT64_8:
        value = TYPED_VALUE(static_cast<int64_t>(read_as<int8_t>(stream)));
        break;
    case TYPED_KIND_STREAM_INT64_16:
        value = TYPED_VALUE(static_cast<int64_t>(read_as<int16_t>(stream)));
        break;
    case TYPED_KIND_STREAM_INT64_32:
        value = TYPED_VALUE(static_cast<int64_t>(read_as<int32_t>(stream)));
        break;
    case TYPED_KIND_UINT64:
        value = TYPED_VALUE(read_as<uint64_t>(stream));
        break;
    case TYPED_KIND_FLOAT: {
        float f = 0.0f;
        read_float(stream, f);
        value = TYPED_VALUE(f);
        break;
    }
    case TYPED_KIND_STRING: {
        STRING text;
        read_string(stream, text);
        value = TYPED_VALUE(std::move(text));
        break;
    }
    case TYPED_KIND_DATE_TIME: {
        const int64_t milliseconds = read_as<int64_t>(stream);
        value = TYPED_VALUE::make_date_time(stream.status == STREAM_STATUS_GOOD ? milliseconds : 0);
        break;
    }
    default:
        if (const TYPED_VALUE_STREAMER* streamer = TYPED_VALUE_STREAMER::find(kind)) {
            streamer->read_value(value, stream, version);
        } else {
            stream.status = STREAM_STATUS_NOT_POSSIBLE;
        }
        break;
    }
    return stream.status;
}

// ---------------------------------------------------------------------------
// Records and lists

int32_t write_record(OUTPUT_STREAM& stream, const RECORD& record) {
    const uint32_t count = record.size();
    if (count >= STREAM_ELEMENT_LIMIT) {
        // Readers refuse such a count: fail now rather than save a file that
        // cannot be loaded.
        stream.status = STREAM_STATUS_NOT_POSSIBLE;
        return stream.status;
    }
    write_uint32(stream, count);
    for (const RECORD::ENTRY& entry : record) {
        if (stream.status != STREAM_STATUS_GOOD) break;
        write_uint32(stream, entry.code);
        write_typed_value(stream, entry.value ? *entry.value : TYPED_VALUE::null_value());
    }
    return stream.status;
}

int32_t read_record(INPUT_STREAM& stream, RECORD& record) {
    record.clear();
    uint32_t count = 0;
    read_uint32(stream, count);
    if (count >= STREAM_ELEMENT_LIMIT) {
        stream.status = STREAM_STATUS_NOT_POSSIBLE;
        return stream.status;
    }
    // An entry takes at least a code, a version and a kind byte.
    record.reserve(reservable_count(stream, count, 6));
    for (uint32_t i = 0; i < count && stream.status == STREAM_STATUS_GOOD; ++i) {
        const FOUR_CHAR_CODE code = read_as<uint32_t>(stream);
        TYPED_VALUE value;
        read_typed_value(stream, value);
        record.add_moved(code, std::move(value));
    }
    return stream.status;
}

int32_t write_list(OUTPUT_STREAM& stream, const TYPED_LIST& list) {
    const uint32_t count = list.size();
    if (count >= STREAM_ELEMENT_LIMIT) {
        stream.status = STREAM_STATUS_NOT_POSSIBLE;
        return stream.status;
    }
    write_uint32(stream, count);
    for (uint32_t i = 0; i < count && stream.status == STREAM_STATUS_GOOD; ++i) {
        write_typed_value(stream, list.at(i));
    }
    return stream.status;
}

int32_t read_list(INPUT_STREAM& stream, TYPED_LIST& list) {
    list.clear();
    uint32_t count = 0;
    read_uint32(stream, count);
    if (count >= STREAM_ELEMENT_LIMIT) {
        stream.status = STREAM_STATUS_NOT_POSSIBLE;
        return stream.status;
    }
    list.reserve(reservable_count(stream, count, 2));
    for (uint32_t i = 0; i < count && stream.status == STREAM_STATUS_GOOD; ++i) {
        TYPED_VALUE value;
        read_typed_value(stream, value);
        list.push_back_moved(std::move(value));
    }
    return stream.status;
}

}  // namespace vhcore
