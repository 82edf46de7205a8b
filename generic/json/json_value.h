#pragma once
// JSON_VALUE: the in-memory JSON value of the framework. An 8-byte payload and
// a kind byte; the value owns what the payload points to. Object member names
// are interned once per run, so a name is one pointer, and members stay
// sorted by a case-insensitive (ASCII) order so look-ups are binary searches.
// A value belongs to one thread at a time; interning may be done anywhere.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "generic/memory/stl_allocator.h"

namespace vhcore {

// The kind numbers are also the tags of the binary form: never renumber.
enum JSON_KIND : uint8_t {
    JSON_KIND_NULL = 0,
    JSON_KIND_BOOL = 1,
    JSON_KIND_INT32 = 2,
    JSON_KIND_INT64 = 3,
    JSON_KIND_UINT32 = 4,
    JSON_KIND_UINT64 = 5,
    JSON_KIND_FLOAT = 6,
    JSON_KIND_DOUBLE = 7,
    JSON_KIND_STRING = 8,
    JSON_KIND_ARRAY = 9,
    JSON_KIND_OBJECT = 10,
};

// Arrays and objects nested deeper than this are refused by the readers and
// the writer, so hostile input cannot exhaust the stack.
constexpr int32_t JSON_MAXIMUM_DEPTH = 512;

// ---- interned names

// The interned pointer of a text (a private copy is stored when it is new).
// Null gives null; the empty text gives the shared empty name.
const char* json_intern_name(const char* text);
// The same, but a new text is stored by its own address: for texts that
// live for the whole run (literals).
const char* json_intern_static_name(const char* text);
// Interns `count` zero-terminated texts into `out` at once: the name table is
// locked once per group and the next names' places are fetched ahead, so
// many new names cost little more than their misses.
void json_intern_names(const char* const* texts, size_t count, const char** out);
// Entries in the name table (for diagnostics and tests).
size_t json_interned_name_count();

// The member order: bytes compared as signed values with 'A'-'Z' folded to
// 'a'-'z'; negative, 0 or positive.
int32_t json_compare_names(const char* a, const char* b);

// ---- values

class JSON_VALUE;
struct JSON_OBJECT;
struct JSON_STRING;

// Element and member lists come from the size-class pools: a document holds
// many small ones.
using JSON_ELEMENTS = std::vector<JSON_VALUE, MULTI_THREADED_STL_ALLOCATOR<JSON_VALUE>>;

// A (name, value) entry of a name table for get_enum_or; a null name ends it.
struct JSON_ENUM_ENTRY {
    const char* name;
    int32_t value;
};

class JSON_VALUE {
public:
    JSON_VALUE() noexcept { payload_.bits = 0; }
    JSON_VALUE(const JSON_VALUE& other);  // deep copy
    JSON_VALUE(JSON_VALUE&& other) noexcept { move_construct(other); }
    ~JSON_VALUE() { destroy(); }
    JSON_VALUE& operator=(const JSON_VALUE& other) { assign(other); return *this; }
    JSON_VALUE& operator=(JSON_VALUE&& other) noexcept { move_assign(other); return *this; }

    explicit JSON_VALUE(bool value) noexcept { set_bool_payload(value); }
    explicit JSON_VALUE(int32_t value) noexcept { kind_ = JSON_KIND_INT32; payload_.bits = 0; payload_.i32 = value; }
    explicit JSON_VALUE(int64_t value) noexcept { kind_ = JSON_KIND_INT64; payload_.i64 = value; }
    explicit JSON_VALUE(uint32_t value) noexcept { kind_ = JSON_KIND_UINT32; payload_.bits = 0; payload_.u32 = value; }
    explicit JSON_VALUE(uint64_t value) noexcept { kind_ = JSON_KIND_UINT64; payload_.u64 = value; }
    explicit JSON_VALUE(float value) noexcept { kind_ = JSON_KIND_FLOAT; payload_.bits = 0; payload_.f32 = value; }
    explicit JSON_VALUE(double value) noexcept { kind_ = JSON_KIND_DOUBLE; payload_.f64 = value; }
    // A string of the bytes (length -1: up to the terminating zero).
    explicit JSON_VALUE(const char* text, int64_t length = -1);

    // ---- life
    void move_construct(JSON_VALUE& source) noexcept {
        payload_ = source.payload_;
        kind_ = source.kind_;
        source.payload_.bits = 0;
        source.kind_ = JSON_KIND_NULL;
    }
    void assign(const JSON_VALUE& source);
    void move_assign(JSON_VALUE& source) noexcept;
    void swap(JSON_VALUE& other) noexcept;
    // Releases the payload; the value becomes null.
    void destroy() noexcept {
        // Numbers and the like own nothing.
        if (kind_ >= JSON_KIND_STRING) destroy_owned();
        kind_ = JSON_KIND_NULL;
        payload_.bits = 0;
    }

    // ---- setting (the old payload is released first)
    void set_null() { destroy(); }
    void set_bool(bool value);
    void set_int32(int32_t value);
    void set_int64(int64_t value);
    void set_uint32(uint32_t value);
    void set_uint64(uint64_t value);
    void set_float(float value);
    void set_double(double value);
    // Stored as given; nothing is checked or converted.
    void set_string(const char* text, int64_t length = -1);
    // A string of `length` bytes whose content the caller fills through the
    // answer (the terminating zero is written).
    char* set_string_of_length(uint32_t length);

    // ---- kind
    JSON_KIND get_kind() const { return kind_; }
    bool is_null() const { return kind_ == JSON_KIND_NULL; }
    bool is_bool() const { return kind_ == JSON_KIND_BOOL; }
    bool is_string() const { return kind_ == JSON_KIND_STRING; }
    bool is_array() const { return kind_ == JSON_KIND_ARRAY; }
    bool is_object() const { return kind_ == JSON_KIND_OBJECT; }
    bool is_number() const { return kind_ >= JSON_KIND_INT32 && kind_ <= JSON_KIND_DOUBLE; }

    // ---- reading (the default answers what cannot be converted; the
    // numeric and text readers first unwrap one-element arrays)
    bool get_bool_or(bool default_value) const;
    int32_t get_int_or(int32_t default_value) const;
    uint32_t get_uint_or(uint32_t default_value) const;
    uint64_t get_uint64_or(uint64_t default_value) const;
    float get_float_or(float default_value) const;
    double get_double_or(double default_value) const;
    // Valid while the value lives unchanged.
    const char* get_c_string_or(const char* default_value) const;
    const char* get_interned_string_or(const char* default_value) const;
    // Names and numbers as one 32-bit identifier: a string's case-folded
    // FNV-1a hash with the top bit set, else get_uint_or.
    uint32_t hash(uint32_t default_value) const;
    int32_t get_enum_or(const JSON_ENUM_ENTRY* table, int32_t default_value) const;

    // A string's bytes and byte length (null and 0 for other kinds).
    const char* get_string_data() const;
    uint32_t get_string_length() const;
    // The raw payload word (for writers of the value's own forms).
    uint64_t get_payload_bits() const { return payload_.bits; }

    // ---- containers
    uint32_t size() const;
    bool is_empty() const;
    // Out of range or not a container: the shared null value.
    const JSON_VALUE& at(int64_t index) const;
    // Out of range or not a container: the process's scratch value, reset to
    // null first (what is written into it is lost at the next such call).
    JSON_VALUE& at_mutable(int64_t index);
    void push_back(JSON_VALUE&& value);
    void push_back(JSON_VALUE& value) { push_back(static_cast<JSON_VALUE&&>(value)); }
    void erase_at(int64_t index);
    void clear_contents();
    bool make_array(uint32_t capacity);
    bool make_object(uint32_t capacity);
    // Objects merge member by member; anything else replaces (see the .cpp).
    void merge(const JSON_VALUE& other);
    // Deep equality; the kinds must match (int32 5 is not uint32 5).
    bool equals(const JSON_VALUE& other) const;

    // The elements of an array, else the shared empty list.
    const JSON_ELEMENTS& get_elements() const;
    JSON_ELEMENTS* get_array();  // null unless an array
    JSON_OBJECT* get_object() const;  // null unless an object

    // ---- objects
    // The value of the member of that name in member order, or the shared null.
    const JSON_VALUE& get_member(const char* name) const;
    // A null becomes an empty object first; the name is interned. Any other
    // kind destroys the given value and changes nothing.
    void set_member(const char* name, JSON_VALUE&& value);

    static const JSON_VALUE& null_value();

private:
    void destroy_owned() noexcept;
    void set_bool_payload(bool value) { kind_ = JSON_KIND_BOOL; payload_.bits = 0; payload_.b = value; }
    void copy_from(const JSON_VALUE& other);
    const JSON_VALUE& unwrapped() const;

    union PAYLOAD {
        uint64_t bits;
        bool b;
        int32_t i32;
        int64_t i64;
        uint32_t u32;
        uint64_t u64;
        float f32;
        double f64;
        JSON_STRING* string;
        JSON_ELEMENTS* elements;
        JSON_OBJECT* object;
    } payload_;
    JSON_KIND kind_ = JSON_KIND_NULL;
};

static_assert(sizeof(JSON_VALUE) == 16, "a JSON value is a payload word and a kind byte");

void clear_json_value(JSON_VALUE& value);

// An object's member list, sorted in member order with at most one member
// per name in that order. A member keeps the spelling it was first added with.
struct JSON_OBJECT {
    struct MEMBER {
        const char* name;  // interned
        JSON_VALUE value;
    };
    using MEMBERS = std::vector<MEMBER, MULTI_THREADED_STL_ALLOCATOR<MEMBER>>;

    JSON_OBJECT() = default;
    JSON_OBJECT(const JSON_OBJECT& other) = default;

    static void* operator new(size_t size);
    static void operator delete(void* block, size_t size);

    // Index of the member of that name, or -1.
    int64_t find_member(const char* name) const;
    bool has_member(const char* name) const { return find_member(name) >= 0; }
    // The member's value, inserted null at its place when missing. `name`
    // must be interned.
    JSON_VALUE& add_member(const char* name);
    // add_member, then the old value is replaced by the given one (moved in).
    JSON_VALUE& set_member(const char* name, JSON_VALUE&& value);
    bool remove_member(const char* name);
    // Merges another member list into this one (null: nothing changes).
    void merge(const JSON_OBJECT* other);

    // The shared empty list walked for values that are not objects.
    static const MEMBERS& empty_members();

    MEMBERS members;
    int32_t use_count = 1;

private:
    // First position whose name is not before `name`.
    size_t lower_bound(const char* name) const;
};

}  // namespace vhcore
