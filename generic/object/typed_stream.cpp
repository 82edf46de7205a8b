#include "generic/object/typed_stream.h"

#include <algorithm>
#include <utility>

#include "generic/object/property_record.h"
#include "generic/object/typed_traits.h"
#include "generic/streams/stream_reading.h"

namespace vhcore {
namespace {

constexpr uint8_t TYPED_VALUE_VERSION = 1;

// Room to reserve for `count` items of at least `minimum_size` bytes each:
// never more than the stream can still deliver, and a modest amount when
// that is unknown, so a corrupt count cannot force a huge allocation.
uint32_t reservable_count(const INPUT_STREAM& stream, uint32_t count, int64_t minimum_size) {
    const int64_t remaining = get_remaining_size(stream);
    const int64_t cap = remaining >= 0 ? remaining / minimum_size : 4096;
    return static_cast<uint32_t>(std::min<int64_t>(count, cap));
}

// The kind byte and bytes of an integer in its most compact kind, at
// `out`; the bytes used.
size_t encode_compact_int(int64_t n, bool wide, uint8_t* out) {
    if (n >= -128 && n <= 127) {
        out[0] = wide ? TYPED_KIND_STREAM_INT64_8 : TYPED_KIND_STREAM_INT_8;
        store_little_endian(out + 1, static_cast<uint64_t>(n), 1);
        return 2;
    }
    if (n >= -32768 && n <= 32767) {
        out[0] = wide ? TYPED_KIND_STREAM_INT64_16 : TYPED_KIND_STREAM_INT_16;
        store_little_endian(out + 1, static_cast<uint64_t>(n), 2);
        return 3;
    }
    if (!wide || (n >= INT32_MIN && n <= INT32_MAX)) {
        out[0] = wide ? TYPED_KIND_STREAM_INT64_32 : TYPED_KIND_INT;
        store_little_endian(out + 1, static_cast<uint64_t>(n), 4);
        return 5;
    }
    out[0] = TYPED_KIND_INT64;
    store_little_endian(out + 1, static_cast<uint64_t>(n), 8);
    return 9;
}

int32_t write_compact_int(OUTPUT_STREAM& stream, int64_t n, bool wide) {
    uint8_t bytes[9];
    stream.write(bytes, static_cast<int64_t>(encode_compact_int(n, wide, bytes)));
    return stream.status;
}

// Records and lists entered by the write or read under way on this thread.
// Counted per thread rather than per call so that the levels a registered
// streamer reads (translation groups are lists) count too.
thread_local int32_t t_nesting = 0;

// One level of nesting for the life of a record or list body; refused (with
// `status` 1 unless the stream has failed already) beyond the limit.
class NESTING_LEVEL {
public:
    explicit NESTING_LEVEL(STREAM& stream) : allowed_(++t_nesting <= TYPED_VALUE_MAXIMUM_DEPTH) {
        if (!allowed_ && stream.status == STREAM_STATUS_GOOD) stream.status = STREAM_STATUS_NOT_POSSIBLE;
    }
    ~NESTING_LEVEL() { --t_nesting; }
    NESTING_LEVEL(const NESTING_LEVEL&) = delete;
    NESTING_LEVEL& operator=(const NESTING_LEVEL&) = delete;
    bool allowed() const { return allowed_; }

private:
    bool allowed_;
};

// A little-endian payload of 1 to 8 bytes in one read; bytes a short read
// did not deliver are 0.
uint64_t get_little_endian_payload(INPUT_STREAM& stream, size_t bytes) {
    uint8_t in[8] = {};
    stream.read(in, static_cast<int64_t>(bytes));
    return load_little_endian(in, bytes);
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

namespace {

// The most bytes a value of a built-in scalar kind takes, with the code a
// record puts before it: code, version, kind and an eight-byte payload.
constexpr size_t LARGEST_SCALAR_FIELD = 4 + 2 + 8;

// The kind byte and payload of a value of one of the manager's own scalar
// traits, encoded at `out` as write_typed_value writes them after the
// version byte; the bytes used, or 0 for any other value (written the long
// way, through its traits).
size_t encode_scalar(const TYPED_VALUE& value, uint8_t* out) {
    const TYPED_TRAITS& traits = *value.traits;
    const uint8_t kind = traits.get_kind_byte();
    if (&traits != TYPED_TRAITS_MANAGER::get_instance().get_built_in(kind)) return 0;
    const uint64_t payload = value.payload;
    out[0] = kind;
    switch (kind) {
    case TYPED_KIND_NULL: return 1;
    case TYPED_KIND_INT: return encode_compact_int(RAW_TYPED_TRAITS<int>::get(value), false, out);
    case TYPED_KIND_INT64: return encode_compact_int(RAW_TYPED_TRAITS<long long>::get(value), true, out);
    case TYPED_KIND_BOOL:
        out[1] = RAW_TYPED_TRAITS<bool>::get(value) ? 1 : 0;
        return 2;
    case TYPED_KIND_UNSIGNED:
    case TYPED_KIND_FLOAT:
        store_little_endian(out + 1, payload, 4);
        return 5;
    case TYPED_KIND_DOUBLE:
    case TYPED_KIND_UINT64:
    case TYPED_KIND_DATE_TIME:
        store_little_endian(out + 1, payload, 8);
        return 9;
    default: return 0;
    }
}

// Sets a value read from a stream to a scalar of the manager's traits.
void set_scalar(const TYPED_TRAITS_MANAGER& manager, TYPED_VALUE& value, const TYPED_TRAITS& traits,
                uint64_t payload) {
    // Readers fill fresh null values: nothing to release then.
    if (value.traits != &manager.null_traits()) value.destroy();
    value.traits = &traits;
    value.payload = payload;
}

int32_t read_value_body(INPUT_STREAM& stream, uint8_t version, uint8_t kind, TYPED_VALUE& value) {
    const TYPED_TRAITS_MANAGER& manager = TYPED_TRAITS_MANAGER::get_instance();
    // Fixed-size payloads: one read.
    auto fixed = [&](size_t bytes) { return get_little_endian_payload(stream, bytes); };
    switch (kind) {
    case TYPED_KIND_NULL:
    case TYPED_KIND_OBJECT:
    case TYPED_KIND_POINTER:
        break;
    case TYPED_KIND_INT:
        set_scalar(manager, value, manager.int_traits(), static_cast<uint32_t>(fixed(4)));
        break;
    case TYPED_KIND_UNSIGNED:
        set_scalar(manager, value, manager.unsigned_traits(), static_cast<uint32_t>(fixed(4)));
        break;
    case TYPED_KIND_BOOL:
        set_scalar(manager, value, manager.bool_traits(), fixed(1) != 0 ? 1 : 0);
        break;
    case TYPED_KIND_DOUBLE:
        set_scalar(manager, value, manager.double_traits(), fixed(8));
        break;
    case TYPED_KIND_RECORD: {
        value.destroy();
        manager.record_traits().make_value_moved(value, RECORD());
        read_record(stream, RECORD_TYPED_TRAITS::get_object(value));
        break;
    }
    case TYPED_KIND_LIST: {
        value.destroy();
        manager.list_traits().make_value_moved(value, TYPED_LIST());
        read_list(stream, LIST_TYPED_TRAITS::get_object(value));
        break;
    }
    case TYPED_KIND_SYMBOL: {
        SYMBOL symbol;
        read_symbol(stream, symbol);
        value = TYPED_VALUE(symbol);
        break;
    }
    case TYPED_KIND_INT64:
        set_scalar(manager, value, manager.int64_traits(), fixed(8));
        break;
    case TYPED_KIND_STREAM_INT_8:
        set_scalar(manager, value, manager.int_traits(), static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(fixed(1)))));
        break;
    case TYPED_KIND_STREAM_INT_16:
        set_scalar(manager, value, manager.int_traits(), static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(fixed(2)))));
        break;
    case TYPED_KIND_STREAM_INT64_8:
        set_scalar(manager, value, manager.int64_traits(), static_cast<uint64_t>(static_cast<int64_t>(static_cast<int8_t>(fixed(1)))));
        break;
    case TYPED_KIND_STREAM_INT64_16:
        set_scalar(manager, value, manager.int64_traits(), static_cast<uint64_t>(static_cast<int64_t>(static_cast<int16_t>(fixed(2)))));
        break;
    case TYPED_KIND_STREAM_INT64_32:
        set_scalar(manager, value, manager.int64_traits(), static_cast<uint64_t>(static_cast<int64_t>(static_cast<int32_t>(fixed(4)))));
        break;
    case TYPED_KIND_UINT64:
        set_scalar(manager, value, manager.uint64_traits(), fixed(8));
        break;
    case TYPED_KIND_FLOAT:
        set_scalar(manager, value, manager.float_traits(), static_cast<uint32_t>(fixed(4)));
        break;
    case TYPED_KIND_STRING: {
        STRING text;
        read_string(stream, text);
        value = TYPED_VALUE(std::move(text));
        break;
    }
    case TYPED_KIND_DATE_TIME: {
        const uint64_t milliseconds = fixed(8);
        set_scalar(manager, value, manager.date_time_traits(), stream.status == STREAM_STATUS_GOOD ? milliseconds : 0);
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

}  // namespace

int32_t write_typed_value(OUTPUT_STREAM& stream, const TYPED_VALUE& value) {
    uint8_t bytes[LARGEST_SCALAR_FIELD];
    bytes[0] = TYPED_VALUE_VERSION;
    if (const size_t used = encode_scalar(value, bytes + 1)) {
        stream.write(bytes, static_cast<int64_t>(used + 1));
        return stream.status;
    }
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
    // Version and kind in one read.
    uint8_t head[2] = {};
    stream.read(head, 2);
    if (stream.status != STREAM_STATUS_GOOD) return stream.status;
    return read_value_body(stream, head[0], head[1], value);
}

// ---------------------------------------------------------------------------
// Records and lists

int32_t write_record(OUTPUT_STREAM& stream, const RECORD& record) {
    const NESTING_LEVEL level(stream);
    if (!level.allowed()) return stream.status;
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
        const TYPED_VALUE& value = entry.value ? *entry.value : TYPED_VALUE::null_value();
        // A scalar goes out with its code in one write.
        uint8_t bytes[LARGEST_SCALAR_FIELD];
        store_little_endian(bytes, entry.code, 4);
        bytes[4] = TYPED_VALUE_VERSION;
        if (const size_t used = encode_scalar(value, bytes + 5)) {
            stream.write(bytes, static_cast<int64_t>(used + 5));
            continue;
        }
        write_uint32(stream, entry.code);
        write_typed_value(stream, value);
    }
    return stream.status;
}

int32_t read_record(INPUT_STREAM& stream, RECORD& record) {
    record.clear();
    const NESTING_LEVEL level(stream);
    if (!level.allowed()) return stream.status;
    uint32_t count = 0;
    read_uint32(stream, count);
    if (count >= STREAM_ELEMENT_LIMIT) {
        stream.status = STREAM_STATUS_NOT_POSSIBLE;
        return stream.status;
    }
    // An entry takes at least a code, a version and a kind byte.
    record.reserve(reservable_count(stream, count, 6));
    for (uint32_t i = 0; i < count && stream.status == STREAM_STATUS_GOOD; ++i) {
        // Code, version and kind in one read; the value is read where it
        // stays. An entry cut short is still added, with a null value.
        uint8_t head[6] = {};
        stream.read(head, 6);
        TYPED_VALUE& value = record.add_null(static_cast<FOUR_CHAR_CODE>(load_little_endian(head, 4)));
        if (stream.status != STREAM_STATUS_GOOD) break;
        read_value_body(stream, head[4], head[5], value);
    }
    return stream.status;
}

int32_t write_list(OUTPUT_STREAM& stream, const TYPED_LIST& list) {
    const NESTING_LEVEL level(stream);
    if (!level.allowed()) return stream.status;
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
    const NESTING_LEVEL level(stream);
    if (!level.allowed()) return stream.status;
    uint32_t count = 0;
    read_uint32(stream, count);
    if (count >= STREAM_ELEMENT_LIMIT) {
        stream.status = STREAM_STATUS_NOT_POSSIBLE;
        return stream.status;
    }
    list.reserve(reservable_count(stream, count, 2));
    for (uint32_t i = 0; i < count && stream.status == STREAM_STATUS_GOOD; ++i) {
        read_typed_value(stream, list.push_back_null());
    }
    return stream.status;
}

}  // namespace vhcore
