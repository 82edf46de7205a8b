#pragma once
// The one dynamically typed value of the system: a pointer to a stateless
// traits object and a 64-bit payload that the traits interpret. Everything
// type-specific (copy, release, equality, conversions, stream and XML forms)
// lives in the traits, so values stay two words and scalars never allocate.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "generic/core/string.h"
#include "generic/object/symbol.h"
#include "generic/object/xml_attribute_list.h"

namespace vhxml {
class XML_WRITER;
}

namespace vhcore {

class RECORD;
class TYPED_LIST;
class TYPED_TRAITS;
class INPUT_STREAM;
class OUTPUT_STREAM;

// Kind bytes. They are stored in binary streams and key the streamer and
// XML-writer registries, so the numbers never change.
enum TYPED_KIND : uint8_t {
    TYPED_KIND_NULL = 0,
    TYPED_KIND_INT = 1,
    TYPED_KIND_UNSIGNED = 2,
    TYPED_KIND_BOOL = 3,
    TYPED_KIND_COLOUR = 4,
    TYPED_KIND_DOUBLE = 5,
    TYPED_KIND_OBJECT = 6,
    TYPED_KIND_POINTER = 7,
    TYPED_KIND_COORDINATE = 8,
    TYPED_KIND_RECTANGLE = 9,
    TYPED_KIND_RECORD = 10,
    TYPED_KIND_LIST = 11,
    TYPED_KIND_FILE_ITEM = 12,
    TYPED_KIND_RGBA = 13,
    TYPED_KIND_SYMBOL = 14,
    TYPED_KIND_INT64 = 15,
    TYPED_KIND_DATA = 16,
    // 17-21: compact integer encodings, only ever seen in streams.
    TYPED_KIND_STREAM_INT_8 = 17,
    TYPED_KIND_STREAM_INT_16 = 18,
    TYPED_KIND_STREAM_INT64_8 = 19,
    TYPED_KIND_STREAM_INT64_16 = 20,
    TYPED_KIND_STREAM_INT64_32 = 21,
    TYPED_KIND_COORDINATE_F32 = 22,
    TYPED_KIND_RECTANGLE_F32 = 23,
    TYPED_KIND_UINT64 = 24,
    TYPED_KIND_FLOAT = 25,
    TYPED_KIND_STRING = 26,
    TYPED_KIND_DATE_TIME = 27,
    TYPED_KIND_TRANSLATION = 30,
    TYPED_KIND_TRANSLATION_GROUP = 31,
    TYPED_KIND_GAME_DATE = 32,
    TYPED_KIND_XML_VARIABLE = 33,
    TYPED_KIND_TRANSFORM = 49,
};

// Milliseconds of local time since 1 January of year 1 (kind 27).
using DATE_TIME = int64_t;

class TYPED_VALUE {
public:
    TYPED_VALUE() noexcept;
    TYPED_VALUE(bool value) noexcept;
    TYPED_VALUE(signed char value) noexcept;
    TYPED_VALUE(short value) noexcept;
    TYPED_VALUE(int value) noexcept;
    TYPED_VALUE(unsigned char value) noexcept;
    TYPED_VALUE(unsigned value) noexcept;
    // A plain char is unsigned kind with its byte sign-extended (0xE9 gives
    // 0xFFFFFFE9): stored files rely on that.
    TYPED_VALUE(char value) noexcept;
    TYPED_VALUE(long value) noexcept;
    TYPED_VALUE(long long value) noexcept;
    TYPED_VALUE(unsigned long value) noexcept;
    TYPED_VALUE(unsigned long long value) noexcept;
    TYPED_VALUE(float value) noexcept;
    TYPED_VALUE(double value) noexcept;
    TYPED_VALUE(const STRING& value) noexcept;
    TYPED_VALUE(STRING&& value) noexcept;
    TYPED_VALUE(const char* value);  // null or "" gives the empty text
    TYPED_VALUE(SYMBOL value) noexcept;
    TYPED_VALUE(const RECORD& value);
    TYPED_VALUE(RECORD&& value);  // takes the storage; the source is left empty
    TYPED_VALUE(const TYPED_LIST& value);
    TYPED_VALUE(TYPED_LIST&& value);
    TYPED_VALUE(std::nullptr_t) noexcept;  // a plain-pointer value holding null
    TYPED_VALUE(const TYPED_VALUE& other);
    TYPED_VALUE(TYPED_VALUE&& other) noexcept;
    ~TYPED_VALUE() { destroy(); }

    TYPED_VALUE& operator=(const TYPED_VALUE& other) { assign(other); return *this; }
    TYPED_VALUE& operator=(TYPED_VALUE&& other) noexcept { assign_moved(other); return *this; }

    static TYPED_VALUE make_date_time(DATE_TIME milliseconds) noexcept;
    // The shared null value answered by look-ups that find nothing.
    static const TYPED_VALUE& null_value();

    // Releases the payload; the value then holds no traits until it is given
    // new ones (destroying it again is harmless).
    void destroy() noexcept;
    void assign(const TYPED_VALUE& other);
    void assign_moved(TYPED_VALUE& other) noexcept;
    // Gives the held record to `out` (emptied when this is no record value)
    // and leaves this value null.
    void take_record(RECORD& out);

    bool get_bool() const;
    int64_t get_int() const;
    uint64_t get_unsigned() const;
    float get_float() const;
    double get_double() const;
    STRING get_string() const;
    SYMBOL get_symbol() const;
    DATE_TIME get_date_time() const;
    const RECORD& get_record() const;
    const TYPED_LIST& get_list() const;
    RECORD* get_record_pointer() const;
    TYPED_LIST* get_list_pointer() const;

    std::optional<bool> try_get_bool() const;
    std::optional<int64_t> try_get_int() const;
    std::optional<uint64_t> try_get_unsigned() const;
    std::optional<float> try_get_float() const;
    std::optional<double> try_get_double() const;
    std::optional<STRING> try_get_string() const;
    std::optional<SYMBOL> try_get_symbol() const;
    std::optional<DATE_TIME> try_get_date_time() const;

    // The kind the value reports (virtual: an XML variable reports the kind
    // of its current value) and the traits' own kind byte (no virtual call).
    uint8_t get_kind() const;
    inline uint8_t get_traits_kind() const;

    bool is_valid() const { return get_kind() != TYPED_KIND_NULL; }
    bool is_null() const { return get_kind() == TYPED_KIND_NULL; }
    bool is_bool() const { return get_kind() == TYPED_KIND_BOOL; }
    bool is_unsigned() const { return get_kind() == TYPED_KIND_UNSIGNED; }
    bool is_float() const { return get_kind() == TYPED_KIND_FLOAT; }
    bool is_double() const { return get_kind() == TYPED_KIND_DOUBLE; }
    bool is_string() const { return get_kind() == TYPED_KIND_STRING; }
    bool is_symbol() const { return get_kind() == TYPED_KIND_SYMBOL; }
    bool is_list() const { return get_kind() == TYPED_KIND_LIST; }
    bool is_record() const { return get_kind() == TYPED_KIND_RECORD; }
    bool is_pointer() const { return get_kind() == TYPED_KIND_POINTER; }
    bool is_object() const { return get_kind() == TYPED_KIND_OBJECT; }
    bool is_date_time() const { return get_kind() == TYPED_KIND_DATE_TIME; }
    bool is_number() const;
    bool is_integer() const;
    bool is_real() const;

    // Same traits: the traits' own comparison; otherwise the left value's
    // traits decide, so the answer may depend on the order of the operands.
    static bool equals(const TYPED_VALUE& a, const TYPED_VALUE& b);
    static bool not_equals(const TYPED_VALUE& a, const TYPED_VALUE& b) { return !equals(a, b); }
    bool operator==(const TYPED_VALUE& other) const { return equals(*this, other); }

    // Comparisons with a plain value: equal only when the value's try
    // conversion to that type is present and equal.
    bool equals_bool(bool x) const;
    bool not_equals_bool(bool x) const { return !equals_bool(x); }
    bool equals_int(int32_t x) const;
    bool not_equals_int(int32_t x) const { return !equals_int(x); }
    bool not_equals_int16(int16_t x) const { return !equals_int(x); }
    bool equals_int64(int64_t x) const;
    bool equals_unsigned(uint32_t x) const;
    bool not_equals_unsigned(uint32_t x) const { return !equals_unsigned(x); }
    bool not_equals_uint8(uint8_t x) const { return !equals_unsigned(x); }
    bool equals_uint64(uint64_t x) const;
    bool not_equals_float(float x) const;  // NaN counts as different
    bool equals_string(const STRING& x) const;
    bool not_equals_string(const STRING& x) const { return !equals_string(x); }
    bool equals_c_string(const char* x) const;
    bool equals_symbol(SYMBOL x) const;
    bool not_equals_symbol(SYMBOL x) const { return !equals_symbol(x); }
    bool not_equals_record(const RECORD& x) const;

    // Payload views for traits classes.
    template <class T>
    T* payload_pointer() const { return reinterpret_cast<T*>(static_cast<uintptr_t>(payload)); }
    void set_payload_pointer(const void* p) { payload = reinterpret_cast<uintptr_t>(p); }
    // Text payloads are a STRING handle in the payload word; the text traits
    // construct and destroy it there.
    STRING& payload_string() { return payload_text_; }
    const STRING& payload_string() const { return payload_text_; }

    const TYPED_TRAITS* traits;  // null only between destroy and the next set-up
    union {
        uint64_t payload;
        STRING payload_text_;
    };
};

static_assert(sizeof(STRING) == sizeof(uint64_t), "text payloads are one handle");

// The type-specific half of a value. Traits objects are stateless singletons
// compared by address; values of a built-in kind always point at the
// TYPED_TRAITS_MANAGER's object for that kind.
class TYPED_TRAITS {
public:
    explicit TYPED_TRAITS(uint8_t kind) noexcept : kind_(kind) {}
    TYPED_TRAITS(const TYPED_TRAITS&) = delete;
    TYPED_TRAITS& operator=(const TYPED_TRAITS&) = delete;
    virtual ~TYPED_TRAITS();

    uint8_t get_kind_byte() const { return kind_; }

    virtual uint8_t get_kind(const TYPED_VALUE& value) const;
    // Releases the payload and leaves `value.traits` null.
    virtual void destroy_value(TYPED_VALUE& value) const;
    // `destination` holds nothing beforehand; it gets traits and payload.
    virtual void copy_value(TYPED_VALUE& destination, const TYPED_VALUE& source) const;
    virtual bool equals_same(const TYPED_VALUE& a, const TYPED_VALUE& b) const = 0;
    virtual bool equals_other(const TYPED_VALUE& a, const TYPED_VALUE& b) const;

    virtual bool to_bool(const TYPED_VALUE& value) const;
    virtual std::optional<bool> try_to_bool(const TYPED_VALUE& value) const;
    virtual int64_t to_integer(const TYPED_VALUE& value) const;
    virtual std::optional<int64_t> try_to_integer(const TYPED_VALUE& value) const;
    virtual uint64_t to_unsigned(const TYPED_VALUE& value) const;
    virtual std::optional<uint64_t> try_to_unsigned(const TYPED_VALUE& value) const;
    virtual float to_float(const TYPED_VALUE& value) const;
    virtual std::optional<float> try_to_float(const TYPED_VALUE& value) const;
    virtual double to_double(const TYPED_VALUE& value) const;
    virtual std::optional<double> try_to_double(const TYPED_VALUE& value) const;
    virtual STRING to_string(const TYPED_VALUE& value) const;
    virtual std::optional<STRING> try_to_string(const TYPED_VALUE& value) const;
    virtual SYMBOL to_symbol(const TYPED_VALUE& value) const;
    virtual std::optional<SYMBOL> try_to_symbol(const TYPED_VALUE& value) const;
    virtual DATE_TIME to_date_time(const TYPED_VALUE& value) const;
    virtual std::optional<DATE_TIME> try_to_date_time(const TYPED_VALUE& value) const;
    virtual const RECORD& get_record(const TYPED_VALUE& value) const;
    virtual const TYPED_LIST& get_list(const TYPED_VALUE& value) const;
    virtual RECORD* get_record_pointer(const TYPED_VALUE& value) const;
    virtual TYPED_LIST* get_list_pointer(const TYPED_VALUE& value) const;

private:
    const uint8_t kind_;
};

inline uint8_t TYPED_VALUE::get_traits_kind() const { return traits->get_kind_byte(); }

// Second base of a traits class that has a binary stream form. Constructing
// one registers it under its kind (replacing an earlier part of that kind);
// destroying it removes that registration.
class TYPED_VALUE_STREAMER {
public:
    explicit TYPED_VALUE_STREAMER(uint8_t kind);
    TYPED_VALUE_STREAMER(const TYPED_VALUE_STREAMER&) = delete;
    TYPED_VALUE_STREAMER& operator=(const TYPED_VALUE_STREAMER&) = delete;
    virtual ~TYPED_VALUE_STREAMER();

    // Both answer a status: 0, else the stream's error or 1.
    virtual int32_t write_value(const TYPED_VALUE& value, OUTPUT_STREAM& stream) const = 0;
    // Releases what `value` held and makes it a value of this kind read from
    // the stream.
    virtual int32_t read_value(TYPED_VALUE& value, INPUT_STREAM& stream, uint8_t version) const = 0;

    uint8_t get_streamer_kind() const { return kind_; }
    static const TYPED_VALUE_STREAMER* find(uint8_t kind);

private:
    const uint8_t kind_;
};

}  // namespace vhcore

namespace vhxml {

// Third base of a traits class that has an XML form; registered by kind like
// the streamer part.
class TYPED_VALUE_WRITER {
public:
    explicit TYPED_VALUE_WRITER(uint8_t kind);
    TYPED_VALUE_WRITER(const TYPED_VALUE_WRITER&) = delete;
    TYPED_VALUE_WRITER& operator=(const TYPED_VALUE_WRITER&) = delete;
    virtual ~TYPED_VALUE_WRITER();

    // Writes the value as one element carrying `attributes` first; 0 on
    // success.
    virtual int32_t write_xml(const vhcore::TYPED_VALUE& value, XML_WRITER& writer,
                              const XML_ATTRIBUTE_LIST& attributes) const = 0;

    uint8_t get_writer_kind() const { return kind_; }
    static const TYPED_VALUE_WRITER* find(uint8_t kind);

private:
    const uint8_t kind_;
};

}  // namespace vhxml
