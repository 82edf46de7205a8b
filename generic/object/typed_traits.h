#pragma once
// The traits families and the core traits classes behind TYPED_VALUE, and the
// manager that owns the built-in ones.
#include <cstdint>
#include <memory>
#include <new>

#include "generic/core/reference_counted.h"
#include "generic/core/singleton.h"
#include "generic/memory/size_class_allocator.h"
#include "generic/object/typed_value.h"

namespace vhcore {

// Numbers and booleans stored in the payload; nothing to release. The rules
// of each T are defined (explicitly specialised) in typed_traits_raw.cpp.
template <class T>
class RAW_TYPED_TRAITS : public TYPED_TRAITS {
public:
    using TYPED_TRAITS::TYPED_TRAITS;
    static T get(const TYPED_VALUE& value);

    void destroy_value(TYPED_VALUE& value) const override;
    void copy_value(TYPED_VALUE& destination, const TYPED_VALUE& source) const override;
    bool equals_same(const TYPED_VALUE& a, const TYPED_VALUE& b) const override;
    bool equals_other(const TYPED_VALUE& a, const TYPED_VALUE& b) const override;
    bool to_bool(const TYPED_VALUE& value) const override;
    std::optional<bool> try_to_bool(const TYPED_VALUE& value) const override;
    int64_t to_integer(const TYPED_VALUE& value) const override;
    std::optional<int64_t> try_to_integer(const TYPED_VALUE& value) const override;
    uint64_t to_unsigned(const TYPED_VALUE& value) const override;
    std::optional<uint64_t> try_to_unsigned(const TYPED_VALUE& value) const override;
    float to_float(const TYPED_VALUE& value) const override;
    std::optional<float> try_to_float(const TYPED_VALUE& value) const override;
    double to_double(const TYPED_VALUE& value) const override;
    std::optional<double> try_to_double(const TYPED_VALUE& value) const override;
    STRING to_string(const TYPED_VALUE& value) const override;
    std::optional<STRING> try_to_string(const TYPED_VALUE& value) const override;
    SYMBOL to_symbol(const TYPED_VALUE& value) const override;
    std::optional<SYMBOL> try_to_symbol(const TYPED_VALUE& value) const override;
};

extern template class RAW_TYPED_TRAITS<bool>;
extern template class RAW_TYPED_TRAITS<int>;
extern template class RAW_TYPED_TRAITS<unsigned>;
extern template class RAW_TYPED_TRAITS<long long>;
extern template class RAW_TYPED_TRAITS<unsigned long long>;
extern template class RAW_TYPED_TRAITS<float>;
extern template class RAW_TYPED_TRAITS<double>;

class NULL_TYPED_TRAITS : public TYPED_TRAITS {
public:
    NULL_TYPED_TRAITS() noexcept : TYPED_TRAITS(TYPED_KIND_NULL) {}
    void destroy_value(TYPED_VALUE& value) const override;
    void copy_value(TYPED_VALUE& destination, const TYPED_VALUE& source) const override;
    bool equals_same(const TYPED_VALUE& a, const TYPED_VALUE& b) const override;
    bool equals_other(const TYPED_VALUE& a, const TYPED_VALUE& b) const override;
    bool to_bool(const TYPED_VALUE& value) const override;
    std::optional<bool> try_to_bool(const TYPED_VALUE& value) const override;
    int64_t to_integer(const TYPED_VALUE& value) const override;
    std::optional<int64_t> try_to_integer(const TYPED_VALUE& value) const override;
    uint64_t to_unsigned(const TYPED_VALUE& value) const override;
    std::optional<uint64_t> try_to_unsigned(const TYPED_VALUE& value) const override;
    float to_float(const TYPED_VALUE& value) const override;
    std::optional<float> try_to_float(const TYPED_VALUE& value) const override;
    double to_double(const TYPED_VALUE& value) const override;
    std::optional<double> try_to_double(const TYPED_VALUE& value) const override;
};

class STRING_TYPED_TRAITS : public TYPED_TRAITS {
public:
    STRING_TYPED_TRAITS() noexcept : TYPED_TRAITS(TYPED_KIND_STRING) {}
    void destroy_value(TYPED_VALUE& value) const override;
    void copy_value(TYPED_VALUE& destination, const TYPED_VALUE& source) const override;
    bool equals_same(const TYPED_VALUE& a, const TYPED_VALUE& b) const override;
    bool equals_other(const TYPED_VALUE& a, const TYPED_VALUE& b) const override;
    bool to_bool(const TYPED_VALUE& value) const override;
    std::optional<bool> try_to_bool(const TYPED_VALUE& value) const override;
    int64_t to_integer(const TYPED_VALUE& value) const override;
    std::optional<int64_t> try_to_integer(const TYPED_VALUE& value) const override;
    uint64_t to_unsigned(const TYPED_VALUE& value) const override;
    std::optional<uint64_t> try_to_unsigned(const TYPED_VALUE& value) const override;
    float to_float(const TYPED_VALUE& value) const override;
    std::optional<float> try_to_float(const TYPED_VALUE& value) const override;
    double to_double(const TYPED_VALUE& value) const override;
    std::optional<double> try_to_double(const TYPED_VALUE& value) const override;
    STRING to_string(const TYPED_VALUE& value) const override;
    std::optional<STRING> try_to_string(const TYPED_VALUE& value) const override;
    SYMBOL to_symbol(const TYPED_VALUE& value) const override;
    std::optional<SYMBOL> try_to_symbol(const TYPED_VALUE& value) const override;
};

class SYMBOL_TYPED_TRAITS : public TYPED_TRAITS {
public:
    SYMBOL_TYPED_TRAITS() noexcept : TYPED_TRAITS(TYPED_KIND_SYMBOL) {}
    static SYMBOL get(const TYPED_VALUE& value);
    void destroy_value(TYPED_VALUE& value) const override;
    void copy_value(TYPED_VALUE& destination, const TYPED_VALUE& source) const override;
    bool equals_same(const TYPED_VALUE& a, const TYPED_VALUE& b) const override;
    bool equals_other(const TYPED_VALUE& a, const TYPED_VALUE& b) const override;
    uint64_t to_unsigned(const TYPED_VALUE& value) const override;
    std::optional<uint64_t> try_to_unsigned(const TYPED_VALUE& value) const override;
    STRING to_string(const TYPED_VALUE& value) const override;
    std::optional<STRING> try_to_string(const TYPED_VALUE& value) const override;
    SYMBOL to_symbol(const TYPED_VALUE& value) const override;
    std::optional<SYMBOL> try_to_symbol(const TYPED_VALUE& value) const override;

protected:
    explicit SYMBOL_TYPED_TRAITS(uint8_t kind) noexcept : TYPED_TRAITS(kind) {}
};

// Milliseconds since year 1. The plain conversions answer the base defaults;
// the try forms answer as a 64-bit number would.
class DATE_TIME_TYPED_TRAITS : public RAW_TYPED_TRAITS<long long> {
public:
    DATE_TIME_TYPED_TRAITS() noexcept : RAW_TYPED_TRAITS<long long>(TYPED_KIND_DATE_TIME) {}
    bool equals_other(const TYPED_VALUE& a, const TYPED_VALUE& b) const override;
    bool to_bool(const TYPED_VALUE& value) const override;
    int64_t to_integer(const TYPED_VALUE& value) const override;
    uint64_t to_unsigned(const TYPED_VALUE& value) const override;
    float to_float(const TYPED_VALUE& value) const override;
    double to_double(const TYPED_VALUE& value) const override;
    STRING to_string(const TYPED_VALUE& value) const override;
    SYMBOL to_symbol(const TYPED_VALUE& value) const override;
    DATE_TIME to_date_time(const TYPED_VALUE& value) const override;
    std::optional<DATE_TIME> try_to_date_time(const TYPED_VALUE& value) const override;
};

// A T in a block of its own; copying a value copies the T into a new block.
// Blocks come from the multi-threaded small-object allocator unless a class
// overrides allocate_block / free_block (records and lists use named pools).
template <class T>
class OBJECT_TYPED_TRAITS : public TYPED_TRAITS {
public:
    using TYPED_TRAITS::TYPED_TRAITS;
    static T& get_object(const TYPED_VALUE& value) { return *value.payload_pointer<T>(); }

    // Make `value` (holding nothing) a value of these traits with a copy of,
    // or the storage of, `object`.
    void make_value(TYPED_VALUE& value, const T& object) const {
        void* block = allocate_block();
        value.set_payload_pointer(new (block) T(object));
        value.traits = this;
    }
    void make_value_moved(TYPED_VALUE& value, T&& object) const {
        void* block = allocate_block();
        value.set_payload_pointer(new (block) T(std::move(object)));
        value.traits = this;
    }

    void destroy_value(TYPED_VALUE& value) const override {
        T* object = value.payload_pointer<T>();
        value.traits = nullptr;
        value.payload = 0;
        if (object) {
            object->~T();
            free_block(object);
        }
    }
    void copy_value(TYPED_VALUE& destination, const TYPED_VALUE& source) const override {
        make_value(destination, get_object(source));
    }

protected:
    virtual void* allocate_block() const { return stl_pool_allocate_multi_threaded(sizeof(T)); }
    virtual void free_block(void* block) const { stl_pool_free_multi_threaded(block, sizeof(T)); }
};

// An OBJECT_TYPED_TRAITS whose kind is part of the type. The record and list
// instantiations (kinds 10, 11) are defined in typed_traits_containers.cpp.
template <class T, uint8_t KIND>
class INTERNAL_OBJECT_TYPED_TRAITS : public OBJECT_TYPED_TRAITS<T> {
public:
    INTERNAL_OBJECT_TYPED_TRAITS() noexcept : OBJECT_TYPED_TRAITS<T>(KIND) {}
    bool equals_same(const TYPED_VALUE& a, const TYPED_VALUE& b) const override;
    bool equals_other(const TYPED_VALUE& a, const TYPED_VALUE& b) const override;
    const RECORD& get_record(const TYPED_VALUE& value) const override;
    const TYPED_LIST& get_list(const TYPED_VALUE& value) const override;
    RECORD* get_record_pointer(const TYPED_VALUE& value) const override;
    TYPED_LIST* get_list_pointer(const TYPED_VALUE& value) const override;

protected:
    void* allocate_block() const override;
    void free_block(void* block) const override;
};

using RECORD_TYPED_TRAITS = INTERNAL_OBJECT_TYPED_TRAITS<RECORD, TYPED_KIND_RECORD>;
using LIST_TYPED_TRAITS = INTERNAL_OBJECT_TYPED_TRAITS<TYPED_LIST, TYPED_KIND_LIST>;

// A plain pointer, not owned; equal when the pointers are; no conversions.
class POINTER_TYPED_TRAITS : public TYPED_TRAITS {
public:
    static const POINTER_TYPED_TRAITS& get_instance();
    static TYPED_VALUE make_value(const void* pointer);
    bool equals_same(const TYPED_VALUE& a, const TYPED_VALUE& b) const override;

private:
    POINTER_TYPED_TRAITS() noexcept : TYPED_TRAITS(TYPED_KIND_POINTER) {}
};

// An object with an intrusive count; a value holds one reference. Equal only
// when both values hold the same object; no conversions.
class BASE_REFERENCE_COUNTED_TYPED_TRAITS : public TYPED_TRAITS {
public:
    BASE_REFERENCE_COUNTED_TYPED_TRAITS() noexcept : TYPED_TRAITS(TYPED_KIND_OBJECT) {}
    bool equals_same(const TYPED_VALUE& a, const TYPED_VALUE& b) const override;
};

template <class T>
class REFERENCE_COUNTED_TYPED_TRAITS : public BASE_REFERENCE_COUNTED_TYPED_TRAITS {
public:
    static const REFERENCE_COUNTED_TYPED_TRAITS& get_instance() {
        static const REFERENCE_COUNTED_TYPED_TRAITS instance;
        return instance;
    }
    // A value holding `object` (one more reference; null is allowed).
    static TYPED_VALUE make_value(T* object) {
        TYPED_VALUE value;
        value.destroy();
        if (object) object->add_reference();
        value.set_payload_pointer(object);
        value.traits = &get_instance();
        return value;
    }
    // The held object, or null when `value` is no value of these traits.
    static T* get_object(const TYPED_VALUE& value) {
        return value.traits == &get_instance() ? value.payload_pointer<T>() : nullptr;
    }

    void destroy_value(TYPED_VALUE& value) const override {
        T* object = value.payload_pointer<T>();
        value.traits = nullptr;
        value.payload = 0;
        if (object) object->release_reference();
    }
    void copy_value(TYPED_VALUE& destination, const TYPED_VALUE& source) const override {
        T* object = source.payload_pointer<T>();
        if (object) object->add_reference();
        destination.payload = source.payload;
        destination.traits = this;
    }
};

// Kind 13: alpha in bits 24-31, red 16-23, green 8-15, blue 0-7.
class RGBA_TYPED_TRAITS : public TYPED_TRAITS, public TYPED_VALUE_STREAMER, public vhxml::TYPED_VALUE_WRITER {
public:
    static const RGBA_TYPED_TRAITS& get_instance();
    static TYPED_VALUE make_value(uint32_t rgba);
    // The colour word of an RGBA value, or of a toolkit colour value (kind 4,
    // red in the low byte) with red and blue exchanged; otherwise 0.
    static uint32_t get_rgba(const TYPED_VALUE& value);

    bool equals_same(const TYPED_VALUE& a, const TYPED_VALUE& b) const override;
    bool to_bool(const TYPED_VALUE& value) const override;
    std::optional<bool> try_to_bool(const TYPED_VALUE& value) const override;
    int64_t to_integer(const TYPED_VALUE& value) const override;
    std::optional<int64_t> try_to_integer(const TYPED_VALUE& value) const override;
    uint64_t to_unsigned(const TYPED_VALUE& value) const override;
    std::optional<uint64_t> try_to_unsigned(const TYPED_VALUE& value) const override;

    int32_t write_value(const TYPED_VALUE& value, OUTPUT_STREAM& stream) const override;
    int32_t read_value(TYPED_VALUE& value, INPUT_STREAM& stream, uint8_t version) const override;
    // With the XML writer (xml_writer.cpp).
    int32_t write_xml(const TYPED_VALUE& value, vhxml::XML_WRITER& writer,
                      const vhxml::XML_ATTRIBUTE_LIST& attributes) const override;

private:
    RGBA_TYPED_TRAITS();
};

// Owns the built-in traits (kinds 0, 1, 2, 3, 5, 10, 11, 14, 15, 24, 25, 26,
// 27); two values have the same built-in type exactly when their traits
// pointers are equal.
class TYPED_TRAITS_MANAGER : public AUTOMATIC_SINGLETON<TYPED_TRAITS_MANAGER> {
public:
    TYPED_TRAITS_MANAGER();
    virtual ~TYPED_TRAITS_MANAGER();
    TYPED_TRAITS_MANAGER(const TYPED_TRAITS_MANAGER&) = delete;
    TYPED_TRAITS_MANAGER& operator=(const TYPED_TRAITS_MANAGER&) = delete;

    // The manager's traits of a built-in kind, else null.
    const TYPED_TRAITS* get_built_in(uint8_t kind) const {
        return kind < BUILT_IN_KIND_LIMIT ? by_kind_[kind] : nullptr;
    }

    const NULL_TYPED_TRAITS& null_traits() const;
    const RAW_TYPED_TRAITS<bool>& bool_traits() const;
    const RAW_TYPED_TRAITS<int>& int_traits() const;
    const RAW_TYPED_TRAITS<unsigned>& unsigned_traits() const;
    const RAW_TYPED_TRAITS<long long>& int64_traits() const;
    const RAW_TYPED_TRAITS<unsigned long long>& uint64_traits() const;
    const RAW_TYPED_TRAITS<float>& float_traits() const;
    const RAW_TYPED_TRAITS<double>& double_traits() const;
    const STRING_TYPED_TRAITS& string_traits() const;
    const SYMBOL_TYPED_TRAITS& symbol_traits() const;
    const LIST_TYPED_TRAITS& list_traits() const;
    const RECORD_TYPED_TRAITS& record_traits() const;
    const DATE_TIME_TYPED_TRAITS& date_time_traits() const;

private:
    static constexpr uint8_t BUILT_IN_KIND_LIMIT = 28;
    struct EMBEDDED;
    // The built-in traits are made once and never destroyed: values held by
    // other singletons can still be released after this manager's exit
    // handler has run, and they must find their traits intact.
    static EMBEDDED& built_in();
    EMBEDDED* embedded_;
    const TYPED_TRAITS* by_kind_[BUILT_IN_KIND_LIMIT] = {};
};

}  // namespace vhcore
