#include "generic/json/binary_json.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "generic/streams/stream_reading.h"
#include "generic/streams/stream_values.h"

namespace vhcore {

namespace {

// Room made up front when the stream cannot tell how much data is left; the
// rest grows with the items actually read.
constexpr uint64_t BLIND_RESERVE_LIMIT = 1024;

// Storage to make for `count` items of at least `item_bytes` bytes each;
// false (with 'sned') when the stream is known to hold fewer.
bool bounded_capacity(INPUT_STREAM& stream, uint64_t count, uint64_t item_bytes, uint32_t& capacity) {
    const int64_t remaining = get_remaining_size(stream);
    if (remaining >= 0) {
        if (count * item_bytes > static_cast<uint64_t>(remaining)) {
            stream.status = STREAM_STATUS_SHORT_READ;
            return false;
        }
        capacity = static_cast<uint32_t>(count);
        return true;
    }
    capacity = static_cast<uint32_t>(std::min(count, BLIND_RESERVE_LIMIT));
    return true;
}

// The small value, or the full 32-bit number that follows the tag.
uint32_t read_length(INPUT_STREAM& stream, uint32_t small) {
    if (small) return small - 1;
    uint32_t length = 0;
    read_uint32(stream, length);
    return length;
}

bool read_string(JSON_VALUE& value, INPUT_STREAM& stream, uint32_t length) {
    const int64_t remaining = get_remaining_size(stream);
    if (remaining >= 0) {
        if (length > remaining) {
            stream.status = STREAM_STATUS_SHORT_READ;
            return false;
        }
        char* text = value.set_string_of_length(length);
        return length == 0 || stream.read(text, length) == length;
    }
    std::string bytes;
    if (!read_sized_bytes(stream, length, bytes)) return false;
    value.set_string(bytes.data(), static_cast<int64_t>(bytes.size()));
    return true;
}

// Member names repeat from object to object: the names interned lately are
// kept by a hash of their text, so most take no lock on the shared table.
struct NAMES_SEEN {
    static constexpr size_t SLOTS = 512;
    const char* slots[SLOTS] = {};

    const char* intern(const char* text, size_t length) {
        uint32_t hash = 2166136261u;
        for (size_t i = 0; i < length; ++i) hash = (hash ^ static_cast<unsigned char>(text[i])) * 16777619u;
        const char*& seen = slots[hash % SLOTS];
        if (!seen || std::strncmp(seen, text, length + 1) != 0) seen = json_intern_name(text);
        return seen;
    }
};

const char* read_member_name(INPUT_STREAM& stream, NAMES_SEEN& names) {
    uint8_t short_length = 0;
    if (read_uint8(stream, short_length) != STREAM_STATUS_GOOD) return nullptr;
    uint32_t length = short_length;
    if (short_length == 254) {
        uint16_t medium = 0;
        read_uint16(stream, medium);
        length = medium;
    } else if (short_length == 255) {
        read_uint32(stream, length);
    }
    if (!stream.is_good()) return nullptr;
    // Short names are read onto the stack; the name ends at a zero byte.
    if (length < 254) {
        char text[256];
        if (stream.read(text, length) != length) {
            if (stream.is_good()) stream.status = STREAM_STATUS_SHORT_READ;
            return nullptr;
        }
        text[length] = 0;
        return names.intern(text, std::strlen(text));
    }
    std::string name;
    if (!read_sized_bytes(stream, length, name)) return nullptr;
    return names.intern(name.c_str(), std::strlen(name.c_str()));
}

float small_real(uint32_t small) { return small == 2 ? 0.5f : small == 3 ? 1.0f : 0.0f; }

bool read_item(JSON_VALUE& value, INPUT_STREAM& stream, int32_t depth, NAMES_SEEN& names) {
    value.destroy();
    uint8_t tag = 0;
    if (read_uint8(stream, tag) != STREAM_STATUS_GOOD) return false;
    const uint32_t small = tag >> 4;
    switch (tag & 0x0F) {
    case JSON_KIND_NULL:
        break;
    case JSON_KIND_BOOL:
        value.set_bool(small != 0);
        break;
    case JSON_KIND_INT32: {
        int32_t number = static_cast<int32_t>(small) - 8;
        if (!small) read_int32(stream, number);
        value.set_int32(number);
        break;
    }
    case JSON_KIND_INT64: {
        int64_t number = static_cast<int64_t>(small) - 8;
        if (!small) read_int64(stream, number);
        value.set_int64(number);
        break;
    }
    case JSON_KIND_UINT32: {
        uint32_t number = small - 1;
        if (!small) read_uint32(stream, number);
        value.set_uint32(number);
        break;
    }
    case JSON_KIND_UINT64: {
        uint64_t number = small - 1;
        if (!small) read_uint64(stream, number);
        value.set_uint64(number);
        break;
    }
    case JSON_KIND_FLOAT: {
        float number = small_real(small);
        if (!small) read_float(stream, number);
        value.set_float(number);
        break;
    }
    case JSON_KIND_DOUBLE: {
        double number = small_real(small);
        if (!small) read_double(stream, number);
        value.set_double(number);
        break;
    }
    case JSON_KIND_STRING: {
        const uint32_t length = read_length(stream, small);
        if (!stream.is_good() || !read_string(value, stream, length)) return false;
        break;
    }
    case JSON_KIND_ARRAY: {
        if (depth >= JSON_MAXIMUM_DEPTH) {
            stream.status = STREAM_STATUS_NOT_POSSIBLE;
            return false;
        }
        const uint32_t count = read_length(stream, small);
        uint32_t capacity = 0;
        if (!stream.is_good() || !bounded_capacity(stream, count, 1, capacity)) return false;
        value.make_array(capacity);
        JSON_ELEMENTS& elements = *value.get_array();
        for (uint32_t i = 0; i < count; ++i) {
            elements.emplace_back();
            if (!read_item(elements.back(), stream, depth + 1, names)) return false;
        }
        break;
    }
    case JSON_KIND_OBJECT: {
        if (depth >= JSON_MAXIMUM_DEPTH) {
            stream.status = STREAM_STATUS_NOT_POSSIBLE;
            return false;
        }
        const uint32_t count = read_length(stream, small);
        uint32_t capacity = 0;
        // A member is at least a length byte and a tag.
        if (!stream.is_good() || !bounded_capacity(stream, count, 2, capacity)) return false;
        value.make_object(capacity);
        JSON_OBJECT::MEMBERS& members = value.get_object()->members;
        for (uint32_t i = 0; i < count; ++i) {
            const char* name = read_member_name(stream, names);
            if (!name) return false;
            // Kept in the order of the data, which is written sorted.
            members.push_back(JSON_OBJECT::MEMBER{name, JSON_VALUE()});
            if (!read_item(members.back().value, stream, depth + 1, names)) return false;
        }
        break;
    }
    default:
        stream.status = STREAM_STATUS_NOT_POSSIBLE;
        return false;
    }
    return stream.is_good();
}

}  // namespace

bool read_binary_json(JSON_VALUE& value, INPUT_STREAM& stream) {
    NAMES_SEEN names;
    return read_item(value, stream, 0, names);
}

}  // namespace vhcore
