#pragma once
// DATA_BUFFER: a growable block of bytes with an output stream that writes
// into it and an input stream that reads it back. Both streams share the
// buffer's store and its single position, so a buffer that was written must
// be rewound (set_position(0) or seek(0)) before it is read.
//
// Buffers carry serialised objects inside data values (kind 16). A buffer
// saves itself compactly: contents above 100 bytes are stored as a zstd block
// when that is smaller.
#include <cstdint>
#include <vector>

#include "generic/core/reference_counted.h"
#include "generic/core/string.h"
#include "generic/memory/stl_allocator.h"
#include "generic/object/typed_traits.h"
#include "generic/streams/stream.h"

namespace vhcore {

class PERSISTENT;

// Bytes and position shared by a buffer and its two streams.
class DATA_BUFFER_STORE : public REFERENCE_COUNTED<DATA_BUFFER_STORE> {
public:
    using BYTES = std::vector<uint8_t, MULTI_THREADED_STL_ALLOCATOR<uint8_t>>;
    // Positions and sizes are 32-bit and the saved form keeps the size signed.
    static constexpr uint32_t SIZE_LIMIT = 0x7FFFFFFF;

    uint32_t size() const { return static_cast<uint32_t>(bytes.size()); }
    // At least `needed` bytes (new ones zero); never shrinks.
    void grow_to(uint32_t needed);

    static void* operator new(size_t size);
    static void operator delete(void* block, size_t size);

    BYTES bytes;
    uint32_t position = 0;
};

using DATA_BUFFER_STORE_REFERENCE = REFERENCE_COUNTER<DATA_BUFFER_STORE>;

class DATA_BUFFER_INPUT_STREAM final : public INPUT_STREAM {
public:
    explicit DATA_BUFFER_INPUT_STREAM(DATA_BUFFER_STORE_REFERENCE buffer_store);
    int64_t get_size() const override { return store->size(); }
    int64_t get_position() const override { return store->position; }
    // Status 1 past the end; `status` is left as it was either way.
    int32_t seek(int64_t position) override;
    int64_t read(void* buffer, int64_t length) override;

    DATA_BUFFER_STORE_REFERENCE store;
};

class DATA_BUFFER_OUTPUT_STREAM final : public OUTPUT_STREAM {
public:
    explicit DATA_BUFFER_OUTPUT_STREAM(DATA_BUFFER_STORE_REFERENCE buffer_store);
    int64_t get_size() const override { return store->size(); }
    int64_t get_position() const override { return store->position; }
    int32_t seek(int64_t position) override;
    int32_t flush() override { return STREAM_STATUS_GOOD; }
    // Overwrites from the position and grows the store as needed. A write
    // that would take the store past SIZE_LIMIT accepts nothing ('sner').
    int64_t write(const void* buffer, int64_t length) override;

    DATA_BUFFER_STORE_REFERENCE store;
};

class DATA_BUFFER {
public:
    // Contents of at most this many bytes are saved uncompressed.
    static constexpr uint32_t RAW_SAVE_LIMIT = 100;

    DATA_BUFFER();
    // A copy of the bytes and the position; the storage flag is copied when
    // both of the other's streams carry it, the byte-swapped flag never.
    DATA_BUFFER(const DATA_BUFFER& other);
    DATA_BUFFER& operator=(const DATA_BUFFER&) = delete;
    virtual ~DATA_BUFFER();

    // Byte-order flag, storage flag, position, then the size and the bytes
    // (raw) or minus the block length, the size and a zstd block
    // (compressed). True when the stream reports no error.
    virtual bool save(OUTPUT_STREAM& stream) const;
    // Reads a saved form. The loaded bytes go to the start of the store,
    // which keeps a longer tail it already had; a position beyond the content
    // is clamped to its end. False, with the buffer unchanged, when the form
    // is cut short or its compressed block is damaged.
    virtual bool load(INPUT_STREAM& stream);

    // Sets or clears the storage flag on both streams.
    void set_storage_flag(bool flag);
    // False (nothing changed) for an offset beyond the content.
    bool set_position(int64_t offset);
    // Takes over the other's bytes and position; the other is left empty at
    // position 0. Flags do not move.
    void take_bytes(DATA_BUFFER& other);
    // Writes the bytes that the Base64 text decodes to at the position.
    // Characters outside the alphabet (line breaks, spaces) are skipped.
    void set_from_base64(const STRING& text);

    uint32_t get_size() const { return store->size(); }
    uint32_t get_position() const { return store->position; }
    const uint8_t* get_data() const { return store->bytes.data(); }
    bool is_byte_swapped() const { return (input->flags & STREAM_FLAG_BYTE_SWAPPED) != 0; }
    bool has_storage_flag() const {
        return (input->flags & STREAM_FLAG_STORAGE) != 0 && (output->flags & STREAM_FLAG_STORAGE) != 0;
    }

    DATA_BUFFER_STORE_REFERENCE store;
    REFERENCE_COUNTER<DATA_BUFFER_INPUT_STREAM> input;
    REFERENCE_COUNTER<DATA_BUFFER_OUTPUT_STREAM> output;

private:
    void set_byte_swapped(bool flag);
};

namespace INTERNAL {

// The payload of a data value: its own copy of the bytes and the two flags.
struct SMALL_MESSAGE {
    SMALL_MESSAGE() = default;
    SMALL_MESSAGE(const uint8_t* data, uint32_t size, uint8_t byte_order, uint8_t storage);
    SMALL_MESSAGE(const SMALL_MESSAGE& other);
    SMALL_MESSAGE(SMALL_MESSAGE&& other) noexcept;
    SMALL_MESSAGE& operator=(const SMALL_MESSAGE&) = delete;
    ~SMALL_MESSAGE();

    uint8_t* bytes = nullptr;  // exactly `length` bytes; null for none
    uint32_t length = 0;
    uint8_t byte_order_flag = 1;  // 1: the machine's own order
    uint8_t storage_flag = 0;
};

}  // namespace INTERNAL

// Kind 16, a block of binary data. Two data values are equal when their bytes
// are; the flags do not count. A data value converts to nothing.
class DATA_TYPED_TRAITS final : public OBJECT_TYPED_TRAITS<INTERNAL::SMALL_MESSAGE>,
                                public TYPED_VALUE_STREAMER,
                                public vhxml::TYPED_VALUE_WRITER {
public:
    static const DATA_TYPED_TRAITS& get_instance();

    // A data value of a copy of the buffer's bytes and its flags.
    static TYPED_VALUE make_value(const DATA_BUFFER& buffer);
    static void set_value(TYPED_VALUE& value, const DATA_BUFFER& buffer);
    // For a data value: `buffer` takes a copy of its bytes at position 0 and
    // keeps its own flags. False (no change) for any other value.
    static bool get_data_buffer(const TYPED_VALUE& value, DATA_BUFFER& buffer);
    // For a data value: a stream over a copy of its bytes, flags restored,
    // at position 0; none for any other value.
    static INPUT_STREAM_REFERENCE open_input_stream(const TYPED_VALUE& value);
    // A data value of the object's saved form; the null value when the
    // object cannot be written.
    static TYPED_VALUE make_value_from_object(const PERSISTENT& object);
    // The object a data value holds (owned by the caller), or null.
    static PERSISTENT* create_object(const TYPED_VALUE& value);

    bool equals_same(const TYPED_VALUE& a, const TYPED_VALUE& b) const override;
    // Byte-order flag, storage flag, unsigned 32-bit length, the bytes.
    int32_t write_value(const TYPED_VALUE& value, OUTPUT_STREAM& stream) const override;
    int32_t read_value(TYPED_VALUE& value, INPUT_STREAM& stream, uint8_t version) const override;
    // One element "data" holding the Base64 text of the bytes (the flags are
    // not part of it); always 0.
    int32_t write_xml(const TYPED_VALUE& value, vhxml::XML_WRITER& writer,
                      const vhxml::XML_ATTRIBUTE_LIST& attributes) const override;

private:
    DATA_TYPED_TRAITS();
};

}  // namespace vhcore
