#include "generic/object/data_buffer.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include <cryptopp/base64.h>

#include "generic/memory/size_class_allocator.h"
#include "generic/object/persistent_class.h"
#include "generic/object/xml_writer.h"
#include "generic/streams/base_n.h"
#include "generic/streams/stream_reading.h"
#include "generic/streams/stream_values.h"
#include "generic/compression/zstd_block.h"

namespace vhcore {

namespace {

constexpr uint32_t FIRST_CAPACITY = 256;

uint8_t byte_order_flag_of(const STREAM& stream) { return (stream.flags & STREAM_FLAG_BYTE_SWAPPED) ? 0 : 1; }

void set_flag(STREAM& stream, uint32_t flag, bool on) {
    if (on) {
        stream.flags |= flag;
    } else {
        stream.flags &= ~flag;
    }
}

// Copies `length` bytes to the start of the store, which keeps a longer tail.
void place_at_start(DATA_BUFFER_STORE& store, const uint8_t* data, uint32_t length) {
    store.grow_to(length);
    if (length) std::memcpy(store.bytes.data(), data, length);
}

}  // namespace

// ---------------------------------------------------------------------------
// Store and streams

void DATA_BUFFER_STORE::grow_to(uint32_t needed) {
    if (needed <= bytes.size()) return;
    if (needed > bytes.capacity()) {
        const size_t capacity = bytes.capacity();
        const size_t grown = capacity == 0 && needed < FIRST_CAPACITY ? FIRST_CAPACITY
                                                                      : std::max<size_t>(capacity + capacity / 2, needed);
        bytes.reserve(grown);
    }
    bytes.resize(needed);
}

void* DATA_BUFFER_STORE::operator new(size_t size) { return stl_pool_allocate_multi_threaded(size); }
void DATA_BUFFER_STORE::operator delete(void* block, size_t size) { stl_pool_free_multi_threaded(block, size); }

DATA_BUFFER_INPUT_STREAM::DATA_BUFFER_INPUT_STREAM(DATA_BUFFER_STORE_REFERENCE buffer_store)
    : INPUT_STREAM(0), store(std::move(buffer_store)) {}

int32_t DATA_BUFFER_INPUT_STREAM::seek(int64_t position) {
    if (position < 0 || position > store->size()) return STREAM_STATUS_NOT_POSSIBLE;
    store->position = static_cast<uint32_t>(position);
    return STREAM_STATUS_GOOD;
}

int64_t DATA_BUFFER_INPUT_STREAM::read(void* buffer, int64_t length) {
    if (length < 0) length = 0;
    const uint32_t size = store->size();
    const uint32_t position = store->position;
    const int64_t available = size > position ? size - position : 0;
    const int64_t count = std::min(length, available);
    if (count > 0) {
        std::memcpy(buffer, store->bytes.data() + position, static_cast<size_t>(count));
        store->position = position + static_cast<uint32_t>(count);
    }
    status = count < length ? STREAM_STATUS_SHORT_READ : STREAM_STATUS_GOOD;
    return count;
}

DATA_BUFFER_OUTPUT_STREAM::DATA_BUFFER_OUTPUT_STREAM(DATA_BUFFER_STORE_REFERENCE buffer_store)
    : OUTPUT_STREAM(0), store(std::move(buffer_store)) {}

int32_t DATA_BUFFER_OUTPUT_STREAM::seek(int64_t position) {
    if (position < 0 || position > store->size()) return STREAM_STATUS_NOT_POSSIBLE;
    store->position = static_cast<uint32_t>(position);
    return STREAM_STATUS_GOOD;
}

int64_t DATA_BUFFER_OUTPUT_STREAM::write(const void* buffer, int64_t length) {
    if (length <= 0) {
        status = STREAM_STATUS_GOOD;
        return 0;
    }
    const uint32_t position = store->position;
    if (length > static_cast<int64_t>(DATA_BUFFER_STORE::SIZE_LIMIT) - position) {
        status = STREAM_STATUS_SHORT_WRITE;
        return 0;
    }
    const uint32_t end = position + static_cast<uint32_t>(length);
    store->grow_to(end);
    std::memcpy(store->bytes.data() + position, buffer, static_cast<size_t>(length));
    store->position = end;
    status = STREAM_STATUS_GOOD;
    return length;
}

// ---------------------------------------------------------------------------
// Buffer

DATA_BUFFER::DATA_BUFFER()
    : store(new DATA_BUFFER_STORE),
      input(new DATA_BUFFER_INPUT_STREAM(store)),
      output(new DATA_BUFFER_OUTPUT_STREAM(store)) {}

DATA_BUFFER::DATA_BUFFER(const DATA_BUFFER& other) : DATA_BUFFER() {
    store->bytes = other.store->bytes;
    store->position = other.store->position;
    set_storage_flag(other.has_storage_flag());
}

DATA_BUFFER::~DATA_BUFFER() {
    output.reset();
    input.reset();
    store.reset();
}

void DATA_BUFFER::set_storage_flag(bool flag) {
    set_flag(*input, STREAM_FLAG_STORAGE, flag);
    set_flag(*output, STREAM_FLAG_STORAGE, flag);
}

void DATA_BUFFER::set_byte_swapped(bool flag) {
    set_flag(*input, STREAM_FLAG_BYTE_SWAPPED, flag);
    set_flag(*output, STREAM_FLAG_BYTE_SWAPPED, flag);
}

bool DATA_BUFFER::set_position(int64_t offset) {
    if (offset < 0 || offset > store->size()) return false;
    store->position = static_cast<uint32_t>(offset);
    return true;
}

void DATA_BUFFER::take_bytes(DATA_BUFFER& other) {
    if (other.store.get() == store.get()) return;
    store->bytes = std::move(other.store->bytes);
    store->position = other.store->position;
    other.store->bytes = DATA_BUFFER_STORE::BYTES();
    other.store->position = 0;
}

void DATA_BUFFER::set_from_base64(const STRING& text) {
    vhcrypt::BASE_N_DECODER decoder(new CryptoPP::Base64Decoder);
    decoder.put_string(text);
    decoder.end_message();
    if (decoder.size()) output->write(decoder.data(), static_cast<int64_t>(decoder.size()));
}

bool DATA_BUFFER::save(OUTPUT_STREAM& stream) const {
    if (write_uint8(stream, byte_order_flag_of(*input)) != STREAM_STATUS_GOOD) return false;
    if (write_uint8(stream, (input->flags & STREAM_FLAG_STORAGE) ? 1 : 0) != STREAM_STATUS_GOOD) return false;
    if (write_uint32(stream, store->position) != STREAM_STATUS_GOOD) return false;

    const uint32_t size = store->size();
    if (size == 0) return write_int32(stream, 0) == STREAM_STATUS_GOOD;

    if (size > RAW_SAVE_LIMIT) {
        vhcompression::BLOCK_BYTES block;
        // A compressor error leaves the raw form.
        if (vhcompression::compress_zstd_block(store->bytes.data(), size, vhcompression::ZSTD_DEFAULT_LEVEL, block) &&
            block.size() + 4 < size) {
            if (write_int32(stream, -static_cast<int32_t>(block.size())) != STREAM_STATUS_GOOD) return false;
            if (write_uint32(stream, size) != STREAM_STATUS_GOOD) return false;
            stream.write(block.data(), static_cast<int64_t>(block.size()));
            return stream.status == STREAM_STATUS_GOOD;
        }
    }
    if (write_int32(stream, static_cast<int32_t>(size)) != STREAM_STATUS_GOOD) return false;
    stream.write(store->bytes.data(), size);
    return stream.status == STREAM_STATUS_GOOD;
}

bool DATA_BUFFER::load(INPUT_STREAM& stream) {
    uint8_t byte_order = 0;
    uint8_t storage = 0;
    uint32_t position = 0;
    int32_t size = 0;
    if (read_uint8(stream, byte_order) != STREAM_STATUS_GOOD) return false;
    if (read_uint8(stream, storage) != STREAM_STATUS_GOOD) return false;
    if (read_uint32(stream, position) != STREAM_STATUS_GOOD) return false;
    if (read_int32(stream, size) != STREAM_STATUS_GOOD) return false;

    // Everything is read and checked before the buffer changes, so a damaged
    // form leaves it as it was.
    std::string raw;
    vhcompression::BLOCK_BYTES unpacked;
    const uint8_t* content = nullptr;
    uint32_t content_size = 0;
    if (size < 0) {
        uint32_t unpacked_size = 0;
        if (read_uint32(stream, unpacked_size) != STREAM_STATUS_GOOD) return false;
        if (unpacked_size > DATA_BUFFER_STORE::SIZE_LIMIT) return false;
        if (!read_sized_bytes(stream, -static_cast<int64_t>(size), raw)) return false;
        if (!vhcompression::uncompress_zstd_blocks(raw.data(), raw.size(), unpacked_size, unpacked)) return false;
        // Fewer bytes than announced would leave stale bytes passing for content.
        if (unpacked.size() != unpacked_size) return false;
        content = unpacked.data();
        content_size = unpacked_size;
    } else if (size > 0) {
        if (!read_sized_bytes(stream, size, raw)) return false;
        content = reinterpret_cast<const uint8_t*>(raw.data());
        content_size = static_cast<uint32_t>(size);
    }
    if (stream.status != STREAM_STATUS_GOOD) return false;

    place_at_start(*store, content, content_size);
    set_byte_swapped(byte_order == 0);
    set_storage_flag(storage != 0);
    store->position = std::min(position, store->size());
    return true;
}

// ---------------------------------------------------------------------------
// Data values

namespace INTERNAL {

namespace {

uint8_t* copy_message_bytes(const uint8_t* data, uint32_t size) {
    if (size == 0) return nullptr;
    auto* bytes = static_cast<uint8_t*>(stl_pool_allocate_multi_threaded(size));
    std::memcpy(bytes, data, size);
    return bytes;
}

}  // namespace

SMALL_MESSAGE::SMALL_MESSAGE(const uint8_t* data, uint32_t size, uint8_t byte_order, uint8_t storage)
    : bytes(copy_message_bytes(data, size)), length(size), byte_order_flag(byte_order), storage_flag(storage) {}

SMALL_MESSAGE::SMALL_MESSAGE(const SMALL_MESSAGE& other)
    : SMALL_MESSAGE(other.bytes, other.length, other.byte_order_flag, other.storage_flag) {}

SMALL_MESSAGE::SMALL_MESSAGE(SMALL_MESSAGE&& other) noexcept
    : bytes(std::exchange(other.bytes, nullptr)),
      length(std::exchange(other.length, 0)),
      byte_order_flag(other.byte_order_flag),
      storage_flag(other.storage_flag) {}

SMALL_MESSAGE::~SMALL_MESSAGE() {
    if (bytes) stl_pool_free_multi_threaded(bytes, length);
}

}  // namespace INTERNAL

namespace {

using INTERNAL::SMALL_MESSAGE;

// A buffer holding the message's bytes at position 0 with its flags.
void fill_buffer_from_message(DATA_BUFFER& buffer, const SMALL_MESSAGE& message) {
    buffer.store->bytes.assign(message.bytes, message.bytes + message.length);
    buffer.store->position = 0;
    buffer.input->flags = (buffer.input->flags & ~STREAM_FLAG_BYTE_SWAPPED) |
                          (message.byte_order_flag ? 0u : STREAM_FLAG_BYTE_SWAPPED);
    buffer.output->flags = (buffer.output->flags & ~STREAM_FLAG_BYTE_SWAPPED) |
                           (message.byte_order_flag ? 0u : STREAM_FLAG_BYTE_SWAPPED);
    buffer.set_storage_flag(message.storage_flag != 0);
}

// Kind 16 must be readable from a stream before anything has asked for it.
const DATA_TYPED_TRAITS& g_data_traits_registered = DATA_TYPED_TRAITS::get_instance();

}  // namespace

DATA_TYPED_TRAITS::DATA_TYPED_TRAITS()
    : OBJECT_TYPED_TRAITS<SMALL_MESSAGE>(TYPED_KIND_DATA),
      TYPED_VALUE_STREAMER(TYPED_KIND_DATA),
      TYPED_VALUE_WRITER(TYPED_KIND_DATA) {}

const DATA_TYPED_TRAITS& DATA_TYPED_TRAITS::get_instance() {
    static const DATA_TYPED_TRAITS instance;
    return instance;
}

TYPED_VALUE DATA_TYPED_TRAITS::make_value(const DATA_BUFFER& buffer) {
    TYPED_VALUE value;
    set_value(value, buffer);
    return value;
}

void DATA_TYPED_TRAITS::set_value(TYPED_VALUE& value, const DATA_BUFFER& buffer) {
    SMALL_MESSAGE message(buffer.get_data(), buffer.get_size(), byte_order_flag_of(*buffer.input),
                          buffer.has_storage_flag() ? 1 : 0);
    value.destroy();
    get_instance().make_value_moved(value, std::move(message));
}

bool DATA_TYPED_TRAITS::get_data_buffer(const TYPED_VALUE& value, DATA_BUFFER& buffer) {
    if (value.traits != &get_instance()) return false;
    const SMALL_MESSAGE& message = get_object(value);
    DATA_BUFFER copy;
    copy.store->bytes.assign(message.bytes, message.bytes + message.length);
    buffer.take_bytes(copy);
    return true;
}

INPUT_STREAM_REFERENCE DATA_TYPED_TRAITS::open_input_stream(const TYPED_VALUE& value) {
    if (value.traits != &get_instance()) return {};
    DATA_BUFFER buffer;
    fill_buffer_from_message(buffer, get_object(value));
    // The stream keeps the store alive after the buffer is gone.
    return INPUT_STREAM_REFERENCE(buffer.input.get());
}

TYPED_VALUE DATA_TYPED_TRAITS::make_value_from_object(const PERSISTENT& object) {
    DATA_BUFFER buffer;
    if (!PERSISTENT::write_object(object, *buffer.output)) return TYPED_VALUE();
    return make_value(buffer);
}

PERSISTENT* DATA_TYPED_TRAITS::create_object(const TYPED_VALUE& value) {
    if (value.traits != &get_instance()) return nullptr;
    DATA_BUFFER buffer;
    fill_buffer_from_message(buffer, get_object(value));
    return PERSISTENT::read_object(*buffer.input, nullptr);
}

bool DATA_TYPED_TRAITS::equals_same(const TYPED_VALUE& a, const TYPED_VALUE& b) const {
    const SMALL_MESSAGE& x = get_object(a);
    const SMALL_MESSAGE& y = get_object(b);
    return x.length == y.length && (x.length == 0 || std::memcmp(x.bytes, y.bytes, x.length) == 0);
}

int32_t DATA_TYPED_TRAITS::write_value(const TYPED_VALUE& value, OUTPUT_STREAM& stream) const {
    const SMALL_MESSAGE& message = get_object(value);
    write_uint8(stream, message.byte_order_flag);
    write_uint8(stream, message.storage_flag);
    write_uint32(stream, message.length);
    if (message.length && stream.status == STREAM_STATUS_GOOD) stream.write(message.bytes, message.length);
    return stream.status;
}

int32_t DATA_TYPED_TRAITS::read_value(TYPED_VALUE& value, INPUT_STREAM& stream, uint8_t) const {
    uint8_t byte_order = 1;
    uint8_t storage = 0;
    uint32_t length = 0;
    read_uint8(stream, byte_order);
    read_uint8(stream, storage);
    read_uint32(stream, length);
    std::string bytes;
    // The length comes from the data: memory follows the bytes really there.
    if (stream.status == STREAM_STATUS_GOOD) read_sized_bytes(stream, length, bytes);
    SMALL_MESSAGE message(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()),
                          byte_order, storage);
    value.destroy();
    make_value_moved(value, std::move(message));
    return stream.status;
}

int32_t DATA_TYPED_TRAITS::write_xml(const TYPED_VALUE& value, vhxml::XML_WRITER& writer,
                                     const vhxml::XML_ATTRIBUTE_LIST& attributes) const {
    const SMALL_MESSAGE& message = get_object(value);
    writer.start_element_with_attributes(STRING("data"), attributes);
    writer.write_text(vhcrypt::base64_encode(message.bytes, message.length));
    writer.end_element();
    return 0;
}

}  // namespace vhcore
