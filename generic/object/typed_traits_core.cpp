// Core traits made on first use: plain pointers, reference-counted objects
// and RGBA colours.
#include "generic/object/typed_traits.h"
#include "generic/streams/stream_values.h"

namespace vhcore {

// ---------------------------------------------------------------------------
// POINTER_TYPED_TRAITS

const POINTER_TYPED_TRAITS& POINTER_TYPED_TRAITS::get_instance() {
    static const POINTER_TYPED_TRAITS instance;
    return instance;
}

TYPED_VALUE POINTER_TYPED_TRAITS::make_value(const void* pointer) {
    TYPED_VALUE value(nullptr);
    value.set_payload_pointer(pointer);
    return value;
}

bool POINTER_TYPED_TRAITS::equals_same(const TYPED_VALUE& a, const TYPED_VALUE& b) const {
    return a.payload == b.payload;
}

bool BASE_REFERENCE_COUNTED_TYPED_TRAITS::equals_same(const TYPED_VALUE& a, const TYPED_VALUE& b) const {
    return a.payload == b.payload;
}

// ---------------------------------------------------------------------------
// RGBA_TYPED_TRAITS

RGBA_TYPED_TRAITS::RGBA_TYPED_TRAITS()
    : TYPED_TRAITS(TYPED_KIND_RGBA), TYPED_VALUE_STREAMER(TYPED_KIND_RGBA), vhxml::TYPED_VALUE_WRITER(TYPED_KIND_RGBA) {}

const RGBA_TYPED_TRAITS& RGBA_TYPED_TRAITS::get_instance() {
    static const RGBA_TYPED_TRAITS instance;
    return instance;
}

TYPED_VALUE RGBA_TYPED_TRAITS::make_value(uint32_t rgba) {
    TYPED_VALUE value;
    value.traits = &get_instance();
    value.payload = rgba;
    return value;
}

uint32_t RGBA_TYPED_TRAITS::get_rgba(const TYPED_VALUE& value) {
    if (value.traits == &get_instance()) return static_cast<uint32_t>(value.payload);
    if (value.get_kind() == TYPED_KIND_COLOUR) {
        const uint32_t word = static_cast<uint32_t>(value.payload);
        return (word & 0xFF00FF00u) | ((word & 0xFFu) << 16) | ((word >> 16) & 0xFFu);
    }
    return 0;
}

bool RGBA_TYPED_TRAITS::equals_same(const TYPED_VALUE& a, const TYPED_VALUE& b) const {
    return static_cast<uint32_t>(a.payload) == static_cast<uint32_t>(b.payload);
}

bool RGBA_TYPED_TRAITS::to_bool(const TYPED_VALUE& value) const { return static_cast<uint32_t>(value.payload) != 0; }

std::optional<bool> RGBA_TYPED_TRAITS::try_to_bool(const TYPED_VALUE& value) const {
    return static_cast<uint32_t>(value.payload) != 0;
}

int64_t RGBA_TYPED_TRAITS::to_integer(const TYPED_VALUE& value) const { return static_cast<uint32_t>(value.payload); }

std::optional<int64_t> RGBA_TYPED_TRAITS::try_to_integer(const TYPED_VALUE& value) const {
    return static_cast<int64_t>(static_cast<uint32_t>(value.payload));
}

uint64_t RGBA_TYPED_TRAITS::to_unsigned(const TYPED_VALUE& value) const { return static_cast<uint32_t>(value.payload); }

std::optional<uint64_t> RGBA_TYPED_TRAITS::try_to_unsigned(const TYPED_VALUE& value) const {
    return static_cast<uint64_t>(static_cast<uint32_t>(value.payload));
}

int32_t RGBA_TYPED_TRAITS::write_value(const TYPED_VALUE& value, OUTPUT_STREAM& stream) const {
    return write_uint32(stream, static_cast<uint32_t>(value.payload));
}

int32_t RGBA_TYPED_TRAITS::read_value(TYPED_VALUE& value, INPUT_STREAM& stream, uint8_t) const {
    uint32_t word = 0;
    read_uint32(stream, word);
    value = make_value(word);
    return stream.status;
}

namespace {

// Built before main so that a stream holding an RGBA value reads back even
// in a process that has not made one yet.
[[maybe_unused]] const bool g_rgba_registered = (RGBA_TYPED_TRAITS::get_instance(), true);

}  // namespace
}  // namespace vhcore
